// A move of a home outside the opening (no frame runs) still sorts the
// field: the depths, the draw order and the enemies' order follow at once;
// the party's leave empties its depth.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_frame.h"
#include "battle/battle_state.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, AMovedHomeSortsTheFieldAtOnce) {
    const struct {
        const char* line;
        int32_t y1;  // enemy 1's depth
        int32_t order[3];
        int32_t enemies[2];
    } cases[] = {{"movehome 1 0 -100", 160, {1, 0, 20}, {1, 0}},
                 {"movehome 1 7 0", 260, {0, 1, 20}, {0, 1}},
                 {"movehome 1 0 100", 360, {0, 20, 1}, {0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        for (int32_t& p : gFrame.position) p = 5;
        for (int32_t& a : gArrangeOrder) a = 9;
        gEnemyTargetOrder[0] = gEnemyTargetOrder[1] = 7;
        EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
        EXPECT_EQ(gFrame.position[0], 200);
        EXPECT_EQ(gFrame.position[1], c.y1);
        EXPECT_EQ(gFrame.position[20], 287);
        EXPECT_EQ(gFrame.position[2], 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gArrangeOrder[i], c.order[i]) << i;
        EXPECT_EQ(gArrangeOrder[3], -1);
        EXPECT_EQ(gEnemyTargetOrder[0], c.enemies[0]);
        EXPECT_EQ(gEnemyTargetOrder[1], c.enemies[1]);
    }
}

TEST_F(TraceTest, ThePartysLeaveEmptiesItsDepth) {
    LoadOne("partyleaves");
    for (int32_t& p : gFrame.position) p = 5;
    EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
    EXPECT_EQ(gFrame.position[20], 0);
    EXPECT_EQ(gFrame.position[0], 200);
    EXPECT_EQ(gFrame.position[1], 260);
}

}  // namespace
}  // namespace script_trace
