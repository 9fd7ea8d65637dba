// An enemy's two turns at their bounds: the choosing turn by its command
// word (forced target, forced magic or swallow, no escape), the escape by
// the level of the first member, the performing turn's start and its close
// (the facing locks, the fight word, the spent command word).
#include <string>
#include <vector>

#include "battle/action/action_perform.h"
#include "battle/action/enemy_command.h"
#include "battle/battle_start.h"
#include "battle/screen/battle_messages.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class EnemyTurnPinsTest : public TurnTest<RoleTest> {
protected:
    // Enemy 0's choosing turn, handed to it by the queue.
    static void ChoosingTurn(int id = 0) {
        gMonTarget = -1;
        HandTurnToEnemy(id);
        Stop = mStop = 1;
    }
    // Its performing turn: it has acted, its timer has run out.
    static void PerformingTurn(MonRole& e, int id, uint16_t command) {
        e.BeginRoleAction(0);
        e.SetCommand(command);
        gMonTimerRunning[id] = 0;
        HandTurnToEnemy(id);
    }
    static int Messages() {
        int n = 0;
        for (BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) ++n;
        return n;
    }
};

// The command word: its high byte forces the target (the low byte, when the
// side has that slot), 0x4000 magic, 0x2000 the swallow; any of 0xE000 keeps
// the enemy from fleeing.
TEST_F(EnemyTurnPinsTest, TheCommandWordForcesTargetAndCommand) {
    struct Case {
        const char* what;
        uint16_t word;
        int target;
        uint16_t command, second;
    };
    const Case cases[] = {
        {"free: it flees", 0x0000, 0, 17, 0},
        {"forced slot 1", 0x8001, 1, 1, 0},
        {"forced slot 2, past the party", 0x8002, 0, 1, 0},
        {"forced slot 0", 0x8000, 0, 1, 0},
        {"magic on slot 1", 0x4001, 1, 0, 2},
        {"the swallow on slot 1", 0x2001, 1, 0, 6},
        {"a low byte alone forces nothing", 0x0001, 0, 17, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& lead = Member(0, 0);
        lead.stats->level = 30;
        Member(1, 1);
        MonRole& e = Enemy(0);
        SetObjWordAt(e.objRecord, mon::kLevel, 10);
        SetObjByteAt(e.objRecord, mon::kEscapeChance, 4);
        gMonCommandWord[0] = c.word;
        ChoosingTurn();
        gBattleLive = 0;  // the action timer does not run in this frame
        ScriptRandom({0, 0, 0, 0, 0, 0});  // the drawn target slot 0; every roll 0: a flight succeeds
        RunEnemyStep(0);
        EXPECT_EQ(e.HasActed(), 1u);
        EXPECT_EQ(e.GetActionTarget(), c.target);
        EXPECT_EQ(e.GetCommand(), c.command);
        EXPECT_EQ(e.GetSubCommand(), c.second);
        EXPECT_EQ(gMonTimerRunning[0], 1);
        EXPECT_EQ(gMonCommands[0].commandSet, 0);
        ExpectTurnGivenBack();
    }
}

// The flight is weighed against the level of the member in slot 0; a
// flight begins from act slot 2.
TEST_F(EnemyTurnPinsTest, TheEscapeWeighsTheFirstMembersLevel) {
    struct Case {
        uint16_t level;  // of the member in slot 0
        int roll;        // the flight's roll
        uint16_t command;
    };
    // Enemy level 10, escape chance 4.
    const Case cases[] = {{21, 79, 17}, {21, 80, 1}, {15, 3, 17}, {15, 4, 1}, {14, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " roll " << c.roll);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& lead = Member(0, 0);
        lead.stats->level = c.level;
        ManRole& other = Member(1, 1);
        other.stats->level = 99;
        MonRole& e = Enemy(0);
        SetObjWordAt(e.objRecord, mon::kLevel, 10);
        SetObjByteAt(e.objRecord, mon::kEscapeChance, 4);
        ChoosingTurn();
        ScriptRandom({1, 0, c.roll});  // the drawn target slot 1; Random(12); the roll
        RunEnemyStep(0);
        EXPECT_EQ(e.GetCommand(), c.command);
        EXPECT_EQ(e.GetActionTarget(), 1);
        EXPECT_EQ(e.actNumberSlot, c.command == 17 ? 2 : 4);
    }
}

// The action's name shows once as the performing turn begins, at (280, 0)
// in colour 35, all sixteen bytes of it.
TEST_F(EnemyTurnPinsTest, ThePerformingTurnShowsItsActionNameOnce) {
    Member(0, 0);
    MonRole& e = Enemy(0);
    PerformingTurn(e, 0, 200);  // a run-up that waits
    e.command = 200;
    e.subCommand = 100;
    std::memcpy(e.actionName, "ABCDEFGHIJKLMNOP", kActionNameBytes);
    RunEnemyStep(0);
    ASSERT_EQ(Messages(), 1);
    EXPECT_EQ(std::string(gBattleMsgs->text), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(gBattleMsgs->x, 280);
    EXPECT_EQ(gMonActing, 1);
    EXPECT_EQ(Stop, 1);
    RunEnemyStep(0);
    EXPECT_EQ(Messages(), 1) << "not again while it performs";
}

TEST_F(EnemyTurnPinsTest, AnUnnamedActionShowsNothing) {
    Member(0, 0);
    MonRole& e = Enemy(0);
    PerformingTurn(e, 0, 100);
    std::memset(e.actionName, 0, sizeof e.actionName);
    RunEnemyStep(0);
    EXPECT_EQ(Messages(), 0);
    EXPECT_EQ(gCurRole.id, -1) << "command 100 is over at once";
}

// The close of the enemy's turn: the facing locks go only under the option,
// and only from the enemies that stand; the fight word counts one turn
// down in its low 15 bits; the command word is spent.
TEST_F(EnemyTurnPinsTest, TheCloseReleasesTheFacingLocksOnlyUnderTheOption) {
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0);
        MonRole& e = Enemy(0);
        MonRole& standing = Enemy(1);
        MonRole& gone = Enemy(2);
        standing.facingLock = 1;
        gone.facingLock = 1;
        gone.SetOut(1);
        gBattleOptions = option ? 0x80 | 0x4 : 0x4;
        PerformingTurn(e, 0, 100);
        RunEnemyStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(standing.facingLock, option ? 0u : 1u);
        EXPECT_EQ(gone.facingLock, 1u);
        EXPECT_EQ(gBattleOptions, 0x4u);
        if (!option) {
            EXPECT_EQ(gBattleOptions & 0x80, 0u);
        }
    }
}

