// The frame a move of the home runs once the opening is over is a still
// one: the gauges do not fill in it, and the battle is live again after.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, TheMoveOfTheHomesFrameFillsNoGauge) {
    Load("battle 1\n  opening 1\n  movehome 0 1 1\n  setflag 9\n  fight 0\n");
    gOpeningSlot = 0x80;
    CallsWhile(41, 2000);
    ASSERT_EQ(FigScriptState().op, 5);
    Stop = mStop = 0;
    gCurRole = EmptyOrderEntry();
    gMonRoles[0].gauge = 10;
    gMonRoles[0].ready = 0;
    gManRoles[0].gauge = 20;
    gManRoles[0].ready = 0;
    RunFightScript();
    EXPECT_EQ(FigScriptState().op, 46);
    EXPECT_EQ(gMonRoles[0].gauge, 10);
    EXPECT_EQ(gManRoles[0].gauge, 20);
    EXPECT_EQ(gBattleLive, 1u);
}

}  // namespace
}  // namespace script_ops
