// The result pages pinned by the texts they draw: each page's title and
// lines, with their words and numbers, at their points and in their
// colours once the page's lower box is open.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/results/battle_results.h"
#include "battle/results/results_texts.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/hud/hud_draw_fixture.h"
#include "world/org/obj_tables.h"

namespace drawhud {
namespace {

constexpr uint16_t kGold = 0xFFC0, kNew = 0xF000, kWhite = 0xFFFF;

struct Coloured {
    Drawn text;
    uint16_t colour;
};

class ResultPagePins : public DrawHudTest {
protected:
    void TearDown() override {
        gManRoles[0].name = nullptr;
        gManRoles[0].baseStats = nullptr;
        DrawHudTest::TearDown();
    }
    static std::string Format(const char* format, const char* s) {
        char text[128];
        std::snprintf(text, sizeof text, format, s);
        return text;
    }
    static std::string Format(const char* format, int v) {
        char text[128];
        std::snprintf(text, sizeof text, format, v);
        return text;
    }
    // Runs a page for `frames` frames; the texts of the last, each checked
    // for its colour.
    template <typename F>
    static std::vector<Drawn> Last(F show, int frames, const std::vector<Coloured>& want) {
        std::vector<Drawn> out;
        for (int f = 0; f < frames; ++f) {
            Fill(kGround);
            TextLog texts;
            show();
            out = texts.Texts();
        }
        std::vector<Drawn> expected;
        for (const Coloured& w : want) expected.push_back(w.text);
        EXPECT_EQ(out, expected);
        if (out == expected)
            for (const Coloured& w : want) EXPECT_EQ(TextColour(w.text), w.colour) << w.text.text;
        return out;
    }
};

TEST_F(ResultPagePins, TheLevelUpPageNamesTheMemberAndItsLevel) {
    static char name[] = "AB";
    MemberStats& st = gMemberStats[0];
    st.level = 12;
    gManRoles[0].baseStats = &st;
    gManRoles[0].name = name;
    gResultPick = 0;
    char line[96];
    std::snprintf(line, sizeof line, kLevelUpText, "AB", 12);
    Last(ShowLevelUp, 12, {{{kLevelUpTitle, 264, 180}, kGold}, {{line, 208, 220}, kGold}});
    // No member picked (and nothing new): nothing at all.
    gResultPick = kNoPick;
    Last(ShowLevelUp, 1, {});
}

TEST_F(ResultPagePins, TheSpoilsPageListsEachKindWithItsCount) {
    for (int count : {1, 3, 10, 12}) {
        SCOPED_TRACE(count);
        ResetBattleServices();
        gSpoilCount = uint32_t(count);
        std::vector<Coloured> want = {{{kSpoilsTitle, 264, 180}, kGold}};
        for (int k = 0; k < std::min(count, 10); ++k) {
            std::snprintf(gResults.spoilNames[k], sizeof gResults.spoilNames[k], "I%d", k);
            gSpoilCounts[k] = uint16_t(k * 11 % 100);
            char line[64];
            std::snprintf(line, sizeof line, "%-12s X %2d", gResults.spoilNames[k], k * 11 % 100);
            want.push_back({{line, 210, 212 + 20 * k}, kGold});
        }
        Last(ShowSpoils, 14, want);
        // The lower box from 204 to 212 + 20 a line.
        EXPECT_EQ(gResultHeight, 8 + 20 * std::min(count, 10));
    }
}

TEST_F(ResultPagePins, TheDefeatAndTalismanPagesShowTheirLines) {
    Last(ShowDefeat, 12, {{{kDefeatTitle, 260, 180}, kGold}, {{kDefeatText, 254, 216}, kGold}});
    ResetBattleServices();
    gTalismanMade = 1;
    std::strcpy(gResults.talismanName, "AB");
    Last(ShowTalismanResult, 12,
         {{{kTalismanMadeTitle, 256, 180}, kGold}, {{Format(kTalismanMadeText, "AB"), 208, 222}, kGold}});
    ResetBattleServices();
    gTalismanMade = 0;
    Last(ShowTalismanResult, 12, {{{kTalismanFailTitle, 256, 180}, kGold}, {{kTalismanFailText, 208, 222}, kGold}});
}

// A grown treasure: one line at (212, 212); turned into another, its pieces
// from 212: the word, the old name in the new colour 36 further, the words
// "turned into" after the old name (9 pixels a byte), and the new name 54
// after them.
TEST_F(ResultPagePins, TheTreasurePageNamesTheGrownTreasureAndItsSuccessor) {
    gResultPick = 0;
    std::strcpy(gResults.learnedName, "ABC");
    Last(ShowTreasureGrowth, 12, {{{Format(kTreasureGrownText, "ABC"), 212, 212}, kGold}});
    ResetBattleServices();
    gResultPick = 0;
    std::strcpy(gResults.learnedName, "ABC");
    std::strcpy(gResults.secondName, "DE");
    Last(ShowTreasureGrowth, 12,
         {{{kTreasureWord, 212, 212}, kGold}, {{"ABC", 248, 212}, kNew}, {{kTurnedIntoWord, 275, 212}, kGold},
          {{"DE", 329, 212}, kNew}});
    ResetBattleServices();
    gResultPick = kNoPick;
    Last(ShowTreasureGrowth, 2, {});
}

// A new art or technique: the title at (260, 188) and the name in brackets
// in the new colour at y 210, centred under the title (9 pixels a byte).
TEST_F(ResultPagePins, TheLearnedPagesCentreTheNameUnderTheTitle) {
    static char name[] = "AB";
    gManRoles[0].name = name;
    gResultPick = 0;
    std::strcpy(gLearnedName, "XYZW");
    const std::string art = Format(kNewArtTitle, "AB");
    Last(ShowNewArts, 12,
         {{{art, 260, 188}, kGold}, {{"[XYZW]", 260 + (9 * int(art.size()) - 54) / 2, 210}, kNew}});
    ResetBattleServices();
    gManRoles[0].name = name;
    gResultPick = 0;
    std::strcpy(gResults.learnedName, "Q");
    const std::string skill = Format(kNewSkillTitle, "AB");
    Last(ShowNewSkills, 12,
         {{{skill, 260, 188}, kGold}, {{"[Q]", 260 + (9 * int(skill.size()) - 27) / 2, 210}, kNew}});
    gLearnedName[0] = 0;
}

// The stat page: the name at (280, 80); each stat's old value ("%4d" after
// its label) in white at (216, 120 + 20 k); for each stat that rose, " ==> "
// at x 310 and the value reached so far in the new colour at x 344, rolling
// up from the old value after 29 frames, stat after stat.
TEST_F(ResultPagePins, TheStatPageRollsEachRisenStatInTurn) {
    static char name[] = "AB";
    MemberStats& now = gMemberStats[0];
    now = MemberStats{};
    now.gaugeMax[0] = 100;
    now.gaugeMax[1] = 53;
    now.gaugeMax[2] = 40;
    now.stat[0] = 21;
    now.stat[1] = now.stat[2] = now.stat[3] = 20;
    gOldStats = now;
    gOldStats.gaugeMax[1] = 50;
    gOldStats.stat[2] = 18;
    gStatRoll[1] = 3;
    gStatRoll[5] = 2;
    gManRoles[0].baseStats = &now;
    gManRoles[0].name = name;
    gResultPick = 0;
    gResultTimer = 0;
    const int old[7] = {100, 50, 40, 21, 20, 18, 20};
    // The shown value of the spirit (row 1) and the wisdom (row 5) by frame.
    struct Frame {
        int frame;
        int spirit, wisdom;  // 0: no arrow
    };
    const Frame frames[] = {{1, 50, 18},  {29, 50, 18}, {30, 51, 18}, {31, 52, 18},
                            {32, 53, 18}, {33, 53, 19}, {34, 53, 20}, {40, 53, 20}};
    int frame = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.frame);
        std::vector<Drawn> texts;
        while (frame < f.frame) {
            TextLog log;
            ShowStatGains();
            texts = log.Texts();
            ++frame;
        }
        std::vector<Drawn> want = {{"AB", 280, 80}};
        for (int k = 0; k < 7; ++k) {
            want.push_back({Format(kStatTexts[k], old[k]), 216, 120 + 20 * k});
            const int shown = k == 1 ? f.spirit : k == 5 ? f.wisdom : 0;
            if (shown == 0) continue;
            want.push_back({kStatArrow, 310, 120 + 20 * k});
            want.push_back({Format("%4d", shown), 344, 120 + 20 * k});
        }
        EXPECT_EQ(texts, want);
    }
}

// Without a member picked the learned pages draw nothing; with one, the
// title box from (244, 180) to 16 past the title and the lower box from 206
// growing to 236, each framed with its corners 8 pixels outside.
TEST_F(ResultPagePins, TheLearnedPagesBoxesAndNoPick) {
    gResultPick = kNoPick;
    std::strcpy(gLearnedName, "XY");
    std::strcpy(gResults.learnedName, "XY");
    Last(ShowNewArts, 2, {});
    Last(ShowNewSkills, 2, {});
    EXPECT_EQ(gResultHeight, 0);
    static char name[] = "AB";
    gManRoles[0].name = name;
    gResultPick = 0;
    const int right = 260 + 9 * int(Format(kNewSkillTitle, "AB").size()) + 16;
    for (int f = 0; f < 12; ++f) {
        DrawRecorder drawn;
        ShowNewSkills();
        if (f < 11) continue;
        ASSERT_FALSE(drawn.calls.empty());
        EXPECT_EQ(FrameEdges(drawn, drawn.calls[0].number),
                  (std::vector<std::vector<int>>{{236, 172, right + 8, 220}, {236, 198, right + 8, 244}}));
    }
    gLearnedName[0] = 0;
}

}  // namespace
}  // namespace drawhud
