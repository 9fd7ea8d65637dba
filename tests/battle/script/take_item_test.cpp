// Taking items with a count of 0 or below: nothing is taken from a count
// that is not above 0, and a record with both counts at 0 or below goes.
#include "tests/battle/script/script_trace_fixture.h"

#include "world/party/item_list.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, TakingItemsSkipsCountsNotAboveZero) {
    const struct {
        int16_t count, newCount;
        int take;
        int16_t countAfter, newAfter;
        bool gone;
    } cases[] = {{0, 3, 2, 0, 1, false},  {-2, 3, 2, -2, 1, false}, {0, 2, 2, 0, 0, true},
                 {-1, 1, 1, -1, 0, true}, {2, -1, 1, 1, -1, false}, {2, -1, 2, 0, -1, true},
                 {1, 1, 5, 0, 0, true},   {3, 0, 0, 3, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.newCount << " take " << c.take);
        FreeItemLists();
        ItemRecord* item = AddItem(&gInventory, 2001, 1, kAddCount);
        ASSERT_NE(item, nullptr);
        item->count = c.count;
        item->newCount = c.newCount;
        LoadOne("takeitem 2001 " + std::to_string(c.take));
        EXPECT_EQ(Call(), "46/0 [1] L1 S0 =1");
        ItemRecord* now = FindItem(gInventory, 2001);
        if (c.gone) {
            EXPECT_EQ(now, nullptr);
            continue;
        }
        ASSERT_EQ(now, item);
        EXPECT_EQ(item->count, c.countAfter);
        EXPECT_EQ(item->newCount, c.newAfter);
    }
}

}  // namespace
}  // namespace script_trace
