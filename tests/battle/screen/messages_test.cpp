// The message queue pinned by what it draws: the text point of each
// placing flag, the stack of lines and what lowers it, the sliding and
// dropping panels frame by frame, the bounds of the slide-outs and the
// banner's frame.
#include <string>
#include <utility>
#include <vector>

#include "battle/screen/battle_messages.h"
#include "tests/battle/hud/hud_draw_fixture.h"

namespace drawhud {
namespace {

constexpr uint16_t kPanel = 255;  // a panel's first row is its value

class MessagePins : public DrawHudTest {
protected:
    void TearDown() override {
        ClearBattleMessages();
        DrawHudTest::TearDown();
    }
    static int QueueLength() {
        int n = 0;
        for (const BattleMessage* m = gBattleMsgs; m; m = m->next) ++n;
        return n;
    }
    // The runs of panel rows on row y: (first x, length).
    static std::vector<std::pair<int, int>> PanelRuns(int y) {
        std::vector<std::pair<int, int>> out;
        for (int x = 0; x < 640; ++x) {
            if (At(x, y) != kPanel || (x > 0 && At(x - 1, y) == kPanel)) continue;
            out.push_back({x, RunFrom(x, y, kPanel)});
        }
        return out;
    }
    // One frame of the queue on a clean screen: the texts it drew.
    static std::vector<Drawn> Frame() {
        Fill(kGround);
        TextLog texts;
        DrawBattleMessages();
        return texts.Texts();
    }
};

// The text point starts at (x + 16, y + 6); flag 1 puts it at x 18, flag 2
// at 315 - ((length / 2) x 20) / 2 (and wins over flag 1); a coded text is
// drawn run by run, 11 pixels a byte.
TEST_F(MessagePins, EachPlacingFlagPutsTheTextAtItsPoint) {
    struct Case {
        const char* text;
        uint32_t x, y, flags;
        std::vector<Drawn> drawn;
    };
    const Case cases[] = {
        {"abcd", 100, 50, 0, {{"abcd", 116, 56}}},
        {"abcd", 0, 0, 0, {{"abcd", 16, 6}}},
        {"abcd", 100, 50, kMsgAtLeft, {{"abcd", 18, 56}}},
        {"abcd", 100, 50, kMsgCentred, {{"abcd", 295, 56}}},
        {"abc", 100, 50, kMsgCentred, {{"abc", 305, 56}}},
        {"a", 100, 50, kMsgCentred, {{"a", 315, 56}}},
        {"abcdefghij", 100, 50, kMsgCentred, {{"abcdefghij", 265, 56}}},
        {"abcd", 100, 50, kMsgAtLeft | kMsgCentred, {{"abcd", 295, 56}}},
        {"abcd", 100, 50, kMsgStrip, {{"abcd", 116, 56}}},
        {"$1ab$2cde", 100, 50, 0, {{"ab", 116, 56}, {"cde", 138, 56}}},
        {"$1ab$2cde", 280, 10, kMsgCentred, {{"ab", 295, 16}, {"cde", 317, 16}}},
        {"x$3yz", 40, 20, kMsgAtLeft, {{"x", 18, 26}, {"yz", 29, 26}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " flags " << std::hex << c.flags);
        ClearBattleMessages();
        ASSERT_EQ(AddBattleMessage(c.x, c.y, 5, c.text, c.flags), 0);
        EXPECT_EQ(Frame(), c.drawn);
        // The strip: a translucent panel 620 x 32 at (10, y).
        const std::vector<std::pair<int, int>> strip = {{10, 620}}, none;
        EXPECT_EQ(PanelRuns(int(c.y)), (c.flags & kMsgStrip) ? strip : none);
        if (c.flags & kMsgStrip) {
            EXPECT_NE(At(10, int(c.y) + 31), kGround);
            EXPECT_EQ(At(10, int(c.y) + 32), kGround);
            EXPECT_EQ(At(10, int(c.y) - 1), kGround);
        }
    }
}

// The stack: a stacked message lies gMsgStackCount x 32 below its y; only a
// centred message raises the count, a blocking one raises the block count;
// while a message blocks, an add queues nothing and returns the block count.
// Every message removed lowers the stack count while it is above 0; only a
// blocking one lowers the block count.
TEST_F(MessagePins, TheStackOfLinesRisesWithCentredMessagesAndFallsWithEveryRemoval) {
    struct Add {
        const char* text;
        uint32_t y;
        uint16_t life;
        uint32_t flags;
        int32_t placedY, stack, block;
    };
    const Add adds[] = {
        {"a", 10, 1, kMsgCentred | kMsgStacked, 10, 1, 0},
        {"b", 10, 2, kMsgStacked, 42, 1, 0},
        {"c", 10, 3, kMsgCentred, 10, 2, 0},
        {"d", 100, 4, kMsgCentred | kMsgStacked, 164, 3, 0},
        {"e", 10, 5, kMsgAtLeft | kMsgStacked, 106, 3, 0},
        {"f", 10, 6, kMsgBlocking, 10, 3, 1},
    };
    std::vector<const BattleMessage*> placed;
    for (const Add& a : adds) {
        SCOPED_TRACE(a.text);
        ASSERT_EQ(AddBattleMessage(280, a.y, a.life, a.text, a.flags), 0);
        const BattleMessage* m = gBattleMsgs;
        while (m->next) m = m->next;
        EXPECT_EQ(m->y, a.placedY);
        EXPECT_EQ(gMsgStackCount, a.stack);
        EXPECT_EQ(gMsgBlockCount, a.block);
    }
    EXPECT_EQ(AddBattleMessage(280, 10, 30, "g", kMsgCentred), 1);
    EXPECT_EQ(AddBattleMessage(280, 10, 30, "g", kMsgBlocking), 1);
    gMsgBlockCount = 3;
    EXPECT_EQ(AddBattleMessage(280, 10, 30, "g", 0), 3);
    gMsgBlockCount = 1;
    EXPECT_EQ(QueueLength(), 6);
    EXPECT_EQ(gMsgStackCount, 3);
    // Each message at its y + 6, one removed a frame.
    struct After {
        std::vector<Drawn> drawn;
        int queue, stack, block;
    };
    const After frames[] = {
        {{{"a", 315, 16}, {"b", 296, 48}, {"c", 315, 16}, {"d", 315, 170}, {"e", 18, 112}, {"f", 296, 16}}, 5, 2, 1},
        {{{"b", 296, 48}, {"c", 315, 16}, {"d", 315, 170}, {"e", 18, 112}, {"f", 296, 16}}, 4, 1, 1},
        {{{"c", 315, 16}, {"d", 315, 170}, {"e", 18, 112}, {"f", 296, 16}}, 3, 0, 1},
        {{{"d", 315, 170}, {"e", 18, 112}, {"f", 296, 16}}, 2, 0, 1},
        {{{"e", 18, 112}, {"f", 296, 16}}, 1, 0, 1},
        {{{"f", 296, 16}}, 0, 0, 0},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Frame(), frames[f].drawn);
        EXPECT_EQ(QueueLength(), frames[f].queue);
        EXPECT_EQ(gMsgStackCount, frames[f].stack);
        EXPECT_EQ(gMsgBlockCount, frames[f].block);
    }
    // Unblocked, the next stacked line lies at the top again.
    ASSERT_EQ(AddBattleMessage(280, 10, 30, "h", kMsgCentred | kMsgStacked), 0);
    EXPECT_EQ(gBattleMsgs->y, 10);
    EXPECT_EQ(gMsgStackCount, 1);
}

// A message sliding in from the right: its slide x halves toward the rest
// point (offset + 227, the offset ((8 - length / 2) x 22) / 2: 66 for four
// bytes), its text at (slide x, 16) and its 176-pixel panel at (slide x -
// offset, 10); when its life has run out it leaves 80 pixels a frame,
// drawn the same way, and goes once it has passed x 0.
TEST_F(MessagePins, ASlidingMessagesTextAndPanelFrameByFrame) {
    struct Frame_ {
        std::vector<Drawn> drawn;
        std::vector<std::pair<int, int>> panels;
        int queue;
    };
    ASSERT_EQ(AddBattleMessage(520, 10, 3, "abcd", kMsgSlideLeft), 0);
    const Frame_ left[] = {
        {{{"abcd", 466, 16}}, {{400, 176}}, 1},
        {{{"abcd", 379, 16}}, {{313, 176}}, 1},
        {{{"abcd", 336, 16}, {"abcd", 256, 16}}, {{190, 256}}, 1},  // its last frame in and its first out
        {{{"abcd", 176, 16}}, {{110, 176}}, 1},
        {{{"abcd", 96, 16}}, {{30, 176}}, 1},
        {{{"abcd", 16, 16}}, {{0, 126}}, 1},
        {{{"abcd", -64, 16}}, {{0, 46}}, 0},
    };
    for (size_t f = 0; f < std::size(left); ++f) {
        SCOPED_TRACE(::testing::Message() << "from the right, frame " << f);
        EXPECT_EQ(Frame(), left[f].drawn);
        EXPECT_EQ(PanelRuns(10), left[f].panels);
        EXPECT_EQ(QueueLength(), left[f].queue);
    }
    // From the left, twenty bytes (offset -22): from 0 to the rest point 205,
    // out to the right until it passes 640.
    ASSERT_EQ(AddBattleMessage(520, 10, 2, "abcdefghijklmnopqrst", kMsgSlideRight), 0);
    const Frame_ right[] = {
        {{{"abcdefghijklmnopqrst", 102, 16}}, {{124, 176}}, 1},
        {{{"abcdefghijklmnopqrst", 153, 16}, {"abcdefghijklmnopqrst", 233, 16}}, {{175, 256}}, 1},
        {{{"abcdefghijklmnopqrst", 313, 16}}, {{335, 176}}, 1},
        {{{"abcdefghijklmnopqrst", 393, 16}}, {{415, 176}}, 1},
        {{{"abcdefghijklmnopqrst", 473, 16}}, {{495, 145}}, 1},
        {{{"abcdefghijklmnopqrst", 553, 16}}, {{575, 65}}, 1},
        {{{"abcdefghijklmnopqrst", 633, 16}}, {}, 1},
        {{{"abcdefghijklmnopqrst", 713, 16}}, {}, 0},
    };
    for (size_t f = 0; f < std::size(right); ++f) {
        SCOPED_TRACE(::testing::Message() << "from the left, frame " << f);
        EXPECT_EQ(Frame(), right[f].drawn);
        EXPECT_EQ(PanelRuns(10), right[f].panels);
        EXPECT_EQ(QueueLength(), right[f].queue);
    }
    // Both ways: in from the left, out to the right.
    ASSERT_EQ(AddBattleMessage(520, 10, 1, "abcd", kMsgSlideLeft | kMsgSlideRight), 0);
    EXPECT_EQ(Frame(), (std::vector<Drawn>{{"abcd", 146, 16}, {"abcd", 226, 16}}));
}

// A dropped message: x at the rest point (offset + 227), y halving from -32
// toward 32; its panel 6 above its text; out upward 1, 2, 4 ... a frame
// until it has passed -32.
TEST_F(MessagePins, ADroppedMessagesTextAndPanelFrameByFrame) {
    ASSERT_EQ(AddBattleMessage(280, 0, 3, "abcd", kMsgDrop), 0);
    EXPECT_EQ(gBattleMsgs->y, 1);
    EXPECT_EQ(gBattleMsgs->slideY, -32);
    const std::vector<std::vector<Drawn>> frames = {
        {{"abcd", 293, 0}},  {{"abcd", 293, 16}}, {{"abcd", 293, 24}, {"abcd", 293, 23}}, {{"abcd", 293, 21}},
        {{"abcd", 293, 17}}, {{"abcd", 293, 9}},  {{"abcd", 293, -7}},                     {{"abcd", 293, -39}},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Frame(), frames[f]);
        if (f == 1) EXPECT_EQ(PanelRuns(10), (std::vector<std::pair<int, int>>{{227, 176}}));
        if (f == 5) EXPECT_EQ(PanelRuns(3), (std::vector<std::pair<int, int>>{{227, 176}}));
        EXPECT_EQ(QueueLength(), f + 1 < frames.size() ? 1 : 0);
    }
}

// The slide-outs' bounds, from a message whose life is out (frames it is
// still drawn before it goes): to the right it stays while x < 640, to the
// left while x > 0, upward while y > -32 (by at least 1 a frame); a message
// with no way out goes at once.
TEST_F(MessagePins, EachSlideOutEndsAtItsBound) {
    struct Case {
        uint32_t flags;
        int32_t slideX, slideY, speed;
        int frames;
        std::vector<int> xs;  // where the text is drawn, frame by frame
    };
    const Case cases[] = {
        {kMsgSlideRight, 480, 0, 0, 2, {560, 640}},
        {kMsgSlideRight, 479, 0, 0, 3, {559, 639, 719}},
        {kMsgSlideLeft, 160, 0, 0, 2, {80, 0}},
        {kMsgSlideLeft, 161, 0, 0, 3, {81, 1, -79}},
        {kMsgDrop, 300, -31, 1, 1, {300}},
        {kMsgDrop, 300, -30, 1, 2, {300, 300}},
        {kMsgDrop, 300, -31, 0, 1, {300}},
        {kMsgDrop, 300, -29, 0, 2, {300, 300}},
        {kMsgDrop, 300, 40, 8, 4, {300, 300, 300, 300}},
        {kMsgCentred, 0, 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.flags << std::dec << " " << c.slideX << " " << c.slideY);
        ClearBattleMessages();
        ASSERT_EQ(AddBattleMessage(280, 10, 0, "ab", c.flags), 0);
        gBattleMsgs->slideX = c.slideX;
        gBattleMsgs->slideY = c.slideY;
        gBattleMsgs->y = c.speed;
        std::vector<int> xs;
        int frames = 0;
        while (gBattleMsgs != nullptr && frames < 20) {
            for (const Drawn& d : Frame()) xs.push_back(d.x);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(xs, c.xs);
    }
}

// A dropped message's slide-out doubles its speed each frame: from 40 with
// speed 8 it is drawn at 32, 16, -16 and -80, where it has left.
TEST_F(MessagePins, ADroppedSlideOutDoublesItsSpeed) {
    ASSERT_EQ(AddBattleMessage(280, 10, 0, "ab", kMsgDrop), 0);
    gBattleMsgs->slideX = 300;
    gBattleMsgs->slideY = 40;
    gBattleMsgs->y = 8;
    std::vector<int> ys;
    while (gBattleMsgs != nullptr && ys.size() < 20)
        for (const Drawn& d : Frame()) ys.push_back(d.y);
    EXPECT_EQ(ys, (std::vector<int>{32, 16, -16, -80}));
}

// The banner: the window frame of act 9110's picture over (14, 14)-(626,
// 38), its corners 8 pixels outside, once a frame for each banner message;
// an act that cannot be played is told once until the queue is cleared.
TEST_F(MessagePins, TheBannersFrameAndItsFailureToldOncePerClear) {
    ASSERT_EQ(AddBattleMessage(280, 10, 5, "ab", kMsgBanner | kMsgCentred), 0);
    {
        DrawRecorder drawn;
        Frame();
        ASSERT_FALSE(drawn.calls.empty());
        const uint16_t pic = drawn.calls[0].number;
        EXPECT_EQ(FrameEdges(drawn, pic), (std::vector<std::vector<int>>{{6, 6, 634, 46}}));
    }
    ASSERT_EQ(AddBattleMessage(280, 10, 5, "cd", kMsgBanner), 0);
    {
        DrawRecorder drawn;
        Frame();
        const uint16_t pic = drawn.calls[0].number;
        EXPECT_EQ(FrameEdges(drawn, pic), (std::vector<std::vector<int>>{{6, 6, 634, 46}, {6, 6, 634, 46}}));
    }
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
    // Without the act: told once, and again after a clear.
    ResetActPacks();
    ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.act").c_str(), BuildActPack({})));
    ResetActPacks();
    ResetBattleMessages();
    ASSERT_EQ(AddBattleMessage(280, 10, 5, "ab", kMsgBanner | kMsgCentred), 0);
    ASSERT_EQ(AddBattleMessage(280, 10, 5, "cd", kMsgBanner), 0);
    for (int f = 0; f < 3; ++f) Frame();
    EXPECT_EQ(HeadlessMessageBoxes().size(), 1u);
    ClearBattleMessages();
    ASSERT_EQ(AddBattleMessage(280, 10, 5, "ab", kMsgBanner), 0);
    Frame();
    EXPECT_EQ(HeadlessMessageBoxes().size(), 2u);
}

}  // namespace
}  // namespace drawhud
