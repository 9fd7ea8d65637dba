// The defeat display's start and its ways out: what a first call sets up
// (the death act, the counters, the draw flags, the start sound), the
// states it has no rule for and ends at once, which enemy counts as the
// unique one, and the roles that leave at once without a display.
#include "battle/role/mon_record.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using DefeatStartPins = RoleScreenTest;

// A state the display has no rule for ends on the first call, with no sound.
TEST_F(DefeatStartPins, AStateWithoutARuleEndsAtOnce) {
    for (const int state : {0, 17, 49, 52, 99, 102, 255}) {
        SCOPED_TRACE(state);
        ResetBattleServices();
        MonRole& e = DefeatedEnemy(state);
        e.gauge = 40;
        SoundRecorder heard;
        DrawRecorder drawn;
        EXPECT_EQ(e.RunDefeatEffect(), 1u);
        EXPECT_TRUE(heard.sounds.empty());
        EXPECT_TRUE(drawn.calls.empty());
        EXPECT_EQ(e.defeated, 0u);
        EXPECT_EQ(e.out, 1u);
        EXPECT_EQ(e.gauge, 0);
        EXPECT_EQ(e.defeatStarted, 0u);
    }
    for (const int state : {1, 16, 50, 51}) {
        SCOPED_TRACE(state);
        ResetBattleServices();
        MonRole& e = DefeatedEnemy(state);
        EXPECT_EQ(e.RunDefeatEffect(), 0u);
        EXPECT_EQ(e.defeatEffect, state);
    }
}

// The first call starts the death act (40 for a self-destructed enemy, else
// 36), its counters from 0 whatever they held, keeps only the mirror and
// run-length bits of the draw flags, and plays sound 49 once.
TEST_F(DefeatStartPins, TheFirstCallSetsTheDisplayUp) {
    for (const bool selfDestruct : {false, true}) {
        SCOPED_TRACE(selfDestruct);
        ResetBattleServices();
        MonRole& e = DefeatedEnemy(6);
        if (selfDestruct) e.state |= kStateSelfDestruct;
        e.defeatCounter = 9;
        e.defeatCounter2 = 7;
        e.defeatCycles = 300;
        e.drawFlags = 0xFFFFFFFFu;
        gSfxVolume = 4;
        SoundRecorder heard;
        EXPECT_EQ(e.RunDefeatEffect(), 0u);
        EXPECT_EQ(e.deathAct.rec.act, kRoleSprite);
        EXPECT_EQ(e.deathAct.rec.qq, selfDestruct ? 40 : 36);
        EXPECT_EQ(e.defeatCounter, -1);  // state 6 counts down from 0
        EXPECT_EQ(e.defeatCounter2, 0);
        EXPECT_EQ(e.defeatCycles, 1);
        EXPECT_EQ(e.drawFlags, kFlagMirror | 0x80000000u);
        EXPECT_NE(e.picture, nullptr);
        EXPECT_EQ(e.acting, 1u);
        EXPECT_EQ(e.out, 1u);
        ASSERT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(heard.sounds[0].id, 49);
        EXPECT_EQ(heard.sounds[0].volume, 4);
        EXPECT_EQ(e.RunDefeatEffect(), 0u);
        EXPECT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(e.defeatCounter, -2);
        EXPECT_EQ(e.defeatCycles, 2);
    }
}

// The unique enemy's burst is an enemy's own: not a guard's, a member's or
// one without the unique bit.
TEST_F(DefeatStartPins, OnlyAUniqueEnemyTakesTheBurst) {
    const struct {
        const char* what;
        bool unique;
        uint32_t member, guard;
        int state;
    } cases[] = {
        {"unique enemy", true, 0, 0, 100},
        {"plain enemy", false, 0, 0, 6},
        {"unique guard", true, 0, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        MonRole& e = DefeatedEnemy(6);
        e.guard = c.guard;
        e.member = c.member;
        if (c.unique) e.objRecord->typeBits |= kObjUnique;
        EXPECT_EQ(e.RunDefeatEffect(), 0u);
        EXPECT_EQ(e.defeatEffect, c.state);
        e.objRecord->typeBits &= ~kObjUnique;
    }
}

// A member, and a role whose gauge is held, leave at once without a display
// (a guard or a spare role with a held gauge has its display): out, its
// turn ended, its state and stack cleared, a member's record marked.
TEST_F(DefeatStartPins, TheRolesWithoutADisplayLeaveAtOnce) {
    const struct {
        const char* what;
        bool party;
        uint32_t gaugeHold, guard, spare;
        bool display;
    } cases[] = {
        {"member", true, 0, 0, 0, false},
        {"enemy with a held gauge", false, 1, 0, 0, false},
        {"enemy", false, 0, 0, 0, true},
        {"guard with a held gauge", false, 1, 1, 0, true},
        {"spare role with a held gauge", false, 1, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Role& r = c.party ? static_cast<Role&>(PlacedMember(0, 500, 300)) : PlacedEnemy(0, 200, 300);
        r.defeated = 1;
        r.defeatEffect = 6;
        r.gaugeHold = c.gaugeHold;
        r.guard = c.guard;
        r.spareFlag = c.spare;
        r.state = kStateBit28;
        r.stackCount = 3;
        r.player.running = 1;
        r.player.runCount = 4;
        r.player.runFrames = 5;
        r.command = 7;
        r.defeatCounter = 3;
        const uint32_t left = r.RunDefeatEffect();
        EXPECT_EQ(left, c.display ? 0u : 1u);
        EXPECT_EQ(r.out, 1u);
        if (c.display) {
            EXPECT_EQ(r.defeated, 1u);
            EXPECT_EQ(r.state, kStateBit28);
            continue;
        }
        EXPECT_EQ(r.defeated, 0u);
        EXPECT_EQ(r.acting, 0u);
        EXPECT_EQ(r.state, 0u);
        EXPECT_EQ(r.stackCount, 0);
        EXPECT_EQ(r.player.running, 0u);
        EXPECT_EQ(r.player.runCount, 0);
        EXPECT_EQ(r.player.runFrames, 0);
        EXPECT_EQ(r.defeatCounter, 0);
        EXPECT_EQ(r.defeatEffect, 0);
        EXPECT_EQ(r.defeatStarted, 0u);
        EXPECT_EQ(r.command, 0);
        EXPECT_TRUE(r.deathAct.Empty());
        if (c.party) EXPECT_TRUE(r.baseStats->status & 0x8000);
    }
}

}  // namespace
