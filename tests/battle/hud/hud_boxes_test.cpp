// The HUD's panels and info boxes pinned by what they draw: the sliding
// panels' place as their offsets halve, their frames, the text box's text
// point, the selected object's rows and element gradient, the guardian's
// sums and the stack-count box's texts.
#include <string>
#include <vector>

#include "battle/hud/hud_pieces.h"
#include "battle/hud/hud_state.h"
#include "battle/hud/hud_texts.h"
#include "draw/widgets.h"
#include "tests/battle/hud/hud_draw_fixture.h"
#include "tools/obj_db_writer.h"
#include "world/org/obj_tables.h"

namespace drawhud {
namespace {

class HudBoxPins : public DrawHudTest {
protected:
    void TearDown() override {
        CloseObjFiles();
        DrawHudTest::TearDown();
    }
    // The frame picture of act 9110 (the window frames of every box).
    static uint16_t FramePic(const DrawRecorder& d) { return d.calls.empty() ? 0 : d.calls.front().number; }
    static std::string Value(int v) {
        char text[16];
        std::snprintf(text, sizeof text, "%3d", v);
        return text;
    }
};

// The tall panel (100 x 200, its frame inset to +96, +196), the square one
// (52 x 52, to +48, +50) and the wide one (130 x 30, to +122, +24, sliding
// down): each offset halves while it is above 0 (a negative one stays) and
// the panel stands that far from its point; the frames' corners lie 8
// pixels outside them. The tall and square panels give the x used, the wide
// one 1 once its offset is 0.
TEST_F(HudBoxPins, TheSlidingPanelsHalveTheirOffsets) {
    SetPanelSlide(40, 9, 5);
    struct Frame {
        int tall, square, wide;
        int wideDone;
    };
    const Frame frames[] = {{20, 4, 2, 0}, {10, 2, 1, 0}, {5, 1, 0, 1}, {2, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.tall);
        DrawRecorder drawn;
        EXPECT_EQ(DrawSlidingPanelTall(100, 50), 100 - f.tall);
        EXPECT_EQ(DrawSlidingPanelSquare(300, 60), 300 - f.square);
        EXPECT_EQ(DrawSlidingPanelWide(400, 200), f.wideDone);
        const int tx = 100 - f.tall, sx = 300 - f.square, wy = 200 - f.wide;
        EXPECT_EQ(FrameEdges(drawn, FramePic(drawn)),
                  (std::vector<std::vector<int>>{{tx - 4, 46, tx + 104, 254}, {sx - 4, 56, sx + 56, 118},
                                                 {396, wy - 4, 530, wy + 32}}));
    }
    SetPanelSlide(-6, -1, -2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(DrawSlidingPanelTall(100, 50), 106);
        EXPECT_EQ(DrawSlidingPanelSquare(300, 60), 301);
        EXPECT_EQ(DrawSlidingPanelWide(400, 200), 0);
        EXPECT_EQ(gHud.slideWide, -2);
    }
    SetPanelSlide(0, 0, 0);
}

// The text box: its frame to (x + w, y + h) (corners 8 outside), its text in
// the title colour at its own point, or at (x + 2, y + 4) when that point
// is (0, 0).
TEST_F(HudBoxPins, TheTextBoxPutsItsTextAtItsPointOrInsideTheBox) {
    struct Case {
        int textX, textY;
        Drawn drawn;
    };
    for (const Case& c : {Case{0, 0, {"box", 102, 54}}, Case{7, 0, {"box", 7, 0}}, Case{0, 9, {"box", 0, 9}},
                          Case{150, 60, {"box", 150, 60}}}) {
        SCOPED_TRACE(::testing::Message() << c.textX << "," << c.textY);
        Fill(kGround);
        TextLog texts;
        DrawRecorder drawn;
        DrawBattleTextBox(100, 50, 70, 24, c.textX, c.textY, "box");
        ASSERT_EQ(texts.Texts(), (std::vector<Drawn>{c.drawn}));
        EXPECT_EQ(TextColour(c.drawn), kHudTextTitle);
        EXPECT_EQ(FrameEdges(drawn, FramePic(drawn)), (std::vector<std::vector<int>>{{96, 46, 178, 82}}));
    }
}

// The selected object's box at (x, y): "攻:", "防:", "敏:" at (x + 8, y + 8
// / 24 / 40) in white and its attack, defence and speed ("%3d") at x + 34 in
// green; used 10 times or more, the box gets the gradient of its first
// element that is set (metal, wood, water, fire, earth; none: (-8, -8, 1)).
TEST_F(HudBoxPins, TheObjectBoxShowsItsRowsAndItsElementsGradient) {
    struct Case {
        int8_t element[5];
        int uses;
        int r, g, b;
        bool gradient;
    };
    const Case cases[] = {
        {{3, 0, 0, 0, 0}, 10, 31, 31, 1, true},  {{0, 2, 0, 0, 0}, 12, 14, 18, 7, true},
        {{0, 0, 1, 5, 0}, 10, 2, 24, 31, true},  {{0, 0, 0, 4, 0}, 10, 31, 13, 9, true},
        {{0, 0, 0, 0, 9}, 10, 21, 14, 8, true},  {{0, 0, 0, 0, 0}, 10, -8, -8, 1, true},
        {{3, 0, 0, 0, 0}, 9, 0, 0, 0, false},
    };
    SEL = 20;
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.element[0]) << int(c.element[1]) << int(c.element[2])
                                          << int(c.element[3]) << int(c.element[4]) << " uses " << c.uses);
        CloseObjFiles();
        ObjFixedFields fixed;
        for (int e = 0; e < 5; ++e) fixed.element[e] = c.element[e];
        gObjFiles.mon = BuildMonDat(
            {{300, ObjectRecordBytes("Axe", 0, {{kObjStatBonus0, 11}, {kObjStatBonus1, 122}, {kObjAgility, 7}}, fixed)}}, {});
        gObjFiles.monOpen = true;
        gHud.infoId = 0;
        r.selectedItemId = 300;
        FreeFameLists();
        SetCount(&gFameList1, 300, c.uses);
        // The box's ground as the rule makes it, at a point no text or frame covers.
        Fill(kGround);
        FillMenuRect(100, 100, 64, 66, 0, 4, 4, kFillTint);
        if (c.gradient) FillMenuRect(100, 100, 64, 66, c.r, c.g, c.b, kFillGradient);
        const uint16_t ground = At(132, 133), upper = At(132, 113), lower = At(132, 150);
        Fill(kGround);
        TextLog texts;
        DrawSelectedItemInfo(100, 100);
        EXPECT_EQ(At(132, 133), ground);
        EXPECT_EQ(At(132, 113), upper);
        EXPECT_EQ(At(132, 150), lower);
        const std::vector<Drawn> rows = {{kTextAttackColon, 108, 108}, {" 11", 134, 108}, {kTextDefenceColon, 108, 124},
                                         {"122", 134, 124},            {kTextSpeedColon, 108, 140}, {"  7", 134, 140}};
        ASSERT_EQ(texts.Texts(), rows);
        for (size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(TextColour(rows[k]), k % 2 == 0 ? kHudTextWhite : uint16_t(MakeColour(0, 24, 0))) << k;
    }
}

