// The result pages on a real back buffer: the boxes open where the page
// puts them, and nothing is drawn outside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/edition.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "battle/results/battle_results.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/medium_font.h"
#include "tests/battle/screen/battle_screen_fixture.h"
#include "world/org/obj_tables.h"
#include "world/party/member_stats.h"

namespace {

// Every glyph of the stand-in face fills its whole cell, so a box drawn over
// a text's lower rows shows as rows without the text's colour.
bool SolidRasteriser(int, int, uint16_t, uint8_t* cell, int width, int height, int rowBytes) {
    for (int y = 0; y < height; ++y) std::memset(cell + y * rowBytes, 0xFF, size_t((width + 7) / 8));
    return true;
}

// The pages' medium font on the solid stand-in face.
void UseSolidFont() {
    OpenMediumFont(SolidRasteriser);
}

class ResultPagesDrawTest : public BattleScreenTest {};

// A text line on the page: its first row, leftmost and rightmost pixel in
// the text colour (0xFFC0 unless given), looked for in rows [from, to) from
// x 200 to 439.
struct TextLine {
    int top = -1, left = -1, right = -1;
};
TextLine MeasureText(int from, int to, uint16_t colour = 0xFFC0) {
    TextLine l;
    for (int y = from; y < to; ++y)
        for (int x = 200; x < 440; ++x) {
            if (*BackPixel(x, y) != colour) continue;
            if (l.top < 0) l.top = y;
            if (l.left < 0 || x < l.left) l.left = x;
            l.right = std::max(l.right, x);
        }
    return l;
}

TEST_F(ResultPagesDrawTest, TheDefeatPageOpensItsBoxesAndDrawsNothingElse) {
    Fill(0);
    fMenu = 103;
    for (int i = 0; i < 10; ++i) {
        Fill(0);
        BattleResults();
    }
    // Title box 172..204 and lower box 208..244, both from x 200 to 440,
    // tinted blue on black.
    EXPECT_GT(Blue(At(300, 190)), 0);
    EXPECT_GT(Blue(At(300, 230)), 0);
    EXPECT_EQ(Red(At(300, 230)), 0);
    for (const auto& [x, y] : {std::pair{100, 230}, {500, 230}, {300, 150}, {300, 260}, {0, 0}, {639, 479}})
        EXPECT_EQ(At(x, y), 0) << x << "," << y;
    EXPECT_EQ(gLeaveBattle, 0u);
}

TEST_F(ResultPagesDrawTest, TheVictoryBoxGrowsByHalvesToItsBottom) {
    fMenu = 100;
    std::vector<int> heights;
    for (int i = 0; i < 10; ++i) {
        Fill(0);
        BattleResults();
        heights.push_back(gResultHeight);
    }
    // From 212 to 284: 72 pixels, halved each frame until the step is 0.
    EXPECT_EQ(heights[0], 36);
    EXPECT_EQ(heights[1], 54);
    EXPECT_EQ(heights.back(), 72);
    EXPECT_GT(Blue(At(300, 280)), 0);
    EXPECT_EQ(At(300, 300), 0);
}

// The victory page's three lines at x 208, y 220, 240 and 260: the
// experience, the silver and the treasure points, each drawn where the page
// puts it; the silver line shows the silver booked (12345 reaches four
// digits further right than 7 does).
TEST_F(ResultPagesDrawTest, TheVictoryPageShowsItsThreeLinesWhereThePagePutsThem) {
    UseSolidFont();
    int silverRight[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ResetBattleServices();
        gRewardExp = 7;
        gRewardTreasure = 7;
        gRewardSilver = k == 0 ? 7 : 12345;
        fMenu = 100;
        for (int i = 0; i < 12; ++i) {
            Fill(0);
            BattleResults();
        }
        ASSERT_EQ(fMenu, 100);
        // Each line's glyph cells fill 16 rows from its y; 4 rows lie between.
        const TextLine exp = MeasureText(218, 238), silver = MeasureText(238, 258), treasure = MeasureText(258, 278);
        EXPECT_EQ(exp.top, 220);
        EXPECT_EQ(silver.top, 240);
        EXPECT_EQ(treasure.top, 260);
        for (const TextLine& l : {exp, silver, treasure}) EXPECT_EQ(l.left, 208);
        EXPECT_EQ(MeasureText(236, 240).top, -1);
        EXPECT_EQ(MeasureText(256, 260).top, -1);
        EXPECT_EQ(MeasureText(276, 300).top, -1);
        silverRight[k] = silver.right;
    }
    EXPECT_GE(silverRight[1] - silverRight[0], 4 * 6);
}

// The level-up page: its title at (264, 180) in a box from y 172 to 204,
// and its line with the member's name and new level at (208, 220) in
// the box below, which grows from 212 to 244; both boxes from x 200 to 376.
TEST_F(ResultPagesDrawTest, TheLevelUpPageShowsItsLineWhereThePagePutsIt) {
    UseSolidFont();
    static char name[] = "AB";
    MemberStats& now = gMemberStats[0];
    now = MemberStats{};
    now.level = 7;
    gManRoles[0].baseStats = &now;
    gManRoles[0].name = name;
    gResultPick = 0;
    fMenu = 101;
    for (int i = 0; i < 12; ++i) {
        Fill(0);
        BattleResults();
    }
    ASSERT_EQ(fMenu, 101);
    const TextLine title = MeasureText(170, 200), line = MeasureText(210, 240);
    EXPECT_EQ(title.top, 180);
    EXPECT_EQ(title.left, 264);
    EXPECT_EQ(line.top, 220);
    EXPECT_EQ(line.left, 208);
    // "AB", the page's three characters and "7": nine bytes, some 70 pixels.
    EXPECT_GE(line.right, 208 + 70);
    EXPECT_LT(line.right, 376);
    EXPECT_EQ(MeasureText(236, 260).top, -1);
    for (int y : {172, 203, 212, 243}) {
        EXPECT_GT(Blue(At(201, y)), 0) << y;
        EXPECT_GT(Blue(At(375, y)), 0) << y;
        EXPECT_EQ(At(199, y), 0) << y;
        EXPECT_EQ(At(376, y), 0) << y;
    }
    for (int y : {171, 204, 211, 244}) EXPECT_EQ(At(300, y), 0) << y;
    gManRoles[0].baseStats = nullptr;
    gManRoles[0].name = nullptr;
}

// The other pages' texts, each where its page puts it: a grown treasure's
// line at (212, 212), or, turned into another, its pieces from x 212 with
// the two names in 0xF000 (the old one after 36 pixels, the new one 54
// after the old name); the spoils' title at (264, 180) and a line a spoil
// from (210, 212), 20 apart; the defeat's title at (260, 180) and its text
// at (254, 216); the talisman's title at (256, 180) and its line at
// (208, 222), made or not; and each page's lower box.
TEST_F(ResultPagesDrawTest, EachPagesTextStandsWhereThePagePutsIt) {
    UseSolidFont();
    struct Expect {
        int from, to;
        uint16_t colour;
        int top, left;
    };
    struct Case {
        const char* what;
        void (*set)();
        void (*show)();
        std::vector<Expect> texts;
        int lowerTop, lowerBottom;  // the lower box's rows
        int secondName = -1;        // where the second name in 0xF000 starts
    };
    const Case cases[] = {
        {"treasure grown", [] { std::strcpy(gResults.learnedName, "AB"); }, ShowTreasureGrowth,
         {{200, 240, 0xFFC0, 212, 212}}, 200, 240},
        {"treasure turned",
         [] {
             std::strcpy(gResults.learnedName, "AB");
             std::strcpy(gResults.secondName, "CD");
         },
         ShowTreasureGrowth, {{200, 240, 0xFFC0, 212, 212}, {200, 240, 0xF000, 212, 248}}, 200, 240, 320},
        {"spoils",
         [] {
             gSpoilCount = 2;
             std::strcpy(gResults.spoilNames[0], "AB");
             std::strcpy(gResults.spoilNames[1], "CD");
             gSpoilCounts[0] = 1;
             gSpoilCounts[1] = 2;
         },
         ShowSpoils, {{170, 200, 0xFFC0, 180, 264}, {208, 230, 0xFFC0, 212, 210}, {230, 250, 0xFFC0, 232, 210}},
         204, 252},
        {"defeat", [] {}, ShowDefeat, {{170, 200, 0xFFC0, 180, 260}, {208, 240, 0xFFC0, 216, 254}}, 208, 244},
        {"talisman made",
         [] {
             gTalismanMade = 1;
             std::strcpy(gResults.talismanName, "AB");
         },
         ShowTalismanResult, {{170, 200, 0xFFC0, 180, 256}, {210, 244, 0xFFC0, 222, 208}}, 212, 244},
        {"talisman failed", [] { gTalismanMade = 0; }, ShowTalismanResult,
         {{170, 200, 0xFFC0, 180, 256}, {210, 244, 0xFFC0, 222, 208}}, 212, 244},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gResultPick = 0;
        c.set();
        for (int i = 0; i < 12; ++i) {
            Fill(0);
            c.show();
        }
        for (const Expect& e : c.texts) {
            SCOPED_TRACE(::testing::Message() << "rows " << e.from << ".." << e.to);
            const TextLine l = MeasureText(e.from, e.to, e.colour);
            EXPECT_EQ(l.top, e.top);
            EXPECT_EQ(l.left, e.left);
        }
        if (c.secondName >= 0) {
            // The new name's first pixel in 0xF000 right of the old one's.
            int first = -1;
            for (int x = 300; x < 440 && first < 0; ++x)
                for (int y = 212; y < 228; ++y)
                    if (At(x, y) == 0xF000) first = x;
            EXPECT_EQ(first, c.secondName);
        }
        // The lower box, 200..440 across, between its rows (below a title
        // box that ends at 204).
        EXPECT_GT(Blue(At(430, c.lowerTop)), 0);
        EXPECT_GT(Blue(At(430, c.lowerBottom - 1)), 0);
        EXPECT_EQ(At(430, c.lowerBottom), 0);
        if (c.lowerTop > 204) EXPECT_EQ(At(430, c.lowerTop - 1), 0);
        EXPECT_EQ(At(440, c.lowerTop + 4), 0);
        EXPECT_EQ(At(199, c.lowerTop + 4), 0);
    }
}

// The stat page: its two boxes; the member's name at (280, 80); the seven
// old values in white at x 216 on rows 120, 140 ... 240; for each stat that
// rose (here the spirit, row 140, and the wisdom, row 220), " ==> " in white
// at x 310 and the value in 0xF000 at x 344, rolling up one step a frame
// after the first 29 frames.
TEST_F(ResultPagesDrawTest, TheStatPageShowsTheRisenValuesBesideTheOld) {
    UseSolidFont();
    static char name[] = "AB";
    MemberStats& now = gMemberStats[0];
    now = MemberStats{};
    now.gaugeMax[0] = 100;
    now.gaugeMax[1] = 60;
    now.gaugeMax[2] = 40;
    now.stat[0] = now.stat[1] = now.stat[2] = now.stat[3] = 20;
    gOldStats = now;
    gOldStats.gaugeMax[1] = 50;  // the spirit rose by 10
    gOldStats.stat[2] = 18;      // the wisdom by 2
    gStatRoll[1] = 10;
    gStatRoll[5] = 2;
    gManRoles[0].baseStats = &now;
    gManRoles[0].name = name;
    gResultPick = 0;
    gResultTimer = 0;
    fMenu = 110;
    // The leftmost pixel in a colour on a text row, -1 when none.
    const auto leftmost = [](int y, uint16_t colour) {
        for (int x = 200; x < 440; ++x)
            if (At(x, y) == colour) return x;
        return -1;
    };
    const auto rightmost = [](int y, uint16_t colour) {
        for (int x = 439; x >= 200; --x)
            if (At(x, y) == colour) return x;
        return -1;
    };
    for (int frame = 1; frame <= 31; ++frame) {
        Fill(0);
        BattleResults();
        ASSERT_EQ(fMenu, 110);
        EXPECT_EQ(leftmost(88, 0xFFC0), 280) << "the member's name at (280, 80)";
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " row " << k);
            const int y = 120 + 20 * k + 8;
            EXPECT_EQ(leftmost(y, 0xFFFF), 216);
            // Both risen stats show their value from the first frame; the
            // spirit's rolls after 29 frames, the wisdom's waits for it.
            const bool risen = k == 1 || k == 5;
            EXPECT_EQ(leftmost(y, 0xF000), risen ? 344 : -1);
            // The new value alone ("%4d"), never the whole stat line.
            EXPECT_LE(rightmost(y, 0xF000), 344 + 48);
            EXPECT_EQ(At(343, y) == 0xF000, false);
        }
        // Its two boxes, 200..400 across: the title's from y 72 to 104 and
        // the values' from 112 to 256, tinted blue on the black field, and
        // nothing around them.
        for (int x : {200, 300, 399}) {
            for (int y : {72, 103, 112, 255}) EXPECT_GT(Blue(At(x, y)), 0) << x << "," << y;
            for (int y : {71, 104, 111, 256}) EXPECT_EQ(At(x, y), 0) << x << "," << y;
        }
        for (int y : {72, 103, 112, 255}) {
            EXPECT_EQ(At(199, y), 0) << y;
            EXPECT_EQ(At(400, y), 0) << y;
        }
    }
    gManRoles[0].baseStats = nullptr;
    gManRoles[0].name = nullptr;
}

