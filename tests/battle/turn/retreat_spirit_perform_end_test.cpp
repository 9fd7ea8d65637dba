// The enemy whose perform ends no longer ready.
#include "battle/role/mon_battle.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

using RetreatSpiritPerformEndTest = OpeningOverTest<RoleTest>;

// An enemy's perform that ends leaves it no longer ready to act.
TEST_F(RetreatSpiritPerformEndTest, AnEndedPerformIsNoLongerReady) {
    MonRole& e = Enemy(0);
    e.ready = 1;
    e.EndMonPerform();
    EXPECT_EQ(e.ready, 0u);
}

}  // namespace
