// A script loaded while another stands in the middle of an instruction
// starts clean: its instructions run as they would in a fresh battle.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_state.h"

namespace script_trace {
namespace {

struct ReloadCase {
    const char* first;  // run `calls` calls, then the second is loaded
    int calls;
    const char* second;
    int secondCalls;
    const char* trace;
};

const ReloadCase kReloads[] = {
    {"wait 5", 2, "wait 1", 3, "6/1 [0] L0 S0 =1 | 6/2 [0] L0 S0 =1 | 46/0 [1] L1 S0 =1"},
    {"panx 50 2", 3, "panx 50 2", 7,
     "73/1 [0] L0 S0 =1 | 73/2 [0] L0 S0 =1 | 73/3 [0] L0 S0 =1 | 73/4 [0] L0 S0 =1 | 73/5 [0] L0 S0 =1 | "
     "73/6 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"center 300", 1, "center 17", 4, "40/1 [0] L0 S0 =1 | 40/2 [0] L0 S0 =1 | 40/3 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"say 0 \"a\"", 1, "say 0 \"b\"", 1, "2/1 [0] L0 S1 =1"},
    {"fight 3", 1, "fight 0", 2, "1/0 [] L1 S0 =1 | 46/0 [] L1 S0 =1"},
};

TEST_F(TraceTest, AScriptLoadedMidInstructionStartsClean) {
    for (const ReloadCase& c : kReloads) {
        SCOPED_TRACE(c.first);
        LoadOne(c.first);
        gBattleLive = 1;
        Stop = 0;
        fMenu = 0;
        for (int i = 0; i < c.calls; ++i) RunFightScript();
        FreeDialogList();
        LoadOne(c.second);
        gBattleLive = 1;
        Stop = 0;
        fMenu = 0;
        EXPECT_EQ(Calls(c.secondCalls), c.trace);
        EXPECT_EQ(gDialogList != nullptr, c.second[0] == 's');
    }
}

// A loop cut off in its middle counts again from its own count.
TEST_F(TraceTest, ALoopLoadedAgainCountsFromItsCount) {
    const char* script = "battle 1\nt:\n  loop 3 t\n  setflag 9\n  fight 0\n";
    Load(script);
    RunFightScript();
    Load(script);
    EXPECT_EQ(CallsToFlag9(20), 4);
}

// The end asked for ends only the script running then.
TEST_F(TraceTest, TheEndAtOnceEndsOnlyTheScriptRunning) {
    LoadOne("frame");
    EndFightScriptAtOnce();
    EXPECT_EQ(Call(), "0/0 [] L1 S0 =0");
    LoadOne("frame");
    gBattleLive = 1;
    EXPECT_EQ(Call(), "46/0 [0] L1 S0 =1");
}

}  // namespace
}  // namespace script_trace
