// The prepared action of a party role at its edges: what clearing it
// leaves.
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

}  // namespace