TEST_F(EnemyTurnPinsTest, TheCloseCountsTheFightWordDownAndSpendsTheCommandWord) {
    struct Case {
        uint32_t before, after;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {5, 4}, {0x8000, 0x8000}, {0x8003, 0x8002}, {0x7FFF, 0x7FFE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0);
        MonRole& e = Enemy(0);
        gFightWord = c.before;
        gMonCommandWord[0] = 0x8001;
        gMonCommands[0].wholeSide = 1;
        ALk1 = 3;
        gScriptActionDone = 0;
        gMonTargetChosen = 1;
        PerformingTurn(e, 0, 100);
        Stop = mStop = 1;
        RunEnemyStep(0);
        EXPECT_EQ(gFightWord, c.after);
        EXPECT_EQ(gMonCommandWord[0], 0);
        EXPECT_EQ(gMonCommands[0].wholeSide, 0);
        EXPECT_EQ(ALk1, 0);
        EXPECT_EQ(gScriptActionDone, 1u);
        EXPECT_EQ(gMonTargetChosen, 0);
        EXPECT_EQ(gMonActing, 0);
        EXPECT_EQ(Stop, 0);
        EXPECT_EQ(mStop, 0);
        EXPECT_EQ(GetCom, 0);
        EXPECT_EQ(e.GetCommand(), 0);
        EXPECT_EQ(e.HasActed(), 0u);
    }
}

// The enemy whose action timer runs out is queued to perform, only while
// nobody holds the turn, no page is up and the fight is live.
TEST_F(EnemyTurnPinsTest, ARunOutTimerQueuesTheEnemyOnlyWhileTheFightRunsFree) {
    struct Case {
        const char* what;
        int32_t current;
        int32_t menu;
        uint32_t live;
        bool out;
        int32_t timerRunning;
        bool queued;
    };
    const Case cases[] = {
        {"free", -1, 0, 1, false, 1, true},      {"a turn held", 3, 0, 1, false, 1, false},
        {"a page up", -1, 99, 1, false, 1, false}, {"not live", -1, 0, 0, false, 1, false},
        {"out", -1, 0, 1, true, 1, false},        {"no timer", -1, 0, 1, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0);
        MonRole& e = Enemy(0);
        Enemy(3);
        e.BeginRoleAction(0);
        e.SetCommand(1);
        e.action.word24 = 0;  // no timer: it runs out on its first step
        if (c.out) e.out = 1;
        gMonTimerRunning[0] = c.timerRunning;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = c.current;
        fMenu = c.menu;
        gBattleLive = c.live;
        e.ready = 1;  // its gauge does not move
        Stop = mStop = 0;
        RunEnemyStep(0);
        EXPECT_EQ(IsInAttackOrder(0), c.queued);
        EXPECT_EQ(gMonTimerRunning[0], c.queued ? 0 : c.timerRunning);
        EXPECT_EQ(Stop, c.queued ? 1 : 0);
        EXPECT_EQ(mStop, c.queued ? 1 : 0);
        fMenu = 0;
    }
}

// A full gauge queues the enemy and stops time; a ready enemy's gauge does
// not move.
TEST_F(EnemyTurnPinsTest, AFullGaugeQueuesTheEnemyOnce) {
    Member(0, 0);
    MonRole& e = Enemy(0);
    gGaugeFull = 14;
    gBattleLive = 1;
    e.gauge = uint16_t(gGaugeFull);
    Stop = mStop = 0;
    RunEnemyStep(0);
    EXPECT_TRUE(IsInAttackOrder(0));
    EXPECT_EQ(gAttackOrder[0].kind, 2);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(mStop, 1);
    RemoveFromAttackOrder(0);
    e.ready = 1;
    Stop = mStop = 0;
    RunEnemyStep(0);
    EXPECT_FALSE(IsInAttackOrder(0));
    EXPECT_EQ(Stop, 0);
}

}  // namespace
