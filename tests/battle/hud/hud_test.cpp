// The battle HUD: picture digits, the list scroll bar, the eased counter,
// the reward roulette's digits and bonuses, the spirit's corner and the party
// panel, drawn with the sample install's HUD pictures into a guarded back
// buffer. Set KYV_BATTLE_HUD_DUMP to a path to keep the party panel's frame
// as a BMP file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/errorbox.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/action/action_perform.h"
#include "battle/battle_debug.h"
#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/hud/accumulator.h"
#include "battle/hud/battle_hud.h"
#include "battle/results/battle_results.h"
#include "battle/hud/hud_state.h"
#include "battle/input/battle_input.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_messages.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/frame_scroll.h"
#include "draw/pixel_format.h"
#include "draw/screenshot.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "draw/widgets.h"
#include "platform/headless/headless.h"
#include "platform/plat_font.h"
#include "tests/battle/hud/frame_edges.h"
#include "tests/battle/hud/hud_screen_fixture.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/obj_db_writer.h"
#include "tools/rle_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"
#include "world/party/member_stats.h"
#include "world/walk/key_state.h"

namespace {

// The pieces of the test's nine-part frame (pack 9160), frames 0..8.
constexpr int kPieceW[9] = {10, 6, 8, 11, 4, 9, 12, 5, 7};
constexpr int kPieceH[9] = {12, 13, 14, 7, 4, 8, 9, 10, 11};

class BattleHudTest : public HudScreenTest {
protected:
    BattleHudTest() : HudScreenTest("hud") {}

    void AddArt(std::vector<TswEntryData>& pictures, std::vector<PackEntryData>& acts) override {
        // Pack 9160: a nine-part frame whose pieces differ in size (frame k
        // is kPieceW[k] x kPieceH[k]).
        std::vector<TswFrameData> pieces;
        for (int k = 0; k < 9; ++k)
            pieces.push_back({RleFromPixels(std::vector<uint16_t>(size_t(kPieceW[k] * kPieceH[k]), uint16_t(0x0400 + k)),
                                            kPieceW[k], kPieceH[k]),
                              uint16_t(kPieceW[k]), uint16_t(kPieceH[k])});
        pictures.push_back({160, 16, {}, pieces});
        // Act 9150: the marked scroll bar.
        acts.push_back({150, BuildActData(MarkedScrollBar(28))});
        // Act 9151: eight frames of the damage digits, round and round for
        // ever (a background sprite that never ends).
        acts.push_back({151, BuildActData({ActStreamData{true, ActWords("SD 1 RF 9097 PA 0 ED PA 1 ED PA 2 ED PA 3 ED PA 4 "
                                                                        "ED PA 5 ED PA 6 ED PA 7 ED OV")}})});
        // Act 9152: the HUD's base strip, a frame of plain rows that scrolls.
        acts.push_back({152, BuildActData({ActStreamData{true, ActWords("SD 3 RF 9077 PA 0 ED PA 0 OV")}})});
        acts.push_back(RewardAct());
    }

    // Whether anything was drawn in the rectangle.
    static bool Touched(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) != kGround) return true;
        return false;
    }
    // The left edges of the digit boxes drawn on row y + 9 (each sample digit
    // is a 12 x 18 box with a rim in (31, 31, 24)).
    static std::vector<int> DigitLefts(int y) {
        std::vector<int> out;
        const uint16_t rim = uint16_t(MakeColour(31, 31, 24));
        for (int x = 0; x < 640; ++x)
            if (At(x, y + 9) == rim && x + kArtDigitWidth - 1 < 640 && At(x + kArtDigitWidth - 1, y + 9) == rim) {
                out.push_back(x);
                x += kArtDigitWidth - 1;
            }
        return out;
    }
};

TEST_F(BattleHudTest, BattleNumberDrawsLeftToRightWithoutLeadingZeros) {
    struct Case {
        uint32_t value;
        std::vector<int> lefts;
    };
    // Each digit at the pen less 16, the pen moving on by the digit's width.
    constexpr int w = kArtDigitWidth;
    for (const Case& c : {Case{0, {84}}, Case{1005, {84, 84 + w, 84 + 2 * w, 84 + 3 * w}}, Case{42, {84, 84 + w}}}) {
        Fill(kGround);
        DrawBattleNumber(9079, c.value, 100, 50);
        EXPECT_EQ(DigitLefts(50), c.lefts) << c.value;
    }
}

TEST_F(BattleHudTest, DigitsRightPutTheOnesAtXAndTheRestToTheLeft) {
    struct Case {
        uint32_t value;
        std::vector<int> lefts;
    };
    constexpr int w = kArtDigitWidth;
    for (const Case& c : {Case{42, {100 - w, 100}}, Case{0, {100}}, Case{4000000000u, {}}}) {
        Fill(kGround);
        DrawDigitsRight(9079, c.value, 100, 50);
        if (c.value == 4000000000u) {
            // Ten digits, the last one at the left: nothing is lost or repeated.
            EXPECT_EQ(DigitLefts(50).size(), size_t(100 / w + 1));  // the leftmost lie off the screen's left edge
        } else {
            EXPECT_EQ(DigitLefts(50), c.lefts) << c.value;
        }
    }
}

// DrawPack9072Frame draws frame k of pack 9072 at its point and gives the
// frame's width (the sample's four banner pieces: 18, 12, 16, 12); a frame
// the pack lacks draws nothing and gives 0.
TEST_F(BattleHudTest, APack9072FrameIsDrawnAtItsPointAndGivesItsWidth) {
    const int widths[5] = {18, 12, 16, 12, 0};
    for (uint16_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        DrawRecorder drawn;
        EXPECT_EQ(DrawPack9072Frame(0, k, 100 + k, 50 - k), widths[k]);
        if (widths[k] == 0) {
            EXPECT_TRUE(drawn.calls.empty());
            continue;
        }
        ASSERT_EQ(drawn.Count(9072), 1u);
        EXPECT_EQ(drawn.Of(9072)[0].frame, k);
        EXPECT_EQ(drawn.Of(9072)[0].x, 100 + k);
        EXPECT_EQ(drawn.Of(9072)[0].y, 50 - k);
    }
}

