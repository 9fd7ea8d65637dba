// The party's command rows the code tables leave out: the defeat display,
// the talisman refining, skill 24's strike on all, the throw, the skills
// 38 to 40, the guard fusion, the release of a controlled enemy and the
// rows that do nothing.
#include "battle/effects/effect_layers.h"
#include "battle/hud/accumulator.h"
#include "battle/role/mon_record.h"
#include "battle/role/role_resolve.h"
#include "battle/turn/attack_order.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"

namespace {

constexpr uint16_t kGuardId = 40, kDart = 310;

class OtherRowsTest : public NoGuardsTest<ActionTest> {
protected:
    int RunParty(int slot, int target, int limit = 100) {
        return FramesUntilDone([&] { return PartyFrame(slot, target); }, limit);
    }
};

// Code 9 plays the target's defeat display; when it is over the target
// leaves the queue and the command is cleared.
TEST_F(OtherRowsTest, TheDefeatDisplayTakesTheTargetOutOfTheQueue) {
    ManRole& m = Party(0, 0);
    Enemy(0);
    Enemy(1);
    AddToAttackOrder(2, 0);
    AddToAttackOrder(2, 1);
    Turn(20);
    m.BeginRoleAction(1);
    m.SetCommand(9);
    gFakes[kFakeDefeat].frames = 3;
    EXPECT_EQ(RunParty(0, 1), 3);
    EXPECT_EQ(gFakes[kFakeDefeat].calls, 3);
    EXPECT_TRUE(IsInAttackOrder(0));
    EXPECT_FALSE(IsInAttackOrder(1));
    EXPECT_EQ(m.GetCommand(), 0);
    EXPECT_EQ(m.GetSubCommand(), 0);
}

// The refinings darken the field; the talisman refining (14) opens the
// talisman page and marks nothing, the refining on an enemy (13) marks it.
TEST_F(OtherRowsTest, TheRefiningsEnds) {
    for (const uint16_t code : {uint16_t(13), uint16_t(14)}) {
        SCOPED_TRACE(code);
        NewCase();
        ManRole& m = Party(1, 1);
        Party(0, 0);
        Enemy(0);
        Enemy(1);
        Enemy(2);
        for (int32_t& w : gEffects.colourTarget) w = 0;
        fMenu = 0;
        Turn(kFirstManId + 1);
        m.BeginRoleAction(2);
        m.SetCommand(code);
        gFakes[kFakeRefine].frames = 2;
        EXPECT_EQ(PartyFrame(1, 2), 0);
        for (int32_t w : gEffects.colourTarget) EXPECT_EQ(w, -12);
        EXPECT_EQ(PartyFrame(1, 2), 1);
        EXPECT_EQ(fMenu, code == 14 ? 98 : 0);
        // Member 2's marks (its sprite set 2): the target + 1 for 13.
        EXPECT_EQ(gAction.refineMarks[1][0], code == 13 ? 3 : 0);
        EXPECT_EQ(gAction.refineMarks[0][0], 0);
        EXPECT_EQ(m.GetSubCommand(), 0);
    }
}

// A refining by a role whose sprite set is not a member's (1..4) marks
// nothing.
TEST_F(OtherRowsTest, ARefiningByANonMemberMarksNothing) {
    for (const uint16_t set : {uint16_t(0), uint16_t(5), uint16_t(4), uint16_t(1)}) {
        SCOPED_TRACE(set);
        NewCase();
        ManRole& m = Party(0, 0);
        m.spriteSet = set;
        Enemy(0);
        Turn(20);
        m.SetCommand(13);
        EXPECT_EQ(RunParty(0, 0), 1);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(gAction.refineMarks[k][0], set >= 1 && set <= 4 && k == set - 1 ? 1 : 0) << k;
    }
}

// Skill 24: its act reports the strike on all with bit 0x8000 and its end
// with a low byte of 1 or 2; any other low byte keeps it going. Each
// standing enemy takes the resolved strike: 40 + Random(3) + 1 less its
// defence of 20, with the draws all 0: 21.
TEST_F(OtherRowsTest, SkillTwentyFourStrikesEveryStandingEnemyOnItsBit) {
    struct Case {
        int result;
        bool strikes, ends;
    };
    const Case cases[] = {{0x8002, true, true}, {0x8001, true, true}, {0x0002, false, true},
                          {0x0001, false, true}, {0x8000, true, false}, {0x0003, false, false},
                          {0x0102, false, true}, {0x4002, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        NewCase();
        ManRole& m = Party(0, 0);
        m.skillAmount = 40;
        MonRole& a = Enemy(0, 300);
        MonRole& b = Enemy(1, 300);
        MonRole& gone = Enemy(2, 300);
        gone.SetOut(1);
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(24);
        gFakes[kFakeSkill24].result = c.result;
        ScriptRandom({});
        EXPECT_EQ(PartyFrame(0, 0), c.ends ? 1 : 0);
        for (MonRole* e : {&a, &b}) {
            EXPECT_EQ(e->MonLife(), c.strikes ? 279u : 300u);
            EXPECT_EQ(e->shownCursor, c.strikes ? 1 : 0);
            if (c.strikes) EXPECT_EQ(e->shown[0].Amount(), 21);
        }
        EXPECT_EQ(gone.MonLife(), 300u);
        EXPECT_EQ(gone.shownCursor, 0);
        EXPECT_EQ(gActionLife, 0);
        EXPECT_EQ(m.GetCommand(), c.ends ? 0 : 24);
    }
}

// The throw uses one of the thrown items and books its hit.
TEST_F(OtherRowsTest, TheThrowUsesTheItemAndBooksItsHit) {
    Table({{kDart, ObjectRecordBytes("Dart", 0x1, {{0, 15}, {11, 0x10}, {14, 0x2000}})}});
    Bag(kDart, 3);
    ManRole& m = Party(0, 0);
    MonRole& e = Enemy(0, 300);
    Turn(20);
    m.BeginRoleAction(0);
    uint16_t act = 0;
    int target = 0;
    ASSERT_EQ(m.SelectItem(4, 1, &act, &target), 1);
    m.SetCommand(27);
    gFakes[kFakeSkill].frames = 2;
    gFakes[kFakeSkill].amount = 45;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(FindBagItem(kDart)->count, 3);
    EXPECT_EQ(PartyFrame(0, 0), 1);
    EXPECT_EQ(FindBagItem(kDart)->count, 2);
    EXPECT_EQ(e.MonLife(), 255u);
    EXPECT_EQ(gActionLife, 0);
}

// Skills 38 and 39 end with their act; 40 takes the resolved damage (the
// banked value), books a downing and starts the battle counters again.
TEST_F(OtherRowsTest, TheSkillsThirtyEightToForty) {
    struct Case {
        uint16_t code;
        uint32_t life;
        uint32_t lifeAfter;
    };
    for (const Case& c : {Case{38, 300, 300}, Case{39, 300, 300}, Case{40, 300, 260}, Case{40, 40, 0}}) {
        SCOPED_TRACE(testing::Message() << c.code << " on " << c.life);
        NewCase();
        ManRole& m = Party(0, 0);
        m.bankedTotal = 40;
        MonRole& e = Enemy(0, c.life);
        Turn(20);
        m.BeginRoleAction(0);
        m.command = c.code;
        gFakes[kFakeSkill].frames = 2;
        gAccumTotal = 77;
        EXPECT_EQ(PartyFrame(0, 0), 0);
        EXPECT_EQ(PartyFrame(0, 0), 1);
        EXPECT_EQ(e.MonLife(), c.lifeAfter);
        EXPECT_EQ(e.defeated, c.lifeAfter == 0 ? 1u : 0u);
        EXPECT_EQ(gLastDowned, c.lifeAfter == 0 ? 0 : -1);
        EXPECT_EQ(gFakes[kFakeSkill].calls, 2);
        EXPECT_EQ(m.GetCommand(), 0);
        EXPECT_EQ(gAccumTotal, c.code == 40 ? 0 : 77);
        EXPECT_EQ(m.bankedTotal, c.code == 40 ? 0 : 40);
    }
}

// The guard fusion: the member is fused and takes the guard's record into
// its battle copy; without a party target only the fused flag is set.
TEST_F(OtherRowsTest, TheGuardFusionAddsTheGuardsRecord) {
    ObjFixedFields fixed;
    fixed.level = 7;
    fixed.element[1] = 30;
    Table({{kGuardId, ObjectRecordBytes("Idol", 0, {}, fixed)}});
    for (const bool onParty : {true, false}) {
        SCOPED_TRACE(onParty);
        NewCase();
        ManRole& m = Party(0, 0);
        m.stats->level = 10;
        m.state &= ~kStateFused;
        ManRole& g = Party(2, 2);
        g.slot.spriteSet = kGuardId;
        Enemy(0);
        Enemy(1);
        Enemy(2);
        Turn(20, onParty ? 1 : 0);
        m.BeginRoleAction(2);
        m.SetCommand(41);
        gFakes[kFakeFusion].frames = 2;
        EXPECT_EQ(RunParty(0, 2), 2);
        EXPECT_EQ(m.state & kStateFused, kStateFused);
        EXPECT_EQ(m.stats->level, onParty ? 17 : 10);
        EXPECT_EQ(m.stats->element[1], onParty ? 30 : 0);
    }
}

// The release of a controlled enemy: its ailment hold lifted, turned back,
// out of the queue; the control is over.
TEST_F(OtherRowsTest, TheReleaseHandsTheEnemyBack) {
    for (const uint32_t facing : {0u, 1u}) {
        SCOPED_TRACE(facing);
        NewCase();
        ManRole& m = Party(0, 0);
        Enemy(0);
        MonRole& e = Enemy(1);
        e.SetRoleFacing(facing);
        e.SetAilmentHold(1);
        AddToAttackOrder(2, 1);
        gControlledEnemy = 1;
        gController = 0;
        UM = 3;
        Turn(20);
        m.SetCommand(99);
        m.subCommand = 7;
        EXPECT_EQ(PartyFrame(0, 0), 1);
        EXPECT_EQ(e.facing, facing ? 0u : 1u);
        EXPECT_EQ(e.holdFlag, 0u);
        EXPECT_FALSE(IsInAttackOrder(1));
        EXPECT_EQ(gControlledEnemy, -1);
        EXPECT_EQ(gController, -1);
        EXPECT_EQ(m.GetSubCommand(), 0);
        EXPECT_EQ(UM, -1);
    }
    // A controlled enemy past the table is only forgotten.
    gControlledEnemy = int16_t(kMaxMonRoles);
    gController = 0;
    ManRole& m = Party(0, 0);
    m.SetCommand(99);
    EXPECT_EQ(PartyFrame(0, 0), 1);
    EXPECT_EQ(gControlledEnemy, -1);
    EXPECT_EQ(gController, -1);
}

// Codes 5 and 100 do nothing but end the turn's display owner.
TEST_F(OtherRowsTest, TheRowsThatDoNothing) {
    for (const uint16_t code : {uint16_t(5), uint16_t(100)}) {
        SCOPED_TRACE(code);
        ManRole& m = Party(0, 0);
        Enemy(0);
        Turn(20);
        UM = 4;
        m.SetCommand(code);
        EXPECT_EQ(PartyFrame(0, -1), 1);
        EXPECT_EQ(UM, -1);
        EXPECT_EQ(m.GetCommand(), 0);
        for (const FakeKind& f : gFakes) EXPECT_EQ(f.calls, 0);
    }
}

}  // namespace

namespace {

// The special techniques: each books its hit with technique points (2, or 7
// with a down), walks back, and 409 empties the charge gauge.
TEST_F(OtherRowsTest, TheSpecialTechniquesBookTheirHitAndWalkBack) {
    struct Case {
        uint16_t code;
        uint32_t life;
    };
    for (const uint16_t code : {uint16_t(400), uint16_t(402), uint16_t(404), uint16_t(405), uint16_t(406),
                                uint16_t(409), uint16_t(500)}) {
        for (const uint32_t life : {300u, 30u}) {
            SCOPED_TRACE(testing::Message() << code << " on " << life);
            NewCase();
            ManRole& m = Party(0, 0);
            MonRole& e = Enemy(0, life);
            m.battleRecord->charge = 50;
            m.battleRecord->techniquePoints = 10;
            Turn(20);
            m.BeginRoleAction(0);
            m.command = code;
            gFakes[kFakeTechnique] = FakeKind{2, 30};
            EXPECT_EQ(PartyFrame(0, 0), 0);
            EXPECT_EQ(PartyFrame(0, 0), 0);
            EXPECT_EQ(m.GetCommand(), 300);
            EXPECT_EQ(e.MonLife(), life - 30);
            EXPECT_EQ(m.battleRecord->techniquePoints, life == 30 ? 17u : 12u);
            EXPECT_EQ(m.battleRecord->charge, code == 409 ? 0u : 50u);
            EXPECT_EQ(gMusicLevel, -1);
            EXPECT_EQ(PartyFrame(0, 0), 1);
            EXPECT_EQ(gFakes[kFakeTechnique].calls, 2);
            EXPECT_EQ(gFakes[kFakeWalkBack].calls, 1);
            EXPECT_EQ(m.GetCommand(), 0);
        }
    }
}

}  // namespace

namespace {

// A strike whose resolution shows no number (an action of no effect) takes
// nothing and heals nothing: skill 24's strike on all, the timed skill's
// strike and skill 40 each leave the hurt enemy's life as it was and book
// the hit.
TEST_F(OtherRowsTest, AStrikeWithoutANumberTakesAndHealsNothing) {
    for (const uint16_t code : {uint16_t(24), uint16_t(31), uint16_t(40)}) {
        SCOPED_TRACE(code);
        NewCase();
        ManRole& m = Party(0, 0);
        m.skillAmount = 40;
        m.bankedTotal = 40;
        MonRole& e = Enemy(0, 300);
        e.DamageRole(100, 0, 0);
        ASSERT_EQ(e.MonLife(), 200u);
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(code);
        m.action.flags = resolve::kFlagNoEffect;
        gFakes[kFakeSkill24].result = 0x8002;
        gHitApplied = 0;
        if (code == 31) {
            EXPECT_EQ(PartyFrame(0, 0), 0);  // the countdown starts
            gActionWaitWord |= 1;            // a press
        }
        PartyFrame(0, 0);
        EXPECT_EQ(e.MonLife(), 200u);
        EXPECT_EQ(gHitApplied, 1u);
        if (code != 40) {
            ASSERT_GE(e.shownCursor, 1);
            EXPECT_EQ(e.shown[e.shownCursor - 1].Amount(), 0);
        }
        EXPECT_EQ(gActionLife, 0);
    }
}

}  // namespace
