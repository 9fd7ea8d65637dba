// The victory page pinned by what it draws: the title at once, the three
// lines (experience, silver, treasure points) at (208, 220 / 240 / 260) in
// 0xFFC0 once the lower box has opened, with the booked amounts (the
// roulette's bonus, factor and treasure points applied once), and the
// boxes' frames where the page puts them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/hud/accumulator.h"
#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_state.h"
#include "battle/results/battle_results.h"
#include "battle/results/results_texts.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/hud/hud_draw_fixture.h"
#include "world/talk_state.h"

namespace drawhud {
namespace {

class VictoryPagePins : public DrawHudTest {
protected:
    static std::string Line(const char* format, int value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }
};

TEST_F(VictoryPagePins, TheThreeLinesShowTheBookedAmounts) {
    struct Case {
        uint32_t exp, silver, treasure;
        uint16_t expBonus, silverFactor, treasureBonus;
        int shownExp, shownSilver, shownTreasure;
        uint32_t purse;  // the party's silver after the booking, from 5
    };
    const Case cases[] = {
        {7, 7, 7, 0, 0, 0, 7, 7, 7, 12},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 5},
        {50, 12345, 3, 20, 0, 0, 60, 12345, 3, 12350},
        {50, 100, 3, 0, 1, 0, 50, 100, 3, 105},
        {50, 100, 3, 0, 2, 10, 50, 200, 13, 205},
        {99, 101, 0, 100, 3, 0, 198, 303, 0, 308},
        {1, 0x80000000u, 0, 0, 2, 0, 1, INT32_MAX, 0, UINT32_MAX},
        {0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu, 0, 0, 0, INT32_MAX, INT32_MAX, INT32_MAX, 0x80000004u},
        {0xF0000000u, 0, 0xFFFFFFF0u, 10, 0, 100, INT32_MAX, 0, INT32_MAX, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.exp << " " << c.silver << " " << c.treasure);
        ResetBattleServices();
        gTalkVar[0] = 5;
        gRewardExp = c.exp;
        gRewardSilver = c.silver;
        gRewardTreasure = c.treasure;
        gExpBonus = c.expBonus;
        gSilverFactor = c.silverFactor;
        gHud.treasureBonus = c.treasureBonus;
        fMenu = 100;
        const std::vector<Drawn> lines = {{Line(kVictoryExpText, c.shownExp), 208, 220},
                                          {Line(kVictorySilverText, c.shownSilver), 208, 240},
                                          {Line(kVictoryTreasureText, c.shownTreasure), 208, 260}};
        // The lower box opens (72 pixels, by halves) on the eighth frame.
        for (int frame = 1; frame <= 10; ++frame) {
            SCOPED_TRACE(frame);
            Fill(kGround);
            TextLog texts;
            BattleResults();
            std::vector<Drawn> want = {{kVictoryTitle, 248, 180}};
            if (frame >= 8) want.insert(want.end(), lines.begin(), lines.end());
            ASSERT_EQ(texts.Texts(), want);
            for (const Drawn& d : texts.Texts()) EXPECT_EQ(TextColour(d), 0xFFC0) << d.text;
        }
        EXPECT_EQ(fMenu, 100);
        // Booked once, with the bonus, factor and treasure points used up.
        EXPECT_EQ(gTalkVar[0], c.purse);
        EXPECT_EQ(gExpBonus, 0);
        EXPECT_EQ(gSilverFactor, 0);
        EXPECT_EQ(gHud.treasureBonus, 0);
    }
    gTalkVar[0] = 0;
}

// Booking the victory empties the running total and hides its gauge.
TEST_F(VictoryPagePins, TheBookingEmptiesAndHidesTheRunningTotal) {
    SetAccumulatorCap(100);
    ASSERT_EQ(AddToAccumulator(40), 1);
    SetAccumulatorGaugeOn(1);
    gHud.accumShown = 25;  // 40 of 100: 25 of 64 rows, shown already
    {
        DrawRecorder before;
        DrawPartyStatus();
        EXPECT_EQ(before.Count(9111), 2u);
    }
    fMenu = 100;
    BattleResults();
    EXPECT_EQ(gAccumTotal, 0);
    EXPECT_EQ(gAccumLast, 0);
    EXPECT_EQ(gHud.accumShown, 0);
    EXPECT_EQ(gHud.accumOn, 0);
    DrawRecorder after;
    DrawPartyStatus();
    EXPECT_EQ(after.Count(9111), 0u);
}

// The title box from (200, 172) to (376, 204) and the lower box from
// (200, 212) growing to 284: each framed by act 9110's picture with its
// corners 8 pixels outside.
TEST_F(VictoryPagePins, TheBoxesFramesStandWhereThePagePutsThem) {
    fMenu = 100;
    const int heights[] = {36, 54, 63, 67, 69, 70, 71, 72, 72};
    for (int h : heights) {
        SCOPED_TRACE(h);
        DrawRecorder drawn;
        BattleResults();
        EXPECT_EQ(gResultHeight, h);
        ASSERT_FALSE(drawn.calls.empty());
        EXPECT_EQ(FrameEdges(drawn, drawn.calls[0].number),
                  (std::vector<std::vector<int>>{{192, 164, 384, 212}, {192, 204, 384, 212 + h + 8}}));
    }
}

}  // namespace
}  // namespace drawhud
