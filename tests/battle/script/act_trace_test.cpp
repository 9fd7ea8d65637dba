// The scripted acts (11 front act, 21 play act, 26 act now) call by call:
// the front act's first call only queues, the waits stop the time, and the
// end leaves the time stopped after 21 (one more frame) and 26.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_state.h"
#include "battle/role/mon_battle.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, EachScriptedActCallByCall) {
    const struct {
        const char* line;
        const char* trace;
    } cases[] = {
        {"frontact 1 2", "11/1 [1] L1 S0 =1 | 11/2 [1] L1 S1 =1 | 46/0 [1] L1 S0 =1"},
        {"frontact 20 2", "11/1 [1] L1 S0 =1 | 11/2 [1] L1 S1 =1 | 46/0 [1] L1 S0 =1"},
        {"playact 1 2", "21/1 [1] L1 S1 =1 | 21/2 [1] L1 S1 =1 | 46/0 [10] L0 S0 =1"},
        {"playact 20 2", "21/1 [1] L1 S1 =1 | 21/2 [1] L1 S1 =1 | 46/0 [10] L0 S0 =1"},
        {"actnow 20 2", "26/1 [1] L1 S1 =1 | 26/2 [1] L1 S1 =1 | 46/0 [1] L0 S0 =1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        gMonBattle.triggerHold = 1;
        gScriptActionDone = 0;
        gBattleLive = 0;
        Stop = 0;
        fMenu = 0;
        std::string trace = Calls(2);
        gScriptActionDone = 1;
        trace += " | " + Call();
        gMonBattle.triggerHold = 0;
        EXPECT_EQ(trace, c.trace);
    }
}

}  // namespace
}  // namespace script_trace
