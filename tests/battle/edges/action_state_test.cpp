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

// Whether a weapon skill can be used: its cost (the low 14 bits of the
// treasure's cost word) must not pass the current stamina; then 28 not while
// invisible, 29 not under the skill bit 0x100, 32 not under the shield, 57
// only with bit 0x40 of the status dword; any other kind can.
TEST_F(EdgeTest, WhenAWeaponSkillCanBeUsed) {
    struct Case {
        uint16_t kind;
        uint16_t costWord;
        int16_t stamina;
        uint32_t effects, skillBits, statusDword;
        uint32_t can;
    };
    const Case cases[] = {
        {33, 40, 40, 0, 0, 0, 1},          {33, 40, 39, 0, 0, 0, 0},
        {33, 0xC000 | 40, 40, 0, 0, 0, 1}, {33, 0, 0, 0, 0, 0, 1},
        {28, 0, 100, 0, 0, 0, 1},          {28, 0, 100, kEffectInvisible, 0, 0, 0},
        {29, 0, 100, 0, 0, 0, 1},          {29, 0, 100, 0, 0x100, 0, 0},
        {32, 0, 100, 0, 0, 0, 1},          {32, 0, 100, kEffectShield, 0, 0, 0},
        {57, 0, 100, 0, 0, 0x40, 1},       {57, 0, 100, 0, 0, 0, 0},
        {25, 0, 100, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", cost 0x" << std::hex << c.costWord << std::dec
                                        << ", stamina " << c.stamina);
        Fresh();
        ManRole& r = Hero();
        r.treasureId[0] = 700;
        r.treasure[0].w[17] = c.kind;
        r.treasure[0].w[14] = c.costWord;
        gMemberStats[0].gauge[2] = c.stamina;
        r.effectBits = c.effects;
        r.skillBits = c.skillBits;
        r.statusDword = c.statusDword;
        EXPECT_EQ(r.CanUseWeaponSkill(c.kind), c.can);
    }
}

}  // namespace
