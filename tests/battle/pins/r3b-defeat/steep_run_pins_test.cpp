// The run-up and the strike home along a steep line (more rows than
// columns): every frame's point, the line walked from a fresh error term,
// to the point beside the target and back home.
#include <utility>
#include <vector>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

using SteepRunPins = RoleScreenTest;

using Points = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(SteepRunPins, ASteepRunUpAndItsStrikeHomeWalkTheirLinesPointByPoint) {
    ManRole& m = PlacedMember(0, 500, 400);
    MonRole& e = PlacedEnemy(0, 440, 100);
    m.state = 0;
    m.player = ActPlayerState{};
    m.command = 200;
    m.subCommand = 3;
    Points run;
    for (int call = 0; call < 20; ++call) {
        const int done = m.StepRoleApproach(&e);
        run.push_back({m.player.drawX, m.player.drawY});
        if (done == 1) break;
    }
    // 24, 48, 72, 96 rows a frame, the 12 columns spread along them; it stops
    // 48 right of the enemy.
    EXPECT_EQ(run, (Points{{499, 376}, {497, 328}, {494, 256}, {490, 160}, {488, 100}}));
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
    EXPECT_EQ(home, (Points{{489, 128}, {490, 156}, {491, 184}, {492, 212}, {494, 240}, {495, 268}, {496, 296},
                            {497, 324}, {498, 352}, {499, 380}, {500, 400}}));
}

}  // namespace
