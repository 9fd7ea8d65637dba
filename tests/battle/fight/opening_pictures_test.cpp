// The opening's pictures frame by frame: where each copy of the old (or the
// new) picture is drawn, in which mode and order, and what is cleared first.
// The zoom of each frame is pinned elsewhere (start_frame_test.cpp); here
// each step's back buffer must equal the copies drawn by hand with the
// zoom the step left set.
#include "tests/battle/script/script_op_fixture.h"

#include <cstring>
#include <vector>

#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "draw/draw_kernel.h"
#include "draw/surface.h"

namespace opening_pictures {
namespace {

using script_ops::ScriptPinTest;

// The sine offsets of kinds 1 (a period of 66 frames) and 2 (of 60).
constexpr int kSwayOne[33] = {0,   24,  48,  72,  95,  117, 138, 158, 176, 193, 208,
                              221, 232, 241, 248, 253, 255, 255, 253, 248, 242, 232,
                              221, 208, 193, 176, 158, 138, 117, 95,  72,  48,  24};
constexpr int kSwayTwo[30] = {0,   26,  53,  79,  104, 127, 150, 171, 190, 207, 221, 233, 243, 250, 254,
                              255, 254, 250, 243, 233, 221, 207, 190, 171, 150, 128, 104, 79,  53,  27};

std::vector<uint16_t> Back() {
    const size_t words = size_t(gBackBuffer->pitch / 2) * size_t(gBackBuffer->height);
    return std::vector<uint16_t>(gBackBuffer->pixels, gBackBuffer->pixels + words);
}
void SetBack(const std::vector<uint16_t>& p) { std::memcpy(gBackBuffer->pixels, p.data(), p.size() * 2); }
void ClearBackByHand() { std::memset(gBackBuffer->pixels, 0, size_t(gBackBuffer->pitch) * size_t(gBackBuffer->height)); }
// A whole-screen picture with no transparent pixel: one unit in one colour
// channel, the channel changing every few pixels, so that thirty-one
// additive copies never saturate and a shifted copy differs.
void FillPattern() {
    const int stride = gBackBuffer->pitch / 2;
    for (int y = 0; y < gBackBuffer->height; ++y)
        for (int x = 0; x < gBackBuffer->width; ++x) {
            const int channel = (x / 3 + y / 5 + (x * y) % 7) % 3;
            gBackBuffer->pixels[y * stride + x] = uint16_t(channel == 0 ? 0x0001 : channel == 1 ? 0x0020 : 0x0800);
        }
}
void Draw(const uint8_t* pic, int x, int y, uint32_t mode) {
    gCurPic = pic;
    gAlphaLevel = 0;
    DrawPic(x, y, 640, 480, mode | kFlagRle);
}
size_t Differences(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

struct Copy {
    bool fromNew;
    int x, y;
    uint32_t mode;
};

// Steps one frame and checks it against the copies drawn by hand over the
// previous frame (cleared first when `clear`).
// The pictures are copied first: the last frame gives them back.
void ExpectStep(bool clear, const std::vector<Copy>& copies, int done = 0) {
    const std::vector<uint16_t> before = Back();
    const BattleStartState& b = gBattleStart;
    const std::vector<uint8_t> oldPic(b.oldPicture, b.oldPicture + b.oldPictureSize);
    std::vector<uint8_t> newPic;
    if (b.newPicture) newPic.assign(b.newPicture, b.newPicture + b.newPictureSize);
    ASSERT_EQ(StepBattleOpening(), done);
    const std::vector<uint16_t> after = Back();
    SetBack(before);
    if (clear) ClearBackByHand();
    for (const Copy& c : copies) Draw(c.fromNew ? newPic.data() : oldPic.data(), c.x, c.y, c.mode);
    EXPECT_EQ(Differences(Back(), after), 0u);
    SetBack(after);
}

class OpeningPicturesPins : public ScriptPinTest {
protected:
    void TearDown() override {
        gSomeoneDowned = 0;
        gFrame.flashLevel = 16;
        ScriptPinTest::TearDown();
    }
    void Start(int kind) {
        LoadBattleScene(1);
        FillPattern();
        pattern_ = Back();
        // The down flash lights the field the battle's draws cover, so the
        // new picture differs from the old one.
        gSomeoneDowned = 1;
        gFrame.flashLevel = 16;
        StartBattle(kind);
        // The old picture is drawn plainly over the battle the start drew.
        EXPECT_EQ(Differences(Back(), pattern_), 0u);
        ASSERT_NE(gBattleStart.oldPicture, nullptr);
    }
    // The closing of kinds 0 and 2: the battle is drawn for the wipe, and the
    // screen keeps the picture it showed.
    void ExpectWipeBegins() {
        const std::vector<uint16_t> before = Back();
        gBattleStart.wipeTotal = 9;
        gBattleStart.wipeWidth[0] = 5;
        gBattleStart.wipeWidth[479] = 5;
        EXPECT_EQ(StepBattleOpening(), 0);
        EXPECT_EQ(gBattleStart.openingPhase, 3);
        EXPECT_EQ(gBattleStart.wipeTotal, 0);
        EXPECT_EQ(gBattleStart.wipeWidth[0], 0);
        EXPECT_EQ(gBattleStart.wipeWidth[479], 0);
        EXPECT_EQ(Differences(Back(), before), 0u);
    }
    std::vector<uint16_t> pattern_;
};

// Kind 0: the old picture added over the screen once a frame, at (0, 0),
// the copies gathering (no clear).
TEST_F(OpeningPicturesPins, KindZeroGathersAddedCopiesOfTheOldPicture) {
    Start(0);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        ExpectStep(false, {{false, 0, 0, 0x84}});
        EXPECT_EQ(gBattleStart.openingPhase, i < 29 ? 1 : 2);
    }
    ExpectWipeBegins();
}

// Kind 1: on a cleared screen two copies of the old picture swaying apart
// (right, then left), then two of the new one swaying back (left, then right).
TEST_F(OpeningPicturesPins, KindOneSwaysTwoCopiesApartAndBack) {
    Start(1);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const int d = kSwayOne[i];
        ExpectStep(true, {{false, d, 0, 0x80}, {false, -d, 0, 0x80}});
    }
    for (int i = 0; i < 33; ++i) {
        SCOPED_TRACE(30 + i);
        const int d = kSwayOne[i];
        ExpectStep(true, {{true, -d, 0, 0x80}, {true, d, 0, 0x80}}, i == 32 ? 1 : 0);
    }
    EXPECT_EQ(gBattleStart.openingPhase, 0);
}

// Kind 2: two copies of the old picture swaying up and down on a cleared
// screen, then the old picture added at (0, 0) frame by frame while the zoom
// grows, and the wipe.
TEST_F(OpeningPicturesPins, KindTwoSwaysUpAndDownThenAddsTheOldPicture) {
    Start(2);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const int d = kSwayTwo[i];
        ExpectStep(true, {{false, 0, -d, 0x80}, {false, 0, d, 0x80}});
    }
    for (int i = 0; i < 33; ++i) {
        SCOPED_TRACE(30 + i);
        ExpectStep(false, {{false, 0, 0, 0x84}});
        EXPECT_EQ(gBattleStart.openingPhase, 2);
        EXPECT_EQ(gBattleStart.openingFrame, i + 1);
    }
    ExpectWipeBegins();
}

}  // namespace
}  // namespace opening_pictures

namespace opening_pictures {
namespace {

// A scene loaded over a fight left running starts from a released fight:
// its fade, its scroll and its opening are over.
TEST_F(OpeningPicturesPins, TheLoadReleasesTheFightBefore) {
    LoadBattleScene(1);
    gBattleStart.fadeLevel = 7;
    gBattleStart.scrollCounter = 3;
    gBattleStart.scrollAmount = 9;
    gBattleStart.openingPhase = 2;
    LoadBattleScene(1);
    EXPECT_EQ(gBattleStart.fadeLevel, 0);
    EXPECT_EQ(gBattleStart.scrollCounter, 0);
    EXPECT_EQ(gBattleStart.scrollAmount, 0);
    EXPECT_EQ(gBattleStart.openingPhase, 0);
}

}  // namespace
}  // namespace opening_pictures
