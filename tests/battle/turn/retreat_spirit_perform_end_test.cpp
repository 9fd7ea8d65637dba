// The retreat asked by the first member, and the enemy whose perform ends
// no longer ready.
#include "battle/role/mon_battle.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

using RetreatSpiritPerformEndTest = OpeningOverTest<RoleTest>;

// The first member's escape action leaves the battle like any other
// member's: time stops, the menus close and the enemies are counted.
TEST_F(RetreatSpiritPerformEndTest, TheFirstMemberMayRetreat) {
    ManRole& m = Member(0, 0);
    Enemy(0);
    Enemy(1);
    Enemy(2);
    m.action.flags = 0x800;  // bit 11: an escape action
    gBattleOptions = 0;
    gCurRole.id = 21;
    SEL = 22;
    fMenu = 5;
    Stop = mStop = 0;
    TryRetreat(0);
    EXPECT_EQ(gLeaveBattle, 1u);
    EXPECT_EQ(MsDCount, 3);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(fMenu, 0);
    EXPECT_EQ(Stop, 1u);
    EXPECT_EQ(mStop, 1u);
}

// An enemy's perform that ends leaves it no longer ready to act.
TEST_F(RetreatSpiritPerformEndTest, AnEndedPerformIsNoLongerReady) {
    MonRole& e = Enemy(0);
    e.ready = 1;
    e.EndMonPerform();
    EXPECT_EQ(e.ready, 0u);
}

}  // namespace
