// The party panel pinned by what it draws: each slot's columns, the rows'
// icons, bars and numbers (the number's digit pack by the shown life), the
// bars' and numbers' easing frame by frame, the name or gauge, the pulse of
// the commanding ally, the spirit's corner, the running-total gauge and the
// auto-attack box.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_start.h"
#include "battle/hud/accumulator.h"
#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_state.h"
#include "battle/hud/hud_texts.h"
#include "tests/battle/hud/hud_draw_fixture.h"

namespace drawhud {
namespace {

constexpr int kBarX[4] = {332, 172, 492, 492};
constexpr int kIconX[4] = {253, 93, 413, 413};
constexpr int kNameX[4] = {316, 156, 476, 476};
constexpr int kBoxX[4] = {239, 79, 399, 399};
constexpr uint16_t kRowBars[3] = {9069, 9070, 9071};
constexpr int kRowIconY[3] = {415, 432, 449};
constexpr int kRowBarY[3] = {423, 440, 457};
constexpr int kRowValueY[3] = {410, 427, 444};
// The sample's fills of the three bars (their second row; the first is a
// light edge).
constexpr uint16_t kFills[3] = {ArtRgb(28, 4, 4), ArtRgb(6, 10, 30), ArtRgb(6, 26, 8)};

struct Piece {
    int frame, x, y;
    bool operator==(const Piece&) const = default;
};
void PrintTo(const Piece& p, std::ostream* os) { *os << "{" << p.frame << ", " << p.x << ", " << p.y << "}"; }

std::vector<Piece> Pieces(const ShownRecorder& d, uint16_t pack) {
    std::vector<Piece> out;
    for (const DrawCallInfo& c : d.Of(pack)) out.push_back({c.frame, c.x, c.y});
    return out;
}

// A number drawn in picture digits: its digits left to right and the x of
// its last (ones) digit.
struct Number {
    std::string digits;
    int onesX = 0;
    bool operator==(const Number&) const = default;
};
void PrintTo(const Number& n, std::ostream* os) { *os << "\"" << n.digits << "\" ones at " << n.onesX; }

// The numbers of `pack` drawn on each row y.
std::map<int, Number> Numbers(const ShownRecorder& d, uint16_t pack) {
    std::map<int, std::vector<DrawCallInfo>> rows;
    for (const DrawCallInfo& c : d.Of(pack)) rows[c.y].push_back(c);
    std::map<int, Number> out;
    for (auto& [y, calls] : rows) {
        std::sort(calls.begin(), calls.end(), [](const DrawCallInfo& a, const DrawCallInfo& b) { return a.x < b.x; });
        Number n;
        for (const DrawCallInfo& c : calls) n.digits += char('0' + c.frame);
        n.onesX = calls.back().x;
        out[y] = n;
    }
    return out;
}

class PartyPanelPins : public DrawHudTest {
protected:
    void SetUp() override {
        DrawHudTest::SetUp();
        gGaugeFull = 1000;
    }
    // The width shown of row i's bar fill (frame 1 of its pack at its point).
    static int BarShown(const ShownRecorder& d, int slot, int row) {
        return d.Shown(kRowBars[row], 1, kBarX[slot], kRowBarY[row]);
    }
};

// Each of the four slots draws at its own columns: the row icons (pack 9118
// frames 0..2) at (bar x - 18, 415 / 432 / 449), the bars (9069..9071,
// trough then fill) at (bar x, 423 / 440 / 457), the values right-aligned
// with their ones digit at (bar x + 38, 410 / 427 / 444), the gauge bar
// (9088, trough then fill) at (name x, 395), the member icon (act 9104, its
// origin 20, 20) at (icon x, 460) and the charge bar's trough (9093) at
// (icon x, 464).
TEST_F(PartyPanelPins, EachSlotDrawsAtItsColumns) {
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        ResetBattleServices();
        gGaugeFull = 1000;
        for (int s = 0; s < slot; ++s) Member(s, s, 50, 5, 5, "x").out = 0;
        ManRole& r = Member(slot, slot, 300, 60, 47, "Hero");
        for (int s = 0; s < slot; ++s) gManRoles[s].guard = 1;  // the slots before have no place
        r.gauge = 500;
        ShownRecorder drawn;
        DrawPartyStatus();
        const int bx = kBarX[slot];
        EXPECT_EQ(Pieces(drawn, 9118), (std::vector<Piece>{{0, bx - 18, 415}, {1, bx - 18, 432}, {2, bx - 18, 449}}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Pieces(drawn, kRowBars[i]), (std::vector<Piece>{{0, bx, kRowBarY[i]}, {1, bx, kRowBarY[i]}})) << i;
        EXPECT_EQ(Numbers(drawn, 9079),
                  (std::map<int, Number>{{410, {"300", bx + 38}}, {427, {"60", bx + 38}}, {444, {"47", bx + 38}}}));
        EXPECT_EQ(Pieces(drawn, 9088), (std::vector<Piece>{{0, kNameX[slot], 395}, {1, kNameX[slot], 395}}));
        EXPECT_EQ(Pieces(drawn, 9104), (std::vector<Piece>{{slot, kIconX[slot] - 20, 440}}));
        EXPECT_EQ(Pieces(drawn, 9093), (std::vector<Piece>{{0, kIconX[slot], 464}}));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(BarShown(drawn, slot, i), 48) << i;
    }
}

// The life number's digits by the life shown: pack 9081 below 11, pack 9080
// up to a third of the full life, pack 9079 above it; spirit and stamina
// always in 9079. A life below 0 shows as 0 with an empty bar; the bars are
// 48 pixels at full and cut to the life's share of them.
TEST_F(PartyPanelPins, TheLifeNumbersPackAndTheBarsWidthFollowTheLife) {
    struct Case {
        int16_t life, max;
        uint16_t pack;
        const char* digits;
        int bar;
    };
    const Case cases[] = {
        {0, 300, 9081, "0", 0},     {-5, 300, 9081, "0", 0},   {10, 300, 9081, "10", 1},
        {11, 300, 9080, "11", 1},   {100, 300, 9080, "100", 16}, {101, 300, 9079, "101", 16},
        {150, 300, 9079, "150", 24}, {299, 300, 9079, "299", 47}, {300, 300, 9079, "300", 48},
        {10, 30, 9081, "10", 16},   {11, 30, 9079, "11", 17},   {11, 33, 9080, "11", 16},
        {12, 33, 9079, "12", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.life << " of " << c.max);
        ResetBattleServices();
        gGaugeFull = 1000;
        ManRole& r = Member(0, 0, c.max, 60, 40, "Hero");
        SetGauges(r, c.life, 60, 40);
        Fill(kGround);
        ShownRecorder drawn;
        DrawPartyStatus();
        for (uint16_t pack : {uint16_t(9079), uint16_t(9080), uint16_t(9081)}) {
            const auto numbers = Numbers(drawn, pack);
            const bool life = numbers.count(410) != 0;
            EXPECT_EQ(life, pack == c.pack) << pack;
            if (life) EXPECT_EQ(numbers.at(410), (Number{c.digits, 370})) << pack;
        }
        EXPECT_EQ(Numbers(drawn, 9079).count(427), 1u);
        EXPECT_EQ(Numbers(drawn, 9079).count(444), 1u);
        EXPECT_EQ(gHud.slots[0].barShown[0], c.bar);
        EXPECT_EQ(BarShown(drawn, 0, 0), c.bar);
        // An empty bar draws its trough alone.
        EXPECT_EQ(drawn.Count(9069), c.bar > 0 ? 2u : 1u);
    }
}

// A changed life: its bar moves toward the new width by 3 a frame while
// they lie 11 or more apart and by 1 within 10; its number counts toward the
// new life in steps of |change| / 10 + 1, the last step no further than the
// life, and its digits change pack as it passes a third and 11.
TEST_F(PartyPanelPins, ALifeChangeEasesTheBarAndCountsTheNumberFrameByFrame) {
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    DrawPartyStatus();
    ASSERT_EQ(gHud.slots[0].barShown[0], 48);
    struct Frame {
        int bar;
        const char* digits;
        uint16_t pack;
    };
    // Each frame of a leg: the bar (as kept and as shown) and the number's
    // digits in their pack at x 410.
    auto frames = [&](const char* leg, const std::vector<Frame>& want) {
        for (size_t f = 0; f < want.size(); ++f) {
            SCOPED_TRACE(::testing::Message() << leg << ", frame " << f);
            Fill(kGround);
            ShownRecorder drawn;
            DrawPartyStatus();
            EXPECT_EQ(gHud.slots[0].barShown[0], want[f].bar);
            EXPECT_EQ(BarShown(drawn, 0, 0), want[f].bar);
            const auto numbers = Numbers(drawn, want[f].pack);
            ASSERT_EQ(numbers.count(410), 1u);
            EXPECT_EQ(numbers.at(410).digits, want[f].digits);
        }
    };
    // 300 to 7: 293 / 10 + 1 = 30 a number step; the bar from 48 to 1.
    SetGauges(r, 7, 60, 40);
    const std::vector<Frame> down = {
        {45, "270", 9079}, {42, "240", 9079}, {39, "210", 9079}, {36, "180", 9079}, {33, "150", 9079},
        {30, "120", 9079}, {27, "90", 9080},  {24, "60", 9080},  {21, "30", 9080},  {18, "7", 9081},
        {15, "7", 9081},   {12, "7", 9081},   {9, "7", 9081},    {8, "7", 9081},    {7, "7", 9081},
    };
    frames("down", down);
    if (HasFatalFailure()) return;
    for (int f = 0; f < 8; ++f) DrawPartyStatus();
    EXPECT_EQ(gHud.slots[0].barShown[0], 1);
    EXPECT_EQ(gHud.slots[0].valueStep[0], 0);
    // 7 to 27 (a new count: 20 / 10 + 1 = 3 a step); the bar from 1 to 4.
    SetGauges(r, 27, 60, 40);
    const std::vector<Frame> up = {{2, "10", 9081}, {3, "13", 9080}, {4, "16", 9080}, {4, "19", 9080},
                                   {4, "22", 9080}, {4, "25", 9080}, {4, "27", 9080}, {4, "27", 9080}};
    frames("up", up);
}

// Spirit and stamina ease alike: spirit from 60 to 47 (the bar from 48 to
// 37: 11 apart, a step of 3, then steps of 1) and stamina from 40 to 0.
TEST_F(PartyPanelPins, SpiritAndStaminaRowsEaseLikeLife) {
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    DrawPartyStatus();
    SetGauges(r, 300, 47, 0);
    struct Frame {
        int spiritBar, staminaBar;
        const char* spirit;
        const char* stamina;
    };
    // Spirit: 13 / 10 + 1 = 2 a step; stamina: 40 / 10 + 1 = 5 a step.
    const Frame frames[] = {{45, 45, "58", "35"}, {44, 42, "56", "30"}, {43, 39, "54", "25"},
                            {42, 36, "52", "20"}, {41, 33, "50", "15"}, {40, 30, "48", "10"},
                            {39, 27, "47", "5"},  {38, 24, "47", "0"},  {37, 21, "47", "0"},
                            {37, 18, "47", "0"}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.stamina);
        Fill(kGround);
        ShownRecorder drawn;
        DrawPartyStatus();
        EXPECT_EQ(BarShown(drawn, 0, 1), f.spiritBar);
        EXPECT_EQ(BarShown(drawn, 0, 2), f.staminaBar);
        const auto numbers = Numbers(drawn, 9079);
        EXPECT_EQ(numbers.at(427).digits, f.spirit);
        EXPECT_EQ(numbers.at(444).digits, f.stamina);
    }
}

// The name takes the gauge bar's place once the time gauge is full: at
// (name x, 395) in white; an out member's in 0xF000; the commanding ally's
// in white on every fourth frame and 0xF3F0 on the others. Below full the
// gauge bar stands there (its fill cut to the gauge's width + 2) and no name.
TEST_F(PartyPanelPins, TheNameOrTheGaugeBarStandsAtTheNameColumn) {
    struct Case {
        uint16_t gauge;
        bool out, commanding;
        int frameCount;
        bool named;
        uint16_t colour;
    };
    const Case cases[] = {
        {999, false, false, 0, false, 0},   {1000, false, false, 0, true, 0xFFFF},
        {1200, false, false, 1, true, 0xFFFF}, {1000, true, false, 0, true, 0xF000},
        {1000, true, true, 1, true, 0xF000},  {1000, false, true, 0, true, 0xFFFF},
        {1000, false, true, 4, true, 0xFFFF}, {1000, false, true, 1, true, 0xF3F0},
        {1000, false, true, 3, true, 0xF3F0}, {1000, false, true, 6, true, 0xF3F0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gauge << " out " << c.out << " commanding " << c.commanding << " frame "
                                          << c.frameCount);
        ResetBattleServices();
        gGaugeFull = 1000;
        ManRole& r = Member(1, 1, 300, 60, 40, "Mage");
        gManRoles[0].guard = 1;
        r.gauge = c.gauge;
        gHud.slots[1].wasFull = 1;  // no swelling over the name
        r.out = c.out ? 1 : 0;
        SEL = c.commanding ? 21 : 0;
        gHud.frameCount = c.frameCount;
        Fill(kGround);
        TextLog texts;
        ShownRecorder drawn;
        DrawPartyStatus();
        if (c.named) {
            ASSERT_EQ(texts.Texts(), (std::vector<Drawn>{{"Mage", 156, 395}}));
            EXPECT_EQ(TextColour(texts.Texts()[0]), c.colour);
            EXPECT_EQ(drawn.Count(9088), 0u);
        } else {
            EXPECT_TRUE(texts.Texts().empty());
            // 999 / 1000 of 62 pixels: 61, the fill cut to 63.
            EXPECT_EQ(Pieces(drawn, 9088), (std::vector<Piece>{{0, 156, 395}, {1, 156, 395}}));
            EXPECT_EQ(drawn.Shown(9088, 1, 156, 395), 63);
        }
    }
}

// The commanding ally with its highlight on: a box added over (box x + 4,
// 388) 156 x 92 whose level runs 1..8 and back down to 2, a step every 3
// frames; nothing without the highlight or for another member.
TEST_F(PartyPanelPins, TheCommandingAllysBoxPulses) {
    struct Case {
        int frameCount;
        int level;
    };
    const Case cases[] = {{0, 1},  {2, 1},  {3, 2},  {20, 7}, {21, 8}, {23, 8},
                          {24, 7}, {36, 3}, {39, 2}, {41, 2}, {42, 1}, {63, 8}};
    const auto grey = [](int v) { return uint16_t((v << 10) | (v << 5) | v); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameCount);
        ResetBattleServices();
        gGaugeFull = 1000;
        Member(0, 0, 300, 60, 40, "Hero").highlight = 1;
        SEL = 20;
        gHud.frameCount = c.frameCount;
        Fill(grey(3));
        DrawPartyStatus();
        const int left = kBoxX[0] + 4;
        EXPECT_EQ(At(left, 388), grey(3 + c.level));
        EXPECT_EQ(At(left + 155, 388), grey(3 + c.level));
        EXPECT_EQ(At(left, 430), grey(3 + c.level));
        EXPECT_EQ(At(left + 155, 479), grey(3 + c.level));
        EXPECT_EQ(At(left - 1, 388), grey(3));
        EXPECT_EQ(At(left + 156, 388), grey(3));
        EXPECT_EQ(At(left, 387), grey(3));
    }
    for (const int sel : {0, 21}) {
        ResetBattleServices();
        gGaugeFull = 1000;
        Member(0, 0, 300, 60, 40, "Hero").highlight = 1;
        SEL = sel;
        Fill(grey(3));
        DrawPartyStatus();
        EXPECT_EQ(At(kBoxX[0] + 4, 388), grey(3)) << sel;
    }
}

