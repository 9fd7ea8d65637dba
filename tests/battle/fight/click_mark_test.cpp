// A click leaves its mark on the field only where no panel or target choice
// is open (the menus with their own pointers take the click).
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_frame.h"
#include "battle/input/input_state.h"
#include "world/walk/key_state.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, AClickMarksTheFieldOnlyOutsideThePanels) {
    const struct {
        int32_t menu;
        bool marks;
    } cases[] = {{1, false},  {2, false},  {3, false},  {4, false}, {5, false}, {8, false}, {9, false},
                 {27, false}, {30, false}, {41, false}, {80, false}, {0, true}, {6, true},  {42, true},
                 {99, true},  {104, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        fMenu = c.menu;
        SEL = 0;
        gFrame.clickWord = 0;
        gFrame.clickX = gFrame.clickY = 0;
        gFrame.idleCursor = 0;
        gKeyInput.mouseX = 123;
        gKeyInput.mouseY = 234;
        gKeyState[kKeyMouseLeft].framesHeld = 1;
        DrawBattleCursor();
        gKeyState[kKeyMouseLeft].framesHeld = 0;
        // (The mark's act has no art here: it ends at once, the point stays.)
        EXPECT_EQ(gFrame.clickX, c.marks ? 123 : 0);
        EXPECT_EQ(gFrame.clickY, c.marks ? 234 : 0);
    }
    fMenu = 0;
}

// The pointer's quiet frames count up to 300 and start again at a move, a
// click of either button.
TEST_F(ScriptPinTest, ThePointersQuietFramesStartAgainAtAnyMouseEvent) {
    const struct {
        bool left, right, moved;
        uint32_t after;
    } cases[] = {{false, false, false, 51}, {true, false, false, 1}, {false, true, false, 1}, {false, false, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right << c.moved);
        fMenu = 3;
        gFrame.idleCursor = 50;
        gKeyState[kKeyMouseLeft].framesHeld = c.left ? 1 : 0;
        gKeyState[kKeyMouseRight].framesHeld = c.right ? 1 : 0;
        gBattleInput.mouseMoved = c.moved ? 1 : 0;
        DrawBattleCursor();
        EXPECT_EQ(gFrame.idleCursor, c.after);
    }
    gKeyState[kKeyMouseLeft].framesHeld = gKeyState[kKeyMouseRight].framesHeld = 0;
    gBattleInput.mouseMoved = 0;
    gFrame.idleCursor = 299;
    DrawBattleCursor();
    EXPECT_EQ(gFrame.idleCursor, 300u);
    DrawBattleCursor();
    EXPECT_EQ(gFrame.idleCursor, 300u);
    fMenu = 0;
}

}  // namespace
}  // namespace script_ops
