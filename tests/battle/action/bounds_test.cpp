// Calls outside their tables: a HUD act slot past the eighth touches no
// other record (the coin spin's acts follow the slots), and the swallow
// performer of an absent enemy is done at once.
#include "battle/action/performers.h"
#include "battle/hud/hud_pieces.h"
#include "tests/battle/role/enemy_fixture.h"

namespace {

class BoundsPinsTest : public EnemyTest {};

TEST_F(BoundsPinsTest, AnActSlotPastTheTableLeavesTheCoinsAct) {
    gHudActs.coin[0] = ActRecord{};
    gHudActs.coin[0].act = 1234;
    gHudActs.coin[0].qq = 3;
    EXPECT_EQ(DrawActSlot(9153, kHudActSlots, 200, 60), 0);
    EXPECT_EQ(gHudActs.coin[0].act, 1234);
    EXPECT_EQ(gHudActs.coin[0].qq, 3);
}

TEST_F(BoundsPinsTest, SwallowingWithoutAnEnemyIsDoneAtOnce) {
    UseDefaultPerformers();
    MonRole& e = Enemy(1, 5000, 0);
    EXPECT_EQ(gPerformers.swallow(nullptr, &e, 1), 1);
    EXPECT_EQ(gPerformers.swallow(nullptr, &e, 0), 1);
}

}  // namespace
