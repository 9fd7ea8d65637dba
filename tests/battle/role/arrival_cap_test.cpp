// The first member's arrival act after its run-up: the run's frame count
// starts afresh at the arrival, so an arrival act that loops is cut on its
// 121st call exactly, whatever the run took; the member then stands at the
// run's end and takes up its second command.
#include "tests/battle/role/run_up.h"

namespace {

using ArrivalCapPins = RoleScreenTest;

TEST_F(ArrivalCapPins, ALoopingArrivalActIsCutOnItsHundredAndTwentyFirstCall) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {46, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {57, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED OV"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    defeat_run::StartRunUp(m);
    EXPECT_EQ(Run([&] { return m.StepRoleApproach(&e); }), 5);
    ASSERT_EQ(m.state & kStateArrived, kStateArrived);
    EXPECT_EQ(m.player.runFrames, 0);
    EXPECT_EQ(m.player.running, 0u);
    EXPECT_EQ(m.command, 200);
    for (int call = 1; call <= 120; ++call) {
        SCOPED_TRACE(call);
        ASSERT_EQ(m.StepRoleApproach(&e), 0);
        EXPECT_EQ(m.player.runFrames, call);
        EXPECT_EQ(m.player.drawX, 100 + 48);
        EXPECT_EQ(m.player.drawY, 300);
    }
    EXPECT_EQ(m.StepRoleApproach(&e), 1);
    EXPECT_EQ(m.command, 3);
    EXPECT_EQ(m.subCommand, 0);
    EXPECT_EQ(m.state & kStateArrived, 0u);
    EXPECT_EQ(m.player.runFrames, 0);
    EXPECT_EQ(m.player.away, 1u);
    EXPECT_TRUE(m.acts[kActSecond].Empty());
    EXPECT_EQ(Boxes(), 0u);
}

}  // namespace
