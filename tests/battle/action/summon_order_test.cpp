// The summon's end orders the roles again by where they stand, the new
// guard among them, and spends the member's summon item word; a plain
// attack's booking gives no technique points.
#include "tests/battle/action/perform_rows_fixture.h"

namespace {

using SummonOrderPins = BeastHerbRowsTest;

TEST_F(SummonOrderPins, TheSummonsEndOrdersTheRolesByTheirPlaces) {
    ManRole& m = Party(0, 0);
    m.SetRolePos(400, 300);
    MonRole& e = Enemy(0);
    e.SetRolePos(100, 200);
    for (int32_t& a : gArrangeOrder) a = -1;
    m.itemAct = 300;
    m.DropSelection();
    Turn(20);
    m.SetCommand(15);
    EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
    ASSERT_EQ(gAction.summonSlot, 1);
    gManRoles[1].SetRolePos(420, 100);
    EXPECT_EQ(ApplyBattleCommand(0, 0), 1);
    EXPECT_EQ(gArrangeOrder[0], kFirstManId + 1);
    EXPECT_EQ(gArrangeOrder[1], 0);
    EXPECT_EQ(gArrangeOrder[2], kFirstManId);
    EXPECT_EQ(gArrangeOrder[3], -1);
    EXPECT_EQ(m.itemAct, 0);
}

TEST_F(SummonOrderPins, APlainAttackGivesNoTechniquePoints) {
    for (uint32_t amount : {50u, 500u}) {
        SCOPED_TRACE(amount);
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
        ManRole& m = MemberOn(1);
        m.battleRecord->techniquePoints = 0;
        gFakes[kFakeAttack].amount = int32_t(amount);
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(m.command, 300);
        EXPECT_EQ(m.battleRecord->techniquePoints, 0u);
        EXPECT_EQ(gMonRoles[0].MonLife(), amount >= 300 ? 0u : 300u - amount);
    }
}

}  // namespace
