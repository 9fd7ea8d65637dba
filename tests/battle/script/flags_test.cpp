// The story flag instructions: set, clear, and the test that jumps on a set
// flag, each on its own flag only.
#include "tests/battle/script/script_trace_fixture.h"

namespace script_trace {
namespace {

// Each row loads one instruction, sets flags 5 and 6 to its before values, makes one call and
// checks both flags after, so an instruction that touched the other flag would fail its row.
TEST_F(TraceTest, TheFlagInstructionsSetClearAndTestTheirFlag) {
    const struct {
        const char* line;
        bool before5, before6;
        bool after5, after6;
    } cases[] = {{"setflag 5", false, false, true, false}, {"setflag 5", true, true, true, true},
                 {"clearflag 5", true, true, false, true}, {"clearflag 5", false, false, false, false},
                 {"clearflag 6", true, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.before5 << c.before6);
        LoadOne(c.line);
        c.before5 ? SetFlag(5) : ClearFlag(5);
        c.before6 ? SetFlag(6) : ClearFlag(6);
        EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
        EXPECT_EQ(IsFlag(5) != 0, c.after5);
        EXPECT_EQ(IsFlag(6) != 0, c.after6);
    }
    // The second part runs ifflag 5 twice, with flag 5 clear and then set: flag 2 is set only by
    // the yes branch and flag 1 only by the fall-through.
    for (bool set : {false, true}) {
        SCOPED_TRACE(set);
        ResetStoryFlags();
        SetFlag(30);
        Load("battle 1\n  ifflag 5 yes\n  setflag 1\n  fight 0\nyes:\n  setflag 2\n  fight 0\n");
        if (set) SetFlag(5);
        SetFlag(4);
        RunFightScript();
        RunFightScript();
        EXPECT_EQ(IsFlag(2) != 0, set);
        EXPECT_EQ(IsFlag(1) != 0, !set);
    }
}

}  // namespace
}  // namespace script_trace
