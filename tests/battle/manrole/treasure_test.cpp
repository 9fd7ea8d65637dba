// Growth of the treasures a party role wears.
#include "battle/manrole/man_texts.h"
#include "tests/battle/manrole/treasure_fixture.h"

namespace {

TEST_F(TreasureTest, ALevelTreasureRisesOneLevelACallAndNeverWraps) {
    const struct {
        uint16_t level, points;  // before (level 65535: no entry yet)
        uint16_t amount;
        uint16_t levelAfter, pointsAfter;
        uint32_t levelUp;
    } cases[] = {
        {65535, 0, 25, 0, 25, 0},   // a new entry: 50 - 25 to the first level
        {65535, 0, 60, 0, 0, 0},    // a new entry past the first 50: none left, no wrap below zero
        {0, 0, 5, 1, 45, 1},        // none left: the next growth rises, the 5 held taken from 50
        {3, 10, 25, 4, 95, 1},      // 10 end level 3; the 25 held are taken from the 120 of level 4
        {3, 10, 10, 4, 120, 1},
        {3, 10, 9, 3, 1, 0},
        {6, 1, 1, 7, 120, 1},       // level 7 still takes 120
        {7, 1, 1, 8, 300, 1},       // level 8 takes 300
        {7, 5, 305, 8, 0, 1},       // one level a call; 300 - 305 stops at 0
        {15, 1, 1, 16, 513, 1},     // from level 16 on a level takes 513
        {16, 1, 1, 17, 513, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.points << " + " << c.amount);
        FreeFameLists();
        ManRole& r = Wearer(700, 37, 5000);
        if (c.level != 65535) {
            CountNode* n = AppendCount(&gFameList3, 700);
            n->level = c.level;
            n->pointsToNext = c.points;
        }
        EXPECT_EQ(r.GrowTreasureLevel(&gFameList3, 37, c.amount), c.levelUp);
        CountNode* n = Entry(700);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->level, c.levelAfter);
        EXPECT_EQ(n->pointsToNext, c.pointsAfter);
        EXPECT_EQ(r.GetTreasureLevel(&gFameList3), c.levelAfter);
    }
}

// The victory's growth: the level treasure rises when its points run out
// and the battle tells it once.
TEST_F(TreasureTest, TheVictoryTellsALevelTreasuresRise) {
    ManRole& r = Wearer(700, 37, 1000);
    CountNode* n = AppendCount(&gFameList3, 700);
    n->level = 3;
    n->pointsToNext = 10;
    EXPECT_EQ(r.AddTreasureGrowth(&gFameList3, 25), 1u);
    EXPECT_EQ(Entry(700)->level, 4);
    EXPECT_EQ(Entry(700)->pointsToNext, 95);
    ASSERT_EQ(Messages(), 1);
    EXPECT_STREQ(gBattleMsgs->text, kTreasureLevelUpText);
    ClearBattleMessages();
    r.AddTreasureGrowth(&gFameList3, 94);
    EXPECT_EQ(Entry(700)->level, 4);
    EXPECT_EQ(Messages(), 0);
    r.AddTreasureGrowth(&gFameList3, 1);
    EXPECT_EQ(Entry(700)->level, 5);
    EXPECT_EQ(Messages(), 1);
}

TEST_F(TreasureTest, TwoLevelTreasuresGrowOnceACall) {
    ManRole& r = Wearer(700, 37, 1000, 701, 37, 1000);
    // Only one new entry a call: the second treasure waits for the next.
    EXPECT_EQ(r.AddTreasureGrowth(&gFameList3, 60), 1u);
    ASSERT_NE(Entry(700), nullptr);
    EXPECT_EQ(Entry(700)->count, 60);
    EXPECT_EQ(Entry(700)->level, 0);
    EXPECT_EQ(Entry(701), nullptr);
    EXPECT_EQ(Messages(), 0);
    EXPECT_EQ(gFameList3.id, 1);
    // The first rises, once; the second gets its entry.
    r.AddTreasureGrowth(&gFameList3, 10);
    EXPECT_EQ(Entry(700)->count, 70);
    EXPECT_EQ(Entry(700)->level, 1);
    EXPECT_EQ(Entry(701), nullptr);
    EXPECT_EQ(Messages(), 1);  // the level-up is told once
}

