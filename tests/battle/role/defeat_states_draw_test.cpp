// The defeat display's single-frame states frame by frame, as drawn: every
// draw's point, mode, alpha and tints together with the scale, the row wave,
// the zoom and the clip it was drawn under, to the frame that ends the
// display; a held display draws its first frame again and keeps its counter.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "draw/zoom_render.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using role_draw::Draw;

// A draw with the drawing state it was made under.
struct Seen {
    std::string draw;
    int32_t scale, wave, zoomX, zoomY, anchorX, anchorY;
    ClipRect clip;
};

std::string Text(const Seen& s) {
    char t[160];
    std::snprintf(t, sizeof t, "%s s%d w%d z%d,%d@%d,%d c%d,%d,%d,%d", s.draw.c_str(), int(s.scale), int(s.wave),
                  int(s.zoomX), int(s.zoomY), int(s.anchorX), int(s.anchorY), int(s.clip.left), int(s.clip.top),
                  int(s.clip.width), int(s.clip.height));
    return t;
}

// Records the draws with the state they were drawn under while it lives.
class StateRecorder {
public:
    StateRecorder() {
        seen_ = &lines;
        gDrawCallWatcher = &Record;
    }
    ~StateRecorder() {
        gDrawCallWatcher = nullptr;
        seen_ = nullptr;
    }
    StateRecorder(const StateRecorder&) = delete;
    StateRecorder& operator=(const StateRecorder&) = delete;
    std::vector<std::string> lines;

private:
    static inline std::vector<std::string>* seen_ = nullptr;
    static void Record(const DrawCallInfo& c) {
        if (seen_ != nullptr)
            seen_->push_back(Text(Seen{role_draw::DrawText(c), gScaleHeight, gWaveIndex, gZoomX, gZoomY, gZoomAnchorX,
                                       gZoomAnchorY, gClip}));
    }
};

constexpr int kX = 200, kY = 300;
constexpr ClipRect kScreen{0, 0, 640, 480};

// The expected line: a draw at the frame's corner moved by (dx, dy).
struct Expect {
    uint32_t mirror;
    int32_t zoomX = kZoomOne, zoomY = kZoomOne, anchorX = 0, anchorY = 0;
    std::string operator()(int dx, int dy, uint32_t mode, int alpha, int tint, int scale = 0, int wave = 0,
                           ClipRect clip = kScreen) const {
        const int x = mirror ? kX - (kFrameW - kHotX) : kX - kHotX;
        return Text(Seen{Draw(1, 0, x + dx, kY - kHotY + dy, mode | mirror, alpha, tint, tint, tint), scale, wave,
                         zoomX, zoomY, anchorX, anchorY, clip});
    }
};

class DefeatStatePins : public RoleScreenTest {
protected:
    void TearDown() override {
        ResetZoom();
        RoleScreenTest::TearDown();
    }
};

// Each state: its counters frame by frame and the draws of a frame at
// counter c (mirrored or not).
struct StateCase {
    int state;
    std::vector<int> counters;
    std::function<std::vector<std::string>(int c, const Expect& e)> frame;
};

std::vector<int> Steps(int from, int step, int count) {
    std::vector<int> v;
    for (int k = 0; k < count; ++k) v.push_back(from + k * step);
    return v;
}