// The guardian's box: "攻", "防", "敏" at (x + 6, y + 8 / 24 / 40) and the
// sums of the selected object's and the first standing guard's attack,
// defence and speed at x + 34; with neither, zeros.
TEST_F(HudBoxPins, TheGuardianBoxSumsTheObjectAndTheGuard) {
    gObjFiles.mon =
        BuildMonDat({{300, ObjectRecordBytes("Axe", 0, {{kObjStatBonus0, 11}, {kObjStatBonus1, 12}, {kObjAgility, 13}})}}, {});
    gObjFiles.monOpen = true;
    SEL = 20;
    ManRole& ally = Member(0, 0, 300, 60, 40, "Hero");
    ManRole& first = Member(1, 1, 300, 60, 40, "G1");
    ManRole& second = Member(2, 2, 300, 60, 40, "G2");
    const int a1 = first.BattleAttack(), d1 = first.BattleDefence(), s1 = first.BattleAgility();
    const int a2 = second.BattleAttack(), d2 = second.BattleDefence(), s2 = second.BattleAgility();
    struct Case {
        const char* what;
        uint16_t object;
        uint32_t guard1, out1, guard2;
        int attack, defence, speed;
    };
    const Case cases[] = {
        {"object and guard", 300, 1, 0, 1, 11 + a1, 12 + d1, 13 + s1},
        {"the first guard is out", 300, 1, 1, 1, 11 + a2, 12 + d2, 13 + s2},
        {"guard alone", 0, 0, 0, 1, a2, d2, s2},
        {"object alone", 300, 0, 0, 0, 11, 12, 13},
        {"neither", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ally.selectedItemId = c.object;
        first.guard = c.guard1;
        first.out = c.out1;
        second.guard = c.guard2;
        TextLog texts;
        DrawGuardianInfo(100, 100);
        EXPECT_EQ(texts.Texts(), (std::vector<Drawn>{{kTextAttack1, 106, 108}, {Value(c.attack), 134, 108},
                                                     {kTextDefence1, 106, 124}, {Value(c.defence), 134, 124},
                                                     {kTextSpeed1, 106, 140}, {Value(c.speed), 134, 140}}));
    }
}

// The stack-count box: the member's portrait (act 9130, its origin 12, 24)
// at (x + 20, y + 20), "X" and the count ("%2d") at (x + 50, y + 8), the two
// choices at (x + 8, y + 44) and (x + 56, y + 44) and the chosen one again
// at one pixel up and left.
TEST_F(HudBoxPins, TheStackCountBoxShowsTheCountAndTheChoices) {
    SEL = 21;
    ManRole& r = Member(1, 2, 300, 60, 40, "Mage");
    r.stackCount = 2;
    struct Case {
        int choice;
        std::vector<Drawn> texts;
    };
    const Case cases[] = {
        {0, {{"X 3", 150, 108}, {kTextGoOn, 108, 144}, {kTextRelease, 156, 144}}},
        {1, {{"X 3", 150, 108}, {kTextGoOn, 108, 144}, {kTextRelease, 156, 144}, {kTextGoOn, 107, 143}}},
        {2, {{"X 3", 150, 108}, {kTextGoOn, 108, 144}, {kTextRelease, 156, 144}, {kTextRelease, 155, 143}}},
    };
    ASSERT_EQ(r.CanRaiseStackCount(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        Fill(kGround);
        TextLog texts;
        DrawRecorder drawn;
        DrawItemCounts(100, 100, c.choice);
        ASSERT_EQ(texts.Texts(), c.texts);
        // "Go on" grey (14, 14, 14): the count cannot be raised.
        EXPECT_EQ(TextColour(c.texts[0]), kHudTextWhite);
        if (c.choice != 1) EXPECT_EQ(TextColour(c.texts[1]), uint16_t(MakeColour(14, 14, 14)));
        if (c.choice != 2) EXPECT_EQ(TextColour(c.texts[2]), kHudTextNormal);
        if (c.choice != 0) EXPECT_EQ(TextColour(c.texts[3]), kHudTextSelected);
        ASSERT_EQ(drawn.Count(9130), 1u);
        EXPECT_EQ(drawn.Of(9130)[0].frame, 2);
        EXPECT_EQ(drawn.Of(9130)[0].x, 108);
        EXPECT_EQ(drawn.Of(9130)[0].y, 96);
    }
}

// A count that can still be raised shows "Go on" in the list colour.
TEST_F(HudBoxPins, GoOnIsInTheListColourWhileTheCountCanRise) {
    SEL = 20;
    ManRole& r = Member(0, 0, 300, 60, 40, "Hero");
    r.stackCount = -1;
    ASSERT_EQ(r.CanRaiseStackCount(), 1u);
    Fill(kGround);
    TextLog texts;
    DrawItemCounts(100, 100, 0);
    ASSERT_EQ(texts.Texts(), (std::vector<Drawn>{{"X 0", 150, 108}, {kTextGoOn, 108, 144}, {kTextRelease, 156, 144}}));
    EXPECT_EQ(TextColour(texts.Texts()[1]), kHudTextNormal);
}

// A HUD act record asked for another parameter starts that parameter's
// stream from its first frame (here the reward act 9153: parameter 0 shows
// frames 0 then 1 and ends, parameter 1 frames 1 then 0), and asked for the
// same one goes on where it is.
TEST_F(HudBoxPins, AnActRecordRestartsOnAnotherParameter) {
    ClearRewardAct();
    struct Call {
        uint16_t param;
        int frame, done;
    };
    const Call calls[] = {{0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    for (size_t k = 0; k < std::size(calls); ++k) {
        SCOPED_TRACE(k);
        DrawRecorder drawn;
        EXPECT_EQ(DrawPackFrameFlipped(9153, calls[k].param, 100, 50, 0), calls[k].done);
        ASSERT_EQ(drawn.Count(9088), 1u);
        EXPECT_EQ(drawn.Of(9088)[0].frame, calls[k].frame);
        EXPECT_EQ(drawn.Of(9088)[0].x, 95);
        EXPECT_EQ(drawn.Of(9088)[0].y, 47);
    }
    ClearRewardAct();
}

}  // namespace
}  // namespace drawhud
