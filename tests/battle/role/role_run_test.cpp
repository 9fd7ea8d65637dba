// The first member's arrival act that loops for ever ends with the run's
// bound, on its 121st frame; a screen effect's particles live 60 frames.
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using RoleRunPins = RoleScreenTest;

TEST_F(RoleRunPins, AnEndlessArrivalActEndsOnItsHundredAndTwentyFirstFrame) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED PA 0 OV"},
          {57, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED PA 0 OV"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.player = ActPlayerState{};
    m.player.targetX = 130;
    m.player.targetY = 300;
    m.state = kStateArrived;
    m.command = 5;
    m.subCommand = 9;
    DrawRecorder drawn;
    EXPECT_EQ(Run([&] { return m.StepRoleApproach(&e); }, 500), 121);
    EXPECT_EQ(drawn.Count(1), 2u * 121u);  // the frame and its shadow
    EXPECT_EQ(m.state & kStateArrived, 0u);
    EXPECT_EQ(m.command, 9);
    EXPECT_EQ(m.player.runFrames, 0);
}

TEST_F(RoleRunPins, AScreenEffectsParticlesLiveSixtyFrames) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 150, 300);
    e.DrawRoleWait(0);
    ASSERT_EQ(m.StartRoleScreenEffect(2, &e), 1u);
    const ParticleEmitter& p = m.screenParticles[2];
    EXPECT_EQ(p.baseLife, 60);
    EXPECT_EQ(p.speedRange, 20);
    EXPECT_EQ(p.batchesLeft, 8);
    EXPECT_EQ(p.spawnDivisor, 1);
    EXPECT_EQ(p.targetWidth, 3);
    EXPECT_EQ(p.targetHeight, 3);
    while (m.EndRoleScreenEffect(2) == 0) {}
}

}  // namespace
