// The frames of a performing turn: a member's second frame (its turn opened)
// acts: the member-acting word, time stopped, the focus on it and its
// action timer marked running; an enemy's performing frame does the same on
// its side. A turn whose command waits (a run-up that never arrives) stays
// with its owner.
#include "battle/action/performers.h"
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

class PerformStepTest : public OpeningOverTest<TickingRoleTest> {
protected:
    void TearDown() override {
        UseDefaultPerformers();
        OpeningOverTest<TickingRoleTest>::TearDown();
    }
};

TEST_F(PerformStepTest, AMembersPerformingFrameHoldsTheFight) {
    for (const int slot : {0, 3}) {
        SCOPED_TRACE(slot);
        ManRole& m = AgainWithParty(slot);
        gPerformers.approach = [](Role*, Role*, int) { return 0; };
        MemberTurn(m, slot, 200);
        m.subCommand = 1;
        gManActing = 0;
        Stop = mStop = 0;
        UM = -1;
        m.actionTimerRunning = 0;
        RunPartyMemberStep(slot);
        EXPECT_EQ(gCurRole.id, 20 + slot);
        EXPECT_EQ(gManActing, 1);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(UM, 20 + slot);
        EXPECT_EQ(m.actionTimerRunning, 1u);
        EXPECT_EQ(gTurnOpened, 1);
    }
}

TEST_F(PerformStepTest, AnEnemysPerformingFrameHoldsTheFight) {
    for (const int id : {0, 2}) {
        SCOPED_TRACE(id);
        Again();
        Member(0, 0);
        for (int i = 0; i < 3; ++i) Enemy(i);
        MonRole& e = gMonRoles[id];
        gPerformers.approach = [](Role*, Role*, int) { return 0; };
        e.BeginRoleAction(0);
        e.command = 200;
        e.subCommand = 1;
        gMonTimerRunning[id] = 0;
        HandTurnToEnemy(id);
        gMonActing = 0;
        Stop = mStop = 0;
        e.actionTimerRunning = 0;
        RunEnemyStep(id);
        EXPECT_EQ(gCurRole.id, id);
        EXPECT_EQ(gMonActing, 1);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(e.actionTimerRunning, 1u);
        EXPECT_EQ(e.HasActed(), 1u);
    }
}

}  // namespace
