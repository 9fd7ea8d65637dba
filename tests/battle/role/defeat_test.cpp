// The defeat display: each state's frames to the end on a 20 x 40 fixture
// frame, the unique enemy's burst with its sounds and the music, and the
// displays that end at once.
#include <algorithm>

#include "battle/battle_frame.h"
#include "battle/role/mon_record.h"
#include "battle/screen/battle_tint.h"
#include "draw/line_tool.h"
#include "draw/zoom_render.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

class DefeatTest : public RoleScreenTest {
protected:
    MonRole& Defeated(uint8_t state, uint16_t sprite = kRoleSprite) {
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.spriteSet = sprite;
        e.defeated = 1;
        e.defeatEffect = state;
        return e;
    }
    // Runs the display to its end; the calls it took.
    static int Frames(Role& r, int limit = 3000) {
        return Run([&] { return r.RunDefeatEffect(); }, limit);
    }
    static void ExpectLeft(const Role& r) {
        EXPECT_EQ(r.defeated, 0u);
        EXPECT_EQ(r.out, 1u);
        EXPECT_EQ(r.acting, 0u);
        EXPECT_EQ(r.defeatParticles.pixels, nullptr);
        EXPECT_TRUE(r.deathAct.Empty());
    }
};

// Frames from the first call to the one that returns 1: the counter's step
// and limit of each state (the frame is 40 pixels tall).
TEST_F(DefeatTest, EachStateTakesItsFramesAndTheRoleLeaves) {
    const struct {
        uint8_t state;
        int frames;
    } cases[] = {
        {0, 1},   {1, 16},  {3, 17},  {4, 17},  {5, 3},   {6, 32},  {7, 32},  {9, 45},  {11, 32}, {12, 16},
        {13, 17}, {14, 35}, {15, 32}, {50, 15}, {51, 50}, {17, 1},  {49, 1},  {52, 1},  {99, 1},  {102, 1},
        {255, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        SoundRecorder heard;
        MonRole& e = Defeated(c.state);
        EXPECT_EQ(Frames(e), c.frames);
        ExpectLeft(e);
        // Sound 49 at the first frame of every state that has a display.
        EXPECT_EQ(heard.Count(49), c.frames > 1 ? 1 : 0);
    }
}

// State 1 rises: each frame is drawn 31 pixels higher, stretched by as much,
// and 8 more for every 31 pixels as it darkens by 2.
TEST_F(DefeatTest, StateOneRisesThirtyOnePixelsAFrame) {
    MonRole& e = Defeated(1);
    DrawRecorder drawn;
    for (int k = 0; k < 3; ++k) e.RunDefeatEffect();
    const auto calls = drawn.Of(1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].y, 300 - kHotY);
    EXPECT_EQ(calls[1].y, 300 - kHotY - 31 - 8);
    EXPECT_EQ(calls[2].y, 300 - kHotY - 62 - 16);
    EXPECT_EQ(calls[2].tintRed, -4);
}

