// The step after a command is chosen: on which role the action begins (the
// chosen one, the member itself, the first standing enemy, the last standing
// member of a whole side), what the step writes (the target words, the
// stored count, the side mark) and when the turn passes for want of a target.
// The fight is not live in these frames, so the action timer does not run
// and nothing is queued.
#include <vector>

#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

class ChosenActionStepTest : public OpeningOverTest<TickingRoleTest> {
protected:
    // Four members, three enemies (`outEnemies` and `outMembers` are masks),
    // and member `slot`'s chosen command waiting for its step.
    ManRole& Arrange(int slot, int outEnemies, int outMembers = 0) {
        Again();
        for (int s = 0; s < 4; ++s) {
            ManRole& m = Member(s, s);
            if (outMembers & (1 << s)) m.SetOut(1);
        }
        for (int i = 0; i < 3; ++i) {
            MonRole& e = Enemy(i);
            if (outEnemies & (1 << i)) e.SetOut(1);
        }
        ManRole& m = gManRoles[slot];
        gChosenCommand[slot] = 1;
        m.SetCommandChosen(1);
        gBattleLive = 0;
        Stop = mStop = 1;
        si = 0;
        return m;
    }
    static bool QueueEmpty() { return gAttackOrder[0].id == -1; }
};

TEST_F(ChosenActionStepTest, AOneTargetActionBeginsOnTheChosenRoleOrItsStandIn) {
    struct Case {
        const char* what;
        int slot;
        int outEnemies;
        int32_t commandSet;  // 1: on the party
        int32_t ms;          // the chosen target, 1-based
        int target;          // -1: the turn passes
    };
    const Case cases[] = {
        {"enemy 0", 0, 0, 0, 1, 0},
        {"the last enemy", 0, 0, 0, 3, 2},
        {"an out enemy chosen stays chosen", 0, 0x1, 0, 1, 0},
        {"none chosen: the first enemy", 0, 0, 0, 0, 0},
        {"none chosen: the first standing", 0, 0x1, 0, 0, 1},
        {"none chosen: the last standing", 0, 0x3, 0, 0, 2},
        {"past the enemies: the first standing", 0, 0x1, 0, 4, 1},
        {"none chosen, none standing", 0, 0x7, 0, 0, -1},
        {"past the enemies, none standing", 3, 0x7, 0, 4, -1},
        {"member 0", 3, 0, 1, 1, 0},
        {"the last member", 0, 0, 1, 4, 3},
        {"none chosen: itself", 2, 0, 1, 0, 2},
        {"past the party: itself", 1, 0, 1, 5, 1},
        {"the party with no enemy standing", 3, 0x7, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = Arrange(c.slot, c.outEnemies);
        gManCommands[c.slot].commandSet = c.commandSet;
        MS = c.ms;
        RunPartyMemberStep(c.slot);
        EXPECT_EQ(m.commandChosen, 0u);
        EXPECT_EQ(si, 1);
        EXPECT_EQ(MS, 1);
        if (c.target >= 0) {
            EXPECT_EQ(m.HasActed(), 1u);
            EXPECT_EQ(m.GetActionTarget(), c.target);
            EXPECT_EQ(m.GetCommand(), 1);
            EXPECT_EQ(Stop, 1);
            EXPECT_EQ(mStop, 1);
        } else {
            EXPECT_EQ(m.HasActed(), 0u);
            EXPECT_EQ(m.GetCommand(), 0);
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(mStop, 0);
        }
        EXPECT_EQ(gManCommands[c.slot].commandSet, c.commandSet);
        EXPECT_EQ(gOrder.sideMarked, 0);
        EXPECT_TRUE(QueueEmpty());
    }
}

// An automatic role takes the target it chose itself: with the party bit
// set the slot as it is, else the enemy it names or the first standing one.
TEST_F(ChosenActionStepTest, AnAutomaticRoleBeginsOnItsOwnChoice) {
    struct Case {
        const char* what;
        int outEnemies;
        int32_t autoTarget;
        int target;
    };
    const Case cases[] = {
        {"enemy 2", 0, 3, 2},
        {"enemy 0", 0, 1, 0},
        {"an out enemy named stays named", 0x1, 1, 0},
        {"none named: the first standing", 0x1, 0, 1},
        {"past the enemies: the first standing", 0x3, 4, 2},
        {"none named, none standing", 0x7, 0, -1},
        {"member 3", 0, int32_t(0x80000004u), 3},
        {"member 0", 0x7, int32_t(0x80000001u), 0},
        {"the party bit without a slot", 0, int32_t(0x80000000u), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = Arrange(1, c.outEnemies);
        m.spareFlag = 1;
        gAutoTarget = c.autoTarget;
        MS = 3;
        RunPartyMemberStep(1);
        EXPECT_EQ(m.commandChosen, 0u);
        EXPECT_EQ(si, 1);
        EXPECT_EQ(MS, 1);
        EXPECT_EQ(m.HasActed(), c.target >= 0 ? 1u : 0u);
        if (c.target >= 0) {
            EXPECT_EQ(m.GetActionTarget(), c.target);
            EXPECT_EQ(Stop, 1);
            EXPECT_EQ(mStop, 1);
        } else {
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(mStop, 0);
        }
        // It takes no command from the menus.
        EXPECT_EQ(m.GetCommand(), 0);
    }
}

// A whole side: every standing enemy, or every member proper (standing or
// down: the action plays on each), is counted into the stored command; the action begins on the first standing
// enemy or on the last standing member; the side is marked and the turn
// started. The player's marked targets stand for the count of an enemy side
// chosen in the menus (the mark is used up); nobody on the side passes the
// turn.
TEST_F(ChosenActionStepTest, AWholeSideActionCountsItsSideAndBeginsOnItsEnd) {
    struct Case {
        const char* what;
        int slot;
        bool automatic;
        int32_t commandSet;
        int outEnemies, outMembers;
        int spare;  // a member slot that is an automatic role, -1 none
        int32_t marked;
        int count;   // the stored count after the step
        int begin;   // -1: the turn passes
        int32_t markedAfter;
    };
    const Case cases[] = {
        {"every enemy", 0, false, 0, 0, 0, -1, 0, 3, 0, 0},
        {"enemy 0 out", 0, false, 0, 0x1, 0, -1, 0, 2, 1, 0},
        {"only the last enemy", 3, false, 0, 0x3, 0, -1, 0, 1, 2, 0},
        {"enemy 2 out", 3, false, 0, 0x4, 0, -1, 0, 2, 0, 0},
        {"no enemy", 0, false, 0, 0x7, 0, -1, 0, 0, -1, 0},
        {"marked by the player", 0, false, 0, 0x1, 0, -1, 1, 9, 1, 0},
        {"marked, no enemy", 0, false, 0, 0x7, 0, -1, 1, 9, -1, 0},
        {"the whole party", 0, false, 1, 0, 0, -1, 0, 4, 3, 0},
        {"the party, the last out", 0, false, 1, 0, 0x8, -1, 0, 4, 2, 0},
        {"the party, the first out", 3, false, 1, 0, 0x1, -1, 0, 4, 3, 0},
        {"the party, an automatic role left out", 0, false, 1, 0, 0, 3, 0, 3, 2, 0},
        {"the party, marked: counted all the same", 0, false, 1, 0, 0, -1, 1, 4, 3, 1},
        {"an automatic role, marked: counted all the same", 1, true, 0, 0, 0, -1, 1, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = Arrange(c.slot, c.outEnemies, c.outMembers);
        if (c.automatic) m.spareFlag = 1;
        if (c.spare >= 0) gManRoles[c.spare].spareFlag = 1;
        gManCommands[c.slot].wholeSide = 1;
        gManCommands[c.slot].commandSet = c.commandSet;
        gManCommands[c.slot].targetCount = 9;
        gOrder.targetsMarked = c.marked;
        gOrder.sideMarked = 0;
        MS = 2;
        RunPartyMemberStep(c.slot);
        EXPECT_EQ(gManCommands[c.slot].targetCount, c.count);
        EXPECT_EQ(gManCommands[c.slot].wholeSide, 1);
        EXPECT_EQ(gOrder.targetsMarked, c.markedAfter);
        EXPECT_EQ(m.commandChosen, 0u);
        EXPECT_EQ(si, 1);
        EXPECT_EQ(MS, 1);
        if (c.begin >= 0) {
            EXPECT_EQ(m.HasActed(), 1u);
            EXPECT_EQ(m.GetActionTarget(), c.begin);
            EXPECT_EQ(m.IsTurnStarted(), 1u);
            EXPECT_EQ(gOrder.sideMarked, 1);
            EXPECT_EQ(Stop, 1);
            EXPECT_EQ(mStop, 1);
            EXPECT_EQ(m.GetCommand(), c.automatic ? 0 : 1);
        } else {
            EXPECT_EQ(m.HasActed(), 0u);
            EXPECT_EQ(m.IsTurnStarted(), 0u);
            EXPECT_EQ(gOrder.sideMarked, 0);
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(mStop, 0);
        }
        EXPECT_TRUE(QueueEmpty());
    }
}

// A member that has acted already does not begin again: a second chosen
// command waits.
TEST_F(ChosenActionStepTest, AMemberThatHasActedDoesNotBeginAgain) {
    ManRole& m = Arrange(0, 0);
    m.BeginRoleAction(2);
    MS = 1;
    RunPartyMemberStep(0);
    EXPECT_EQ(m.GetActionTarget(), 2);
    EXPECT_EQ(m.commandChosen, 1u);
    EXPECT_EQ(si, 0);
    EXPECT_EQ(MS, 1);
}

// A member that is down or out begins nothing.
TEST_F(ChosenActionStepTest, AFallenMemberBeginsNothing) {
    for (const bool out : {false, true}) {
        SCOPED_TRACE(out);
        ManRole& m = Arrange(0, 0);
        if (out) m.out = 1;
        else m.defeated = 1;
        MS = 2;
        RunPartyMemberStep(0);
        EXPECT_EQ(m.HasActed(), 0u);
        EXPECT_EQ(si, 0);
        EXPECT_EQ(MS, 2);
    }
}

}  // namespace
