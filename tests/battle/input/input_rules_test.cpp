// The command input at its edges: the stack skill's threshold in the icon
// menu and the icon menu opening for a member whose gauge has filled.
#include "battle/battle_start.h"
#include "battle/input/command_menu.h"
#include "battle/input/command_panels.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/input/input_fixture.h"
#include "world/org/count_list.h"

namespace {

using InputRulesTest = BattleInputTest;

// The stack skill (code 39) is offered greyed while the member's skill value
// of kind 39 is below 10, and offered from 10 on.
TEST_F(InputRulesTest, TheStackSkillIsOfferedFromSkillValueTen) {
    for (const auto& [value, offered] : {std::pair{9, 0}, std::pair{10, 1}, std::pair{0, 0}, std::pair{100, 1}}) {
        SCOPED_TRACE(value);
        StackSkill(value);
        ResetCommandFlags();
        ASSERT_EQ(gExtraCount, 1);
        EXPECT_EQ(gExtraCodes[0], 39);
        EXPECT_EQ(gIconEnabled[6], offered);
    }
}

// A member whose gauge fills commands: the next drawing of the menus opens
// its icon menu (state 0 becomes 1) with the panel at (240, 140), opening
// step by step while time stands still. Nobody commanding, the automatic
// attack keeps state 0.
TEST_F(InputRulesTest, AReadyMemberGetsItsIconMenuAt240And140) {
    SEL = 0;
    fMenu = kMenuNone;
    gPanelOpenStep = 0;
    gMenuPosX = gMenuPosY = 0;
    gBattleLive = 1;
    Stop = mStop = 0;
    for (int i = 0; i < kCombatantIds; ++i) gArrangeOrder[i] = -1;
    ManRole& m = gManRoles[0];
    m.gauge = uint16_t(gGaugeFull);
    RunPartyMemberStep(0);
    ASSERT_EQ(SEL, 20);
    DrawCommandMenu();
    EXPECT_EQ(fMenu, kMenuIcons);
    EXPECT_EQ(gMenuPosX, 240);
    EXPECT_EQ(gMenuPosY, 140);
    EXPECT_EQ(gPanelOpenStep, 1);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(mStop, 1);

    SEL = 0;
    fMenu = kMenuNone;
    gAutoAttack = 1;
    DrawCommandMenu();
    EXPECT_EQ(fMenu, kMenuNone);
}

// A target confirm on the whole enemy side counts the standing enemies into
// the member's stored command and raises the marking flag, so the turn does
// not count them again.
TEST_F(InputRulesTest, AWholeSideConfirmMarksItsTargets) {
    gManCommands[0] = StoredCommand{};
    gOrder.targetsMarked = 0;
    fMenu = kMenuTarget;
    si = 2;
    gWholeSide = 1;
    MS = 2;
    Seld = 1;
    DoMenuChoice();
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(gManCommands[0].wholeSide, 1);
    EXPECT_EQ(gManCommands[0].targetCount, 2);
    EXPECT_EQ(gOrder.targetsMarked, 1);
}

// A confirm while an action runs takes back the last cancellable number of
// the action's target: for a member's action on the party, the party role it
// aims at, not the enemy of the same number.
TEST_F(InputRulesTest, AConfirmCancelsTheNumberOnThePartyRoleAHealAimsAt) {
    ManRole& actor = gManRoles[0];
    ManRole& ally = gManRoles[1];
    MonRole& enemy = gMonRoles[1];
    for (Role* r : {static_cast<Role*>(&ally), static_cast<Role*>(&enemy)}) {
        r->statusDword = 0x8;
        r->PushShownNumber(9097);
        r->SetDamageDigits(40);
        r->CommitShownNumber(1);
    }
    actor.BeginRoleAction(1);
    gCurRole = EmptyOrderEntry();
    gCurRole.id = kFirstManId;
    gCurRole.manCommandSet = 1;
    SEL = 0;
    fMenu = kMenuNone;
    Press(kKeyConfirm);
    EXPECT_EQ(ally.numberCancelled, 1u);
    EXPECT_EQ(enemy.numberCancelled, 0u);
}

}  // namespace