TEST_F(TreasureTest, OtherTreasuresGrowToTheirMaximumAndOneItemWornTwiceGrowsTwice) {
    // Each slot takes part: the item worn in both grows by the amount twice.
    ManRole& r = Wearer(700, 53, 100, 700, 53, 100);
    r.AddTreasureGrowth(&gFameList3, 30);
    EXPECT_EQ(Entry(700)->count, 60);
    EXPECT_EQ(Entry(700)->percent, 60);
    r.AddTreasureGrowth(&gFameList3, 500);
    EXPECT_EQ(Entry(700)->count, 100);
    EXPECT_EQ(Entry(700)->percent, 100);
    EXPECT_EQ(gFameList3.id, 1);
    EXPECT_EQ(Messages(), 0);

    EXPECT_EQ(r.MarkTreasureComplete(&gFameList3), 700);
    EXPECT_EQ(Entry(700)->complete, 1);
    EXPECT_EQ(r.MarkTreasureComplete(&gFameList3), 0);
    r.AddTreasureGrowth(&gFameList3, 5);  // complete: unchanged
    EXPECT_EQ(Entry(700)->count, 100);

    ManRole& none = Wearer(0, 0, 0);
    EXPECT_EQ(none.AddTreasureGrowth(&gFameList3, 5), 0u);
}

TEST_F(TreasureTest, ATreasureWithoutAMaximumIsCompleteFromItsFirstGrowth) {
    ManRole& r = Wearer(700, 53, 0);
    r.AddTreasureGrowth(&gFameList3, 40);
    ASSERT_NE(Entry(700), nullptr);
    EXPECT_EQ(Entry(700)->count, 0);
    EXPECT_EQ(Entry(700)->percent, 100);
    EXPECT_EQ(Entry(700)->complete, 1);
}

TEST_F(TreasureTest, ElementTreasuresGrowByTheActionsElement) {
    ManRole& r = Wearer(700, 51, 100, 701, 51, 100);
    r.treasure[0].dword156 = 0x00000100;  // wood
    r.treasure[1].dword156 = 0x00010000;  // water
    ActionRecord a{};
    a.element = 2;  // wood
    EXPECT_EQ(r.GrowElementTreasure(&gFameList3, &a), 1u);
    EXPECT_EQ(Entry(700)->count, 12);
    EXPECT_EQ(Entry(701), nullptr);
    a.element = 6;
    EXPECT_EQ(r.GrowElementTreasure(&gFameList3, &a), 0u);
    a.element = 0;
    EXPECT_EQ(r.GrowElementTreasure(&gFameList3, &a), 0u);
    EXPECT_EQ(r.GrowElementTreasure(&gFameList3, nullptr), 0u);
    EXPECT_EQ(Entry(700)->count, 12);
}

// The growth maximum at its bounds: a maximum of 1 takes its one point and
// leaves completing to the treasure page; an entry that exists for a
// treasure without a maximum is completed by its next growth.
TEST_F(TreasureTest, GrowthAtTheSmallestMaximums) {
    ManRole& r = Wearer(700, 53, 1);
    r.AddTreasureGrowth(&gFameList3, 0);
    ASSERT_NE(Entry(700), nullptr);
    EXPECT_EQ(Entry(700)->count, 0);
    EXPECT_EQ(Entry(700)->percent, 0);
    r.AddTreasureGrowth(&gFameList3, 1);
    EXPECT_EQ(Entry(700)->count, 1);
    EXPECT_EQ(Entry(700)->percent, 100);
    EXPECT_EQ(Entry(700)->complete, 0);
    EXPECT_EQ(r.MarkTreasureComplete(&gFameList3), 700);
    EXPECT_EQ(Entry(700)->complete, 1);

    FreeFameLists();
    ManRole& bare = Wearer(701, 53, 0);
    AppendCount(&gFameList3, 701);
    bare.AddTreasureGrowth(&gFameList3, 9);
    EXPECT_EQ(Entry(701)->count, 0);
    EXPECT_EQ(Entry(701)->percent, 100);
    EXPECT_EQ(Entry(701)->complete, 1);
}

// A level treasure worn only in the second place grows and gives its level.
TEST_F(TreasureTest, ALevelTreasureInTheSecondPlaceGrows) {
    ManRole& r = Wearer(700, 53, 100, 701, 37, 1000);
    EXPECT_EQ(r.GrowTreasureLevel(&gFameList3, 37, 60), 0u);
    EXPECT_EQ(Entry(700), nullptr);
    ASSERT_NE(Entry(701), nullptr);
    EXPECT_EQ(Entry(701)->count, 60);
    EXPECT_EQ(Entry(701)->level, 0);
    EXPECT_EQ(r.GrowTreasureLevel(&gFameList3, 37, 5), 1u);
    EXPECT_EQ(Entry(701)->level, 1);
    EXPECT_EQ(r.GetTreasureLevel(&gFameList3), 1);
}

}  // namespace
