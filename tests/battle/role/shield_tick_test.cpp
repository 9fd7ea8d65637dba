// The shield's tick costs a party member exactly 10 stamina and nothing
// else: its life, spirit and the damage waiting for it stay as they were.
#include "tests/battle/role/rules_fixture.h"

namespace {

class ShieldTickPins : public EdgeTest {};

TEST_F(ShieldTickPins, OnlyTheMembersStaminaPays) {
    ManRole& r = Hero();
    ActionRecord shield = battle_rules::Assist(0x2000000, 5);
    ASSERT_EQ(r.ApplyAssistEffect(&shield), 1u);
    gMemberStats[0].gauge[0] = 321;
    gMemberStats[0].gauge[1] = 77;
    gMemberStats[0].gauge[2] = 40;
    r.pendingDamage = 0;
    r.TickRoleEffects();
    EXPECT_EQ(gMemberStats[0].gauge[0], 321);
    EXPECT_EQ(gMemberStats[0].gauge[1], 77);
    EXPECT_EQ(gMemberStats[0].gauge[2], 30);
    EXPECT_EQ(r.pendingDamage, 0);
    const EffectNode* n = battle_rules::NodeOf(r, 0x2000000);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->turnsLeft, 4);
}

}  // namespace
