// Without a script file the fight runs the built-in one: opening kind 0,
// a fight of 32767 turns, the end; and the end of any script leaves no
// forced end, no turn count and a live fight behind.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_start.h"
#include "battle/battle_state.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, TheBuiltInScriptOpensFightsAndEnds) {
    LoadBattleScene(1);  // no figtalk.dat in the install
    ASSERT_TRUE(FigScriptState().running);
    EXPECT_FALSE(FigScriptState().staged);
    EXPECT_EQ(FigScriptState().op, 41);
    EXPECT_EQ(FigScriptState().pc, 0);
    gOpeningSlot = 0x80;
    gBattleStart.openingKind = 7;
    CallsWhile(41, 2000);
    EXPECT_EQ(gBattleStart.openingKind, 0);
    ASSERT_EQ(FigScriptState().op, 1);
    EXPECT_EQ(FigScriptState().pc, 4);
    gFightWord = 0x12340000u;
    RunFightScript();
    EXPECT_EQ(gFightWord, 0x1234FFFFu);
    gFightWord = 0x12348000u;
    RunFightScript();
    EXPECT_EQ(FigScriptState().op, -1);
    EXPECT_EQ(FigScriptState().pc, 8);
    EXPECT_EQ(RunFightScript(), 0);
    EXPECT_FALSE(FigScriptState().running);
}

TEST_F(TraceTest, TheEndLeavesNoForcedEndNoTurnsAndALiveFight) {
    Load("battle 1\n  win\n  fight 3\n");
    RunFightScript();
    EXPECT_EQ(gForceEnd, 1u);
    RunFightScript();
    EXPECT_EQ(gFightWord & 0xFFFF, 0x8003u);
    gBattleLive = 0;
    EndFightScriptAtOnce();
    EXPECT_EQ(RunFightScript(), 0);
    EXPECT_EQ(gForceEnd, 0u);
    EXPECT_EQ(gFightWord & 0xFFFF, 0u);
    EXPECT_EQ(gBattleLive, 1u);
    EXPECT_FALSE(FigScriptState().running);
}

}  // namespace
}  // namespace script_trace
