// Treasure growth at its bounds: the level-up message of the victory
// growth, the first and last element of the element treasures, the level
// count at its top and a growth that stands above a lowered maximum.
#include <cstring>

#include "battle/manrole/man_texts.h"
#include "tests/battle/manrole/treasure_fixture.h"

namespace {

using TreasurePinsTest = TreasureTest;

// The victory growth tells a level-up of the level treasure once, at its
// place, with its life and flags; a growth without a level-up tells nothing.
TEST_F(TreasurePinsTest, TheVictoryGrowthsLevelUpMessage) {
    ManRole& r = Wearer(700, 37, 1000);
    EXPECT_EQ(r.AddTreasureGrowth(&gFameList3, 49), 1u);
    EXPECT_EQ(Messages(), 0);
    EXPECT_EQ(Entry(700)->level, 0);
    EXPECT_EQ(Entry(700)->pointsToNext, 1);
    EXPECT_EQ(r.AddTreasureGrowth(&gFameList3, 1), 1u);
    ASSERT_EQ(Messages(), 1);
    const BattleMessage& m = *gBattleMsgs;
    EXPECT_EQ(m.x, 280);
    EXPECT_EQ(m.y, 10);
    EXPECT_EQ(m.life, 40);
    EXPECT_EQ(m.flags, uint32_t(kMsgStrip | kMsgCentred));
    EXPECT_EQ(m.flags, 0x40000002u);
    EXPECT_STREQ(m.text, kTreasureLevelUpText);
    EXPECT_EQ(Entry(700)->level, 1);
    EXPECT_EQ(Entry(700)->count, 50);
}

// A level treasure worn beside another kind: each grows its own way in one
// call, and the other kind's new entry takes the amount up to its maximum.
TEST_F(TreasurePinsTest, ALevelTreasureAndAnotherGrowTogether) {
    const struct {
        uint16_t amount, max;
        uint16_t count, percent;
    } cases[] = {{30, 100, 30, 30}, {100, 100, 100, 100}, {150, 100, 100, 100}, {1, 3, 1, 33}, {2, 3, 2, 66}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " of " << c.max);
        FreeFameLists();
        ClearBattleMessages();
        ManRole& r = Wearer(701, 53, c.max, 700, 37, 5000);
        EXPECT_EQ(r.AddTreasureGrowth(&gFameList3, c.amount), 1u);
        ASSERT_NE(Entry(701), nullptr);
        EXPECT_EQ(Entry(701)->count, c.count);
        EXPECT_EQ(Entry(701)->percent, c.percent);
        EXPECT_EQ(Entry(701)->complete, 0);
        ASSERT_NE(Entry(700), nullptr);
        EXPECT_EQ(Entry(700)->count, c.amount);
        EXPECT_EQ(gFameList3.id, 2);
    }
}

// The element treasures grow for each of the five elements, and for none
// outside them; a treasure of another type or without the element byte does
// not grow.
TEST_F(TreasurePinsTest, ElementTreasuresAtEachElement) {
    for (uint16_t element = 0; element <= 7; ++element) {
        SCOPED_TRACE(element);
        FreeFameLists();
        ManRole& r = Wearer(700, 51, 100);
        // Every element byte is set.
        r.treasure[0].dword156 = 0x01010101;
        r.treasure[0].byte160 = 1;
        ActionRecord a{};
        a.element = element;
        const bool grows = element >= 1 && element <= 5;
        EXPECT_EQ(r.GrowElementTreasure(&gFameList3, &a), grows ? 1u : 0u);
        if (grows) {
            ASSERT_NE(Entry(700), nullptr);
            EXPECT_EQ(Entry(700)->count, 12);
            EXPECT_EQ(Entry(700)->percent, 12);
        } else {
            EXPECT_EQ(Entry(700), nullptr);
        }
    }
}

TEST_F(TreasurePinsTest, OnlyTheElementTreasureOfTheActionsElementGrows) {
    ManRole& r = Wearer(700, 51, 50, 701, 53, 100);
    r.treasure[0].byte160 = 1;   // the fifth element only
    r.treasure[1].byte160 = 1;   // not an element treasure
    ActionRecord a{};
    a.element = 5;
    EXPECT_EQ(r.GrowElementTreasure(&gFameList3, &a), 1u);
    EXPECT_EQ(Entry(700)->count, 12);
    EXPECT_EQ(Entry(700)->percent, 24);
    EXPECT_EQ(Entry(701), nullptr);
    a.element = 4;
    EXPECT_EQ(r.GrowElementTreasure(&gFameList3, &a), 0u);
    EXPECT_EQ(Entry(700)->count, 12);
    // Grown on to its maximum, and no further.
    a.element = 5;
    for (int i = 0; i < 5; ++i) r.GrowElementTreasure(&gFameList3, &a);
    EXPECT_EQ(Entry(700)->count, 50);
    EXPECT_EQ(Entry(700)->percent, 100);
    // Two element treasures of different ids both grow.
    ManRole& two = Wearer(702, 51, 100, 703, 51, 100);
    two.treasure[0].byte160 = 1;
    two.treasure[1].byte160 = 1;
    EXPECT_EQ(two.GrowElementTreasure(&gFameList3, &a), 1u);
    EXPECT_EQ(Entry(702)->count, 12);
    EXPECT_EQ(Entry(703)->count, 12);
}

