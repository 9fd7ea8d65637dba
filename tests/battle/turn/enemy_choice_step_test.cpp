// An enemy's choosing turn at its bounds: an enemy that cannot take its turn
// (held, out, down) gives it back, noting a held one; a turn queued for a
// whole side begins on slot 0 and counts the standing enemies; a forced
// target on either side, at the side's last slot and one past it; a target
// that is out moves to the next slot that is not. What the choice writes:
// the target, the stored side and whole-side words, the running timer, the
// turn given back.
#include <vector>

#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

class EnemyChoiceStepTest : public OpeningOverTest<TickingRoleTest> {
};

TEST_F(EnemyChoiceStepTest, AnEnemyThatCannotTakeItsTurnGivesItBack) {
    struct Case {
        const char* what;
        int id;
        bool held, out, down;
        int32_t note;
    };
    const Case cases[] = {
        {"enemy 0 held", 0, true, false, false, 1},
        {"the last enemy held", 19, true, false, false, 20},
        {"held and out", 0, true, true, false, 0},
        {"out", 19, false, true, false, 0},
        {"down, not yet out", 0, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        Member(0, 0);
        for (int i = 0; i < 20; ++i) Enemy(i);
        MonRole& e = gMonRoles[c.id];
        if (c.held) e.status |= kStatusHeld;
        if (c.out) e.out = 1;
        if (c.down) e.defeated = 1;
        e.gauge = 5;
        gTurn.heldEnemyNote = 0;
        ChoosingTurn(c.id);
        gMonTargetChosen = 1;
        RunEnemyStep(c.id);
        EXPECT_EQ(gTurn.heldEnemyNote, c.note);
        EXPECT_EQ(e.HasActed(), 0u);
        EXPECT_EQ(e.gauge, 0u);  // its turn ended
        EXPECT_EQ(gMonTimerRunning[c.id], 0);
        ExpectTurnGivenBack();
    }
}

// A turn queued for a whole side begins on slot 0 at once; on its own side
// it counts the standing enemies.
TEST_F(EnemyChoiceStepTest, AWholeSideTurnBeginsOnSlotZero) {
    for (const int32_t own : {0, 1}) {
        SCOPED_TRACE(own);
        Again();
        Member(0, 0);
        Member(1, 1);
        for (int i = 0; i < 4; ++i) Enemy(i);
        gMonRoles[2].SetOut(1);
        MonRole& e = gMonRoles[1];
        ChoosingTurn(1);
        gCurRole.wholeSide = 1;
        gCurRole.monCommandSet = own;
        gMonTimerRunning[1] = 1;  // its performance waits for a later frame
        ALk1 = 7;
        RunEnemyStep(1);
        EXPECT_EQ(e.HasActed(), 1u);
        EXPECT_EQ(e.GetActionTarget(), 0);
        EXPECT_EQ(ALk1, own ? 3 : 7);
        // The turn stays with it.
        EXPECT_EQ(gCurRole.id, 1);
        EXPECT_EQ(GetCom, 1);
        EXPECT_EQ(Stop, 1);
    }
}

// The command word's low byte forces the target when the side has that
// slot; the stored command of the enemies' side keeps the turn there.
TEST_F(EnemyChoiceStepTest, AForcedTargetStandsWithinItsSide) {
    struct Case {
        const char* what;
        uint16_t word;
        int32_t ownSide;  // the enemy's stored command aims at its own side
        int outMask;      // party slots out (party side) or enemies out
        int target;       // -1: the turn goes back
    };
    // Two members, three enemies.
    const Case cases[] = {
        {"member 0", 0x8000, 0, 0, 0},
        {"the last member", 0x8001, 0, 0, 1},
        {"past the party: drawn", 0x8002, 0, 0, 0},
        {"member 0 out: the next", 0x8000, 0, 0x1, 1},
        {"the last member out: it stays", 0x8001, 0, 0x2, 1},
        {"enemy 0", 0x8000, 1, 0, 0},
        {"the last enemy", 0x8002, 1, 0, 2},
        {"past the enemies: nobody", 0x8003, 1, 0, -1},
        {"enemy 1 out: the next", 0x8001, 1, 0x2, 2},
        {"the last enemy out: it stays", 0x8002, 1, 0x4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        for (int s = 0; s < 2; ++s) {
            ManRole& m = Member(s, s);
            if (!c.ownSide && (c.outMask & (1 << s))) m.SetOut(1);
        }
        for (int i = 0; i < 3; ++i) {
            MonRole& x = Enemy(i);
            if (c.ownSide && (c.outMask & (1 << i))) x.SetOut(1);
        }
        MonRole& e = gMonRoles[0];
        gMonCommandWord[0] = c.word;
        gMonCommands[0].commandSet = c.ownSide;
        gMonCommands[0].wholeSide = 1;
        ChoosingTurn(0);
        ScriptRandom({0, 0, 0, 0});
        RunEnemyStep(0);
        ExpectTurnGivenBack();
        if (c.target >= 0) {
            EXPECT_EQ(e.HasActed(), 1u);
            EXPECT_EQ(e.GetActionTarget(), c.target);
            EXPECT_EQ(e.GetCommand(), 1);
            EXPECT_EQ(gMonTimerRunning[0], 1);
            EXPECT_EQ(gMonCommands[0].commandSet, c.ownSide);
            EXPECT_EQ(gMonCommands[0].wholeSide, 0);
        } else {
            EXPECT_EQ(e.HasActed(), 0u);
            EXPECT_EQ(gMonTimerRunning[0], 0);
        }
    }
}

// A target chosen in an earlier frame of the same turn is kept: nothing is
// drawn again.
TEST_F(EnemyChoiceStepTest, ATargetChosenAlreadyIsKept) {
    Member(0, 0);
    Member(1, 1);
    Member(2, 2);
    MonRole& e = Enemy(0);
    ChoosingTurn(0);
    gMonTargetChosen = 1;
    gMonTarget = 2;
    gMonCommandWord[0] = 0x8000 | 0x00FF;  // no flight; a slot past the party forces nothing
    ScriptRandom({0, 0, 0, 0});
    RunEnemyStep(0);
    EXPECT_EQ(e.GetActionTarget(), 2);
    EXPECT_EQ(gMonTarget, 2);
    EXPECT_EQ(gMonTargetChosen, 0);
}

}  // namespace
