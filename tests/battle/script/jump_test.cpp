// The loop's calls, each with its frame, and the choice's targets.
#include "tests/battle/script/script_trace_fixture.h"

#include "world/script/talk_machine.h"

namespace script_trace {
namespace {

// The rows show a count n giving n - 1 frames of op 16 before the final op 46 frame, so counts of
// 1 and below (1, 0, -2) run straight through in one call.
TEST_F(TraceTest, ALoopJumpsItsCountLessOneTimesWithAStillFrameEach) {
    const struct {
        int n;
        const char* trace;
    } cases[] = {{-2, "46/0 [0] L1 S0 =1"},
                 {0, "46/0 [0] L1 S0 =1"},
                 {1, "46/0 [0] L1 S0 =1"},
                 {2, "16/0 [0] L1 S0 =1 | 46/0 [0] L1 S0 =1"},
                 {4, "16/0 [0] L1 S0 =1 | 16/0 [0] L1 S0 =1 | 16/0 [0] L1 S0 =1 | 46/0 [0] L1 S0 =1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Load("battle 1\nt:\n  loop " + std::to_string(c.n) + " t\n  setflag 9\n  fight 0\n");
        gBattleLive = 1;
        // Asks for n calls when n is above 1 and one call otherwise, one call per frame in the
        // joined trace.
        EXPECT_EQ(Calls(c.n > 1 ? c.n : 1), c.trace);
    }
}

// Choices 0 to 2 pick the labels a, b and c in order, setting flags 1 to 3; choice 3 has no label,
// sets no flag and adds one box.
TEST_F(TraceTest, TheChoiceJumpsToItsChosenTarget) {
    for (uint32_t choice = 0; choice < 4; ++choice) {
        SCOPED_TRACE(choice);
        ResetStoryFlags();
        SetFlag(30);
        Load("battle 1\n  choice a b c\na:\n  setflag 1\n  fight 0\nb:\n  setflag 2\n  fight 0\nc:\n"
             "  setflag 3\n  fight 0\n");
        gTalkMachine.flow.choice = choice;
        const size_t boxes = Boxes();
        RunFightScript();
        RunFightScript();
        for (int f = 1; f <= 3; ++f) EXPECT_EQ(IsFlag(f) != 0, uint32_t(f) == choice + 1) << f;
        EXPECT_EQ(Boxes() - boxes, choice == 3 ? 1u : 0u);
    }
    // The choice lives in a global, so it is put back to 0 for the tests that follow.
    gTalkMachine.flow.choice = 0;
}

}  // namespace
}  // namespace script_trace