// The splits and bands (states 3, 4, 13 and 14) and the unique enemy's
// tremble tint the ground in the shape of each part (mode 16), the frame
// itself not drawn: on the back buffer every part lies whole as the grey
// darkened by the counter (lit by the tremble's second counter), and
// nothing of the frame's red shows. The first frame, at blend 0, tints
// nothing.
TEST_F(DefeatTest, TheSplitsAndTheTrembleTintTheGroundInTheFramesShape) {
    constexpr uint16_t kGrey = 0x4210;  // (16, 16, 16)
    const struct {
        uint8_t state;
        int level;  // the channels under the parts on the second frame
    } cases[] = {{3, 16 - 2}, {4, 16 - 2}, {13, 16 - 2}, {14, 16 - 4}, {100, 16 + 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        MonRole& e = Defeated(c.state);
        Fill(kGrey);
        if (c.state != 100) {
            e.RunDefeatEffect();
            for (int y = 0; y < 480; y += 4)
                for (int x = 0; x < 640; x += 4) ASSERT_EQ(Pixel(x, y), kGrey) << x << "," << y;
        } else {
            e.RunDefeatEffect();  // the shatter's first frame
            // On from the shatter into the tremble, its second counter at 9.
            e.defeatStarted |= 0x10;
            e.defeatCounter2 = 9;
        }
        Fill(kGrey);
        e.RunDefeatEffect();
        int tinted = 0, other = 0;
        for (int y = 300 - kHotY - 60; y < 300 + 60; ++y)
            for (int x = 200 - kHotX - 60; x < 200 + 80; ++x) {
                const uint16_t p = Pixel(x, y);
                if (p == kGrey) continue;
                if (p == uint16_t(c.level * 0x421)) ++tinted;
                else ++other;
            }
        EXPECT_EQ(tinted, kFrameW * kFrameH);
        EXPECT_EQ(other, 0);
        Frames(e);  // to its end, so the next state starts afresh
    }
}

// States 11 and 15 slide the frame's shape away tinting the ground by the
// counter (mode 16, moved by 10 or 2 times the counter) and draw the frame
// itself see-through at its place, state 11 once the counter is below -15
// (alpha counter + 31), state 15 while it is above -16 (alpha counter + 15).
TEST_F(DefeatTest, StatesElevenAndFifteenSlideTheShapeAndFadeTheFrame) {
    const struct {
        uint8_t state;
        int step;
    } cases[] = {{11, 10}, {15, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        MonRole& e = Defeated(c.state);
        for (int k = 0; k < 32; ++k) {
            SCOPED_TRACE(k);
            DrawRecorder drawn;
            const uint32_t done = e.RunDefeatEffect();
            const int counter = -k;
            const auto calls = drawn.Of(1);
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls[0].flags & kModeBits, 16u);
            EXPECT_EQ(calls[0].x, 200 - kHotX + c.step * counter);
            EXPECT_EQ(calls[0].y, 300 - kHotY);
            EXPECT_EQ(calls[0].tintRed, counter);
            const bool seen = c.state == 11 ? counter < -15 : counter > -16;
            ASSERT_EQ(calls.size(), seen ? 2u : 1u);
            if (seen) {
                EXPECT_EQ(calls[1].flags & kModeBits, 20u);
                EXPECT_EQ(calls[1].x, 200 - kHotX);
                EXPECT_EQ(calls[1].alpha, counter + (c.state == 11 ? 31 : 15));
            }
            EXPECT_EQ(done, k == 31 ? 1u : 0u);
        }
    }
}

// The shatters dissolve the frame into particles that end; the image is
// freed with the display.
TEST_F(DefeatTest, TheShattersEndAndFreeTheirImage) {
    for (uint8_t state : {2, 8, 10}) {
        SCOPED_TRACE(int(state));
        MonRole& e = Defeated(state);
        Fill(kScreenGround);
        const int frames = Frames(e);
        EXPECT_GT(frames, 2);
        EXPECT_LT(frames, 2000);
        ExpectLeft(e);
    }
    EXPECT_EQ(Boxes(), 0u);
}

// A frame that cannot be unpacked is reported once; the display goes on
// without particles and ends.
TEST_F(DefeatTest, AFrameThatCannotBeUnpackedIsReportedOnce) {
    MonRole& e = Defeated(2, kRawSprite);
    EXPECT_EQ(Frames(e), 2);
    EXPECT_EQ(Boxes(), 1u);
    ExpectLeft(e);
}

// State 51 turns the frame about its centre: at the 46th frame (90 degrees)
// the 20 x 40 frame lies across, 40 wide and 20 tall.
TEST_F(DefeatTest, StateFiftyOneTurnsTheFrame) {
    MonRole& e = Defeated(51);
    for (int k = 0; k < 45; ++k) ASSERT_EQ(e.RunDefeatEffect(), 0u);
    Fill(kScreenGround);
    e.RunDefeatEffect();
    const int cx = 200 - kHotX + kFrameW / 2, cy = 300 - kHotY + kFrameH / 2;
    EXPECT_EQ(Pixel(cx + 15, cy), kScreenRed);
    EXPECT_EQ(Pixel(cx - 15, cy), kScreenRed);
    EXPECT_EQ(Pixel(cx, cy + 15), kScreenGround);
    EXPECT_EQ(Pixel(cx, cy - 15), kScreenGround);
}

// States 50 and 51 play the defeat act's own sound (here its wait act's,
// sound 77) once, on their first frame, after sound 49; state 50 then
// draws the frame plainly for 15 frames.
TEST_F(DefeatTest, StatesFiftyAndFiftyOnePlayTheActsOwnSoundOnce) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 WV 77 ED PA 0 ED OV"}});
    for (uint8_t state : {uint8_t(50), uint8_t(51)}) {
        SCOPED_TRACE(int(state));
        MonRole& e = Defeated(state);
        SoundRecorder heard;
        DrawRecorder drawn;
        e.RunDefeatEffect();
        std::vector<int> first;
        for (const HeardSound& h : heard.sounds) first.push_back(h.id);
        EXPECT_EQ(first, (std::vector<int>{49, 77}));
        const int frames = 1 + Frames(e);
        EXPECT_EQ(heard.Count(77), 1);
        if (state == 50) {
            EXPECT_EQ(frames, 15);
            EXPECT_EQ(drawn.Count(1), 15u);
            for (const DrawCallInfo& d : drawn.Of(1)) {
                EXPECT_EQ(d.x, 200 - kHotX);
                EXPECT_EQ(d.flags & 0x3C, 0u);
            }
        }
        ExpectLeft(e);
    }
}

