// Who takes part in the result pages' member steps: the treasure growth
// and the new techniques look at members proper (a member, not a guard, not
// the spirit, without flag E) with their member record, that are not out;
// the first one that qualifies in slot order is picked.
#include <cstring>
#include <vector>

#include "battle/results/battle_results.h"
#include "tests/battle/results/results_fixture.h"
#include "tools/obj_db_writer.h"
#include "world/org/count_list.h"
#include "world/party/item_list.h"

namespace {

constexpr uint16_t kTreasure = 300, kGrown = 301;
constexpr uint16_t kTechnique = 50, kNext = 51;

class ResultMembersPins : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        Table({{kTreasure, Treasure("Pearl", kGrown)},
               {kGrown, ObjectRecordBytes("Moon Pearl", 0, {})},
               {kTechnique, Technique("Slash", kNext, 2)},
               {kNext, Technique("Cleave", kNext, 0)}});
    }
    // Slot `slot` as member `member`, wearing a treasure grown full and one
    // technique's points gathered.
    ManRole& Ready(int slot, int member) {
        ManRole& r = Member(slot, member);
        r.name = "M";
        r.treasureId[0] = kTreasure;
        EXPECT_EQ(ReadObjRecord(&r.treasure[0], kTreasure), 1);
        MemberBattleRecord* b = r.battleRecord;
        b->nextTechnique = kTechnique | kTechniqueLearned;
        b->pointsNeeded = 1;
        b->techniquePoints = 5;
        return r;
    }
};

TEST_F(ResultMembersPins, OnlyStandingMembersProperAreLookedAt) {
    struct Case {
        const char* what;
        void (*spoil)(ManRole&);
        uint8_t pick;
    };
    const Case cases[] = {
        {"a member proper", [](ManRole&) {}, 0},
        {"out", [](ManRole& r) { r.out = 1; }, 1},
        {"a guard", [](ManRole& r) { r.guard = 1; }, 1},
        {"the spirit", [](ManRole& r) { r.spirit = 1; }, 1},
        {"flag E", [](ManRole& r) { r.spareFlag = 1; }, 1},
        {"not a member", [](ManRole& r) { r.member = 0; }, 1},
        {"no member record", [](ManRole& r) { r.baseStats = nullptr; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step == 0 ? "treasure" : "technique");
            ResetBattleServices();
            FreeFameLists();
            FreeItemLists();
            ManRole& first = Ready(0, 0);
            Ready(1, 1);
            SetCount(&gFameList3, kTreasure, 10);
            c.spoil(first);
            if (step == 0)
                CollectTreasureGrowth();
            else
                CollectNewSkills();
            EXPECT_EQ(gResultPick, c.pick);
        }
    }
}

}  // namespace

namespace {

// State 96 (a page with nothing to show) hands the fight back at once: the
// menu closed and time running; the states without a page leave.
TEST_F(ResultMembersPins, StatesWithoutAPageEndAtOnce) {
    for (int state : {96, 105, 106, 109}) {
        SCOPED_TRACE(state);
        ResetBattleServices();
        fMenu = state;
        mStop = 1;
        gLeaveBattle = 0;
        BattleResults();
        if (state == 96) {
            EXPECT_EQ(fMenu, 0);
            EXPECT_EQ(mStop, 0u);
            EXPECT_EQ(gLeaveBattle, 0u);
        } else {
            EXPECT_EQ(gLeaveBattle, 1u);
        }
    }
}

}  // namespace

namespace {

// A confirm turns a page only from its frame on: the victory page from 20
// (and not while its box grows), the level page from 30 once ready, the
// new-art page and the technique and treasure pages from 21, the spoils and
// defeat pages from 20; where it leads and which member it keeps.
TEST_F(ResultMembersPins, AConfirmTurnsEachPageFromItsFrame) {
    struct Case {
        int state, timer;
        int busy, ready, pick, newThing;
        int next;           // fMenu after the confirm
        uint8_t pickAfter;  // gResultPick after
        uint32_t leave;
    };
    const int none = kNoPick;
    const Case cases[] = {
        {98, 0, 0, 0, 3, 0, 99, kNoPick, 0},
        {100, 19, 0, 0, none, 0, 100, kNoPick, 0},
        {100, 20, 0, 0, none, 0, 101, kNoPick, 0},
        {100, 25, 1, 0, none, 0, 100, kNoPick, 0},
        {101, 29, 0, 1, 2, 0, 101, 2, 0},
        {101, 30, 0, 0, 2, 0, 101, 2, 0},
        {101, 30, 0, 1, 2, 0, 110, 2, 0},
        {101, 30, 0, 1, none, 0, 102, kNoPick, 0},
        {110, 0, 0, 0, 2, 1, 111, 2, 0},
        {110, 0, 0, 0, 2, 0, 101, kNoPick, 0},
        {111, 20, 0, 0, 2, 1, 111, 2, 0},
        {111, 21, 0, 0, 2, 1, 101, kNoPick, 0},
        {112, 20, 0, 0, 2, 1, 112, 2, 0},
        {112, 21, 0, 0, 2, 1, 112, kNoPick, 0},
        {113, 20, 0, 0, 2, 1, 113, 2, 0},
        {113, 21, 0, 0, 2, 1, 113, kNoPick, 0},
        {102, 19, 0, 0, none, 0, 102, kNoPick, 0},
        {102, 20, 0, 0, none, 0, 0, kNoPick, 1},
        {103, 19, 0, 0, none, 0, 103, kNoPick, 0},
        {103, 20, 0, 0, none, 0, 0, kNoPick, 1},
        {104, 0, 0, 0, none, 0, 104, kNoPick, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " at " << c.timer << " busy " << c.busy << " ready " << c.ready
                                          << " pick " << c.pick << " new " << c.newThing);
        ResetBattleServices();
        fMenu = c.state;
        gResultTimer = c.timer;
        gResults.busy = c.busy;
        gResults.ready = c.ready;
        gResultPick = uint8_t(c.pick);
        gNewThing = c.newThing;
        gLeaveBattle = 0;
        ConfirmResultPage();
        EXPECT_EQ(fMenu, c.next);
        EXPECT_EQ(gResultPick, c.pickAfter);
        EXPECT_EQ(gLeaveBattle, c.leave);
        const bool turned = c.next != c.state || c.pickAfter != uint8_t(c.pick);
        if (turned && c.leave == 0) {
            EXPECT_EQ(gResultTimer, 0);
            EXPECT_EQ(gResultHeight, 0);
        }
        if (c.state == 111 || c.state == 112 || c.state == 113) EXPECT_EQ(gNewThing, turned ? 0 : 1);
    }
}

// A treasure grown without a successor shows alone: the name of a successor
// from an earlier page is cleared.
TEST_F(ResultMembersPins, ATreasureWithoutASuccessorClearsTheSecondName) {
    ManRole& r = Ready(0, 0);
    std::strcpy(gResults.secondName, "Old");
    r.treasure[0].word150 = 0;
    SetCount(&gFameList3, kTreasure, 10);
    CollectTreasureGrowth();
    EXPECT_EQ(gResultPick, 0);
    EXPECT_STREQ(gResults.learnedName, "Pearl");
    EXPECT_STREQ(gResults.secondName, "");
}

}  // namespace
