// The reward roulette pinned by what it draws: its frame (pack 9136, frame
// 1 on the frame that stops a digit) at (x - width + 52, y - height / 2 +
// 2), digit i at x - 14 i (drawn 16 to the left of its pen), each rolling
// digit stepping on its own period (3, 3, 2, 1 frames) within its maximum,
// the tick of sound 293 at the first tick of the digit to stop next, and
// the bonus messages it posts.
#include <string>
#include <vector>

#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_state.h"
#include "battle/hud/hud_texts.h"
#include "battle/results/battle_results.h"
#include "battle/screen/battle_messages.h"
#include "tests/battle/hud/hud_draw_fixture.h"
#include "tests/support/sound_recorder.h"

namespace drawhud {
namespace {

class RoulettePins : public DrawHudTest {
protected:
    void TearDown() override {
        ClearBattleMessages();
        DrawHudTest::TearDown();
    }
    // The digits drawn at 320 - 14 i - 16, y 200, from the ones: "d0 d1 ...".
    static std::string Shown(const ShownRecorder& d) {
        std::string out;
        for (int i = 0; i < 4; ++i)
            for (const DrawCallInfo& c : d.Of(9079))
                if (c.x == 320 - 14 * i - 16 && c.y == 200) out += char('0' + c.frame);
        return out;
    }
};

TEST_F(RoulettePins, EachDigitRollsOnItsOwnPeriodAndStopsInTurn) {
    ResetDigitCounter(18);  // maxima 9, 9, 9, 1: four digits
    RollCounterDigits();
    const int start[4] = {0, 5, 8, 1};
    for (int i = 0; i < 4; ++i) gHud.rolling[i] = start[i];
    struct Frame {
        int stop;
        const char* digits;  // the ones first
        int ticks;           // plays of sound 293
        int stopIndex;
        int result;          // 1 once all have stopped
    };
    const Frame frames[] = {
        {0, "0580", 1, 0, 0}, {0, "0591", 0, 0, 0}, {0, "1690", 0, 0, 0}, {0, "1601", 1, 0, 0},
        {0, "1600", 0, 0, 0}, {0, "2711", 0, 0, 0}, {1, "2710", 1, 1, 0}, {0, "2721", 0, 1, 0},
        {0, "2820", 0, 1, 0}, {0, "2831", 1, 1, 0}, {1, "2830", 0, 2, 0}, {0, "2841", 0, 2, 0},
        {1, "2840", 1, 3, 0}, {0, "2841", 1, 3, 0}, {1, "2840", 1, 4, 1},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(f);
        SoundRecorder heard;
        ShownRecorder drawn;
        int32_t result = -1;
        EXPECT_EQ(DrawRewardRoulette(320, 200, &result, frames[f].stop), frames[f].result);
        EXPECT_EQ(Shown(drawn), frames[f].digits);
        EXPECT_EQ(drawn.Count(9079), 4u);
        EXPECT_EQ(heard.Count(293), frames[f].ticks);
        EXPECT_EQ(gHud.stopIndex, frames[f].stopIndex);
        // The frame: 64 x 30, at (320 - 64 + 52, 200 - 15 + 2).
        ASSERT_EQ(drawn.Count(9136), 1u);
        EXPECT_EQ(drawn.Of(9136)[0].frame, frames[f].stop == 1 ? 1 : 0);
        EXPECT_EQ(drawn.Of(9136)[0].x, 308);
        EXPECT_EQ(drawn.Of(9136)[0].y, 187);
        if (frames[f].result == 1) EXPECT_EQ(result, 2 + 10 * 8 + 100 * 4 + 1000 * 0);
    }
}

// Two digits shown (maxima 5, 5): only two drawn, the third and fourth
// neither drawn nor counted, and the count held within 2..4.
TEST_F(RoulettePins, OnlyTheShownDigitsAreDrawnAndCounted) {
    struct Case {
        int steps, shown;
    };
    for (const Case& c : {Case{0, 2}, Case{9, 3}, Case{18, 4}}) {
        SCOPED_TRACE(c.steps);
        ResetDigitCounter(c.steps);
        RollCounterDigits();
        for (int i = 0; i < 4; ++i) {
            EXPECT_LE(gHud.rolling[i], gHud.digitMax[i]) << i;
            if (i >= c.shown) EXPECT_EQ(gHud.rolling[i], 0) << i;
        }
        for (int i = 0; i < 4; ++i) gHud.rolling[i] = 1;
        int32_t result = -1;
        for (int k = 0; k < c.shown; ++k) {
            ShownRecorder drawn;
            EXPECT_EQ(DrawRewardRoulette(320, 200, &result, 1), k + 1 == c.shown ? 1 : 0);
            EXPECT_EQ(drawn.Count(9079), size_t(c.shown));
        }
        // Each digit stops as it rolls: the third (of 0..1) stepped to 0 on
        // its second frame, the fourth (of 0..1) on every frame.
        const int expect[3] = {11, 11, 1211};
        EXPECT_EQ(result, expect[c.shown - 2]);
    }
    gHud.digitCount = 7;
    ShownRecorder drawn;
    DrawRewardRoulette(320, 200, nullptr, 0);
    EXPECT_EQ(drawn.Count(9079), 4u);
    gHud.digitCount = 0;
    ShownRecorder two;
    DrawRewardRoulette(320, 200, nullptr, 0);
    EXPECT_EQ(two.Count(9079), 2u);
}

// The bonus messages: queued at (280, 10) for 60 frames with flags
// 0x40000002, their texts the bonus, factor or points.
TEST_F(RoulettePins, TheBonusIsPostedAsAMessage) {
    struct Case {
        int count;
        int digit;
        uint16_t silverBefore;
        const char* format;
        int value;
    };
    const Case cases[] = {{2, 0, 0, kTextExpBonus, 20}, {4, 0, 0, kTextExpBonus, 40}, {2, 7, 0, kTextMoneyFactor, 2},
                          {4, 7, 3, kTextMoneyFactor, 9}, {2, 5, 0, kTextTreasureExp, 10}, {4, 9, 0, kTextTreasureExp, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " x " << c.digit);
        ClearBattleMessages();
        gSilverFactor = c.silverBefore;
        gHud.digitCount = c.count;
        for (int i = 0; i < 4; ++i) gHud.finals[i] = i < c.count ? c.digit : 8;
        DrawBattleReward();
        ASSERT_NE(gBattleMsgs, nullptr);
        EXPECT_EQ(gBattleMsgs->next, nullptr);
        char text[96];
        std::snprintf(text, sizeof text, c.format, c.value);
        EXPECT_STREQ(gBattleMsgs->text, text);
        EXPECT_EQ(gBattleMsgs->x, 280);
        EXPECT_EQ(gBattleMsgs->y, 10);
        EXPECT_EQ(gBattleMsgs->life, 60);
        EXPECT_EQ(gBattleMsgs->flags, 0x40000002u);
    }
    gSilverFactor = 0;
    gExpBonus = 0;
}

}  // namespace
}  // namespace drawhud