// The timing bar at (x, y): frame 0 of pack 9088 there, a one-pixel column
// of frame 1 at each mark (x + 20, x + 40, x + 55) and at the cursor, which
// stands at counter / 2 + 1 and moves half a pixel a frame. A cursor within
// 0..2 pixels after mark k makes the hit word k + 1, or 0 for a mark already
// taken (here the second), and the word holds until the next mark or until
// a press takes it; the call that brings the cursor to 62 reports the end.
TEST_F(BattleHudTest, TheTimingBarsCursorCrossesItsMarks) {
    StartTimingBar();
    gHud.timingTaken[1] = 1;
    std::map<int, int> hitAt;  // the hit word after the last call at each cursor
    int calls = 0, ended = 0;
    while (ended == 0 && calls < 200) {
        DrawRecorder drawn;
        ended = DrawTimingBar(10, 40);
        const int cursor = calls / 2 + 1;
        ++calls;
        const auto d = drawn.Of(9088);
        ASSERT_EQ(d.size(), 5u) << calls;
        const int xs[5] = {10, 30, 50, 65, 10 + cursor};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(d[size_t(k)].frame, k == 0 ? 0 : 1) << calls;
            EXPECT_EQ(d[size_t(k)].x, xs[k]) << calls;
            EXPECT_EQ(d[size_t(k)].y, 40) << calls;
        }
        hitAt[cursor] = gHud.timingHit;
    }
    EXPECT_EQ(calls, 123);  // the cursor reaches 62 on the 123rd call
    EXPECT_EQ(gHud.timingCounter, 0x8000);
    const std::map<int, int> bounds = {{19, 0}, {20, 1}, {22, 1}, {23, 1}, {39, 1}, {40, 0},
                                       {42, 0}, {54, 0}, {55, 3}, {57, 3}, {58, 3}, {62, 3}};
    for (const auto& [cursor, hit] : bounds) EXPECT_EQ(hitAt[cursor], hit) << "cursor " << cursor;
    // A press takes the word as it comes (the chain's prompt clears it): it
    // is raised again only while the cursor lies in a mark's window.
    StartTimingBar();
    std::map<int, int> raised;
    for (int call = 0; DrawTimingBar(10, 40) == 0 && call < 200; ++call) {
        if (gHud.timingHit != 0) raised[call / 2 + 1] = gHud.timingHit;
        gHud.timingHit = 0;
    }
    EXPECT_EQ(raised, (std::map<int, int>{{20, 1}, {21, 1}, {22, 1}, {40, 2}, {41, 2}, {42, 2}, {55, 3}, {56, 3}, {57, 3}}));
    // The columns are one pixel wide: the bar's frame 1 shows only there.
    StartTimingBar();
    Fill(kGround);
    DrawTimingBar(10, 40);
    const PicFrame* bar = GetTswPicture(9088, 1);
    ASSERT_NE(bar, nullptr);
    const int y = 40 + bar->height / 2;
    for (int x : {11, 30, 50, 65}) EXPECT_NE(At(x, y), kGround) << x;
    for (int x : {12, 29, 31, 49, 51, 64, 66}) EXPECT_EQ(At(x, y), At(12, y)) << x;
}

// The selection marker and the HUD act slots play their act's first stream
// (parameter 0) at (x, y) less its origin, a frame a call; a slot outside
// the table draws nothing.
TEST_F(BattleHudTest, TheMarkerAndTheActSlotsPlayTheirActsFirstStream) {
    DrawRecorder drawn;
    DrawSelMarker(9153, 100, 50);
    DrawSelMarker(9153, 100, 50);
    DrawActSlot(9153, 0, 200, 60);
    EXPECT_EQ(DrawActSlot(9153, 99, 200, 60), 0);
    std::vector<std::vector<int>> frames;
    for (const DrawCallInfo& d : drawn.Of(9088)) frames.push_back({d.frame, d.x, d.y});
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{0, 95, 47}, {1, 95, 47}, {0, 195, 57}}));
}

