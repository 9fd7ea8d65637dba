// The roulette's counter and rewards at their bounds: the maxima and the
// number of digits after n steps, the reward each set of stopped digits
// gives for two, three and four digits, and the coin spin filmed.
#include <cstdio>
#include <string>
#include <vector>

#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_state.h"
#include "battle/hud/hud_texts.h"
#include "battle/results/battle_results.h"
#include "battle/screen/battle_messages.h"
#include "tests/battle/hud/hud_film_fixture.h"
#include "tests/support/sound_recorder.h"

namespace hud_film {
namespace {

class RouletteBounds : public HudFilmTest {
protected:
    void TearDown() override {
        ClearBattleMessages();
        HudFilmTest::TearDown();
    }
};

// The maxima start at 5, 5, 0, 0 with two digits; each step raises the
// first maximum below 9, a third digit shows from the first step of the
// third maximum, a fourth from the fourth's; steps are 0..32.
TEST_F(RouletteBounds, TheCounterStepsRaiseTheMaximaInTurn) {
    struct Case {
        int steps;
        int max[4];
        int count;
    };
    const Case cases[] = {
        {-1, {5, 5, 0, 0}, 2}, {0, {5, 5, 0, 0}, 2},  {1, {6, 5, 0, 0}, 2},  {3, {8, 5, 0, 0}, 2},
        {4, {9, 5, 0, 0}, 2},  {5, {9, 6, 0, 0}, 2},  {8, {9, 9, 0, 0}, 2},  {9, {9, 9, 1, 0}, 3},
        {16, {9, 9, 8, 0}, 3}, {17, {9, 9, 9, 0}, 3}, {18, {9, 9, 9, 1}, 4}, {25, {9, 9, 9, 8}, 4},
        {26, {9, 9, 9, 9}, 4}, {32, {9, 9, 9, 9}, 4}, {33, {9, 9, 9, 9}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        gHud = HudState{};
        ResetDigitCounter(c.steps);
        EXPECT_EQ(std::vector<int>(gHud.digitMax, gHud.digitMax + 4), std::vector<int>(c.max, c.max + 4));
        EXPECT_EQ(gHud.digitCount, c.count);
    }
    // A step past the top changes nothing.
    StepDigitCounter();
    EXPECT_EQ(std::vector<int>(gHud.digitMax, gHud.digitMax + 4), (std::vector<int>{9, 9, 9, 9}));
    EXPECT_EQ(gHud.digitCount, 4);
}

// Stopped digits all equal give a reward by their value and number: all 0
// an experience bonus of 10 a digit, all 7 a silver factor raised by 2 a
// digit past the first, any other a treasure bonus of 10 a digit past the
// first, each posted; unequal digits clear the bonus (ones 0) or the factor
// (ones 7) and post nothing.
TEST_F(RouletteBounds, EachSetOfDigitsGivesItsReward) {
    struct Case {
        int count;
        int finals[4];
        uint16_t bonus, factor, treasure;  // after, from 99, 3, 5
        const char* text;                   // the format posted, or none
        int value;
    };
    const Case cases[] = {
        {2, {0, 0, 0, 0}, 20, 3, 5, kTextExpBonus, 20},
        {3, {0, 0, 0, 9}, 30, 3, 5, kTextExpBonus, 30},
        {4, {0, 0, 0, 0}, 40, 3, 5, kTextExpBonus, 40},
        {2, {7, 7, 1, 1}, 99, 5, 5, kTextMoneyFactor, 5},
        {3, {7, 7, 7, 0}, 99, 7, 5, kTextMoneyFactor, 7},
        {4, {7, 7, 7, 7}, 99, 9, 5, kTextMoneyFactor, 9},
        {2, {1, 1, 0, 0}, 99, 3, 10, kTextTreasureExp, 10},
        {3, {9, 9, 9, 0}, 99, 3, 20, kTextTreasureExp, 20},
        {4, {6, 6, 6, 6}, 99, 3, 30, kTextTreasureExp, 30},
        {2, {0, 1, 0, 0}, 0, 3, 5, nullptr, 0},
        {4, {0, 0, 0, 1}, 0, 3, 5, nullptr, 0},
        {3, {7, 7, 8, 7}, 99, 0, 5, nullptr, 0},
        {2, {7, 0, 7, 7}, 99, 0, 5, nullptr, 0},
        {2, {1, 2, 1, 1}, 99, 3, 5, nullptr, 0},
        {4, {6, 6, 6, 5}, 99, 3, 5, nullptr, 0},
        {1, {3, 3, 4, 4}, 99, 3, 10, kTextTreasureExp, 10},  // fewer than two counts as two
        {5, {3, 3, 3, 3}, 99, 3, 30, kTextTreasureExp, 30},  // more than four as four
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << ": " << c.finals[0] << c.finals[1] << c.finals[2] << c.finals[3]);
        ClearBattleMessages();
        gHud = HudState{};
        gHud.digitCount = c.count;
        for (int i = 0; i < 4; ++i) gHud.finals[i] = c.finals[i];
        gExpBonus = 99;
        gSilverFactor = 3;
        gHud.treasureBonus = 5;
        DrawBattleReward();
        EXPECT_EQ(gExpBonus, c.bonus);
        EXPECT_EQ(gSilverFactor, c.factor);
        EXPECT_EQ(gHud.treasureBonus, c.treasure);
        if (c.text == nullptr) {
            EXPECT_EQ(gBattleMsgs, nullptr);
            continue;
        }
        ASSERT_NE(gBattleMsgs, nullptr);
        char want[96];
        std::snprintf(want, sizeof want, c.text, c.value);
        EXPECT_STREQ(gBattleMsgs->text, want);
        EXPECT_EQ(gBattleMsgs->x, 280);
        EXPECT_EQ(gBattleMsgs->y, 10);
        EXPECT_EQ(gBattleMsgs->life, 60);
        EXPECT_EQ(gBattleMsgs->flags, 0x40000002u);
        EXPECT_EQ(gBattleMsgs->next, nullptr);
    }
}

// The roulette's result: the stopped digits as a number, ones first; the
// frame's picture is frame 1 on a stopping frame.
TEST_F(RouletteBounds, TheResultIsTheStoppedDigits) {
    for (int count : {2, 3, 4}) {
        SCOPED_TRACE(count);
        gHud = HudState{};
        ResetDigitCounter(count == 2 ? 8 : count == 3 ? 17 : 26);
        RollCounterDigits();
        const int start[4] = {3, 8, 6, 9};
        for (int i = 0; i < 4; ++i) gHud.rolling[i] = start[i];
        int32_t result = -1;
        int f = 0;
        for (; f < count - 1; ++f) EXPECT_EQ(DrawRewardRoulette(320, 200, &result, 1), 0);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(DrawRewardRoulette(320, 200, &result, 1), 1);
        int want = 0;
        for (int i = count - 1; i >= 0; --i) want = want * 10 + gHud.finals[i];
        EXPECT_EQ(result, want);
        EXPECT_EQ(gHud.stopIndex, count);
        // Stopped: it stays done, with no result asked.
        EXPECT_EQ(DrawRewardRoulette(320, 200, nullptr, 0), 1);
    }
}

}  // namespace
}  // namespace hud_film
