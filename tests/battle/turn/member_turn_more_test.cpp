// More of a member's turn at its edges: a chosen action with nobody to act
// on passes the turn, and a member that falls while it holds the turn
// closes it without a target (no enemy's facing lock or the party's timed
// effects are touched for it).
#include "base/memory.h"
#include "battle/role/effect_node.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

using MemberTurnMorePinsTest = TurnTest<RoleTest>;

TEST_F(MemberTurnMorePinsTest, AChosenActionWithNobodyToActOnPassesTheTurn) {
    for (const bool enemyStands : {false, true}) {
        SCOPED_TRACE(enemyStands);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        Enemy(0).out = enemyStands ? 0 : 1;
        gChosenCommand[0] = 1;
        MS = 5;  // no such enemy: the first standing one
        m.SetCommandChosen(1);
        m.ready = 1;
        Stop = mStop = 1;  // the gauge does not move
        RunPartyMemberStep(0);
        EXPECT_EQ(m.commandChosen, 0u);
        EXPECT_EQ(MS, 1);
        EXPECT_EQ(m.HasActed(), enemyStands ? 1u : 0u);
        EXPECT_EQ(m.ready, enemyStands ? 1u : 0u);
        EXPECT_EQ(Stop, enemyStands ? 1 : 0);
        EXPECT_EQ(mStop, enemyStands ? 1 : 0);
        if (enemyStands) {
            EXPECT_EQ(m.GetActionTarget(), 0);
        }
    }
}

TEST_F(MemberTurnMorePinsTest, AMemberThatFallsHoldingTheTurnClosesItWithoutATarget) {
    ManRole& m = Member(0, 0);
    ManRole& other = Member(1, 1);
    CarryEffect(other, 0x20000, false, 4);
    MonRole& down = Enemy(0);
    down.out = 1;
    MonRole& locked = Enemy(1);
    locked.facingLock = 1;
    locked.out = 1;
    gBattleOptions = 0x80;
    m.BeginRoleAction(0);
    m.SetCommand(1);
    m.out = 1;  // fallen while it holds the turn
    gCurRole = EmptyOrderEntry();
    gCurRole.id = 20;
    gAllyQueued[0] = 1;
    GetCom = 1;
    RunPartyMemberStep(0);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(gAllyQueued[0], 0);
    EXPECT_EQ(GetCom, 0);
    EXPECT_NE(other.effects, nullptr) << "no target: the party's effects stay";
    EXPECT_EQ(gBattleOptions & 0x80, 0x80u) << "no target: the locks stay";
}

}  // namespace
