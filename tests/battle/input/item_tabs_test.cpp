// The item list's tabs at their top and bottom edges: y in [131, 160) is
// the tab row; off it the point belongs to the list and no tab waits.
#include "tests/battle/input/input_fixture.h"

namespace {

class ItemTabsPinTest : public BattleInputTest {};

TEST_F(ItemTabsPinTest, TheTabRowsTopAndBottomEdges) {
    struct Case {
        int y, pending, hit, seld;
    };
    const Case cases[] = {{130, -1, 0, 0}, {131, 1, 1, 1}, {145, 1, 1, 1}, {159, 1, 1, 1}, {160, -1, 0, 0}, {161, -1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        fMenu = kMenuItems;
        gItemTab = 0;
        gListCount = 3;
        gListTop = 0;
        gBattleInput.pendingTab = 7;
        gBattleInput.dragY = 50;
        Seld = 1;
        EXPECT_EQ(MouseAt(267, c.y), c.hit);
        EXPECT_EQ(gBattleInput.pendingTab, c.pending);
        // Off the tabs the list's rows take the point: none there, the
        // selection and the drag dropped.
        EXPECT_EQ(Seld, c.seld);
        EXPECT_EQ(gBattleInput.dragY, c.hit ? 50 : -1);
    }
}

}  // namespace