// A unique enemy shatters, trembles five times and bursts for 1000 frames
// with the camera and the music; the music is given back at the end.
TEST_F(DefeatTest, AUniqueEnemyBurstsAndGivesTheMusicBack) {
    gMusicVolume = 11;
    MonRole& e = Defeated(3);
    e.objRecord->typeBits |= kObjUnique;
    SoundRecorder heard;
    int frames = 0, lowest = 127;
    while (frames < 3000 && e.RunDefeatEffect() == 0) {
        ++frames;
        lowest = std::min(lowest, gMusic.masterVolume);
    }
    EXPECT_GT(frames, 1000);
    EXPECT_LT(frames, 2000);
    ExpectLeft(e);
    EXPECT_EQ(heard.Count(235), 5);  // a sound at the top of each swing
    EXPECT_EQ(heard.Count(553), 34); // the burst every 30 frames of 1000
    EXPECT_EQ(heard.Count(563), 48); // the camera every 35 and every 45 frames
    EXPECT_EQ(heard.Count(49), 2);   // the display's start and the burst's
    EXPECT_LT(lowest, 10);
    EXPECT_EQ(gMusic.masterVolume, 127);
    EXPECT_EQ(gFrame.shake, 1u);
}

// The unique enemy's tremble, after its shatter: the frame's shape tints
// the ground by the second counter, which swings up by 4 from 1 to 24
// (sound 235 there) and back down by 1, each swing ending as it reaches -7
// (so -6 is its last tint); after the fifth swing sound 49 plays and the
// burst (state 101) follows.
TEST_F(DefeatTest, TheTrembleSwingsFiveTimesUpToTwentyFourAndDownToMinusSeven) {
    MonRole& e = Defeated(3);
    e.objRecord->typeBits |= kObjUnique;
    std::vector<int> swing;
    for (int v = 1; v < 24; v += 4) swing.push_back(v);
    for (int v = 24; v > -7; --v) swing.push_back(v);
    std::vector<int> expected;
    for (int k = 0; k < 5; ++k) expected.insert(expected.end(), swing.begin(), swing.end());
    std::vector<int> tints;
    std::vector<size_t> tops;  // where in the tints sound 235 was heard
    int frames = 0;
    for (; frames < 3000 && e.defeatEffect != 101; ++frames) {
        const bool trembling = (e.defeatStarted & 0x10) != 0;
        DrawRecorder drawn;
        SoundRecorder heard;
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        if (!trembling) continue;
        for (const DrawCallInfo& d : drawn.Of(1)) {
            EXPECT_EQ(d.flags & 0x3C, 16u);
            tints.push_back(d.tintRed);
        }
        if (heard.Count(235) == 1) tops.push_back(tints.size() - 1);
        EXPECT_EQ(heard.Count(49), e.defeatEffect == 101 ? 1 : 0);
    }
    EXPECT_EQ(tints, expected);
    EXPECT_EQ(tops, (std::vector<size_t>{5, 42, 79, 116, 153}));
    EXPECT_EQ(e.defeatEffect, 101);
}

// The shatter (state 2) and the turn (state 51) draw through the line
// tool's view of the whole 640 x 480 screen, whatever view it was left with.
TEST_F(DefeatTest, TheParticlesAndTheTurnSeeTheWholeScreen) {
    const struct {
        uint8_t state;
        int32_t width, height;  // the view the line tool was left with
    } cases[] = {{2, 640, 100}, {2, 320, 480}, {51, 640, 100}, {51, 100, 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.state) << " " << c.width << "x" << c.height);
        ASSERT_TRUE(gLineTool.ResizeLineTool(c.width, c.height));
        MonRole& e = Defeated(c.state);
        e.RunDefeatEffect();
        EXPECT_EQ(gLineTool.viewWidth(), 640);
        EXPECT_EQ(gLineTool.viewHeight(), 480);
        Frames(e);
    }
}

// State 12 zooms the frame about the role's point inside it (the hot spot
// (4, 40)): each frame is drawn through the zoom (draw flag 128) with the
// horizontal scale c x 96 + 1024 and the vertical (16 - c) x 64, c counting
// from 0 to 15; the sixteenth frame ends the display.
TEST_F(DefeatTest, StateTwelveZoomsAboutTheRolesPoint) {
    MonRole& e = Defeated(12);
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        DrawRecorder drawn;
        ASSERT_EQ(e.RunDefeatEffect(), c == 15 ? 1u : 0u);
        ASSERT_EQ(drawn.Of(1).size(), 1u);
        EXPECT_EQ(drawn.Of(1)[0].flags & 0x80, 0x80u);
        EXPECT_EQ(drawn.Of(1)[0].x, 200 - kHotX);
        EXPECT_EQ(gZoomAnchorX, kHotX);
        EXPECT_EQ(gZoomAnchorY, kHotY);
        EXPECT_EQ(gZoomX, c * 96 + 1024);
        EXPECT_EQ(gZoomY, (16 - c) * 64);
    }
    ExpectLeft(e);
}

