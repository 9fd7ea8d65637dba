// The rows of the command application at their edges: an enemy that
// swallows a member, its defeat display of a member, its run-up, the
// follow-up hit that ends its attack; a member's flight that succeeds and a
// summon that clears its guard's queued mark.
#include <cstdio>
#include <string>

#include "battle/action/action_texts.h"
#include "battle/effects/effect_layers.h"
#include "battle/role/mon_record.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/support/sound_recorder.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"

namespace {

class CommandRowsTest : public NoGuardsTest<ActionTest> {
protected:
    int RunEnemy(int id, int target, int limit = 100) {
        return FramesUntilDone([&] { return EnemyFrame(id, target); }, limit);
    }
    int RunParty(int slot, int target, int limit = 100) {
        return FramesUntilDone([&] { return PartyFrame(slot, target); }, limit);
    }
};

// An enemy's swallow (code 6) puts the party role out on its first frame:
// out, marked as a target, out of the queue, the retreat count 1; it ends
// when the screen effect does, with the capture state cleared.
TEST_F(CommandRowsTest, ASwallowPutsTheMemberOutOnItsFirstFrame) {
    Party(0, 0);
    ManRole& m = Party(1, 1);
    MonRole& e = Enemy(0);
    AddToAttackOrder(1, kFirstManId + 1);
    Turn(0);
    e.BeginRoleAction(1);
    e.SetCommand(6);
    gFakes[kFakeSwallow].frames = 3;
    gCaptureOk = 1;
    gCaptureSure = 1;
    EXPECT_EQ(EnemyFrame(0, 1), 0);
    EXPECT_EQ(m.IsOut(), 1u);
    EXPECT_EQ(m.out, 1u);
    EXPECT_EQ(m.IsRoleTargeted(), 1u);
    EXPECT_EQ(gAttackOrder[0].id, -1);
    EXPECT_EQ(gRetreatCount, 1);
    EXPECT_EQ(EnemyFrame(0, 1), 0);
    EXPECT_EQ(EnemyFrame(0, 1), 1);
    EXPECT_EQ(gCaptureOk, 0);
    EXPECT_EQ(gCaptureSure, 0);
    EXPECT_EQ(UM, -1);
}

// A swallow or a defeat display aimed at the enemy's own side does nothing:
// the turn ends at once without the performer.
TEST_F(CommandRowsTest, ASwallowOrADefeatDisplayOnItsOwnSideEndsAtOnce) {
    for (const uint16_t code : {uint16_t(6), uint16_t(9)}) {
        SCOPED_TRACE(code);
        NewCase();
        Party(0, 0);
        MonRole& e = Enemy(0);
        MonRole& other = Enemy(1);
        Turn(0, 1);
        e.BeginRoleAction(1);
        e.SetCommand(code);
        EXPECT_EQ(EnemyFrame(0, 1), 1);
        EXPECT_EQ(gFakes[kFakeSwallow].calls, 0);
        EXPECT_EQ(gFakes[kFakeDefeat].calls, 0);
        EXPECT_EQ(other.IsOut(), 0u);
    }
}

// An enemy's run-up (command 200, the attack kept as second command) hands
// over to the attack when the approach ends, with no second command left.
TEST_F(CommandRowsTest, AnEnemysRunUpHandsOverToItsAttack) {
    MonRole& e = EnemyRunUp(1);
    gFakes[kFakeApproach].frames = 2;
    gFakes[kFakeMonAttack].frames = 5;
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(e.GetCommand(), 200);
    EXPECT_EQ(e.GetSubCommand(), 1);
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(e.GetCommand(), 1);
    EXPECT_EQ(e.GetSubCommand(), 0);
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(gFakes[kFakeMonAttack].calls, 1);
}

// A follow-up hit pending when the attack books its amount is taken at once
// (capped at 9999, shown as damage 9097) and ends the command without the
// walk back; the follow-up is cleared.
TEST_F(CommandRowsTest, APendingFollowUpHitEndsTheAttack) {
    struct Case {
        const char* what;
        int32_t followUp;
        int16_t lifeAfter;  // of 30000 after the attack's 70
    };
    const Case cases[] = {
        {"a follow-up of 80", 80, 30000 - 70 - 80},
        {"a follow-up past the cap", 12000, 30000 - 70 - 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        ManRole& m = Party(0, 0, 30000);
        MonRole& e = Enemy(0);
        Turn(0);
        e.BeginRoleAction(0);
        e.SetCommand(1);
        gFakes[kFakeMonAttack] = FakeKind{2, 70};
        gPendingFollowUp = 1;
        gAction.followUpDamage = c.followUp;
        EXPECT_EQ(RunEnemy(0, 0), 2);
        EXPECT_EQ(Life(m), c.lifeAfter);
        EXPECT_EQ(gPendingFollowUp, 0u);
        EXPECT_EQ(gAction.followUpDamage, 0);
        EXPECT_EQ(gFakes[kFakeWalkBack].calls, 0);
        EXPECT_EQ(e.GetCommand(), 0);
    }
}

// A member's flight that its level roll passes: it holds its gauge, gets
// the out status 0x2000 and the target flag, counts as downed, and says
// "撤退成功!!"; the last member to leave leaves the battle (fMenu 104).
TEST_F(CommandRowsTest, AMembersFlightThatSucceeds) {
    struct Case {
        const char* what;
        int members;
        int fMenuAfter;
    };
    for (const Case& c : {Case{"one of two", 2, 0}, Case{"the last one", 1, 104}}) {
        SCOPED_TRACE(c.what);
        NewCase();
        for (int s = 0; s < c.members; ++s) Party(s, s);
        ManRole& m = gManRoles[c.members - 1];
        m.stats->level = 30;  // 25 above the enemy: a sure flight
        MonRole& e = Enemy(0);
        SetObjWordAt(e.objRecord, mon::kLevel, 5);
        Turn(kFirstManId + c.members - 1);
        m.SetCommand(17);
        EXPECT_EQ(RunParty(c.members - 1, 0), 2);
        EXPECT_EQ(m.status & kStatusOut, kStatusOut);
        EXPECT_EQ(m.IsOut(), 1u);
        EXPECT_EQ(m.gaugeHold, 1u);
        EXPECT_EQ(m.IsRoleTargeted(), 1u);
        EXPECT_EQ(gDownedMen, 1);
        EXPECT_EQ(fMenu, c.fMenuAfter);
        EXPECT_EQ(LastMessage(), std::string(kFleeOkText));
    }
}

// The summoned guard's slot leaves the queue with its queued mark cleared.
TEST_F(CommandRowsTest, ASummonClearsItsGuardsQueuedMark) {
    Table({{300, ObjectRecordBytes("herb", 0, {})}});
    ManRole& m = SummonerWithItem();
    gAllyQueued[2] = 1;
    AddToAttackOrder(1, kFirstManId + 2);
    Turn(20);
    m.SetCommand(15);
    for (int32_t& w : gEffects.colourTarget) w = 0;
    EXPECT_EQ(RunParty(0, 0), 2);
    for (int32_t w : gEffects.colourTarget) EXPECT_EQ(w, -12);  // the field darkens while it comes
    ASSERT_EQ(gManRoles[2].IsGuardRole(), 1u);
    EXPECT_EQ(gAllyQueued[2], 0);
    EXPECT_EQ(gAttackOrder[0].id, -1);
}

// A member's attack that downs enemy 2 books the down with that enemy's
// index: the last downed enemy and its dying mark; the others keep theirs.
TEST_F(CommandRowsTest, ADowningAttackMarksItsEnemyAsDying) {
    ManRole& m = Party(0, 0);
    Enemy(0);
    Enemy(1);
    MonRole& e = Enemy(2, 120);
    Turn(20);
    m.BeginRoleAction(2);
    m.SetCommand(1);
    gFakes[kFakeAttack] = FakeKind{1, 120};
    EXPECT_EQ(PartyFrame(0, 2), 0);
    EXPECT_EQ(e.IsRoleDefeated(), 1u);
    EXPECT_EQ(gLastDowned, 2);
    EXPECT_EQ(gDyingMark[2], 2);
    EXPECT_EQ(gDyingMark[0], -1);
    EXPECT_EQ(gDyingMark[1], -1);
    EXPECT_EQ(m.GetCommand(), 300);
}

// Each press of the timed skill shows its resolved hit on the target as
// damage digits (9097) and takes it.
TEST_F(CommandRowsTest, TheTimedSkillShowsEachStrike) {
    auto [m, e] = CommandOnEnemy(31, 1000);
    m.skillAmount = 120;
    EXPECT_EQ(PartyFrame(0, 0), 0);  // the countdown starts
    gActionWaitWord |= 1;            // a confirm press
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(e.MonLife(), 880u);
    ASSERT_GE(e.shownCursor, 1);
    EXPECT_EQ(e.shown[e.shownCursor - 1].sprite, 9097);
    EXPECT_EQ(e.shown[e.shownCursor - 1].Amount(), 120);
}

// A summon that takes over a downed guard's slot counts one guard fewer as
// gone, and never fewer than none.
TEST_F(CommandRowsTest, ATakenOverGuardSlotCountsOneGuardFewerGone) {
    for (const uint32_t gone : {1u, 0u}) {
        SCOPED_TRACE(gone);
        ResetBattleServices();
        gFakes = {};
        Table({{300, ObjectRecordBytes("herb", 0, {})}});
        ManRole& m = SummonerWithItem();
        DownedGuard(2);
        gBattleManCount = 3;
        gTurn.guardsGone = gone;
        Turn(20);
        m.SetCommand(15);
        EXPECT_EQ(RunParty(0, 0), 2);
        EXPECT_EQ(gManRoles[2].IsOut(), 0u);
        EXPECT_EQ(gTurn.guardsGone, 0u);
    }
}

// An appear or a vanish (codes 11, 12), of a member or of an enemy, orders
// the roles again by where they stand (top first): the draw order follows
// the positions, not the ids.
TEST_F(CommandRowsTest, AnAppearOrAVanishOrdersTheRolesByTheirPlaces) {
    struct Case {
        const char* what;
        int actor;  // combatant id
        uint16_t code;
    };
    const Case cases[] = {
        {"a member appears", kFirstManId, 11},
        {"a member vanishes", kFirstManId, 12},
        {"an enemy appears", 0, 11},
        {"an enemy vanishes", 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        Party(0, 0).SetRolePos(400, 300);
        Party(1, 1).SetRolePos(420, 100);
        MonRole& e = Enemy(0);
        e.SetRolePos(100, 200);
        for (int32_t& a : gArrangeOrder) a = -1;
        Turn(c.actor);
        Role& actor = c.actor == 0 ? static_cast<Role&>(e) : static_cast<Role&>(gManRoles[0]);
        actor.BeginRoleAction(0);
        actor.command = c.code;
        const int r = c.actor == 0 ? EnemyFrame(0, 0) : PartyFrame(0, 0);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(gArrangeOrder[0], kFirstManId + 1);
        EXPECT_EQ(gArrangeOrder[1], 0);
        EXPECT_EQ(gArrangeOrder[2], kFirstManId);
        EXPECT_EQ(gArrangeOrder[3], -1);
    }
}

// A first control takes the enemy: "控制成功!!" at (280, 10) for 50 frames
// in the banner, the enemy turned about, ended and out of the queue, and
// the controlled enemy and its controller noted.
TEST_F(CommandRowsTest, AFirstControlTakesTheEnemy) {
    ClearBattleMessages();
    ManRole& m = Party(1, 1);
    Party(0, 0);
    Enemy(0);
    MonRole& e = Enemy(1);
    e.SetRoleFacing(0);
    AddToAttackOrder(2, 1);
    Turn(kFirstManId + 1);
    m.BeginRoleAction(1);
    m.SetCommand(25);
    EXPECT_EQ(PartyFrame(1, 1), 1);
    EXPECT_EQ(gControlledEnemy, 1);
    EXPECT_EQ(gController, 1);
    EXPECT_EQ(e.facing, 1u);
    EXPECT_EQ(gAttackOrder[0].id, -1);
    EXPECT_EQ(UM, -1);
    ASSERT_NE(gBattleMsgs, nullptr);
    EXPECT_EQ(std::string(gBattleMsgs->text), kControlOkText);
    EXPECT_EQ(gBattleMsgs->x, 280);
    EXPECT_EQ(gBattleMsgs->y, 10);
    EXPECT_EQ(gBattleMsgs->life, 50);
    EXPECT_EQ(gBattleMsgs->flags, 0x80000002u);
    gControlledEnemy = gController = -1;
}

// A plain attack's drain: only the weapon's drain kind (target kind 8) that
// dealt damage to an enemy heals the attacker: 10 % of it plus weapon skill
// 56's share of the rest (shown as a heal, 9085), and skill 56 grows by 5.
TEST_F(CommandRowsTest, OnlyTheDrainKindOfAHitHealsTheAttacker) {
    struct Case {
        const char* what;
        bool drainKind;
        int32_t damage;
        uint16_t skill56;
        int16_t lifeAfter;   // of 300
        uint16_t growth56;   // of 50
    };
    const Case cases[] = {
        {"a plain hit heals nothing", false, 120, 50, 300, 50},
        {"the drain kind: 12 + 50 % of 108", true, 120, 50, 366, 55},
        {"the drain kind at skill 0: 12", true, 120, 0, 312, 5},
        {"the drain kind dealing nothing", true, 0, 50, 300, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        ManRole& m = Party(0, 0, 500);
        gMemberStats[0].gauge[0] = 300;
        m.treasureId[0] = 700;
        m.treasure[0].w[kObjAltWord] = 56;
        m.treasure[0].w[kObjGrowthMax] = 100;
        if (c.skill56 != 0) SetCountPercent(&gFameList3, 700, 100, c.skill56);
        MonRole& e = Enemy(0, 1000);
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(1);
        if (c.drainKind) {
            m.action.flags = 0x100;
            m.statusDword |= 0x20;
        }
        gFakes[kFakeAttack] = FakeKind{1, c.damage};
        EXPECT_EQ(PartyFrame(0, 0), 0);
        EXPECT_EQ(e.MonLife(), uint32_t(1000 - c.damage));
        EXPECT_EQ(gMemberStats[0].gauge[0], c.lifeAfter);
        EXPECT_EQ(GetListValue(&gFameList3, 700), c.growth56);
        if (c.lifeAfter != 300) {
            ASSERT_GE(m.shownCursor, 1);
            EXPECT_EQ(m.shown[m.shownCursor - 1].sprite, 9085);
            EXPECT_EQ(m.shown[m.shownCursor - 1].Amount(), c.lifeAfter - 300);
            EXPECT_EQ(m.shown[m.shownCursor - 1].delay, 8);
        }
    }
}

// A steal that takes the enemy's carried item: "成功偷到[%s]!!" with its
// name, sound 279, the item in the bag, and the walk back.
TEST_F(CommandRowsTest, AStealThatTakesTheItem) {
    ClearBattleMessages();
    Table({{300, ObjectRecordBytes("herb", 0, {})}});
    auto [m, e] = StealTurn(300, 10);  // any roll takes it
    SoundRecorder heard;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(m.GetCommand(), 300);
    EXPECT_EQ(heard.Count(279), 1);
    EXPECT_EQ(heard.Count(278), 0);
    ASSERT_NE(FindBagItem(300), nullptr);
    char text[96];
    std::snprintf(text, sizeof text, kStealOkText, "herb");
    EXPECT_EQ(LastMessage(), std::string(text));
    EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kStealObject), 0);
}

// Magic's first frame counts its targets: on the enemies a whole-side
// action counts the standing ones, and the count never passes the enemy
// count; on the party it never passes the party count.
TEST_F(CommandRowsTest, MagicCountsItsTargetsWithinTheSide) {
    struct Case {
        const char* what;
        int onParty;
        int whole;
        int32_t alkBefore;
        int32_t alkAfter;
    };
    const Case cases[] = {
        {"the party: at most its 3 roles", 1, 0, 9, 3},
        {"the party: fewer stay", 1, 0, 2, 2},
        {"one enemy: at most the 4 enemies", 0, 0, 9, 4},
        {"the whole enemy side: the 3 standing", 0, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        ManRole& m = Party(0, 0);
        Party(1, 1);
        Party(2, 2);
        for (int i = 0; i < 4; ++i) Enemy(i);
        gMonRoles[3].SetOut(1);
        Turn(20, c.onParty, c.whole, 0, c.alkBefore);
        m.BeginRoleAction(0);
        m.SetCommand(2);
        gStaggerDelay = 99;  // a delay left by another action
        EXPECT_EQ(PartyFrame(0, 0), 0);
        EXPECT_EQ(gCurRole.ALk, c.alkAfter);
        EXPECT_EQ(gStaggerDelay, kDefaultStaggerDelay);  // the action's own pacing
    }
}

// A performing enemy's step raises its action-timer flag (the wait pose
// gives way to its act) and runs its command while it performs.
TEST_F(CommandRowsTest, APerformingEnemyRaisesItsTimerFlag) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    e.BeginRoleAction(0);
    e.SetCommand(1);
    e.actionTimerRunning = 0;
    gCurRole = EmptyOrderEntry();
    gCurRole.id = 0;
    gCurRole.kind = 2;
    gMonTimerRunning[0] = 0;
    gFakes[kFakeMonAttack].frames = 5;
    RunEnemyStep(0);
    EXPECT_EQ(gMonActing, 1u);
    EXPECT_EQ(e.actionTimerRunning, 1);
    EXPECT_EQ(gFakes[kFakeMonAttack].calls, 1);
}

// The sudden-death skill (33) downs an enemy that is not unique when
// Random(100) <= skill 33's level x 70 / 100 + 10: defeat display 7, out,
// booked as downed (last downed, dying mark).
TEST_F(CommandRowsTest, TheSuddenDeathSkill) {
    struct Case {
        const char* what;
        bool unique;
        uint16_t level;
        int draw;
        bool downs;
    };
    const Case cases[] = {
        {"level 0, 10", false, 0, 10, true},
        {"level 0, 11", false, 0, 11, false},
        {"level 100, 80", false, 100, 80, true},
        {"level 100, 81", false, 100, 81, false},
        {"a unique enemy", true, 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        ManRole& m = Party(0, 0);
        m.treasureId[0] = 700;
        m.treasure[0].w[kObjAltWord] = 33;
        m.treasure[0].w[kObjGrowthMax] = 100;
        if (c.level != 0) SetCountPercent(&gFameList3, 700, 100, c.level);
        Enemy(0);
        MonRole& e = Enemy(1);
        if (c.unique) e.objRecord->typeBits |= 0x20;
        Turn(20);
        m.BeginRoleAction(1);
        m.SetCommand(33);
        ScriptRandom({c.draw, c.draw, c.draw});
        EXPECT_EQ(PartyFrame(0, 1), 1);
        EXPECT_EQ(e.IsOut(), c.downs ? 1u : 0u);
        EXPECT_EQ(e.defeatEffect, c.downs ? 7 : 0);
        EXPECT_EQ(gDyingMark[1], c.downs ? 1 : -1);
        EXPECT_EQ(gLastDowned, c.downs ? 1 : -1);
    }
}

// The drain skills 35 and 36 take the target's spirit or stamina by the
// amounts the resolution gives.
TEST_F(CommandRowsTest, TheDrainSkillsTakeSpiritOrStamina) {
    struct Case {
        uint16_t code;
        int16_t spiritAfter, staminaAfter;  // of 100 each
    };
    for (const Case& c : {Case{35, 70, 100}, Case{36, 100, 60}}) {
        SCOPED_TRACE(c.code);
        NewCase();
        ManRole& m = Party(0, 0);
        ManRole& t = Party(1, 1);
        Turn(20, 1);
        m.BeginRoleAction(1);
        m.SetCommand(c.code);
        m.regenAmount[1] = 30;
        m.regenAmount[2] = 40;
        EXPECT_EQ(PartyFrame(0, 1), 1);
        EXPECT_EQ(t.baseStats->gauge[1], c.spiritAfter);
        EXPECT_EQ(t.baseStats->gauge[2], c.staminaAfter);
    }
}

// The first member's flight takes the spirit out of the fight with it
// (status 0x5008, its clean-up pending, out of the queue); another member's
// flight leaves the spirit as it is.
TEST_F(CommandRowsTest, TheFirstMembersFlightTakesTheSpiritAlong) {
    for (const int fleeing : {0, 1}) {
        SCOPED_TRACE(fleeing);
        NewCase();
        Party(0, 0);
        Party(1, 1);
        ManRole& sp = Party(2, 2);
        sp.member = 0;
        sp.spirit = 1;
        gBattleStart.spiritFlags = 1 | (2u << 16);
        ManRole& m = gManRoles[fleeing];
        m.stats->level = 30;
        MonRole& e = Enemy(0);
        SetObjWordAt(e.objRecord, mon::kLevel, 5);
        AddToAttackOrder(1, kFirstManId + 2);
        Turn(kFirstManId + fleeing);
        m.SetCommand(17);
        EXPECT_EQ(RunParty(fleeing, 0), 2);
        const bool along = fleeing == 0;
        EXPECT_EQ(sp.status & 0x5008, along ? 0x5008 : 0);
        EXPECT_EQ(gTurn.pendingCleanup[2], along ? 1u : 0u);
        EXPECT_EQ(gAttackOrder[0].id, along ? -1 : kFirstManId + 2);
    }
}

}  // namespace
