// The spirit's rescue of the first member goes to the very front of the
// attack order, ahead of whoever already waits there.
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/turn/bookkeeping_fixture.h"

namespace {

class SpiritRescueFrontTest : public BookkeepingFixture {};

TEST_F(SpiritRescueFrontTest, TheRescueGoesAheadOfAWaitingEnemy) {
    ManRole& a = Party(0, 0, 400);
    ManRole& g = Party(1, 1, 300, 500);
    g.member = 0;
    g.spirit = 1;
    g.battleAffinity = 100;
    g.SetGhostOrder(4);  // it obeys
    gBattleStart.spiritFlags = 1 | (1u << 16);
    a.baseStats->gauge[0] = 100;  // below half
    Foe(0, 1, 1);
    AddToAttackOrder(2, 0);  // enemy 0 already waits
    ASSERT_EQ(gAttackOrder[0].id, 0);
    gArrangeOrder[0] = 0;
    gArrangeOrder[1] = 20;
    gArrangeOrder[2] = 21;
    for (int i = 3; i < kCombatantIds; ++i) gArrangeOrder[i] = -1;
    gPendingDown = 1;
    UpdateBattleRoles();
    EXPECT_EQ(gAttackOrder[0].id, 21);
    EXPECT_EQ(gAttackOrder[0].kind, 1);
    EXPECT_EQ(gAttackOrder[1].id, 0);
    EXPECT_EQ(gAttackOrder[2].id, -1);
    EXPECT_EQ(g.GetActionTarget(), 0);
    EXPECT_EQ(gAllyQueued[1], 1);
    EXPECT_EQ(gTurn.spiritHealPending, 1u);
}

}  // namespace
