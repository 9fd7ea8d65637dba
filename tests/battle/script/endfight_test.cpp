// The end of the fighting (25) stays, the fight still, until the frame
// ends the battle (the fade is over), then takes the forced end back.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_state.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, TheEndOfTheFightingStaysUntilTheFadeIsOver) {
    LoadOne("endfight");
    gSpoilCount = 0;
    gLeaveBattle = 0;
    gForceEnd = 0;
    gBattleLive = 1;
    std::string first = Call();
    EXPECT_EQ(first, "25/1 [0] L0 S0 =1");
    EXPECT_EQ(gForceEnd, 1u);
    int calls = 1;
    while (calls < 200 && FigScriptState().op == 25) {
        RunFightScript();
        ++calls;
    }
    EXPECT_EQ(calls, 16);  // the fade
    EXPECT_EQ(FigScriptState().op, 46);
    EXPECT_EQ(gForceEnd, 0u);
    EXPECT_EQ(gBattleLive, 0u);
}

}  // namespace
}  // namespace script_trace
