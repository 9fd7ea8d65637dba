// The state of a party role's turn at its edges: what clearing its chosen
// action leaves, and its hold timer.
#include <cstring>

#include "battle/manrole/manrole.h"
#include "tests/battle/edges/edge_fixture.h"

namespace {

// Clearing a member's chosen action leaves nothing of it: the action flags,
// record and name, both pending costs, the item act, the magic word, the
// stored command, the act parameter, the skill amount and the three regen
// amounts.
TEST_F(EdgeTest, ClearingTheActionLeavesNothingOfIt) {
    ManRole& r = Hero();
    r.actionFlags = 0x82;
    r.action.value = 70;
    r.action.mask = 0x80000000u;
    std::snprintf(r.actionName, sizeof r.actionName, "%s", "Fire");
    r.pendingCost[0] = 11;
    r.pendingCost[1] = 12;
    r.itemAct = 13;
    r.magicId = 14;
    r.storedCommand = 405;
    r.actParam = 74;
    r.skillAmount = 300;
    r.regenAmount[0] = 1;
    r.regenAmount[1] = 2;
    r.regenAmount[2] = 3;
    r.ClearManAction();
    EXPECT_EQ(r.actionFlags, 0);
    EXPECT_EQ(r.action.value, 0u);
    EXPECT_EQ(r.action.mask, 0u);
    EXPECT_EQ(r.actionName[0], 0);
    EXPECT_EQ(r.pendingCost[0], 0);
    EXPECT_EQ(r.pendingCost[1], 0);
    EXPECT_EQ(r.itemAct, 0);
    EXPECT_EQ(r.magicId, 0);
    EXPECT_EQ(r.storedCommand, 0);
    EXPECT_EQ(r.actParam, 0);
    EXPECT_EQ(r.skillAmount, 0);
    for (int16_t a : r.regenAmount) EXPECT_EQ(a, 0);
}

// The hold timer: two words, or with a second word of 1 the done flag and
// both words cleared.
TEST_F(EdgeTest, TheHoldTimerAndItsDoneFlag) {
    ManRole& r = Hero();
    r.SetRoleHoldTimer(5, 2);
    EXPECT_EQ(r.holdTimer[0], 5);
    EXPECT_EQ(r.holdTimer[1], 2);
    EXPECT_EQ(r.holdTimerDone, 0u);
    r.SetRoleHoldTimer(5, 1);
    EXPECT_EQ(r.holdTimer[0], 0);
    EXPECT_EQ(r.holdTimer[1], 0);
    EXPECT_EQ(r.holdTimerDone, 1u);
}

// The reset for a battle clears the enemies' shared block counter.
TEST_F(EdgeTest, TheResetClearsTheEnemiesBlockCounter) {
    gBattle.monBlockCounter = 7;
    gBattle.manBlockCounter = 5;
    Foe().ResetRoleForBattle();
    EXPECT_EQ(gBattle.monBlockCounter, 0);
}

}  // namespace
