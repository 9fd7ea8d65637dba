// The shatter's particle record as the first frame set it up: the frame
// unpacked whole, the target beside it (a third across the frame for the
// shatter, off the screen's edge the enemy faces for the flight), the speed
// range and spawn divisor of each, mirrored with the role.
#include "draw/line_tool.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using ShatterAimPins = RoleScreenTest;

TEST_F(ShatterAimPins, EachShatterAimsItsParticles) {
    const struct {
        const char* what;
        uint8_t state;
        uint32_t facing;
        int x, left, width;
        uint16_t speedRange;
    } cases[] = {
        {"shatter", 2, 0, 196, 196 + 20 / 3 - 2, 5, 5},
        {"shatter, mirrored", 2, 1, 184, 184 + 20 / 3 - 2, 5, 5},
        {"flight", 8, 0, 196, -30 - 1, 3, 10},
        {"flight, facing right", 8, 1, 184, 670 - 1, 3, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        MonRole& e = DefeatedEnemy(c.state);
        e.facing = c.facing;
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        const ParticleEmitter& p = e.defeatParticles;
        ASSERT_NE(p.pixels, nullptr);
        EXPECT_EQ(p.width, kFrameW);
        EXPECT_EQ(p.height, kFrameH);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, 260);
        EXPECT_EQ(p.targetLeft, c.left);
        EXPECT_EQ(p.targetWidth, c.width);
        EXPECT_EQ(p.speedRange, c.speedRange);
        EXPECT_EQ(p.spawnDivisor, 1);
        EXPECT_EQ(p.baseLife, 10);
        EXPECT_EQ(p.flags & kEffectMirror, c.facing == 1 ? kEffectMirror : 0);
        EXPECT_EQ(e.defeatParticlesOn, 1u);
        e.FreeRoleParticles();
    }
}

}  // namespace