TEST_F(DefeatStatePins, EachStateDrawsFrameByFrameToItsEnd) {
    const StateCase cases[] = {
        // Rising: drawn in mode 0x20 stretched to the height plus the counter,
        // raised by the counter and darkened by 2 every 31.
        {1, Steps(0, 31, 16),
         [](int c, const Expect& e) {
             const int blend = -(c / 31) * 2;
             return std::vector<std::string>{e(0, -c + 4 * blend, 0x20, 0, blend, kFrameH + c)};
         }},
        // The frame, then the ground tinted by -24 in the shape of its top
        // rows, 14 more a frame.
        {5, Steps(0, 14, 3),
         [](int c, const Expect& e) {
             std::vector<std::string> v{e(0, 0, 0, 0, 0)};
             const int x = e.mirror ? kX - (kFrameW - kHotX) : kX - kHotX;
             if (c > 0) v.push_back(e(0, 0, 16, 0, -24, 0, 0, ClipRect{x, kY - kHotY, kFrameW, std::min(c, kFrameH)}));
             return v;
         }},
        // Lit (mode 4) by the counter, 0 down to -31.
        {6, Steps(0, -1, 32),
         [](int c, const Expect& e) { return std::vector<std::string>{e(0, 0, 4, 0, c)}; }},
        // The row wave: window counter / 3 + 1, never past 15.
        {9, Steps(0, 1, 45),
         [](int c, const Expect& e) {
             return std::vector<std::string>{e(0, 0, 0, 0, 0, 0, std::clamp(c / 3 + 1, 1, 15))};
         }},
        // The shape slides 10 a frame tinted by the counter; below -15 the
        // frame fades in alpha mode from 16.
        {11, Steps(0, -1, 32),
         [](int c, const Expect& e) {
             std::vector<std::string> v{e(10 * c, 0, 16, 0, c)};
             if (c < -15) v.push_back(e(0, 0, 20, std::clamp(c + 31, 0, 16), 0));
             return v;
         }},
        // Zoomed about the role's point, wider and flatter each frame.
        {12, Steps(0, 1, 16),
         [](int c, const Expect& e) {
             Expect z = e;
             z.zoomX = c * 96 + 1024;
             z.zoomY = std::max(1, (16 - c) * 64);
             z.anchorX = e.mirror ? kFrameW - kHotX : kHotX;
             z.anchorY = kHotY;
             return std::vector<std::string>{z(0, 0, 128, 0, 0)};
         }},
        // The shape slides 2 a frame; above -16 the frame fades from 15.
        {15, Steps(0, -1, 32),
         [](int c, const Expect& e) {
             std::vector<std::string> v{e(2 * c, 0, 16, 0, c)};
             if (c > -16) v.push_back(e(0, 0, 20, std::clamp(c + 15, 0, 16), 0));
             return v;
         }},
        // The frame as it stands for 15 frames.
        {50, Steps(0, 1, 15), [](int, const Expect& e) { return std::vector<std::string>{e(0, 0, 0, 0, 0)}; }},
    };
    for (const StateCase& sc : cases) {
        for (const uint32_t facing : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "state " << sc.state << " facing " << facing);
            ResetBattleServices();
            ResetZoom();
            MonRole& e = DefeatedEnemy(sc.state, kX, kY);
            e.facing = facing;
            e.gauge = 77;
            SoundRecorder heard;
            const Expect ex{facing};
            for (size_t f = 0; f < sc.counters.size(); ++f) {
                SCOPED_TRACE(f);
                const int c = sc.counters[f];
                StateRecorder drawn;
                const uint32_t done = e.RunDefeatEffect();
                EXPECT_EQ(drawn.lines, sc.frame(c, ex));
                EXPECT_EQ(gScaleHeight, 0);
                EXPECT_EQ(gWaveIndex, 0);
                EXPECT_EQ(gTintRed, 0);
                EXPECT_EQ(gTintGreen, 0);
                EXPECT_EQ(gTintBlue, 0);
                EXPECT_EQ(gClip.left, 0);
                EXPECT_EQ(gClip.width, 640);
                EXPECT_EQ(gClip.height, 480);
                if (f + 1 < sc.counters.size()) {
                    ASSERT_EQ(done, 0u);
                    EXPECT_EQ(e.defeatCounter, sc.counters[f + 1]);
                    EXPECT_EQ(e.defeatEffect, sc.state);
                    EXPECT_EQ(e.defeatCycles, int(f) + 1);
                    EXPECT_EQ(e.out, 1u);
                    EXPECT_EQ(e.acting, 1u);
                    EXPECT_EQ(e.defeatStarted, 1u);
                } else {
                    ASSERT_EQ(done, 1u);
                }
            }
            ASSERT_FALSE(heard.sounds.empty());
            EXPECT_EQ(heard.sounds[0].id, 49);
            EXPECT_EQ(heard.Count(49), 1);
            EXPECT_EQ(e.defeated, 0u);
            EXPECT_EQ(e.out, 1u);
            EXPECT_EQ(e.acting, 0u);
            EXPECT_EQ(e.gauge, 0);
            EXPECT_EQ(e.defeatCounter, 0);
            EXPECT_EQ(e.defeatCounter2, 0);
            EXPECT_EQ(e.defeatCycles, 0);
            EXPECT_EQ(e.defeatStarted, 0u);
            EXPECT_TRUE(e.deathAct.Empty());
        }
    }
}

// Held by its hold flag a display draws its first frame again and its
// counter stays; it ends at the frame cap all the same.
TEST_F(DefeatStatePins, AHeldStateDrawsItsFirstFrameAgain) {
    for (const int state : {1, 5, 6, 9, 11, 12, 15, 50, 3, 4, 7, 13, 14}) {
        SCOPED_TRACE(state);
        ResetBattleServices();
        ResetZoom();
        MonRole& e = DefeatedEnemy(state, kX, kY);
        e.holdFlag = 1;
        std::vector<std::string> first;
        {
            StateRecorder drawn;
            ASSERT_EQ(e.RunDefeatEffect(), 0u);
            first = drawn.lines;
        }
        ASSERT_FALSE(first.empty() && state != 5);
        for (int k = 2; k <= 5; ++k) {
            StateRecorder drawn;
            ASSERT_EQ(e.RunDefeatEffect(), 0u);
            EXPECT_EQ(drawn.lines, first) << k;
            EXPECT_EQ(e.defeatCounter, 0);
            EXPECT_EQ(e.defeatCounter2, 0);
        }
        EXPECT_EQ(Run([&] { return e.RunDefeatEffect(); }), 2000 - 5 + 1);
        EXPECT_EQ(e.defeated, 0u);
    }
}

// State 10 draws as state 5 does, 6 more a frame, then turns into the
// shatter (state 2) from a counter of 0.
TEST_F(DefeatStatePins, StateTenTintsSixAFrameThenShatters) {
    MonRole& e = DefeatedEnemy(10, kX, kY);
    const Expect ex{0};
    for (int c = 0; c <= 36; c += 6) {
        SCOPED_TRACE(c);
        StateRecorder drawn;
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        std::vector<std::string> want{ex(0, 0, 0, 0, 0)};
        if (c > 0) want.push_back(ex(0, 0, 16, 0, -24, 0, 0, ClipRect{kX - kHotX, kY - kHotY, kFrameW, c}));
        EXPECT_EQ(drawn.lines, want);
        EXPECT_EQ(e.defeatEffect, c < 36 ? 10 : 2);
        EXPECT_EQ(e.defeatCounter, c < 36 ? c + 6 : 0);
    }
}

}  // namespace
