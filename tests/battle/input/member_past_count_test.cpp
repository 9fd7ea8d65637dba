// A party action's target under the mouse: only the members in the battle
// are tried, so a role in the slot just past them is never taken, even with
// its picture under the pointer.
#include "battle/battle_frame.h"
#include "battle/input/battle_input.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "tests/battle/input/target_scene_fixture.h"
#include "world/walk/key_state.h"

namespace {

using MemberPastCountTest = TargetSceneTest;

TEST_F(MemberPastCountTest, TheSlotPastTheMembersIsNeverTaken) {
    // Member 1's frame: (556, 260) to (576, 300).
    PlacedMember(1, 560, 300);
    fMenu = kMenuTarget;
    gManCommands[0].commandSet = 1;
    si = 1;
    for (uint32_t count : {2u, 1u}) {
        SCOPED_TRACE(count);
        gBattleManCount = count;
        gManRoles[1].highlight = 0;
        MS = 9;
        Seld = 0;
        gKeyInput.mouseX = 560;
        gKeyInput.mouseY = 280;
        gBattleInput.lastMouseX = 561;
        EXPECT_EQ(BattleMouseHitTest(), count == 2 ? 1 : 0);
        EXPECT_EQ(MS, count == 2 ? 2 : 9);
        EXPECT_EQ(Seld, count == 2 ? 1 : 0);
        EXPECT_EQ(gManRoles[1].highlight, count == 2 ? 1u : 0u);
    }
    gBattleManCount = 2;
}

}  // namespace