// A newly learned art: the title at (260, 188) in a box sized to it, the
// art's name in brackets centred below at y 210, and the box under the title
// never covers the title's glyphs.
TEST_F(ResultPagesDrawTest, TheNewArtPageShowsItsWholeTitleInABoxSizedToItAndTheNameCentredBelow) {
    UseSolidFont();
    static char name[] = "AB";  // a two-byte member name
    gManRoles[0].name = name;
    std::strcpy(gLearnedName, "XY");
    gResultPick = 0;
    fMenu = 111;
    for (int i = 0; i < 12; ++i) {
        Fill(0);
        BattleResults();
    }
    ASSERT_EQ(fMenu, 111);
    // "AB" and the 10 bytes of the title's own words: 12 bytes, 108 pixels.
    const int titleRight = 260 + 108;
    auto rowHas = [](int y, int from, int to, uint16_t colour) {
        for (int x = from; x < to; ++x)
            if (At(x, y) == colour) return true;
        return false;
    };
    // The title's glyphs reach their cell's last rows above the lower box.
    for (int y = 190; y <= 203; ++y) EXPECT_TRUE(rowHas(y, 260, titleRight, 0xFFC0)) << "title row " << y;
    // The boxes end 16 pixels either side of the title.
    EXPECT_EQ(At(260 - 17, 200), 0);
    EXPECT_EQ(At(titleRight + 17, 200), 0);
    EXPECT_NE(At(260 - 15, 200), 0);
    EXPECT_NE(At(titleRight + 15, 200), 0);
    // "[XY]" (36 pixels) centred under the title: from 260 + (108 - 36) / 2.
    int first = -1, last = -1;
    for (int x = 200; x < 440; ++x)
        if (At(x, 214) == 0xF000) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_GE(first, 296 - 2);
    EXPECT_LE(first, 296 + 2);
    EXPECT_LE(last, 296 + 36 + 4);  // the bold face reaches a little past its cell
    gManRoles[0].name = nullptr;
}

}  // namespace
