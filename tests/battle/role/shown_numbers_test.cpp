// The numbers shown over a role as they reach the screen: each digit's
// point over the role's point (16 pixels apart from 16 left of it, 30 rows
// above it), the pop of the bounce table frame by frame, then the rise by
// the age (2 a frame to 48) with the ground in the digit's shape darkened by
// the age (mode 16), a delay before it shows and a held role's number
// standing still.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

using ShownNumberPins = RoleScreenTest;

constexpr uint16_t kDigits = 9097;
constexpr uint16_t kWhite = 0x7FFF;
constexpr int kBounceTable[9] = {0, 12, 18, 12, 8, 4, 0, 2, 0};

void Show(Role& r, int16_t amount, uint16_t delay = 0) {
    r.PushShownNumber(kDigits);
    r.SetDamageDigits(amount);
    r.SetShownNumberDelay(delay);
    r.CommitShownNumber(1);
}

// The whole life of one number, frame by frame, for each side and for
// numbers of one to four digits.
TEST_F(ShownNumberPins, EachDigitPopsThenRisesAndFadesOverTheRolesPoint) {
    const struct {
        bool enemy;
        int16_t x, y;
        int16_t amount;
        const char* digits;  // the digits drawn, left to right
        int firstColumn;     // the column (0..3) of the first digit drawn
    } cases[] = {
        {true, 200, 300, 1234, "1234", 0}, {true, 200, 300, 40, "40", 2},   {false, 500, 280, 1005, "1005", 0},
        {false, 500, 280, 7, "7", 3},      {true, 90, 150, 0, "0", 3},      {false, 333, 222, 306, "306", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        Role& r = c.enemy ? static_cast<Role&>(PlacedEnemy(0, c.x, c.y)) : PlacedMember(0, c.x, c.y);
        r.shownCursor = r.shownDone = 0;
        Show(r, c.amount);
        const int count = int(std::string(c.digits).size());
        int frame = 0;
        for (; frame < 60; ++frame) {
            SCOPED_TRACE(frame);
            Fill(kWhite);
            DrawRecorder drawn;
            const uint32_t emptied = r.StepShownNumbers();
            const auto calls = drawn.Of(kDigits);
            if (frame == 33) {
                // Its age reached 48 on the frame before: gone, and the list empty.
                EXPECT_EQ(emptied, 1u);
                EXPECT_TRUE(calls.empty());
                EXPECT_EQ(r.numberPending, 0u);
                break;
            }
            EXPECT_EQ(emptied, 0u);
            ASSERT_EQ(drawn.calls.size(), size_t(count));
            EXPECT_EQ(drawn.Digits(kDigits), c.digits);
            const bool popping = frame < 9;
            const int age = popping ? 0 : 2 * (frame - 8);
            const int raise = popping ? kBounceTable[frame] : age;
            for (int i = 0; i < count; ++i) {
                SCOPED_TRACE(i);
                const DrawCallInfo& d = calls[size_t(i)];
                EXPECT_EQ(d.frame, uint16_t(c.digits[i] - '0'));
                EXPECT_EQ(d.x, c.x - 16 + 16 * (c.firstColumn + i));
                EXPECT_EQ(d.y, c.y - 30 - raise);
                EXPECT_EQ(d.flags & kModeBits, popping ? 0u : 16u);
                EXPECT_EQ(d.alpha, 0);
                EXPECT_EQ(d.tintRed, -age);
                EXPECT_EQ(d.tintGreen, -age);
                EXPECT_EQ(d.tintBlue, -age);
                // On the back buffer: the digit itself while it pops, then
                // the white ground darkened in its shape by the age.
                const uint16_t want = popping ? uint16_t(0x0100 + d.frame) : uint16_t(std::max(0, 31 - age) * 0x421);
                EXPECT_EQ(Pixel(d.x, d.y), want);
                EXPECT_EQ(Pixel(d.x + 7, d.y + 9), want);
                EXPECT_EQ(Pixel(d.x + 3, d.y + 10), kWhite);  // the digit is 10 rows tall
                EXPECT_EQ(Pixel(d.x + 3, d.y - 1), kWhite);
            }
            // Nothing left of the first digit or right of the last.
            EXPECT_EQ(Pixel(calls.front().x - 1, calls.front().y + 5), kWhite);
            EXPECT_EQ(Pixel(calls.back().x + 8, calls.back().y + 5), kWhite);
            EXPECT_EQ(r.shown[0].age, popping ? 0 : age);
        }
        EXPECT_EQ(frame, 33);
        EXPECT_EQ(r.shownCursor, 0);
        EXPECT_EQ(r.shownDone, 0);
    }
}

// A number's delay holds it back that many frames, drawing nothing; a held
// role's number is drawn where it stands and does not move on.
TEST_F(ShownNumberPins, ADelayedNumberWaitsAndAHeldOneStandsStill) {
    for (const uint16_t delay : {0, 1, 5}) {
        SCOPED_TRACE(delay);
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.shownCursor = e.shownDone = 0;
        e.shown[0] = ShownNumber{};
        Show(e, 52, delay);
        std::vector<int> ys;
        for (int f = 0; f < delay + 3; ++f) {
            DrawRecorder drawn;
            EXPECT_EQ(e.StepShownNumbers(), 0u);
            const auto calls = drawn.Of(kDigits);
            ys.push_back(calls.empty() ? -1 : calls.front().y);
        }
        std::vector<int> want(delay, -1);
        for (const int y : {270, 258, 252}) want.push_back(y);
        EXPECT_EQ(ys, want);
        EXPECT_EQ(e.shown[0].delay, 0);
    }
    for (const bool popped : {false, true}) {
        SCOPED_TRACE(popped ? "rising" : "popping");
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.shownCursor = e.shownDone = 0;
        e.shown[0] = ShownNumber{};
        Show(e, 52);
        for (int f = 0; f < (popped ? 12 : 2); ++f) e.StepShownNumbers();
        const ShownNumber before = e.shown[0];
        e.holdFlag = 1;
        std::vector<int> ys;
        for (int f = 0; f < 3; ++f) {
            DrawRecorder drawn;
            EXPECT_EQ(e.StepShownNumbers(), 0u);
            const auto calls = drawn.Of(kDigits);
            ASSERT_EQ(calls.size(), 2u);
            ys.push_back(calls[0].y);
            EXPECT_EQ(calls[0].tintRed, popped ? -6 : 0);
        }
        // Popping: both digits at bounce 18 (the third step); rising: age 6.
        const int y = popped ? 300 - 30 - 6 : 300 - 30 - 18;
        EXPECT_EQ(ys, (std::vector<int>{y, y, y}));
        EXPECT_EQ(e.shown[0].age, before.age);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(e.shown[0].pop[k], before.pop[k]);
        e.holdFlag = 0;
    }
}

// Two numbers of one action: each plays its own life at the same point; the
// list is done when the later one has gone.
TEST_F(ShownNumberPins, TwoNumbersPlayTogetherAndTheListEndsWithTheLast) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    Show(e, 11);
    Show(e, 22, 4);
    std::vector<std::string> seen;
    int frames = 0;
    for (; frames < 80; ++frames) {
        DrawRecorder drawn;
        const uint32_t done = e.StepShownNumbers();
        std::string s;
        const auto calls = drawn.Of(kDigits);
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].x, i % 2 == 0 ? 200 + 16 : 200 + 32);  // tens, then ones
            s += char('0' + calls[i].frame);
        }
        seen.push_back(s);
        if (done == 1) break;
    }
    // The first alone for four frames, then both, then the second alone.
    EXPECT_EQ(frames, 37);
    EXPECT_EQ(seen[0], "11");
    EXPECT_EQ(seen[3], "11");
    EXPECT_EQ(seen[4], "1122");
    EXPECT_EQ(seen[32], "1122");
    EXPECT_EQ(seen[33], "22");
    EXPECT_EQ(seen[36], "22");
    EXPECT_EQ(seen[37], "");
    EXPECT_EQ(e.shownCursor, 0);
    EXPECT_EQ(e.shownDone, 0);
}

}  // namespace
