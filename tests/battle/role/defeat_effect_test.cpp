// The defeat display's leftovers and aims: the rising display (state 1)
// leaves the scaled height at 0 for whatever is drawn next; the shatters
// (states 2 and 8) aim their particles at a target exactly 2 * spread + 1
// wide and high; the unique burst's flash ramps from no tint to (25, 5, 5).
#include "battle/screen/battle_tint.h"
#include "draw/draw_kernel.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using DefeatEffectPins = RoleScreenTest;

TEST_F(DefeatEffectPins, TheRisingDisplayLeavesTheScaledHeightAtZero) {
    MonRole& e = DefeatedEnemy(1);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        DrawRecorder drawn;
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        ASSERT_EQ(drawn.calls.size(), 1u);
        EXPECT_EQ(gScaleHeight, 0);
    }
}

// The frame's corner is (196, 260), 20 x 40: the shatter (state 2) aims at
// (202, 280) spread 2 each way; the flight (state 8) at the screen's edge,
// (275) spread 25 up and down.
TEST_F(DefeatEffectPins, TheShattersAimAtATargetTwiceTheSpreadAndOne) {
    const struct {
        uint8_t state;
        int top, height, width;
    } cases[] = {{2, 278, 5, 5}, {8, 250, 51, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        MonRole& e = DefeatedEnemy(c.state);
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        ASSERT_NE(e.defeatParticles.pixels, nullptr);
        EXPECT_EQ(e.defeatParticles.x, 196);
        EXPECT_EQ(e.defeatParticles.y, 260);
        EXPECT_EQ(e.defeatParticles.targetTop, c.top);
        EXPECT_EQ(e.defeatParticles.targetHeight, c.height);
        EXPECT_EQ(e.defeatParticles.targetWidth, c.width);
        EXPECT_EQ(e.defeatParticles.baseLife, 10);
        e.FreeRoleParticles();
    }
}

// Every 35th frame a three-frame flash, every other 45th a two-frame one;
// each starts from no tint at all.
TEST_F(DefeatEffectPins, TheBurstsFlashRampsFromNoTint) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.defeated = 1;
    e.defeatOverride = 101;
    for (int c = 0; c < 100; ++c) {
        SCOPED_TRACE(c);
        gBattleTint = BattleTint{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, -1};
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        const bool flash = c % 35 == 0 || c % 45 == 0;
        if (!flash) {
            EXPECT_EQ(gBattleTint.framesLeft, -1);
            continue;
        }
        const int frames = c % 35 == 0 ? 3 : 2;
        EXPECT_EQ(gBattleTint.framesLeft, frames);
        const float target[3] = {25, 5, 5};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(gBattleTint.current[k], 0.0f) << k;
            EXPECT_EQ(gBattleTint.target[k], target[k]) << k;
            EXPECT_EQ(gBattleTint.step[k], target[k] / float(frames)) << k;
        }
    }
    e.FreeRoleParticles();
}

}  // namespace
