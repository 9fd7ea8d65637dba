// The control's first success: the enemy turns about, is held by the member
// (its index and the member's slot kept), its own turn is ended (gauge,
// flags and command cleared) and it leaves the attack order; the success is
// told as a result banner for 50 frames.
#include <cstring>

#include "battle/action/action_texts.h"
#include "battle/turn/attack_order.h"
#include "battle/screen/battle_messages.h"
#include "tests/battle/action/action_fixture.h"

namespace {

class ControlTakePins : public ActionTest {};

TEST_F(ControlTakePins, TheTakenEnemysTurnEndsAndItLeavesTheOrder) {
    for (int target : {0, 2}) {
        SCOPED_TRACE(target);
        ResetBattleServices();
        ResetActionState();
        ResetAttackOrder();
        ClearBattleMessages();
        Party(0, 0);
        ManRole& m = Party(1, 1);
        for (int i = 0; i < 3; ++i) Enemy(i).SetRoleFacing(0);
        MonRole& e = gMonRoles[target];
        e.gauge = 700;
        e.acting = 1;
        e.ready = 1;
        e.command = 3;
        e.subCommand = 4;
        e.skillAmount = 9;
        AddToAttackOrder(2, target);
        Turn(kFirstManId + 1);
        gControlledEnemy = -1;
        gController = -1;
        m.SetCommand(25);
        EXPECT_EQ(ApplyBattleCommand(1, target), 1);
        EXPECT_EQ(gControlledEnemy, target);
        EXPECT_EQ(gController, 1);
        EXPECT_EQ(e.facing, 1u);
        EXPECT_EQ(e.gauge, 0u);
        EXPECT_EQ(e.acting, 0u);
        EXPECT_EQ(e.ready, 0u);
        EXPECT_EQ(e.command, 0);
        EXPECT_EQ(e.subCommand, 0);
        EXPECT_EQ(e.skillAmount, 0);
        EXPECT_FALSE(IsInAttackOrder(target));
        for (int i = 0; i < 3; ++i) {
            if (i == target) continue;
            EXPECT_EQ(gMonRoles[i].facing, 0u) << i;
        }
        ASSERT_NE(gBattleMsgs, nullptr);
        EXPECT_STREQ(gBattleMsgs->text, kControlOkText);
        EXPECT_EQ(gBattleMsgs->life, 50);
        EXPECT_EQ(gBattleMsgs->flags, 0x80000002u);
        EXPECT_EQ(m.GetCommand(), 0);
    }
}

}  // namespace
