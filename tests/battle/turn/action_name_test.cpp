// The action's name as a turn opens: a member's stands at (280, 0) for 35
// frames; an enemy's drops in from the top for as long. A name of one
// letter is a name.
#include <cstring>
#include <string>

#include "battle/action/performers.h"
#include "battle/screen/battle_messages.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"

namespace {

// Battle messages are cleared before and after each test, so the message list holds only the names
// that the steps under test add.
class ActionNamePinsTest : public NoGuardsTest<RoleTest> {
protected:
    void SetUp() override {
        NoGuardsTest<RoleTest>::SetUp();
        ClearBattleMessages();
        gOpeningSlot = 0x80;
    }
    void TearDown() override {
        ClearBattleMessages();
        // Each test swaps in an approach performer that returns 0; the defaults are put back so
        // later tests do not keep it.
        UseDefaultPerformers();
        NoGuardsTest<RoleTest>::TearDown();
    }
};

TEST_F(ActionNamePinsTest, AMembersActionNameStandsAt280And0For35Frames) {
    ManRole& m = Member(0, 0);
    Enemy(0);
    gCurRole = EmptyOrderEntry();
    gCurRole.id = 20;
    gAllyQueued[0] = 1;
    gTurnOpened = 0;
    m.BeginRoleAction(0);
    m.SetCommand(200);
    gPerformers.approach = [](Role*, Role*, int) { return 0; };
    // Six bytes copy "Sweep" together with its terminator, so the message text compares whole.
    std::memcpy(m.actionName, "Sweep", 6);
    RunPartyMemberStep(0);
    ASSERT_NE(gBattleMsgs, nullptr);
    EXPECT_EQ(gBattleMsgs->next, nullptr);
    EXPECT_EQ(std::string(gBattleMsgs->text), "Sweep");
    EXPECT_EQ(gBattleMsgs->x, 280);
    EXPECT_EQ(gBattleMsgs->y, 0);
    EXPECT_EQ(gBattleMsgs->life, 35);
    EXPECT_EQ(gBattleMsgs->flags, 0u);
    // A second step for the same member adds no second message behind the first.
    RunPartyMemberStep(0);
    EXPECT_EQ(gBattleMsgs->next, nullptr) << "shown once";
}

TEST_F(ActionNamePinsTest, AnEnemysActionNameDropsInFor35Frames) {
    Member(0, 0);
    MonRole& e = Enemy(0);
    e.BeginRoleAction(0);
    e.command = 200;
    e.subCommand = 100;
    gPerformers.approach = [](Role*, Role*, int) { return 0; };
    gMonTimerRunning[0] = 0;
    gCurRole = EmptyOrderEntry();
    gCurRole.id = 0;
    gCurRole.kind = 2;
    std::memcpy(e.actionName, "Z", 2);  // one letter: the name is there
    RunEnemyStep(0);
    ASSERT_NE(gBattleMsgs, nullptr);
    EXPECT_EQ(std::string(gBattleMsgs->text), "Z");
    // The enemy's name shares the member's x and 35-frame life but carries kMsgDrop where the
    // member's flags are 0; its y is left unchecked.
    EXPECT_EQ(gBattleMsgs->x, 280);
    EXPECT_EQ(gBattleMsgs->life, 35);
    EXPECT_EQ(gBattleMsgs->flags, uint32_t(kMsgDrop));
}

}  // namespace
