// The ends of the turns at their bounds: the talisman spirit's strike back
// at the end of an enemy's turn (the first member as the target, the
// spirit's half life, its obedience roll), the events the closing enemy
// tests on itself, and the effects' tick of a step while time runs.
#include "base/memory.h"
#include "battle/action/action_state.h"
#include "battle/role/effect_node.h"
#include "battle/role/mon_battle.h"
#include "battle/role/mon_record.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

class TurnCloseTest : public OpeningOverTest<RoleTest> {
protected:
    // Enemy 0 in its performing turn with an action that is over at once,
    // aimed at party slot `target`.
    static void EndsItsTurn(MonRole& e, int target) {
        gCurRole.id = 0;
        gCurRole.kind = 2;
        GetCom = 1;
        Stop = mStop = 1;
        e.command = 100;
        e.BeginRoleAction(int16_t(target));
    }
    // Member `m` (party slot 0) in its opened turn with an action that is
    // over at once.
    static void MemberEndsItsTurn(ManRole& m) {
        gCurRole.id = kFirstManId;
        gCurRole.kind = 1;
        GetCom = 1;
        gTurnOpened = 1;
        m.acting = 1;
        m.command = 100;
        m.BeginRoleAction(0);
    }
};

// When an enemy's one-target action on party slot 0 ends, the spirit (slot
// 1 here) strikes back at it, first in the queue, when its life is not
// below half its maximum and it obeys (Random(100) + 1 <= its affinity of
// 60 while its obedience test is pending).
TEST_F(TurnCloseTest, TheSpiritStrikesBackAtTheEnemyOfTheFirstMember) {
    struct Case {
        const char* what;
        int target;  // the enemy's, party slot
        int16_t spiritLife;  // of 100
        bool obeyTest;
        int draw;
        bool strikes;
    };
    const Case cases[] = {
        {"at half its life, obeying", 0, 50, true, 59, true},
        {"below half", 0, 49, true, 59, false},
        {"the roll above the affinity", 0, 100, true, 60, false},
        {"no obedience test pending", 0, 100, false, 0, false},
        {"another member was the target", 1, 100, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gBattleStart.spiritFlags = 1 | (1u << 16);
        Member(0, 0);
        Member(2, 2);
        ManRole& g = Member(1, 1, 100);
        g.member = 0;
        g.spirit = 1;
        g.battleAffinity = 60;
        gMemberStats[1].gauge[0] = c.spiritLife;
        if (c.obeyTest) g.spiritEvents |= 0x2;
        MonRole& e = Enemy(0);
        EndsItsTurn(e, c.target);
        ScriptRandom({c.draw});
        RunEnemyStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(gAllyQueued[1], c.strikes ? 1 : 0);
        EXPECT_EQ(gAttackOrder[0].id, c.strikes ? kFirstManId + 1 : -1);
        if (c.strikes) {
            EXPECT_EQ(g.HasActed(), 1u);
            EXPECT_EQ(g.GetActionTarget(), 0);
            EXPECT_EQ(g.GetCommand(), 1);
        }
    }
}

// The closing enemy tests trigger event 0 on itself (element 0), and event
// 30 when it is empty-handed.
TEST_F(TurnCloseTest, TheClosingEnemyTestsEventZeroAndThirty) {
    struct Case {
        const char* what;
        uint16_t trigger;
        uint32_t life;  // of 900
        uint8_t stealCheck;
        bool fires;
    };
    const Case cases[] = {
        {"life below a third", 1, 299, 0, true},
        {"life at a third", 1, 300, 0, false},
        {"no element with the event", 10, 900, 0, false},
        {"empty-handed: event 30", 30, 900, 1, true},
        {"carrying: no event 30", 30, 900, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        EndTriggerDisplay();
        Member(0, 0);
        MonRole& e = Enemy(0, 900);
        SetObjWordAt(e.objRecord, mon::kTrigger, c.trigger);
        SetObjWordAt(e.objRecord, mon::kReaction, 1013);
        SetMonLifeOf(e.objRecord, c.life);
        e.stealCheck[0] = c.stealCheck;
        EndsItsTurn(e, 0);
        RunEnemyStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ((e.state & kStateTriggerFired) != 0, c.fires);
        EndTriggerDisplay();
    }
}

// Each step of a standing role while time runs, nobody holds the turn and
// the battle is live ticks its effects once; otherwise they stand still.
TEST_F(TurnCloseTest, AStepTicksTheEffectsOnlyWhileTimeRuns) {
    struct Case {
        const char* what;
        bool enemy;
        uint32_t stop, live;
        int turn;  // gCurRole.id
        uint16_t turnsLeft;
    };
    const Case cases[] = {
        {"a member", false, 0, 1, -1, 2},       {"a member, time stopped", false, 1, 1, -1, 3},
        {"a member, battle over", false, 0, 0, -1, 3}, {"a member, a turn held", false, 0, 1, 1, 3},
        {"an enemy", true, 0, 1, -1, 2},        {"an enemy, time stopped", true, 1, 1, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;  // no opening pose
        gGaugeFull = 14;
        gMemberStats[0].stat[5] = 10;
        ManRole& m = Member(0, 0, 500, 100, 100, 0);
        MonRole& e = Enemy(1, 300, 20, 0);
        SetObjWordAt(e.objRecord, mon::kAilmentThreshold, 10);
        Role& r = c.enemy ? static_cast<Role&>(e) : static_cast<Role&>(m);
        ActionRecord seal{};
        seal.ailment = 0x80;
        seal.duration = 3;
        ASSERT_EQ(r.ApplyAilment(&seal), 1u);
        gBattleLive = c.live;
        gCurRole.id = c.turn;
        Stop = mStop = c.stop;
        if (c.enemy)
            RunEnemyStep(1);
        else
            RunPartyMemberStep(0);
        ASSERT_NE(r.effects, nullptr);
        EXPECT_EQ(r.effects->turnsLeft, c.turnsLeft);
    }
}

// After a party role's numbers are done (the pending-down word), the spirit
// saves the first member when it stands below half its life, the menus
// are closed, the spirit obeys and it can pay at least 40 % of the heal (80 %
// of the member's maximum less its life): it goes to the front of the queue
// aimed at slot 0 (the target cursor on it) and time stops. A spirit that is
// out (though not defeated) does not rescue. The word is cleared either way,
// and a spirit that does not rescue spends nothing.
TEST_F(TurnCloseTest, TheSpiritRescuesTheFirstMemberBelowHalf) {
    struct Case {
        const char* what;
        int16_t life;  // of 100
        uint32_t pendingDown, menu;
        int draw;
        int16_t spirit;  // the spirit's own
        bool rescues;
        int16_t heal;
        bool out = false;  // the spirit's
    };
    const Case cases[] = {
        {"49 of 100", 49, 1, 0, 59, 100, true, 31},
        {"at half", 50, 1, 0, 59, 100, false, 0},
        {"no number done", 49, 0, 0, 59, 100, false, 0},
        {"a menu open", 49, 1, 1, 59, 100, false, 0},
        {"disobeying", 49, 1, 0, 60, 100, false, 0},
        {"spirit for 40 % of the heal", 49, 1, 0, 59, 13, true, 13},
        {"spirit for less", 49, 1, 0, 59, 12, false, 0},
        {"the spirit out", 49, 1, 0, 59, 100, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gBattleStart.spiritFlags = 1 | (1u << 16);
        Member(0, 0, 100);
        gMemberStats[0].gauge[0] = c.life;
        ManRole& g = Member(1, 1, 300, 100);
        g.member = 0;
        g.spirit = 1;
        g.battleAffinity = 60;
        g.spiritEvents |= 0x2;
        gMemberStats[1].gauge[1] = c.spirit;
        g.out = c.out ? 1 : 0;
        for (int& id : gArrangeOrder) id = -1;
        gPendingDown = c.pendingDown;
        fMenu = c.menu;
        Stop = 0;
        MS = 3;
        ScriptRandom({c.draw});
        UpdateBattleRoles();
        EXPECT_EQ(gPendingDown, 0);
        EXPECT_EQ(gAttackOrder[0].id, c.rescues ? kFirstManId + 1 : -1);
        EXPECT_EQ(gAllyQueued[1], c.rescues ? 1 : 0);
        EXPECT_EQ(Stop, c.rescues ? 1 : 0);
        EXPECT_EQ(g.regenAmount[0], c.heal);
        EXPECT_EQ(MS, c.rescues ? 1 : 3);  // the target cursor on the first member
        EXPECT_EQ(gMemberStats[1].gauge[1], c.spirit - c.heal);
        if (c.rescues) {
            EXPECT_EQ(g.GetActionTarget(), 0);
        }
        fMenu = 0;
    }
}

// A member's turn opens on its own target while that enemy stands (slot 1
// here: the turn's actor word is 21), shows the action's name unless it is
// empty, and when it closes sends event 25 to the standing enemies when
// the member's spirit is below a quarter of its maximum, and event 26 when
// its stamina is; a turn whose enemies are all down when it opens closes
// unopened, with no target, and the party's effects stay.
TEST_F(TurnCloseTest, AClosingMemberTurnTellsTheEnemiesOfItsLowGauges) {
    struct Case {
        const char* what;
        int16_t spirit, stamina;  // of 100
        uint16_t trigger;
        bool enemiesDown;
        const char* name;
        bool fires;
    };
    const Case cases[] = {
        {"spirit 24: event 25", 24, 100, 25, false, "", true},
        {"spirit 25: no event", 25, 100, 25, false, "", false},
        {"stamina 24: event 26", 100, 24, 26, false, "", true},
        {"stamina 25: no event", 100, 25, 26, false, "", false},
        {"spirit 24 is no event 26", 24, 100, 26, false, "", false},
        {"a named action", 100, 100, 25, false, "Slash", false},
        {"nobody left to act on", 100, 100, 25, true, "Slash", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        EndTriggerDisplay();
        Member(0, 0);
        ManRole& m = Member(1, 1, 500, 100, 100);
        gMemberStats[1].gauge[1] = c.spirit;
        gMemberStats[1].gauge[2] = c.stamina;
        ActionRecord up{};
        up.mask = 0x80000000u;
        up.duration = 5;
        ASSERT_EQ(m.ApplyAssistEffect(&up), 1u);
        ClearBattleMessages();
        Enemy(0);
        MonRole& e = Enemy(1);
        SetObjWordAt(e.objRecord, mon::kTrigger, c.trigger);
        SetObjWordAt(e.objRecord, mon::kReaction, 1013);
        if (c.enemiesDown) {
            gMonRoles[0].SetOut(1);
            e.SetOut(1);
        }
        gCurRole.id = kFirstManId + 1;
        gCurRole.kind = 1;
        GetCom = 1;
        Stop = mStop = 1;
        m.command = 100;  // over at once
        std::snprintf(m.actionName, sizeof m.actionName, "%s", c.name);
        m.BeginRoleAction(1);
        RunPartyMemberStep(1);
        if (!c.enemiesDown) {
            EXPECT_EQ(UM, kFirstManId + 1);
            EXPECT_EQ(m.GetActionTarget(), 1);
            const bool named = c.name[0] != 0;
            ASSERT_EQ(gBattleMsgs != nullptr, named);
            if (named) {
                EXPECT_STREQ(gBattleMsgs->text, c.name);
            }
        }
        for (int frame = 0; frame < 3 && gCurRole.id == kFirstManId + 1; ++frame) RunPartyMemberStep(1);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(m.actionTimerRunning, c.enemiesDown ? 0 : 1);  // a turn that performed set its timer flag
        EXPECT_EQ((e.state & kStateTriggerFired) != 0, c.fires);
        EXPECT_NE(m.effects, nullptr);
        EndTriggerDisplay();
        ClearBattleMessages();
    }
}

// A member that falls with its menus open closes them: nobody commands
// (SEL 0) and the target cursor goes back to the first target.
TEST_F(TurnCloseTest, AFallWithTheMenusOpenClosesThem) {
    ManRole& m = Member(0, 0);
    Member(1, 1);
    Enemy(0);
    SEL = kFirstManId;
    MS = 3;
    m.DamageRole(30000, 0, 0);
    int booked = 0;
    for (int frame = 0; frame < 5 && booked == 0; ++frame) booked = BookDefeat(0, 1);
    ASSERT_EQ(booked, 1);
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(MS, 1);
}

// When a member's turn closes the party's spreading effect runs: a party
// carrier past its third step passes it to the member drawn.
TEST_F(TurnCloseTest, AMembersTurnEndsWithThePartysSpread) {
    ManRole& m = Member(0, 0);
    ManRole& carrier = Member(1, 1);
    ManRole& other = Member(2, 2);
    MonRole& e = Enemy(0);
    MonRole& enemyCarrier = Enemy(1);
    ASSERT_EQ(carrier.CatchSpreadingEffect(100, 1), 1u);
    carrier.spreadCounter = 3;
    ASSERT_EQ(enemyCarrier.CatchSpreadingEffect(100, 1), 1u);
    enemyCarrier.spreadCounter = 3;
    MemberEndsItsTurn(m);
    ScriptRandom({0, 2, 0, 0});  // the closing member's new gauge, then the spread's draw
    RunPartyMemberStep(0);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_NE(other.state & kStateCarrier, 0u);
    EXPECT_EQ(carrier.spreadCounter, 4);
    EXPECT_EQ(enemyCarrier.spreadCounter, 3);  // the enemies' spread is their own turn's
    EXPECT_EQ(e.state & kStateCarrier, 0u);
}

// A member whose status clean-up is pending (after a capture or a fusion)
// loses status bits 0x4000, 0x8 and 0x1000 and fades back in (0x200) when
// its turn closes, once; its next turn leaves its status alone.
TEST_F(TurnCloseTest, APendingCleanUpRunsOnceAtTheTurnsClose) {
    ManRole& m = Member(0, 0);
    Enemy(0);
    gTurn.pendingCleanup[0] = 1;
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        m.status = 0x4000 | 0x8 | 0x1000;
        gCurRole = EmptyOrderEntry();
        MemberEndsItsTurn(m);
        RunPartyMemberStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(m.status & (0x4000 | 0x8 | 0x1000 | 0x200), turn == 0 ? 0x200 : 0x4000 | 0x8 | 0x1000);
        EXPECT_EQ(gTurn.pendingCleanup[0], 0u);
    }
}

}  // namespace
