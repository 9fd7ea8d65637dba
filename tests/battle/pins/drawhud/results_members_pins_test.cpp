// Who takes part in the result pages' member steps: the treasure growth
// and the new techniques look at members proper (a member, not a guard, not
// the spirit, without flag E) with their member record, that are not out;
// the first one that qualifies in slot order is picked.
#include <vector>

#include "battle/results/battle_results.h"
#include "tests/battle/enemy/enemy_fixture.h"
#include "tools/obj_db_writer.h"
#include "world/org/count_list.h"
#include "world/party/item_list.h"

namespace {

constexpr uint16_t kTreasure = 300, kGrown = 301;
constexpr uint16_t kTechnique = 50, kNext = 51;

class ResultMembersPins : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        FreeItemLists();
        TagStream s;
        s.Tag(1000).Text("Pearl");
        s.Word(ObjWordTag(16), 10);
        s.Tag(24).U16(0).U16(kGrown);
        ObjFixedFields technique;
        technique.kind = 20;
        Table({{kTreasure, s.End()},
               {kGrown, ObjectRecordBytes("Moon Pearl", 0, {})},
               {kTechnique, ObjectRecordBytes("Slash", 0, {{16, kNext}, {15, 2}}, technique)},
               {kNext, ObjectRecordBytes("Cleave", 0, {{16, kNext}, {15, 0}}, technique)}});
    }
    void TearDown() override {
        FreeItemLists();
        EnemyTest::TearDown();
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
