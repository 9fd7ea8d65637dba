// After the opening the home moves run their frame with the fight still;
// the debug win gives each enemy still in a random defeat effect.
#include "tests/battle/script/script_trace_fixture.h"

#include "base/input.h"
#include "base/random.h"
#include "battle/battle_debug.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, AHomeMovedAfterTheOpeningRunsAStillFrame) {
    Load("battle 1\n  opening 0\n  movehome 1 5 -3\n  movehome 20 -2 0\n  setflag 9\n  fight 0\n");
    gOpeningSlot = 0x80;
    CallsWhile(41, 2000);
    ASSERT_EQ(FigScriptState().op, 5);
    gBattleLive = 1;
    EXPECT_EQ(Calls(2), "5/0 [0] L1 S0 =1 | 46/0 [0] L1 S0 =1");
    int16_t x = 0, y = 0;
    gMonRoles[1].GetHomePos(&x, &y);
    EXPECT_EQ(x, 165);
    EXPECT_EQ(y, 257);
}

TEST_F(TraceTest, TheDebugWinGivesEachEnemyARandomDefeatEffect) {
    LoadOne("frame");
    gBattle.battleDebug = 1;
    ResetBattleDebug();
    gMonRoles[0].defeatEffect = 5;
    gMonRoles[1].defeatEffect = 5;
    ResetRandom();
    InitRandom(3);
    const int first = Random(10) + 1, second = Random(10) + 1;
    ASSERT_FALSE(first == 1 && second == 1);
    ResetRandom();
    InitRandom(3);
    ResetInput();
    gInput.PressKey(0x1D);
    gInput.PressKey(0x11);
    EXPECT_EQ(BattleDebugKeys(), 1);
    ResetInput();
    EXPECT_EQ(gMonRoles[0].defeatEffect, first);
    EXPECT_EQ(gMonRoles[1].defeatEffect, second);
}

}  // namespace
}  // namespace script_trace
