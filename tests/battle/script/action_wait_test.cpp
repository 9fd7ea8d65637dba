// The wait for a scripted action: its limit counted exactly, and an actor
// taken off the queue ending it.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/role/mon_battle.h"
#include "battle/turn/attack_order.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, AnActionThatNeverComesIsWaitedForItsLimit) {
    LoadOne("attack 1 20");
    gMonBattle.triggerHold = 1;  // the queue is never taken from
    const int calls = CallsWhile(9, 10000);
    gMonBattle.triggerHold = 0;
    EXPECT_EQ(calls, int(kFigWaitLimit));
    EXPECT_EQ(FigScriptState().op, 46);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(FigScriptState().stayFrames, 0u);
}

// A queued actor that left the queue without its turn ends the wait.
TEST_F(ScriptPinTest, AnActorTakenOffTheQueueEndsTheWait) {
    LoadOne("attack 1 20");
    gMonBattle.triggerHold = 1;
    RunFightScript();
    ASSERT_TRUE(IsInAttackOrder(1));
    RunFightScript();
    EXPECT_EQ(FigScriptState().op, 9);
    RemoveFromAttackOrder(1);
    RunFightScript();
    gMonBattle.triggerHold = 0;
    EXPECT_EQ(FigScriptState().op, 46);
}

}  // namespace
}  // namespace script_ops