// Who has a place in the panel: members of slots 0..3 and the spirit (in
// its corner); guards, roles with flag E and roles taken as a target none.
TEST_F(PartyPanelPins, OnlyMembersAndTheSpiritHaveAPlace) {
    struct Case {
        const char* what;
        int slot;
        int guard, flagE, targeted, spirit, member;
        size_t rows;  // row icons drawn
        size_t corner;  // spirit bars drawn at (575, 440)
    };
    const Case cases[] = {
        {"member", 0, 0, 0, 0, 0, 1, 3, 0},   {"member 3", 3, 0, 0, 0, 0, 1, 3, 0},
        {"slot 4", 4, 0, 0, 0, 0, 1, 0, 0},  {"guard", 0, 1, 0, 0, 0, 1, 0, 0},
        {"flag E", 0, 0, 1, 0, 0, 1, 0, 0},  {"targeted", 0, 0, 0, 1, 0, 1, 0, 0},
        {"no member", 0, 0, 0, 0, 0, 0, 0, 0}, {"spirit", 4, 0, 0, 0, 1, 0, 0, 1},
        {"spirit guard", 4, 1, 0, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gGaugeFull = 1000;
        ManRole& r = Member(c.slot, 0, 300, 60, 40, "Hero");
        for (int s = 0; s < c.slot; ++s) gManRoles[s].guard = 1;
        r.guard = uint32_t(c.guard);
        r.spareFlag = uint32_t(c.flagE);
        r.targetFlag = uint32_t(c.targeted);
        r.spirit = uint32_t(c.spirit);
        r.member = uint32_t(c.member);
        ShownRecorder drawn;
        DrawPartyStatus();
        EXPECT_EQ(drawn.Count(9118), c.rows);
        size_t corner = 0;
        for (const Piece& p : Pieces(drawn, 9070)) corner += p.x == 575 && p.y == 440 && p.frame == 0 ? 1 : 0;
        EXPECT_EQ(corner, c.corner);
    }
}

// The spirit's corner: its icon at (600, 430) (act 9104, origin 20, 20), its
// spirit bar (9070) at (575, 440), its spirit right-aligned in 9079 with the
// ones at (613, 427), and its order's name at (568, 450) in white for the
// orders 1..8.
TEST_F(PartyPanelPins, TheSpiritsCornerShowsItsSpiritAndOrder) {
    for (uint16_t order = 0; order <= 9; ++order) {
        SCOPED_TRACE(order);
        ResetBattleServices();
        ManRole& s = Member(4, 3, 100, 80, 0, "Spirit");
        s.spirit = 1;
        s.member = 0;
        s.spiritOrder = order;
        SetGauges(s, 100, 37, 0);
        Fill(kGround);
        TextLog texts;
        ShownRecorder drawn;
        DrawPartyStatus();
        EXPECT_EQ(Pieces(drawn, 9104), (std::vector<Piece>{{3, 580, 410}}));
        EXPECT_EQ(Pieces(drawn, 9070), (std::vector<Piece>{{0, 575, 440}, {1, 575, 440}}));
        EXPECT_EQ(drawn.Shown(9070, 1, 575, 440), 22);
        EXPECT_EQ(Numbers(drawn, 9079), (std::map<int, Number>{{427, {"37", 613}}}));
        if (order >= 1 && order <= 8) {
            ASSERT_EQ(texts.Texts(), (std::vector<Drawn>{{kOrderNames[order - 1], 568, 450}}));
            EXPECT_EQ(TextColour(texts.Texts()[0]), 0xFFFF);
        } else {
            EXPECT_TRUE(texts.Texts().empty());
        }
    }
}

// The running-total gauge at (20, 390): its back (pack 9111 frame 0), and
// its fill (frame 1, 64 high) showing the lower part, whose height moves a
// pixel a frame toward total / cap of 64 (26 of 50: 33 pixels) and is
// drawn again brightened (mode 16, tint 10) while it moves; the total in
// 9079 digits from x 20 + 12 - 16 at y 390 + 64.
TEST_F(PartyPanelPins, TheRunningTotalGaugeFillsAPixelAFrame) {
    gGaugeFull = 1000;
    SetAccumulatorCap(50);
    ASSERT_EQ(AddToAccumulator(26), 1);
    SetAccumulatorGaugeOn(1);
    const uint16_t fill = ArtRgb(28, 12, 2);
    for (int frame = 1; frame <= 36; ++frame) {
        SCOPED_TRACE(frame);
        Fill(kGround);
        ShownRecorder drawn;
        DrawPartyStatus();
        const int shown = std::min(frame, 33);
        EXPECT_EQ(gHud.accumShown, shown);
        const auto pieces = drawn.Of(9111);
        const bool moving = frame <= 33;
        ASSERT_EQ(pieces.size(), moving ? 3u : 2u);
        EXPECT_EQ(Pieces(drawn, 9111)[0], (Piece{0, 20, 390}));
        EXPECT_EQ(Pieces(drawn, 9111)[1], (Piece{1, 20, 390}));
        EXPECT_EQ(pieces[1].flags, 0u);
        if (moving) {
            EXPECT_EQ(pieces[2].flags, 16u);
            EXPECT_EQ(pieces[2].tintRed, 10);
            EXPECT_EQ(pieces[2].tintBlue, 10);
        }
        // The fill's top row: 390 + 64 - shown.
        const int top = 454 - shown;
        EXPECT_NE(At(30, top), At(30, top - 1));
        if (!moving) EXPECT_EQ(At(30, top), fill);
        EXPECT_EQ(At(30, 453), At(30, top));
        EXPECT_EQ(Numbers(drawn, 9079).at(454).digits, "26");
        // The total is drawn plainly, the brightening over.
        for (const DrawCallInfo& d : drawn.Of(9079)) EXPECT_EQ(d.tintRed, 0);
        EXPECT_EQ(gTintRed, 0);
        EXPECT_EQ(Numbers(drawn, 9079).at(454).onesX, 16 + kArtDigitWidth);
    }
    // The total past its cap is empty; a cap of 0 counts as 1.
    struct Bound {
        int32_t cap, total, height;
        const char* digits;
    };
    for (const Bound& b : {Bound{50, 50, 64, "50"}, Bound{0, 0, 0, "0"}, Bound{1, 1, 64, "1"}, Bound{64, 1, 1, "1"},
                           Bound{50, 100, 64, "100"}, Bound{50, -5, 0, "0"}}) {
        SCOPED_TRACE(::testing::Message() << b.cap << " " << b.total);
        gAccumCap = b.cap;
        gAccumTotal = b.total;
        gHud.accumShown = b.height;
        ShownRecorder drawn;
        DrawPartyStatus();
        EXPECT_EQ(gHud.accumShown, b.height);
        EXPECT_EQ(drawn.Count(9111), b.height > 0 ? 2u : 1u);
        EXPECT_EQ(Numbers(drawn, 9079)[454].digits, b.digits);
    }
    SetAccumulatorGaugeOn(0);
    ShownRecorder none;
    DrawPartyStatus();
    EXPECT_EQ(none.Count(9111), 0u);
}

// The auto-attack box: 70 x 24 at (p - 58, 354), p moving a third of the
// way to 68 each frame; its text at the box's point + (2, 4). Off, the box
// goes and p starts again from 0.
TEST_F(PartyPanelPins, TheAutoAttackBoxSlidesInByThirds) {
    gAutoAttack = 1;
    const int ps[] = {22, 37, 47, 54, 58, 61, 63, 64, 65, 66, 66};
    for (int p : ps) {
        SCOPED_TRACE(p);
        TextLog texts;
        DrawPartyStatus();
        EXPECT_EQ(gHud.autoBoxX, p);
        EXPECT_EQ(texts.Texts(), (std::vector<Drawn>{{kTextAuto, p - 58 + 2, 358}}));
    }
    gAutoAttack = 0;
    TextLog texts;
    DrawPartyStatus();
    EXPECT_TRUE(texts.Texts().empty());
    EXPECT_EQ(gHud.autoBoxX, 0);
    gAutoAttack = 1;
    DrawPartyStatus();
    EXPECT_EQ(gHud.autoBoxX, 22);
    gAutoAttack = 0;
}

// The charge bar (9093) at (icon x, 464), its fill cut to the charge shown;
// at a full charge of 48 the dimmed act 9106 over it at the same point
// (its origin 0, 0) with tint -4, unless the member is out.
TEST_F(PartyPanelPins, AFullChargeIsDimmedUnlessTheMemberIsOut) {
    struct Case {
        uint32_t charge;
        uint32_t out;
        size_t dimmed;
    };
    for (const Case& c : {Case{47, 0, 0}, Case{48, 0, 1}, Case{48, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.charge << " out " << c.out);
        ResetBattleServices();
        gGaugeFull = 1000;
        ManRole& r = Member(2, 2, 300, 60, 40, "Tank");
        gManRoles[0].guard = gManRoles[1].guard = 1;
        r.out = c.out;
        gMemberBattle[2].charge = c.charge;
        Fill(kGround);
        ShownRecorder drawn;
        DrawPartyStatus();
        EXPECT_EQ(Pieces(drawn, 9093), (std::vector<Piece>{{0, 413, 464}, {1, 413, 464}}));
        EXPECT_EQ(drawn.Shown(9093, 1, 413, 464), int(c.charge));
        ASSERT_EQ(drawn.Count(9106), c.dimmed);
        if (c.dimmed) {
            EXPECT_EQ(Pieces(drawn, 9106)[0], (Piece{0, 413, 464}));
            EXPECT_EQ(drawn.Of(9106)[0].tintRed, -4);
            EXPECT_EQ(drawn.Of(9106)[0].flags, 16u);
        }
        // An out member's icon is drawn again dimmed (mode 16, tint 0, -10, -10).
        const auto icons = drawn.Of(9104);
        ASSERT_EQ(icons.size(), c.out ? 2u : 1u);
        if (c.out) {
            EXPECT_EQ(icons[1].flags, 16u);
            EXPECT_EQ(icons[1].tintRed, 0);
            EXPECT_EQ(icons[1].tintGreen, -10);
            EXPECT_EQ(icons[1].tintBlue, -10);
        }
    }
}

// A gauge that has just filled swells: frame 0 of 9088 at (name x, 395) in
// mode 132 for 20 frames (b rising by 60 to 1200), then no more until the
// gauge fills again.
TEST_F(PartyPanelPins, AGaugeThatFillsSwellsForTwentyFrames) {
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    r.gauge = 999;
    DrawPartyStatus();
    r.gauge = 1000;
    int swelling = 0;
    for (int f = 0; f < 30; ++f) {
        ShownRecorder drawn;
        DrawPartyStatus();
        const auto d = drawn.Of(9088);
        if (d.empty()) continue;
        ++swelling;
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(Pieces(drawn, 9088)[0], (Piece{0, 316, 395}));
        EXPECT_EQ(d[0].flags, 132u);
        EXPECT_EQ(swelling, f + 1) << "every frame from the first";
    }
    EXPECT_EQ(swelling, 20);
    EXPECT_EQ(gHud.slots[0].swellA, 0);
    EXPECT_EQ(gHud.slots[0].swellB, 0);
    // Out of range slots end at once.
    EXPECT_EQ(DrawSpinningIcon(-1, 9088, 0, 0), 1);
    EXPECT_EQ(DrawSpinningIcon(4, 9088, 0, 0), 1);
}

// A script's change of gauges shows at once for life and spirit (no easing)
// but not for stamina; a slot outside 0..3 or past the party changes nothing.
TEST_F(PartyPanelPins, RefreshingAShownSlotSkipsTheEasingOfLifeAndSpirit) {
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    Member(1, 1, 200, 50, 30, "Mage");
    DrawPartyStatus();
    SetGauges(r, 150, 30, 20);
    gHud.slots[0].valueStep[0] = 7;
    RefreshShownGauges(0);
    EXPECT_EQ(gHud.slots[0].valueShown[0], 150);
    EXPECT_EQ(gHud.slots[0].barShown[0], 24);
    EXPECT_EQ(gHud.slots[0].valueStep[0], 0);
    EXPECT_EQ(gHud.slots[0].valueShown[1], 30);
    EXPECT_EQ(gHud.slots[0].barShown[1], 24);
    EXPECT_EQ(gHud.slots[0].valueShown[2], 40);
    EXPECT_EQ(gHud.slots[0].barShown[2], 48);
    SetGauges(gManRoles[1], 1, 1, 1);
    for (int slot : {-1, 2, 4}) RefreshShownGauges(slot);
    EXPECT_EQ(gHud.slots[1].valueShown[0], 200);
    EXPECT_EQ(gHud.slots[1].barShown[1], 48);
    RefreshShownGauges(1);
    EXPECT_EQ(gHud.slots[1].valueShown[0], 1);
    EXPECT_EQ(gHud.slots[1].barShown[1], 0);
}

}  // namespace
}  // namespace drawhud
