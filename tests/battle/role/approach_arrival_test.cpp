// The run-up's arrival: the runner stands at the run's end, away from home,
// its hit count started afresh, its run's acts cleared and its second
// command taken up.
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using ApproachArrivalPins = RoleScreenTest;

TEST_F(ApproachArrivalPins, TheRunUpArrivesBesideItsTarget) {
    MonRole& e = PlacedEnemy(0, 100, 300);
    ManRole& m = PlacedMember(0, 500, 300);
    e.command = 3;
    e.subCommand = 9;
    e.hitCounter = 7;
    // 24, 48, 72, 96, 120: 360 points in five frames, the target 352 away.
    for (int k = 1; k < 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(e.StepRoleApproach(&m), 0);
        EXPECT_EQ(e.hitCounter, 7);
        EXPECT_EQ(e.player.running, 1u);
        EXPECT_EQ(e.player.runCount, k + 1);
        EXPECT_EQ(e.player.runFrames, k);
    }
    EXPECT_EQ(e.StepRoleApproach(&m), 1);
    EXPECT_EQ(e.hitCounter, 0);
    EXPECT_EQ(e.player.away, 1u);
    EXPECT_EQ(e.player.targetX, 500 - 48);
    EXPECT_EQ(e.player.targetY, 300);
    EXPECT_EQ(e.player.drawX, 452);
    EXPECT_EQ(e.player.running, 0u);
    EXPECT_EQ(e.player.runFrames, 0);
    EXPECT_TRUE(e.acts[kActSecond].Empty());
    EXPECT_TRUE(e.acts[kActFade].Empty());
    EXPECT_EQ(e.command, 9);
    EXPECT_EQ(e.subCommand, 0);
    EXPECT_EQ(Boxes(), 0u);
}

}  // namespace
