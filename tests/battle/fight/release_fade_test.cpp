// The battle's release (every word of the fight back to its start) and the
// fade (its level over the whole screen, 2 darker a step).
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_start.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, TheReleaseClearsEveryWordOfTheFight) {
    LoadBattleScene(1);
    BattleStartState& b = gBattleStart;
    ASSERT_NE(b.work[0], nullptr);
    b.fadeLevel = -6;
    b.scrollCounter = 4;
    b.scrollAmount = 52;
    b.openingPhase = 2;
    b.spiritFlags = 1;
    b.guardCount = 2;
    gBattleOptions = kOptionBit40;
    gBattleMirrored = 1;
    EXPECT_EQ(ReleaseBattle(), 0);
    EXPECT_EQ(b.fadeLevel, 0);
    EXPECT_EQ(b.scrollCounter, 0);
    EXPECT_EQ(b.scrollAmount, 0);
    EXPECT_EQ(b.openingPhase, 0);
    EXPECT_EQ(b.spiritFlags, 0u);
    EXPECT_EQ(b.guardCount, 0u);
    EXPECT_EQ(b.work[0], nullptr);
    EXPECT_EQ(b.work[1], nullptr);
    EXPECT_EQ(b.background.data, nullptr);
    EXPECT_EQ(b.oldPicture, nullptr);
    EXPECT_EQ(gBattleMonCount, 0u);
    EXPECT_EQ(gBattleManCount, 0u);
    EXPECT_EQ(gBattleScene.enemyCount, 0);
    EXPECT_EQ(gBattleOptions, 0u);
    // The mirrored layout is the script's to clear (its mirror instruction).
    EXPECT_EQ(gBattleMirrored, 1u);
}

TEST_F(ScriptPinTest, TheFadeDarkensTheWholeScreenTwoAStep) {
    ScreenBuffer::Fill(uint16_t(MakeColour(20, 20, 20)));
    gBattleStart.fadeLevel = 0;
    const int points[3][2] = {{0, 0}, {639, 479}, {320, 400}};
    std::vector<int> reds;
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(FadeBattleScreen(), 0);
        for (const auto& p : points) EXPECT_EQ(*BackPixel(p[0], p[1]), *BackPixel(0, 0)) << step;
        reds.push_back((*BackPixel(0, 0) >> 10) & 31);
    }
    // 0, then 2, 4 and 6 taken off what the steps before left.
    EXPECT_EQ(reds, (std::vector<int>{20, 18, 14, 8}));
    EXPECT_EQ(gBattleStart.fadeLevel, -8);
    gBattleStart.fadeLevel = -30;
    EXPECT_EQ(FadeBattleScreen(), 1);
    EXPECT_EQ(gBattleStart.fadeLevel, 0);
    gBattleStart.fadeLevel = -28;
    EXPECT_EQ(FadeBattleScreen(), 0);
    EXPECT_EQ(gBattleStart.fadeLevel, -30);
}

// The opening stops the time and plays its sound.
TEST_F(ScriptPinTest, TheOpeningStopsTheTime) {
    LoadBattleScene(1);
    Stop = 0;
    StartBattle(1);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(IsBattleOpeningRunning(), 1);
    EXPECT_EQ(gBattleStart.openingPhase, 1);
    EXPECT_EQ(gBattleStart.openingFrame, 0);
    for (int frames = 0; StepBattleOpening() == 0 && frames < 500; ++frames) {
    }
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(gBattleStart.openingPhase, 0);
    EXPECT_EQ(gBattleStart.oldPicture, nullptr);
    EXPECT_EQ(gBattleStart.newPicture, nullptr);
}

}  // namespace
}  // namespace script_ops