// The burst's last part (state 101) shakes the frame sideways by the counter
// mod 3, plainly, inside a clip 4 pixels wider than the frame each side.
TEST_F(DefeatTest, TheBurstShakesTheFrameByTheCounterModThree) {
    MonRole& e = Defeated(0);
    e.defeatOverride = 101;
    std::vector<int32_t> xs;
    for (int k = 0; k < 7; ++k) {
        DrawRecorder drawn;
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        for (const DrawCallInfo& d : drawn.Of(1)) {
            EXPECT_EQ(d.flags & 0x3C, 0u);
            xs.push_back(d.x - (200 - kHotX));
        }
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0}));
    Frames(e);
}

// Each of the burst's shakes flashes the field red and the battle frame
// fades the flash back: once the display has ended the field the next frame
// draws carries no tint (the last flash does not stay for the result pages).
TEST_F(DefeatTest, TheBurstsFlashesFadeBackToNoTint) {
    MonRole& e = Defeated(0);
    e.defeatOverride = 101;
    bool flashed = false;
    for (int k = 0; k < 3000 && e.RunDefeatEffect() == 0; ++k) {
        // The battle frame's tint steps after the roles have drawn.
        FadeBackBattleTint();
        StepBattleTint(1);
        flashed = flashed || Pixel(600, 20) != kScreenGround;
        Fill(kScreenGround);
    }
    ExpectLeft(e);
    EXPECT_TRUE(flashed);
    for (int frame = 0; frame < 12; ++frame) {
        FadeBackBattleTint();
        StepBattleTint(1);
    }
    Fill(kScreenGround);
    FadeBackBattleTint();
    StepBattleTint(1);
    EXPECT_EQ(Pixel(600, 20), kScreenGround);
    EXPECT_EQ(Pixel(100, 300), kScreenGround);
}

// A battle that ends in the middle of the burst gives the music back too.
TEST_F(DefeatTest, ABurstCutShortGivesTheMusicBack) {
    gMusicVolume = 11;
    MonRole& e = Defeated(0);
    e.defeatOverride = 101;
    for (int k = 0; k < 600; ++k) ASSERT_EQ(e.RunDefeatEffect(), 0u);
    EXPECT_LT(gMusic.masterVolume, 127);
    e.ResetRoleForBattle();
    EXPECT_EQ(gMusic.masterVolume, 127);
}

// An override set before the defeat replaces even a unique enemy's state.
TEST_F(DefeatTest, AnOverrideReplacesTheUniqueState) {
    MonRole& e = Defeated(3);
    e.objRecord->typeBits |= kObjUnique;
    e.defeatOverride = 6;
    EXPECT_EQ(Frames(e), 32);
}

// A party member has no display: it is out at once, its record marked down.
TEST_F(DefeatTest, APartyMemberIsOutAtOnce) {
    ManRole& m = PlacedMember(0, 500, 300);
    m.defeated = 1;
    m.defeatEffect = 6;
    EXPECT_EQ(m.RunDefeatEffect(), 1u);
    EXPECT_TRUE(m.baseStats->status & 0x8000);
    EXPECT_EQ(m.defeated, 0u);
    EXPECT_EQ(m.out, 1u);
}

// A role that is not defeated has nothing to show: a performer waiting on
// it goes on (it used to wait on 0 for ever).
TEST_F(DefeatTest, ARoleNotDefeatedDoesNotHoldItsPerformer) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    EXPECT_EQ(e.RunDefeatEffect(), 1u);
    EXPECT_EQ(e.out, 0u);
}

// A role held by an ailment holds its display, but not for ever.
TEST_F(DefeatTest, AHeldDisplayStillEnds) {
    MonRole& e = Defeated(6);
    e.holdFlag = 1;
    const int frames = Frames(e);
    EXPECT_GT(frames, 32);
    EXPECT_LE(frames, 2001);
    ExpectLeft(e);
}

// State 16 flies an enemy's frame off the top left of the screen (toward
// (-160, -160)), shrinking as it goes; a long flight's zoom never falls
// below 1 (it went negative).
TEST_F(DefeatTest, StateSixteenFliesOffAndItsZoomStaysPositive) {
    MonRole& e = Defeated(16);
    e.SetRolePos(600, 470);
    DrawRecorder drawn;
    int32_t smallest = 1 << 30;
    const int frames = Run([&] {
        drawn.Clear();
        const uint32_t left = e.RunDefeatEffect();
        if (!drawn.Of(1).empty()) smallest = std::min(smallest, std::min(gZoomX, gZoomY));
        return left;
    });
    EXPECT_GT(frames, 10);
    EXPECT_GE(smallest, 1);
    ExpectLeft(e);
}

}  // namespace
