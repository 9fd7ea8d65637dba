// The defeat display's parts frame by frame, as drawn: the splits and bands
// (states 3, 4, 13, 14) tint the ground in each part's shape by the counter
// and move the parts apart by twice it; the four quarters (state 7) fly
// apart by the counter; the unique enemy's burst (state 101) shakes the
// frame right by the counter's remainder of 3, with its bursts, flashes and
// the music lowered as it goes.
#include <algorithm>
#include <vector>

#include "battle/battle_frame.h"
#include "battle/screen/battle_tint.h"
#include "media/music.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using DefeatPartPins = RoleScreenTest;

struct Part {
    int dx, dy;
    uint32_t mode;
    int tint;
    bool operator==(const Part& o) const { return dx == o.dx && dy == o.dy && mode == o.mode && tint == o.tint; }
};

std::vector<Part> PartsAt(int state, int c) {
    switch (state) {
    case 3: return {{0, -2 * c, 16, -c}, {0, 2 * c, 16, -c}};
    case 4:
    case 14: return {{-2 * c, 0, 16, -c}, {2 * c, 0, 16, -c}};
    case 13: return {{-2 * c, 0, 16, -c}, {2 * c, 0, 16, -c}, {-2 * c, 0, 16, -c}, {2 * c, 0, 16, -c}};
    case 7: return {{-c, -c, 0, 0}, {c, -c, 0, 0}, {-c, c, 0, 0}, {c, c, 0, 0}};
    default: return {};
    }
}

TEST_F(DefeatPartPins, EachPartMovesByItsCounterFrameByFrame) {
    std::vector<int> by2, by1, state14;
    for (int c = 0; c <= 32; c += 2) by2.push_back(c);
    for (int c = 0; c < 32; ++c) by1.push_back(c);
    // State 14: 0 and 4, then 8 held for nine frames, then up by one to 32.
    state14 = {0, 4};
    for (int k = 0; k < 9; ++k) state14.push_back(8);
    for (int c = 9; c <= 32; ++c) state14.push_back(c);
    const struct {
        int state;
        std::vector<int> counters;  // the counter of each frame drawn
    } cases[] = {{3, by2}, {4, by2}, {13, by2}, {14, state14}, {7, by1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        MonRole& e = DefeatedEnemy(c.state);
        const int x = 200 - kHotX, y = 300 - kHotY;
        size_t frame = 0;
        for (; frame < 100; ++frame) {
            SCOPED_TRACE(frame);
            DrawRecorder drawn;
            const uint32_t done = e.RunDefeatEffect();
            ASSERT_LT(frame, c.counters.size());
            std::vector<Part> parts;
            for (const DrawCallInfo& d : drawn.Of(1))
                parts.push_back({d.x - x, d.y - y, d.flags & kModeBits, d.tintRed});
            EXPECT_TRUE(parts == PartsAt(c.state, c.counters[frame]));
            EXPECT_EQ(gClip.left, 0);
            EXPECT_EQ(gClip.top, 0);
            EXPECT_EQ(gClip.width, 640);
            EXPECT_EQ(gClip.height, 480);
            if (done == 1) break;
        }
        EXPECT_EQ(frame + 1, c.counters.size());
        EXPECT_EQ(e.defeated, 0u);
    }
}

// The burst: the frame drawn plainly, shaken right by 0, 1, 2 pixels in
// turn, kept to a clip 4 pixels wider than it on each side; sound 553 every
// 30th frame, a red flash with sound 563 and the camera's shake every 35th
// and every 45th; the music at 1000 - c thousandths of its volume.
TEST_F(DefeatPartPins, TheUniqueBurstShakesFlashesAndLowersTheMusic) {
    gMusicVolume = 11;
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.defeated = 1;
    e.defeatOverride = 101;
    SoundRecorder heard;
    for (int c = 0; c < 100; ++c) {
        SCOPED_TRACE(c);
        heard.Clear();
        gFrame.shake = 0;
        gTintFadeBack = 0;
        Fill(kScreenGround);
        DrawRecorder drawn;
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        ASSERT_EQ(drawn.calls.size(), 1u);
        const DrawCallInfo& d = drawn.calls[0];
        EXPECT_EQ(d.number, 1);
        EXPECT_EQ(d.x, 200 - kHotX + c % 3);
        EXPECT_EQ(d.y, 300 - kHotY);
        EXPECT_EQ(d.flags & kModeBits, 0u);
        EXPECT_EQ(d.tintRed, 0);
        EXPECT_EQ(Pixel(200 - kHotX + c % 3, 300 - kHotY), kScreenRed);
        EXPECT_EQ(Pixel(200 - kHotX + c % 3 + kFrameW - 1, 300 - 1), kScreenRed);
        EXPECT_EQ(Pixel(200 - kHotX + c % 3 - 1, 280), kScreenGround);
        EXPECT_EQ(Pixel(200 - kHotX + c % 3, 300 - kHotY - 1), kScreenGround);
        EXPECT_EQ(gClip.width, 640);
        EXPECT_EQ(gClip.height, 480);
        const bool flash = c % 35 == 0 || c % 45 == 0;
        EXPECT_EQ(heard.Count(553), c % 30 == 0 ? 1 : 0);
        EXPECT_EQ(heard.Count(563), flash ? 1 : 0);
        EXPECT_EQ(gFrame.shake, flash ? 1u : 0u);
        EXPECT_EQ(gTintFadeBack, flash ? 1 : 0);
        EXPECT_EQ(gMusic.masterVolume, 127 * (1000 - c) / 1000);
    }
    e.FreeRoleParticles();  // the music back
    EXPECT_EQ(gMusic.masterVolume, 127);
}

// States 5 and 10 draw the frame and darken its rows from the top down
// (by 24, over the frame just drawn) as far as the counter, 14 more rows a
// frame for state 5, 6 for state 10; state 5 ends past the frame's height,
// state 10 turns into the shatter there.
TEST_F(DefeatPartPins, TheCurtainDarkensTheFramesRowsFromTheTop) {
    const uint16_t dark = 7 << 10;  // the red frame darkened by 24
    const struct {
        int state, step, frames;
    } cases[] = {{5, 14, 3}, {10, 6, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        MonRole& e = DefeatedEnemy(c.state);
        const int x = 200 - kHotX, y = 300 - kHotY;
        for (int frame = 0; frame < c.frames; ++frame) {
            SCOPED_TRACE(frame);
            Fill(kScreenGround);
            const uint32_t done = e.RunDefeatEffect();
            const int rows = std::min(frame * c.step, kFrameH);
            for (int r = 0; r < kFrameH; ++r) {
                EXPECT_EQ(Pixel(x, y + r), r < rows ? dark : kScreenRed) << r;
                EXPECT_EQ(Pixel(x + kFrameW - 1, y + r), r < rows ? dark : kScreenRed) << r;
            }
            EXPECT_EQ(Pixel(x - 1, y + 5), kScreenGround);
            EXPECT_EQ(Pixel(x, y - 1), kScreenGround);
            EXPECT_EQ(done, c.state == 5 && frame + 1 == c.frames ? 1u : 0u);
        }
        EXPECT_EQ(e.defeatEffect, c.state == 5 ? 5 : 2);
        e.defeated = 0;
        e.FreeRoleParticles();
        e.defeatStarted = 0;
        e.defeatCounter = 0;
    }
}

}  // namespace
