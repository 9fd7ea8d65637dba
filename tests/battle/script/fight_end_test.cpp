// How a fight ended in its frame ends the script: a won fight and a lost
// one that ends the game give 0, a lost one that goes on gives 2.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_state.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, AFightsEndGivesItsResultAndEndsTheScript) {
    const struct {
        const char* script;
        const char* last;
    } cases[] = {{"forcewin\n  fight 100", "0/0 [1] L1 S0 =0"},
                 {"forcelose\n  fight 100", "0/0 [1] L1 S0 =2"},
                 {"defeatends\n  forcelose\n  fight 100", "0/0 [1] L1 S0 =0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ResetStoryFlags();
        SetFlag(30);
        Load(std::string("battle 1\n  ") + c.script + "\n  setflag 9\n  end\n");
        std::string last;
        int calls = 0;
        for (; calls < 3000 && FigScriptState().running; ++calls) last = Call();
        EXPECT_LT(calls, 3000);
        EXPECT_EQ(last, c.last);
        EXPECT_FALSE(IsFlag(9));
        EXPECT_EQ(gBattleMonCount, 0u);
        EXPECT_EQ(gFightWord & 0xFFFF, 0u);
    }
}

}  // namespace
}  // namespace script_trace
