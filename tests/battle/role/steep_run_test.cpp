// The run-up and the strike home along a steep line (more rows than
// columns): every frame's point, the line walked from a fresh error term,
// to the point beside the target and back home.
#include <utility>
#include <vector>

#include "tests/battle/role/run_up.h"

namespace {

using SteepRunPins = RoleScreenTest;

using Points = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(SteepRunPins, ASteepRunUpAndItsStrikeHomeWalkTheirLinesPointByPoint) {
    ManRole& m = PlacedMember(0, 500, 400);
    MonRole& e = PlacedEnemy(0, 446, 112);
    defeat_run::StartRunUp(m);
    Points run;
    for (int call = 0; call < 20; ++call) {
        const int done = m.StepRoleApproach(&e);
        run.push_back({m.player.drawX, m.player.drawY});
        if (done == 1) break;
    }
    // 24, 48, 72, 96 rows a frame, the 6 columns spread along the 288 rows:
    // the first column is taken on the 25th row (6 x 25 past half of 288),
    // so not yet on the first frame; it stops 48 right of the enemy.
    EXPECT_EQ(run, (Points{{500, 376}, {499, 328}, {497, 256}, {495, 160}, {494, 112}}));
    // Home again from the point it ran to.
    m.state = 0;
    m.skillBits |= 0x4;
    Points home;
    for (int call = 0; call < 30; ++call) {
        const int done = m.StepRoleStrike(&e, -1, 0);
        home.push_back({m.player.drawX, m.player.drawY});
        if (done == 1) break;
    }
    // 28 rows a frame, no beat to speed it up.
    EXPECT_EQ(home, (Points{{495, 140}, {495, 168}, {496, 196}, {496, 224}, {497, 252}, {497, 280}, {498, 308},
                            {499, 336}, {499, 364}, {500, 392}, {500, 400}}));
}

}  // namespace
