// The frame in which a member's action timer runs out: magic (command 2)
// takes the turn at once when nobody is queued, carrying the stored command
// into the turn, or goes to the front of the queue; any other command, and
// any slot past the four menus, goes to the end. A queued member that an
// ailment holds leaves the queue, unless the turn is its own.
#include <vector>

#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

class QueueStepTest : public OpeningOverTest<TickingRoleTest> {
};

TEST_F(QueueStepTest, ARunOutTimerQueuesByTheChosenCommand) {
    struct Case {
        const char* what;
        int slot;
        int code;
        bool another;  // enemy 1 queued before
        std::vector<int> queue;
        int32_t current;
    };
    const Case cases[] = {
        {"magic, nobody queued: the turn at once", 0, 2, false, {}, 20},
        {"magic in the last menu slot, nobody queued", 3, 2, false, {}, 23},
        {"magic behind another: the front", 3, 2, true, {23, 1}, -1},
        {"an attack: the end", 0, 1, true, {1, 20}, -1},
        {"an attack, nobody queued: queued", 3, 1, false, {23}, -1},
        {"a slot past the menus: the end", 4, 2, true, {1, 24}, -1},
        {"a slot past the menus, nobody queued: queued", 4, 2, false, {24}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        for (int s = 0; s <= c.slot; ++s) Member(s, s % 4);
        Enemy(0);
        Enemy(1);
        for (int& k : gChosenCommand) k = c.code;
        if (c.another) AddToAttackOrder(2, 1);
        ManRole& m = gManRoles[c.slot];
        m.SetCommand(1);
        m.BeginRoleAction(0);
        m.actionTimer = 0;
        m.action.word24 = 100;  // one step of the timer runs it out
        gManCommands[c.slot] = StoredCommand{1, 1, 1, 7, 3};
        Stop = mStop = 0;
        GetCom = 0;
        RunPartyMemberStep(c.slot);
        EXPECT_EQ(Queue(), c.queue);
        EXPECT_EQ(gAllyQueued[c.slot], 1);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(mStop, 1);
        // The stored command goes with the turn, wherever it went.
        const StoredCommand& sc = gManCommands[c.slot];
        EXPECT_EQ(sc.commandSet, 0);
        EXPECT_EQ(sc.wholeSide, 0);
        EXPECT_EQ(sc.sideFlag, 0);
        EXPECT_EQ(sc.extra, 0);
        EXPECT_EQ(sc.targetCount, 0);
        const AttackOrderEntry* turn = nullptr;
        if (c.current >= 0) {
            EXPECT_EQ(gCurRole.id, c.current);
            EXPECT_EQ(GetCom, 1);
            turn = &gCurRole;
        } else {
            EXPECT_EQ(gCurRole.id, -1);
            EXPECT_EQ(GetCom, 0);
            for (const AttackOrderEntry& e : gAttackOrder)
                if (e.id == 20 + c.slot) turn = &e;
        }
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->kind, 1);
        EXPECT_EQ(turn->manCommandSet, 1);
        EXPECT_EQ(turn->monCommandSet, 0);
        EXPECT_EQ(turn->wholeSide, 1);
        EXPECT_EQ(turn->sideFlag, 1);
        EXPECT_EQ(turn->extra, 7);
        EXPECT_EQ(turn->ALk, 3);
    }
}

TEST_F(QueueStepTest, AHeldQueuedMemberLeavesTheQueueUnlessTheTurnIsItsOwn) {
    struct Case {
        const char* what;
        int slot;
        bool held;
        bool ownTurn;
        bool otherWaits;  // another slot is queued too
        bool leaves;
        bool timeRuns;
    };
    const Case cases[] = {
        {"held: leaves, time runs", 0, true, false, false, true, true},
        {"held in the last slot", 3, true, false, false, true, true},
        {"held while another waits: time stays stopped", 3, true, false, true, true, false},
        {"held, its own turn: stays", 0, true, true, false, false, false},
        {"free: stays", 3, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = AgainWithParty(c.slot);
        const int id = 20 + c.slot;
        AddToAttackOrder(1, id);
        gAllyQueued[c.slot] = 1;
        if (c.otherWaits) gAllyQueued[c.slot == 0 ? 1 : 0] = 1;
        m.BeginRoleAction(0);
        m.SetCommand(1);
        if (c.held) m.status |= kStatusHeld;
        gCurRole = EmptyOrderEntry();
        if (c.ownTurn) gCurRole.id = id;
        gMonActing = 1;  // an enemy performs: nobody's turn is run in this frame
        Stop = mStop = 1;
        GetCom = 1;
        RunPartyMemberStep(c.slot);
        EXPECT_EQ(gAllyQueued[c.slot], c.leaves ? 0 : 1);
        EXPECT_EQ(IsInAttackOrder(id), !c.leaves);
        EXPECT_EQ(m.HasActed(), c.leaves ? 0u : 1u);
        EXPECT_EQ(m.GetCommand(), c.leaves ? 0 : 1);
        EXPECT_EQ(Stop, c.timeRuns ? 0 : 1);
        EXPECT_EQ(mStop, c.timeRuns ? 0 : 1);
        EXPECT_EQ(GetCom, c.timeRuns ? 0 : 1);
        gMonActing = 0;
    }
}

}  // namespace