// The reward act (DrawPackFrameFlipped) steps its act with the parameter
// and draws the frame at (x, y) less its origin (5, 3), or, mirrored, less
// its width (40) less the origin; it reports the act's end. A new
// parameter restarts the act, and ClearRewardAct starts it afresh.
TEST_F(BattleHudTest, TheRewardActStandsOnItsOriginMirroredFromItsWidth) {
    const struct {
        uint16_t param;
        int mirror;
        int32_t x;
        uint32_t flip;
        uint16_t frames[2];
    } cases[] = {{0, 0, 100 - 5, 0, {0, 1}}, {0, 1, 100 - (40 - 5), kFlagMirror, {0, 1}}, {1, 0, 95, 0, {1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.param << " " << c.mirror);
        ClearRewardAct();
        DrawRecorder drawn;
        EXPECT_EQ(DrawPackFrameFlipped(9153, c.param, 100, 50, c.mirror), 0);
        EXPECT_EQ(DrawPackFrameFlipped(9153, c.param, 100, 50, c.mirror), 1);
        const auto d = drawn.Of(9088);
        ASSERT_EQ(d.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(d[k].frame, c.frames[k]);
            EXPECT_EQ(d[k].x, c.x);
            EXPECT_EQ(d[k].y, 50 - 3);
            EXPECT_EQ(d[k].flags & kFlagMirror, c.flip);
        }
    }
    // Cleared, the act starts again from its first frame.
    ClearRewardAct();
    DrawRecorder drawn;
    DrawPackFrameFlipped(9153, 0, 100, 50, 0);
    ASSERT_EQ(drawn.Count(9088), 1u);
    EXPECT_EQ(drawn.Of(9088)[0].frame, 0);
    ClearRewardAct();
}

TEST_F(BattleHudTest, EaseResultCounterStepsTowardZeroAndArrives) {
    // Start 122, target 222, divisor 3: the height grows to 100 in shrinking
    // steps and never past it.
    gResultHeight = 0;
    std::vector<int> heights;
    int arrived = 0, frames = 0;
    while (!arrived && frames < 50) {
        arrived = EaseResultCounter(122, 222, 3);
        heights.push_back(gResultHeight);
        ++frames;
    }
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ((std::vector<int>{33, 55, 70, 80, 86, 90, 93, 95, 96, 97, 98, 98}), heights);
    // Going down rounds toward zero as well; a divisor of 0 moves at once.
    gResultHeight = 100;
    EXPECT_EQ(EaseResultCounter(0, 0, 4), 0);
    EXPECT_EQ(gResultHeight, 75);
    EXPECT_EQ(EaseResultCounter(0, 10, 0), 0);
    EXPECT_EQ(gResultHeight, 10);
    EXPECT_EQ(EaseResultCounter(0, 10, 0), 1);
}

TEST_F(BattleHudTest, ResetDigitCounterRaisesTheFirstMaximumBelowNine) {
    struct Case {
        int n;
        int max[4];
        int shown;
    };
    const Case cases[] = {{0, {5, 5, 0, 0}, 2},  {5, {9, 6, 0, 0}, 2},  {9, {9, 9, 1, 0}, 3},
                          {10, {9, 9, 2, 0}, 3}, {18, {9, 9, 9, 1}, 4}, {99, {9, 9, 9, 9}, 4},
                          {-3, {5, 5, 0, 0}, 2}};
    for (const Case& c : cases) {
        ResetDigitCounter(c.n);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(gHud.digitMax[i], c.max[i]) << c.n << " digit " << i;
        EXPECT_EQ(gHud.digitCount, c.shown) << c.n;
    }
}

TEST_F(BattleHudTest, RouletteStopsOneDigitAtATimeWithinItsMaximum) {
    ResetDigitCounter(0);  // two digits of 0..5
    RollCounterDigits();
    int32_t result = -1;
    for (int f = 0; f < 40; ++f) {
        ASSERT_EQ(DrawRewardRoulette(320, 200, &result, 0), 0);
        for (int i = 0; i < 2; ++i) EXPECT_LE(gHud.rolling[i], 5);
    }
    EXPECT_EQ(DrawRewardRoulette(320, 200, &result, 1), 0);
    EXPECT_EQ(gHud.stopIndex, 1);
    const int ones = gHud.finals[0];
    for (int f = 0; f < 7; ++f) EXPECT_EQ(DrawRewardRoulette(320, 200, &result, 0), 0);
    ASSERT_EQ(DrawRewardRoulette(320, 200, &result, 1), 1);
    EXPECT_EQ(result, ones + 10 * gHud.finals[1]);
    EXPECT_EQ(gHud.finals[0], ones) << "a stopped digit stays";
}

TEST_F(BattleHudTest, TheRouletteBonusIsKeptForTheResults) {
    struct Case {
        int count;
        int digits[4];
        uint16_t expBefore, silverBefore;
        uint16_t exp, silver, treasure;
        int messages;
    };
    const Case cases[] = {
        {2, {7, 7}, 0, 0, 0, 2, 0, 1},          // money x2, and kept
        {3, {7, 7, 7}, 0, 2, 0, 6, 0, 1},       // raised by 2 per digit after the first
        {3, {0, 0, 0}, 0, 0, 30, 0, 0, 1},      // +30 % experience
        {3, {3, 3, 3}, 0, 0, 0, 0, 20, 1},      // 20 points of treasure experience
        {2, {7, 1}, 0, 4, 0, 0, 0, 0},          // a mismatch ending in 7 drops the factor
        {2, {0, 5}, 40, 0, 0, 0, 0, 0},         // one ending in 0 drops the bonus
        {2, {4, 5}, 40, 4, 40, 4, 0, 0},        // any other mismatch changes nothing
    };
    for (const Case& c : cases) {
        ClearBattleMessages();
        gHud.treasureBonus = 0;
        gHud.digitCount = c.count;
        for (int i = 0; i < 4; ++i) gHud.finals[i] = i < c.count ? c.digits[i] : 0;
        gExpBonus = c.expBefore;
        gSilverFactor = c.silverBefore;
        DrawBattleReward();
        EXPECT_EQ(gExpBonus, c.exp) << c.digits[0] << c.digits[1];
        EXPECT_EQ(gSilverFactor, c.silver) << c.digits[0] << c.digits[1];
        EXPECT_EQ(gHud.treasureBonus, c.treasure) << c.digits[0] << c.digits[1];
        int n = 0;
        for (BattleMessage* m = gBattleMsgs; m; m = m->next) ++n;
        EXPECT_EQ(n, c.messages) << c.digits[0] << c.digits[1];
    }
}

TEST_F(BattleHudTest, ShortListsHaveAFullThumbAndLongOnesAMovingOne) {
    // Lists of 0, 1, 7 entries draw a thumb over the whole track (no
    // division by count - 7); 8 and 20 draw a shorter one that moves. The
    // track: 16 pieces of 8 rows below a 14-row cap, rows 114..242; the
    // thumb's tiles begin with a rim and a light row (its colour from the
    // third row on).
    const uint16_t thumb = uint16_t(MakeColour(3, 3, 6));
    auto thumbRows = [&](int count, int top) {
        Fill(kGround);
        DrawListScrollBar(9150, 400, 100, 16, top, count, 0);
        int first = -1, last = -1;
        for (int y = 0; y < 480; ++y)
            if (At(420, y) == thumb) {
                if (first < 0) first = y;
                last = y;
            }
        return std::pair<int, int>(first, last);
    };
    for (int count : {0, 1, 7}) EXPECT_EQ(thumbRows(count, 0), (std::pair<int, int>(116, 241))) << count;
    // 20 entries: a thumb of 128 x 7 / 20 = 44 rows, moving (128 - 44) / 13
    // rows an entry.
    EXPECT_EQ(thumbRows(20, 0), (std::pair<int, int>(116, 157)));
    EXPECT_EQ(thumbRows(20, 13), (std::pair<int, int>(200, 241)));
    EXPECT_EQ(thumbRows(20, 500), thumbRows(20, 13)) << "a top past the end is held at the last page";
    EXPECT_EQ(thumbRows(8, 1).second, 241);
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(BattleHudTest, AnAccumulatorAboveItsCapEmptiesAndABelowZeroStaysAtZero) {
    struct Step {
        int32_t amount;
        int result;
        int32_t total;
    };
    SetAccumulatorCap(100);
    for (const Step& s : {Step{60, 1, 60}, Step{-80, 1, 0}, Step{100, 1, 100}, Step{1, 0, 0}, Step{-1, 1, 0}}) {
        EXPECT_EQ(AddToAccumulator(s.amount), s.result) << s.amount;
        EXPECT_EQ(gAccumTotal, s.total) << s.amount;
    }
}

TEST_F(BattleHudTest, ASpiritOrderOutsideItsRangeNamesNothing) {
    ManRole& spirit = Member(4, 3, 100, 80, 0, "spirit");
    spirit.spirit = 1;
    spirit.member = 0;
    auto orderDrawn = [] {
        for (int y = 448; y < 470; ++y)
            for (int x = 566; x < 640; ++x)
                if (At(x, y) == kHudTextWhite) return true;
        return false;
    };
    spirit.spiritOrder = 3;
    DrawPartyStatus();
    EXPECT_TRUE(orderDrawn());
    for (uint16_t order : {0, 9, 65535}) {
        Fill(kGround);
        spirit.spiritOrder = order;
        DrawPartyStatus();
        EXPECT_FALSE(orderDrawn()) << order;
        EXPECT_TRUE(Touched(596, 420, 640, 446)) << "the corner is still drawn";
    }
}

// A hit of an action with flag 14 opens the elemental panel over the field;
// it stays there until the player's next confirm, and a battle that starts
// after it does not show it.
TEST_F(BattleHudTest, TheElementalPanelStaysUntilTheNextConfirm) {
    ManRole& m = Member(0, 0, 100, 50, 50, "a");
    ManRole& t = Member(1, 1, 100, 50, 50, "b");
    m.action.flags |= 1u << 14;
    const auto shown = [] {
        Fill(kGround);
        DrawPercentPanel();
        return Touched(236, 86, 420, 262);
    };
    const auto confirm = [] {
        ClearKeyStates();
        gKeyState[kKeyConfirm].framesHeld = 1;
        gKeyState[kKeyConfirm].state = 1;
        BattleKeyInput();
        ClearKeyStates();
    };
    EXPECT_FALSE(shown());
    ResolveTargetHit(&t, &m, 1, 1);
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(shown()) << frame;
    confirm();
    EXPECT_FALSE(shown());
    ResolveTargetHit(&t, &m, 1, 1);
    EXPECT_TRUE(shown());
    ResetBattleFlow();
    EXPECT_FALSE(shown());
}

TEST_F(BattleHudTest, ThePercentPanelHoldsItsBarsWithinTheTrack) {
    gBattleUiFlags = kUiPercentPanel;
    const int8_t values[5] = {50, -20, 127, 0, 100};
    SetPercentPanelRecord("rec", values);
    for (int f = 0; f < 20; ++f) DrawPercentPanel();
    auto row = [](int e) { return 130 + 20 * e + 1; };
    // Nothing passes the track's end at x 403; 127 % ends there as 100 %
    // does, and 0 % leaves the track's last pixel bare.
    for (int e = 0; e < 5; ++e) EXPECT_EQ(At(404, row(e)), At(404, row(3))) << "element " << e;
    EXPECT_EQ(At(403, row(2)), At(403, row(4)));
    EXPECT_NE(At(403, row(2)), At(403, row(3)));
    EXPECT_EQ(At(350, row(1)), At(350, row(3))) << "a negative value shows no bar";
    EXPECT_NE(At(300, row(0)), At(350, row(0))) << "50 % ends half way";
    gBattleUiFlags = 0;
}

// Once open, each element's row y (130, 150 ... 210) holds a track 120 x 3
// at x 284, tinted grey, and over it the value's bar from x 284, value% x
// 120 pixels long, tinted red; a value of 0 shows a 2-pixel stub of a
// darker grey. Nothing of the row lies left of 284, right of 403, above y or
// below y + 2. (Drawn over a grey (16, 16, 16) each frame, on which each
// tint shows.)
TEST_F(BattleHudTest, ThePercentPanelsRowsLieWhereThePanelPutsThem) {
    gBattleUiFlags = kUiPercentPanel;
    const int8_t values[5] = {0, 25, 50, 100, 10};
    const int lengths[5] = {2, 30, 60, 120, 12};
    SetPercentPanelRecord("rec", values);
    for (int f = 0; f < 20; ++f) {
        Fill(0x4210);
        DrawPercentPanel();
    }
    const auto red = [](uint16_t p) { return ((p >> 10) & 31) > ((p >> 5) & 31) + 2; };
    const uint16_t track = At(403, 130);
    for (int e = 0; e < 5; ++e) {
        SCOPED_TRACE(e);
        const int y = 130 + 20 * e;
        const uint16_t panel = At(300, y - 1);  // the panel's ground between the rows
        EXPECT_NE(track, panel);
        EXPECT_FALSE(red(track));
        for (int row = y; row < y + 3; ++row) {
            EXPECT_EQ(At(283, row), panel) << row;
            EXPECT_EQ(At(404, row), panel) << row;
            for (int x = 284 + lengths[e]; x < 404; ++x) ASSERT_EQ(At(x, row), track) << x << "," << row;
            for (int x = 284; x < 284 + lengths[e]; ++x) {
                if (e == 0) {
                    ASSERT_FALSE(red(At(x, row)));
                    ASSERT_LT(At(x, row) & 31, track & 31) << x << "," << row;
                } else {
                    ASSERT_TRUE(red(At(x, row))) << x << "," << row;
                }
            }
        }
        for (int x = 284; x < 404; ++x) {
            ASSERT_EQ(At(x, y - 1), panel) << x;
            ASSERT_EQ(At(x, y + 3), panel) << x;
        }
    }
    // The two frames of act 9110's picture: the title's (240, 90)-(416, 106)
    // and the body's (240, 122)-(416, 220) (its opening eases by thirds of
    // what is left to 100 and stops at 98, where a third is 0), each with
    // its corners 8 pixels outside.
    DrawRecorder drawn;
    DrawPercentPanel();
    EXPECT_EQ(FrameEdges(drawn, gHudActs.frame.picNumber),
              (std::vector<std::vector<int>>{{232, 82, 424, 114}, {232, 114, 424, 228}}));
    gBattleUiFlags = 0;
}

// The panel's title is the record's name at (304, 90) in 0xFFC0; a record
// without a name shows none, not the name before it, and the longest name
// shows whole.
TEST_F(BattleHudTest, ThePercentPanelsTitleIsItsRecordsNameOrNone) {
    gBattleUiFlags = kUiPercentPanel;
    const int8_t values[5] = {0, 0, 0, 0, 0};
    const auto titleDots = [] {
        int n = 0;
        for (int y = 90; y < 106; ++y)
            for (int x = 236; x < 420; ++x) n += At(x, y) == 0xFFC0 ? 1 : 0;
        return n;
    };
    const auto leftmostDot = [] {
        for (int x = 236; x < 420; ++x)
            for (int y = 90; y < 106; ++y)
                if (At(x, y) == 0xFFC0) return x;
        return -1;
    };
    SetPercentPanelRecord("rec", values);
    Fill(kGround);
    DrawPercentPanel();
    EXPECT_EQ(titleDots(), 3);  // a dot a glyph
    EXPECT_GE(leftmostDot(), 304);
    EXPECT_LT(leftmostDot(), 304 + 8);
    SetPercentPanelRecord(nullptr, values);
    Fill(kGround);
    DrawPercentPanel();
    EXPECT_EQ(titleDots(), 0);
    // A name that fills the whole name field shows whole, and nothing after it.
    const std::string longest(sizeof gHud.percentName - 1, 'A');
    const int8_t highs[5] = {100, 100, 100, 100, 100};
    SetPercentPanelRecord(longest.c_str(), highs);
    Fill(kGround);
    DrawPercentPanel();
    int dots = 0;
    for (int y = 90; y < 106; ++y)
        for (int x = 236; x < 640; ++x) dots += At(x, y) == 0xFFC0 ? 1 : 0;
    EXPECT_EQ(dots, int(longest.size()));
    gBattleUiFlags = 0;
}

TEST_F(BattleHudTest, ThePartyPanelMatchesItsGoldenFrame) {
    // Three members and the spirit: the first commanding with its gauge
    // full, the second hurt and counting down, the third out.
    gGaugeFull = 1000;
    ManRole& a = Member(0, 0, 420, 120, 90, "Hero");
    ManRole& b = Member(1, 1, 300, 60, 40, "Mage");
    ManRole& c = Member(2, 2, 200, 50, 50, "Tank");
    ManRole& s = Member(4, 3, 100, 80, 0, "Spirit");
    s.spirit = 1;
    s.member = 0;
    s.spiritOrder = 4;
    a.gauge = 1000;
    a.highlight = 1;
    b.gauge = 400;
    c.gauge = 100;
    c.out = 1;
    SEL = 20;
    gMemberBattle[0].charge = 48;
    gMemberBattle[1].charge = 20;
    SetAccumulatorCap(500);
    AddToAccumulator(260);
    SetAccumulatorGaugeOn(1);
    gAutoAttack = 1;
    for (int f = 0; f < 6; ++f) DrawPartyStatus();
    // The second member loses life: its bar and number ease toward it.
    gMemberStats[1].gauge[0] = 7;
    b.statsCopy.gauge[0] = 7;
    for (int f = 0; f < 6; ++f) {
        Fill(kGround);
        DrawPartyStatus();
    }
    if (const char* dump = std::getenv("KYV_BATTLE_HUD_DUMP")) SaveScreenShot(gBackPixels, 640, 480, dump);
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    // Guard bands: nothing above the HUD but the auto-attack box and the
    // running-total gauge.
    EXPECT_FALSE(Touched(0, 0, 640, 350));
    EXPECT_FALSE(Touched(100, 350, 640, 384));
    // 300 to 7 counts down 293 / 10 + 1 = 30 a frame.
    EXPECT_EQ(gHud.slots[1].valueShown[0], 300 - 6 * 30) << "the number counts toward the new life";
    // The golden frame (looked at: the bars, digits, icons, the pulse and the
    // swelling gauge of the commanding member, the spirit's corner, the
    // running total and the auto-attack box). It changes with the sample's
    // HUD pictures; look at the dump again before taking a new value.
    EXPECT_EQ(Hash(350, 480), 0xa32fd5640d84f56full) << std::hex << Hash(350, 480);
}

// With the debug tool's overlay on, the party panel adds the true gauge,
// row and charge lengths as lines and changes nothing else; without the
// battle's debug switch, or with the overlay off, it adds nothing.
TEST_F(BattleHudTest, ThePartyPanelsDebugOverlayDrawsTheTrueLengths) {
    gGaugeFull = 1000;
    ManRole& r = Member(1, 1, 300, 60, 40, "Mage");
    ASSERT_EQ(Member(0, 0, 100, 10, 10, "Hero").GaugeBarWidth(), 0);
    r.gauge = 500;
    gMemberBattle[1].charge = 20;
    for (int f = 0; f < 30; ++f) DrawPartyStatus();
    // Slot 1's columns: name x 156, bar x 172, icon x 93.
    gMemberStats[1].gauge[0] = 150;
    r.statsCopy.gauge[0] = 150;
    std::vector<std::pair<int, int>> lines;  // (y, x) of every overlay pixel
    for (int y : {390, 391})
        for (int x = 156; x < 156 + r.GaugeBarWidth(); ++x) lines.push_back({y, x});
    const int widths[3] = {BarFillWidth(150, 300, 48), 48, 48};
    const int rowY[3] = {421, 438, 455};
    for (int i = 0; i < 3; ++i)
        for (int x = 172; x < 172 + widths[i]; ++x) lines.push_back({rowY[i], x});
    for (int x = 93; x < 93 + 20; ++x) lines.push_back({462, x});
    // Slot 0 (bar x 332) stands full with an empty gauge and charge.
    for (int i = 0; i < 3; ++i)
        for (int x = 332; x < 332 + 48; ++x) lines.push_back({rowY[i], x});
    struct Case {
        uint32_t debug, overlay;
        bool drawn;
    };
    for (const Case c : {Case{0, 0, false}, Case{0, 1, false}, Case{1, 0, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.debug << c.overlay);
        const HudState kept = gHud;
        gBattle.battleDebug = 0;
        gDebugOverlay = 0;
        Fill(kGround);
        DrawPartyStatus();
        const std::vector<uint16_t> plain(gBackPixels, gBackPixels + 640 * 480);
        gHud = kept;
        gBattle.battleDebug = c.debug;
        gDebugOverlay = c.overlay;
        Fill(kGround);
        DrawPartyStatus();
        std::vector<uint16_t> want = plain;
        if (c.drawn)
            for (const auto& [y, x] : lines) want[size_t(y) * 640 + size_t(x)] = 0xEEEE;
        int wrong = 0;
        for (size_t i = 0; i < want.size(); ++i)
            if (want[i] != gBackPixels[i] && wrong++ < 3) ADD_FAILURE() << "x " << i % 640 << " y " << i / 640;
        EXPECT_EQ(wrong, 0);
        gHud = kept;
    }
}

// The charge bar starts at the member's charge, rises by 3 a frame (1 within
// 10 of its charge) and falls faster, by 5 (2 within 10).
TEST_F(BattleHudTest, TheChargeBarRisesSlowerThanItFalls) {
    gGaugeFull = 1000;
    Member(0, 0, 300, 60, 40, "Hero");
    gMemberBattle[0].charge = 0;
    DrawPartyStatus();
    EXPECT_EQ(gHud.slots[0].chargeShown, 0);
    std::vector<int32_t> shown;
    gMemberBattle[0].charge = 20;
    for (int f = 0; f < 12; ++f) {
        DrawPartyStatus();
        shown.push_back(gHud.slots[0].chargeShown);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{3, 6, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    shown.clear();
    gMemberBattle[0].charge = 0;
    for (int f = 0; f < 7; ++f) {
        DrawPartyStatus();
        shown.push_back(gHud.slots[0].chargeShown);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{15, 10, 8, 6, 4, 2, 0}));
}

TEST_F(BattleHudTest, ShownNumbersAndBarsStopAtTheirTarget) {
    gGaugeFull = 1000;
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    DrawPartyStatus();
    struct Case {
        int16_t life;
        int frames;
    };
    // Down by 293 (steps of 30), up by 5 (steps of 1), down by 1.
    for (const Case& c : {Case{7, 10}, Case{12, 5}, Case{11, 1}}) {
        gMemberStats[0].gauge[0] = c.life;
        r.statsCopy.gauge[0] = c.life;
        for (int f = 0; f < c.frames + 20; ++f) {
            DrawPartyStatus();
            if (f + 1 < c.frames) EXPECT_NE(gHud.slots[0].valueShown[0], c.life) << c.life << " frame " << f;
        }
        EXPECT_EQ(gHud.slots[0].valueShown[0], c.life);
        EXPECT_EQ(gHud.slots[0].barShown[0], BarFillWidth(c.life, 300, 48)) << c.life;
    }
}

TEST_F(BattleHudTest, WithoutPicturesEveryDrawerDrawsNothingAndEnds) {
    ResetTswPacks();
    ResetActPacks();
    gGaugeFull = 1000;
    Member(0, 0, 300, 60, 40, "Hero").gauge = 1000;
    SEL = 20;
    SetAccumulatorGaugeOn(1);
    gBattleUiFlags = kUiPercentPanel;
    for (int f = 0; f < 10; ++f) {
        DrawPartyStatus();
        DrawBattleNumber(9079, 1234, 100, 100);
        DrawDigitsRight(9079, 1234, 100, 100);
        DrawListScrollBar(9002, 400, 100, 4, 0, 20, 0);
        DrawChargeGauge(10, 10, 3, 6);
        DrawTimingBar(10, 40);
        DrawSelectedItemInfo(100, 100);
        DrawBattleTextBox(100, 100, 70, 24, 0, 0, "box");
    }
    ResetDigitCounter(3);
    RollCounterDigits();
    int32_t result = -1;
    int frames = 0;
    while (DrawRewardRoulette(320, 200, &result, frames % 5 == 4) == 0 && frames < 100) ++frames;
    EXPECT_LT(frames, 100);
    frames = 0;
    while (RunCoinSpin() == 0 && frames < 1000) ++frames;
    EXPECT_LT(frames, 1000) << "the coin spin ends without its pictures";
    gBattleUiFlags = 0;
    // Only the text (the one-dot face) and the fills reach the screen; no
    // picture does.
    EXPECT_FALSE(Touched(0, 250, 640, 384));
}

// An info box whose selected object is missing from the object table (or
// with no object selected) draws nothing and reports nothing; the guardian's
// box counts the object as zeros.
// With a commanding ally the stack-count box shows its two choices at
// (x + 8, y + 44) and (x + 56, y + 44) in the list colour (the first grey
// when the count cannot be raised), and the chosen one again one pixel up
// and left in the selected colour. (Each glyph of the stand-in face is a dot
// at (2, 2) of its cell.)
TEST_F(BattleHudTest, TheStackCountBoxShowsItsTwoChoicesAndTheChosenOne) {
    SEL = 20;
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    const auto dots = [](int x0, int x1, int y, uint16_t colour) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += At(x, y) == colour ? 1 : 0;
        return n;
    };
    const uint16_t normal = HudListColour();
    for (int choice : {1, 2}) {
        SCOPED_TRACE(choice);
        Fill(kGround);
        DrawItemCounts(100, 100, choice);
        const bool raise = r.CanRaiseStackCount() != 0;
        EXPECT_EQ(dots(108, 150, 146, raise ? normal : HudGreyColour()), 2);
        EXPECT_EQ(dots(156, 206, 146, normal), 2);
        EXPECT_EQ(dots(107, 150, 145, kHudTextSelected), choice == 1 ? 2 : 0);
        EXPECT_EQ(dots(155, 206, 145, kHudTextSelected), choice == 2 ? 2 : 0);
    }
}

// A nine-part frame (pack 9095, 16-pixel pieces in the sample) of 3 x 2
// tiles inside: frame 0 top-left, frame 1 three times, frame 2 top-right;
// for each row frame 3 left and frame 5 right; frames 6, 7 (three times)
// and 8 along the bottom, each tile after the one before it.
TEST_F(BattleHudTest, ANinePartFramePutsEachPieceAfterTheOneBefore) {
    for (uint16_t f = 0; f < 9; ++f) {
        const PicFrame* p = GetTswPicture(9095, f);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->width, 16);
        ASSERT_EQ(p->height, 16);
    }
    DrawRecorder drawn;
    DrawNinePartFrame(9095, 100, 50, 3, 2, 255);
    std::vector<std::vector<int>> pieces;
    for (const DrawCallInfo& d : drawn.Of(9095)) pieces.push_back({d.frame, d.x, d.y});
    const std::vector<std::vector<int>> expected = {
        {0, 100, 50}, {1, 116, 50}, {1, 132, 50}, {1, 148, 50}, {2, 164, 50},
        {3, 100, 66}, {5, 164, 66}, {3, 100, 82}, {5, 164, 82},
        {6, 100, 98}, {7, 116, 98}, {7, 132, 98}, {7, 148, 98}, {8, 164, 98}};
    EXPECT_EQ(pieces, expected);
}

// The same frame of pieces that differ in size (pack 9160): across, each
// piece after the one before it (the middle rows' right piece after the
// left piece and cols widths of the top's middle piece); down, the first
// middle row under the top-left piece, each next one under the left piece
// of the row before, and the bottom row under the last.
TEST_F(BattleHudTest, ANinePartFrameOfUnevenPiecesStepsByEachPiece) {
    DrawRecorder drawn;
    DrawNinePartFrame(9160, 100, 50, 2, 2, 255);
    std::vector<std::vector<int>> pieces;
    for (const DrawCallInfo& d : drawn.Of(9160)) pieces.push_back({d.frame, d.x, d.y});
    const int rowY1 = 50 + kPieceH[0], rowY2 = rowY1 + kPieceH[3], bottomY = rowY2 + kPieceH[3];
    const int right = 100 + kPieceW[3] + 2 * kPieceW[1];
    const std::vector<std::vector<int>> expected = {
        {0, 100, 50}, {1, 110, 50}, {1, 116, 50}, {2, 122, 50},
        {3, 100, rowY1}, {5, right, rowY1}, {3, 100, rowY2}, {5, right, rowY2},
        {6, 100, bottomY}, {7, 112, bottomY}, {7, 117, bottomY}, {8, 122, bottomY}};
    EXPECT_EQ(pieces, expected);
}

// The stack-count box at (x, y): 110 x 68, and the two frames of act 9110's
// picture inside it, (x + 6, y + 8)-(x + 106, y + 24) and (x + 6, y + 40)-
// (x + 106, y + 64), each with its corners 8 pixels outside.
TEST_F(BattleHudTest, TheStackCountBoxHoldsItsTwoFrames) {
    SEL = 0;  // no commanding ally: the box and its frames only
    DrawRecorder drawn;
    DrawItemCounts(100, 100, 1);
    EXPECT_EQ(FrameEdges(drawn, gHudActs.frame.picNumber),
              (std::vector<std::vector<int>>{{98, 100, 214, 132}, {98, 132, 214, 172}}));
    // The box's tint covers 100..209 x 100..167; the frames' corners reach
    // 8 pixels past their own edges, and nothing lies beyond.
    EXPECT_NE(At(101, 101), kGround);
    EXPECT_NE(At(209, 167), kGround);
    EXPECT_EQ(At(97, 150), kGround);
    EXPECT_EQ(At(150, 99), kGround);
    EXPECT_EQ(At(215, 150), kGround);
    EXPECT_EQ(At(150, 173), kGround);
}

// The guardian box at (x, y), framed inside: its rows 16 apart from y + 8,
// each with the arrow (pack 9142, frame 19) at x + 22.
TEST_F(BattleHudTest, TheGuardianBoxPutsAnArrowOnEachRow) {
    SEL = 20;
    Member(0, 0, 300, 60, 40, "Hero");
    DrawRecorder drawn;
    DrawGuardianInfo(100, 100);
    std::vector<std::vector<int>> arrows;
    for (const DrawCallInfo& d : drawn.Of(9142)) arrows.push_back({d.frame, d.x, d.y});
    EXPECT_EQ(arrows, (std::vector<std::vector<int>>{{19, 122, 108}, {19, 122, 124}, {19, 122, 140}}));
    // Its box, 68 x 64, with the frame (x + 4, y + 4)-(x + 64, y + 60).
    EXPECT_EQ(FrameEdges(drawn, gHudActs.frame.picNumber), (std::vector<std::vector<int>>{{96, 96, 172, 168}}));
}

// The bar fills: frame 0 of the pack at (x, y), then frame 1 (DrawBarFill1)
// or frame 2 (DrawBarFill2) at the same point cut to w pixels across (the
// sample's charge gauge pack 9082: frames 1 and 2 16 pixels wide).
TEST_F(BattleHudTest, ABarFillCutsItsFillToItsWidth) {
    for (int which : {1, 2}) {
        SCOPED_TRACE(which);
        const PicFrame* fill = GetTswPicture(9082, uint16_t(which));
        ASSERT_NE(fill, nullptr);
        ASSERT_GT(fill->width, 12);
        const auto past = [&] {
            std::vector<uint16_t> out;
            for (int x = 110; x < 100 + int(fill->width); ++x)
                for (int y = 50; y < 50 + int(fill->height); ++y) out.push_back(At(x, y));
            return out;
        };
        Fill(kGround);
        DrawPackFrameAt(9082, 0, 100, 50);
        const std::vector<uint16_t> alone = past();
        const uint16_t aloneInside = At(105, 51);
        Fill(kGround);
        DrawRecorder drawn;
        if (which == 1) DrawBarFill1(9082, 100, 50, 10);
        else EXPECT_EQ(DrawBarFill2(9082, 100, 50, 10), 1);
        std::vector<std::vector<int>> pieces;
        for (const DrawCallInfo& d : drawn.Of(9082)) pieces.push_back({d.frame, d.x, d.y});
        EXPECT_EQ(pieces, (std::vector<std::vector<int>>{{0, 100, 50}, {which, 100, 50}}));
        // Past the cut only frame 0 shows; before it the fill does.
        EXPECT_EQ(past(), alone);
        EXPECT_NE(At(105, 51), aloneInside);
    }
}

// The charge gauge: frame 0 of pack 9082 at (x, y); its glow, frame 3, at
// (x + 14, y + h0 + 29) in blend mode 20 at alpha 8, 30 pixels higher
// unless the style is 6; frame 1, the cap, at the fill's end: n sixths of
// frame 2's height (32 pixels less of it in style 4) up from its bottom,
// which lies at y + h0 - 2 + frame 2's height, 32 pixels higher unless the
// style is 6.
TEST_F(BattleHudTest, TheChargeGaugeStandsOnItsFrames) {
    const PicFrame* f0 = GetTswPicture(9082, 0);
    const PicFrame* f2 = GetTswPicture(9082, 2);
    ASSERT_NE(f0, nullptr);
    ASSERT_NE(f2, nullptr);
    const int h0 = f0->height, h2 = f2->height;
    const struct {
        int n, style;
        int capY, glowY;
    } cases[] = {
        {3, 6, 50 + h0 - 2 + h2 - 3 * (h2 / 6), 50 + h0 + 29},
        {3, 0, 50 + h0 - 2 + h2 - 32 - 3 * (h2 / 6), 50 + h0 - 1},
        {2, 4, 50 + h0 - 2 + h2 - 32 - 2 * ((h2 - 32) / 6), 50 + h0 - 1},
        {0, 6, 50 + h0 - 2 + h2, 50 + h0 + 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << " " << c.style);
        DrawRecorder drawn;
        DrawChargeGauge(100, 50, c.n, c.style);
        const auto d = drawn.Of(9082);
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d.front().frame, 0);
        EXPECT_EQ(d.front().x, 100);
        EXPECT_EQ(d.front().y, 50);
        int caps = 0, glows = 0, fills = 0;
        for (const DrawCallInfo& p : d) {
            fills += p.frame == 2 ? 1 : 0;
            if (p.frame == 1) {
                ++caps;
                EXPECT_EQ(p.x, 104);
                EXPECT_EQ(p.y, c.capY);
            }
            if (p.frame == 3) {
                ++glows;
                EXPECT_EQ(p.x, 114);
                EXPECT_EQ(p.y, c.glowY);
                EXPECT_EQ(p.flags & 0x3C, 20u);
                EXPECT_EQ(p.alpha, 8);
            }
        }
        EXPECT_EQ(caps, 1);
        EXPECT_EQ(glows, 1);
        EXPECT_EQ(fills, c.n > 0 ? 1 : 0);  // an empty gauge draws no fill
    }
}

// The selected object's box reads the object's attack, defence and speed
// again whenever the commanding ally's selection changes, and keeps them
// while it stays.
TEST_F(BattleHudTest, TheObjectBoxFollowsTheSelection) {
    gObjFiles.mon = BuildMonDat({{300, ObjectRecordBytes("Axe", 0, {{kObjStatBonus0, 11}, {kObjStatBonus1, 12}, {kObjAgility, 13}})},
                                 {301, ObjectRecordBytes("Bow", 0, {{kObjStatBonus0, 21}, {kObjStatBonus1, 22}, {kObjAgility, 23}})}},
                                {});
    gObjFiles.monOpen = true;
    SEL = 20;
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    const struct {
        uint16_t id;
        int attack, defence, speed;
    } steps[] = {{300, 11, 12, 13}, {300, 11, 12, 13}, {301, 21, 22, 23}, {300, 11, 12, 13}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        r.selectedItemId = step.id;
        Fill(kGround);
        DrawSelectedItemInfo(100, 100);
        EXPECT_TRUE(Touched(100, 100, 164, 166));
        EXPECT_EQ(gHud.infoValid, 1);
        EXPECT_EQ(gHud.infoAttack, step.attack);
        EXPECT_EQ(gHud.infoDefence, step.defence);
        EXPECT_EQ(gHud.infoSpeed, step.speed);
    }
    CloseObjFiles();
}

TEST_F(BattleHudTest, InfoBoxesWithoutTheirObjectDrawNothing) {
    SEL = 20;
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    for (uint16_t id : {uint16_t(0), uint16_t(60000), uint16_t(60000)}) {
        Fill(kGround);
        r.selectedItemId = id;
        DrawSelectedItemInfo(100, 100);
        EXPECT_FALSE(Touched(0, 0, 640, 480)) << id;
        DrawGuardianInfo(100, 100);
        EXPECT_EQ(gHud.infoValid, 0) << id;
    }
    EXPECT_EQ(HeadlessMessageBoxes().size(), 0u);
}

// The coin spin's frames and sounds: its speed doubles every 25 frames and
// passes 63 on frame 150, where it stops with sound 279 (the tick of sound
// 46 sounds only before it); the result is shown for 30 frames, then sound
// 407 and the last act (parameter 3) zooms in blend mode 132, its counter
// rising by 60 a frame, until the counter reaches 1024: 18 frames, the last
// of them (frame 198) reporting the end.
TEST_F(BattleHudTest, TheCoinSpinsSoundsComeOnTheirFrames) {
    SoundRecorder heard;
    std::map<int, std::vector<int>> soundsAt;
    int zoomed = 0;
    int frame = 0, ended = 0;
    while (ended == 0 && frame < 1000) {
        ++frame;
        heard.Clear();
        DrawRecorder drawn;
        ended = RunCoinSpin();
        for (const HeardSound& h : heard.sounds) soundsAt[h.id].push_back(frame);
        for (const DrawCallInfo& d : drawn.calls) zoomed += d.flags == 132 ? 1 : 0;
    }
    EXPECT_EQ(frame, 198);
    EXPECT_EQ(soundsAt[279], (std::vector<int>{150}));
    EXPECT_EQ(soundsAt[407], (std::vector<int>{180}));
    ASSERT_FALSE(soundsAt[46].empty());
    EXPECT_LT(soundsAt[46].back(), 150);
    EXPECT_EQ(zoomed, 18);
}

TEST_F(BattleHudTest, TheCoinSpinEndsAndCountsAWin) {
    int frames = 0;
    while (RunCoinSpin() == 0 && frames < 1000) ++frames;
    EXPECT_GT(frames, 100);
    EXPECT_LT(frames, 400);
    EXPECT_EQ(gHud.coinWins, gHud.coinOutcome == 1 ? 1 : 0);
    // After a win the outcome is always 0.
    if (gHud.coinWins == 1) {
        frames = 0;
        while (RunCoinSpin() == 0 && frames < 1000) ++frames;
        EXPECT_EQ(gHud.coinOutcome, 0);
    }
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

TEST_F(BattleHudTest, AnEndlessSceneSpriteLoadsSixFramesAndKeepsItsKeyedPictures) {
    // The act loops for ever: the load stops after a bounded number of steps
    // with the first six distinct frames; the seventh and eighth have no slot
    // and are not drawn. The digits have see-through corners (key runs), so
    // shifting them for the scene's scroll would break their runs: they are
    // kept as they are.
    SceneSprite sprite{};
    LoadSceneSprite(&sprite, 300, 200, 9151, 2);
    ASSERT_EQ(sprite.frameCount, 6);
    const PicFrame* cached = GetTswPicture(9097, 0);
    ASSERT_NE(cached, nullptr);
    ASSERT_EQ(sprite.frames[0].size, cached->size);
    EXPECT_EQ(std::memcmp(sprite.frames[0].data, cached->data, cached->size), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sprite.frameIndex[i], i);
    int drawn = 0;
    for (int f = 0; f < 24; ++f) {
        Fill(kGround);
        EXPECT_EQ(DrawSceneSprite(&sprite), 0);
        drawn += Touched(300, 200, 316, 220);
    }
    // Six of every eight frames have a picture (the act's first frame
    // stands one step longer).
    EXPECT_GE(drawn, 18);
    EXPECT_LT(drawn, 24) << "the frames without a slot are not drawn";
    FreeSceneSprite(&sprite);
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

// A step of the battle scene scrolls each scene sprite's picture in place,
// as the background is: the sprite stands where it was set and its picture
// is drawn shifted by the step (the row wraps round); a step back restores
// it, and a step of 0 draws it as it stands.
TEST_F(BattleHudTest, TheScenesStepScrollsItsSpritesInPlace) {
    SceneSprite& sprite = gBattleStart.sprites[0];
    LoadSceneSprite(&sprite, 0, 100, 9152, 0);
    ASSERT_EQ(sprite.frameCount, 1);
    gBattleStart.spriteCount = 1;
    const PicFrame* cached = GetTswPicture(9077, 0);
    ASSERT_NE(cached, nullptr);
    // A row through the strip's middle: its edges differ from its inside.
    const int w = cached->width, y = 100 - int16_t(sprite.act.hotY) + 50;
    auto row = [&] {
        std::vector<uint16_t> r;
        for (int x = 0; x < w; ++x) r.push_back(At(x, y));
        return r;
    };
    Fill(kGround);
    DrawBattleScene(0);
    const std::vector<uint16_t> plain = row();
    ASSERT_NE(std::count(plain.begin(), plain.end(), kGround), w) << "the sprite is drawn";
    ASSERT_NE(std::count(plain.begin(), plain.end(), plain[w / 2]), w) << "the row shows where it stands";
    Fill(kGround);
    DrawBattleScene(10);
    EXPECT_EQ(sprite.x, 0);
    EXPECT_NE(std::memcmp(sprite.frames[0].data, cached->data, cached->size), 0);
    const std::vector<uint16_t> shifted = row();
    for (int x = 0; x < w; ++x) EXPECT_EQ(shifted[x], plain[(x - 10 + w) % w]) << x;
    Fill(kGround);
    DrawBattleScene(-10);
    EXPECT_EQ(sprite.x, 0);
    EXPECT_EQ(std::memcmp(sprite.frames[0].data, cached->data, cached->size), 0);
    EXPECT_EQ(row(), plain);
}

TEST_F(BattleHudTest, ShadingASceneSpriteShiftsItsFramesAndBack) {
    SceneSprite sprite{};
    LoadSceneSprite(&sprite, 0, 0, 9152, 0);
    ASSERT_EQ(sprite.frameCount, 1);
    const PicFrame* cached = GetTswPicture(9077, 0);
    ASSERT_NE(cached, nullptr);
    ASSERT_TRUE(IsScrollableRle(sprite.frames[0].data, sprite.frames[0].size));
    ShadeSceneSprite(&sprite, 10);
    EXPECT_NE(std::memcmp(sprite.frames[0].data, cached->data, cached->size), 0);
    ShadeSceneSprite(&sprite, -10);
    EXPECT_EQ(std::memcmp(sprite.frames[0].data, cached->data, cached->size), 0);
    ShadeSceneSprite(&sprite, 0);
    FreeSceneSprite(&sprite);
    // An empty sprite is left alone.
    ShadeSceneSprite(&sprite, 5);
    EXPECT_EQ(sprite.frameCount, 0);
}

}  // namespace