// The level count stops at its top: an entry at 65535 levels no further,
// but the level-up is still reported and the points run on.
TEST_F(TreasurePinsTest, TheLevelCountStopsAtItsTop) {
    const struct {
        uint16_t level, points, amount;
        uint16_t levelAfter, pointsAfter;
    } cases[] = {{65534, 1, 1, 65535, 513}, {65535, 1, 1, 65535, 513}, {65535, 2, 1, 65535, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.points);
        FreeFameLists();
        ManRole& r = Wearer(700, 37, 5000);
        CountNode* n = AppendCount(&gFameList3, 700);
        n->level = c.level;
        n->pointsToNext = c.points;
        EXPECT_EQ(r.GrowTreasureLevel(&gFameList3, 37, c.amount), c.points <= c.amount ? 1u : 0u);
        EXPECT_EQ(Entry(700)->level, c.levelAfter);
        EXPECT_EQ(Entry(700)->pointsToNext, c.pointsAfter);
    }
}

// A level entry that is complete neither grows nor levels; a type that no
// treasure has gives nothing.
TEST_F(TreasurePinsTest, ACompleteOrMissingLevelTreasureDoesNotLevel) {
    ManRole& r = Wearer(700, 37, 100);
    CountNode* n = AppendCount(&gFameList3, 700);
    n->level = 2;
    n->pointsToNext = 5;
    n->count = 100;
    n->complete = 1;
    EXPECT_EQ(r.GrowTreasureLevel(&gFameList3, 37, 60), 0u);
    EXPECT_EQ(n->level, 2);
    EXPECT_EQ(n->pointsToNext, 5);
    EXPECT_EQ(r.GrowTreasureLevel(&gFameList3, 38, 60), 0u);
    EXPECT_EQ(gFameList3.id, 1);
    // A level treasure's growth stops at its maximum while its level runs on.
    FreeFameLists();
    ManRole& g = Wearer(700, 37, 70);
    EXPECT_EQ(g.GrowTreasureLevel(&gFameList3, 37, 60), 0u);  // a new entry stays at level 0
    EXPECT_EQ(g.GrowTreasureLevel(&gFameList3, 37, 60), 1u);
    EXPECT_EQ(g.GrowTreasureLevel(&gFameList3, 37, 60), 1u);
    EXPECT_EQ(Entry(700)->count, 70);
    EXPECT_EQ(Entry(700)->percent, 100);
    EXPECT_EQ(Entry(700)->level, 2);
    EXPECT_EQ(Entry(700)->pointsToNext, 0);
    // Without a treasure of the type the level is 0.
    ManRole& none = Wearer(701, 53, 100);
    EXPECT_EQ(none.GetTreasureLevel(&gFameList3), 0);
    // A level treasure without an entry has level 0.
    ManRole& fresh = Wearer(702, 37, 100);
    EXPECT_EQ(fresh.GetTreasureLevel(&gFameList3), 0);
}

// The completed treasure of the results: the first that reached its
// maximum, its growth held to the maximum when it stands above it; one that
// has not reached it is passed over for the second place.
TEST_F(TreasurePinsTest, TheCompletedTreasureIsTheFirstAtItsMaximum) {
    const struct {
        uint16_t count0, count1;
        uint16_t id;
        uint16_t countAfter;
    } cases[] = {
        {99, 99, 0, 0}, {100, 99, 700, 100}, {99, 100, 701, 100}, {150, 100, 700, 100}, {0, 101, 701, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count0 << "/" << c.count1);
        FreeFameLists();
        ManRole& r = Wearer(700, 53, 100, 701, 53, 100);
        AppendCount(&gFameList3, 700)->count = c.count0;
        AppendCount(&gFameList3, 701)->count = c.count1;
        EXPECT_EQ(r.MarkTreasureComplete(&gFameList3), c.id);
        if (c.id != 0) {
            EXPECT_EQ(Entry(c.id)->count, c.countAfter);
            EXPECT_EQ(Entry(c.id)->complete, 1);
        }
        const uint16_t other = c.id == 700 ? 701 : 700;
        EXPECT_EQ(Entry(other)->complete, 0);
    }
    // A worn treasure without an entry is passed over.
    FreeFameLists();
    ManRole& r = Wearer(700, 53, 100, 701, 53, 100);
    AppendCount(&gFameList3, 701)->count = 100;
    EXPECT_EQ(r.MarkTreasureComplete(&gFameList3), 701);
}

// Each slot takes part in the element growth as in the victory growth: one
// element treasure worn in both places grows by 12 twice, up to its maximum.
TEST_F(TreasurePinsTest, AnElementTreasureWornInBothPlacesGrowsTwice) {
    ManRole& r = Wearer(700, 51, 30, 700, 51, 30);
    r.treasure[0].byte160 = 1;
    r.treasure[1].byte160 = 1;
    ActionRecord a{};
    a.element = 5;
    EXPECT_EQ(r.GrowElementTreasure(&gFameList3, &a), 1u);
    ASSERT_NE(Entry(700), nullptr);
    EXPECT_EQ(Entry(700)->count, 24);
    EXPECT_EQ(Entry(700)->percent, 80);
    EXPECT_EQ(gFameList3.id, 1);
    EXPECT_EQ(r.GrowElementTreasure(&gFameList3, &a), 1u);
    EXPECT_EQ(Entry(700)->count, 30);
    EXPECT_EQ(Entry(700)->percent, 100);
}

}  // namespace
