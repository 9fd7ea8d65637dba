// The gates of an enemy's step: its choosing turn runs only while no member
// acts, no retreat is under way, the turn is its own, no enemy performs and
// it has not acted (or is not standing); its performing turn only when it
// has acted, its timer has run out and no member acts.
#include <vector>

#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

// Checks that an enemy's step takes its choosing turn, or its performing turn, only while every
// gate is open, with one closed gate per table row set against a free row. Each row rebuilds the
// fight with Again(), sets the shared globals (acting counters, retreat state, current turn,
// Stop/mStop, GetCom) and runs RunEnemyStep once. The globals a row closes are reset at its end so
// the next row starts free.
class EnemyGatesStepTest : public OpeningOverTest<TickingRoleTest> {};

TEST_F(EnemyGatesStepTest, TheChoosingTurnRunsOnlyThroughItsGates) {
    struct Case {
        const char* what;
        int32_t manActing, monActing;
        uint16_t retreat;
        int32_t current;
        bool chooses;
    };
    // Only kRetreatUnderWay blocks; kRetreatAsked still lets it choose. A current id of 2 is this
    // enemy's own turn, while 1 and 0 belong to others.
    const Case cases[] = {
        {"free", 0, 0, 0, 2, true},
        {"a member acts", 1, 0, 0, 2, false},
        {"an enemy performs", 0, 1, 0, 2, false},
        {"a retreat under way", 0, 0, kRetreatUnderWay, 2, false},
        {"a retreat only asked", 0, 0, kRetreatAsked, 2, true},
        {"another enemy's turn", 0, 0, 0, 1, false},
        {"enemy 0's turn", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        Member(0, 0);
        Member(1, 1);
        Enemy(0);
        Enemy(1);
        MonRole& e = Enemy(2);
        gMonTarget = -1;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = c.current;
        gCurRole.kind = 2;
        GetCom = 1;
        Stop = mStop = 1;
        gManActing = c.manActing;
        gMonActing = c.monActing;
        gRetreatState = c.retreat;
        // With the fight not live the action timer does not move in this frame, so only the gates
        // decide the row.
        gBattleLive = 0;
        // The first roll draws target slot 1, checked below for choosing rows.
        ScriptRandom({1, 1, 1});
        RunEnemyStep(2);
        EXPECT_EQ(e.HasActed(), c.chooses ? 1u : 0u);
        EXPECT_EQ(gMonTimerRunning[2], c.chooses ? 1 : 0);
        // Choosing gives the turn back (id -1) and clears GetCom; a blocked row leaves both as
        // set.
        EXPECT_EQ(gCurRole.id, c.chooses ? -1 : c.current);
        EXPECT_EQ(GetCom, c.chooses ? 0 : 1);
        if (c.chooses) {
            EXPECT_EQ(e.GetActionTarget(), 1);
        }
        gManActing = 0;
        gMonActing = 0;
        gRetreatState = 0;
    }
}

TEST_F(EnemyGatesStepTest, ThePerformingTurnRunsOnlyThroughItsGates) {
    struct Case {
        const char* what;
        int32_t manActing;
        int32_t timerRunning;
        bool acted;
        bool performs;
    };
    const Case cases[] = {
        {"free", 0, 0, true, true},
        {"a member acts", 1, 0, true, false},
        {"its timer runs", 0, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        Member(0, 0);
        MonRole& e = Enemy(0);
        Enemy(1);
        e.BeginRoleAction(0);
        // Command 100 is over at once, so a performing row closes its turn within this one step.
        e.SetCommand(100);
        gMonTimerRunning[0] = c.timerRunning;
        HandTurnToEnemy(0);
        Stop = mStop = 1;
        gManActing = c.manActing;
        gBattleLive = 0;
        gScriptActionDone = 0;
        RunEnemyStep(0);
        EXPECT_EQ(gScriptActionDone, c.performs ? 1u : 0u);
        EXPECT_EQ(gCurRole.id, c.performs ? -1 : 0);
        EXPECT_EQ(e.HasActed(), c.performs ? 0u : 1u);
        // gMonActing is 0 in every row, since even a performing row closes in this step.
        EXPECT_EQ(gMonActing, 0);
        EXPECT_EQ(gMonTimerRunning[0], c.timerRunning);
        gManActing = 0;
    }
}

}  // namespace
