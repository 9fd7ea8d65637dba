// The instructions run from a still fight (the live word 0): which ones
// make it live for their frame or after it, and which leave it as it is.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_state.h"

namespace script_trace {
namespace {

// Each row loads one instruction, makes that many calls and expects their traces joined by " | ";
// "[]" means the call presented no frame, "[0]" one frame while the fight was still. For "panx -9
// 2" op 73 holds four calls, its stay counting 1 to 4, before the fifth call reaches 46 and goes
// live.
const struct {
    const char* line;
    int calls;
    const char* trace;
} kStill[] = {
    {"frame", 1, "46/0 [0] L1 S0 =1"},
    {"dlgoption 4", 1, "46/0 [0] L0 S0 =1"},
    {"iflife 0 1 149 x\nx:", 1, "46/0 [1] L1 S0 =1"},
    {"down 20", 1, "46/0 [0] L1 S0 =1"},
    {"movey 1 -7", 1, "46/0 [0] L0 S0 =1"},
    {"takeitem 5 1", 1, "46/0 [0] L0 S0 =1"},
    {"strong", 1, "46/0 [0] L0 S0 =1"},
    {"waitframe 1 3", 1, "46/0 [0] L0 S0 =1"},
    {"ifitem 2001 1 x\nx:", 1, "46/0 [0] L0 S0 =1"},
    {"note 1000 \"hi\"", 1, "46/0 [] L1 S0 =1"},
    {"setstatus 0 1", 1, "46/0 [] L1 S0 =1"},
    {"clearstatus 0 1", 1, "46/0 [] L1 S0 =1"},
    {"randjump x\nx:", 1, "46/0 [] L1 S0 =1"},
    {"sfx 3", 1, "46/0 [0] L1 S0 =1 sfx3:7"},
    {"fight 2", 2, "1/0 [] L0 S0 =1 | 1/0 [1] L1 S0 =1"},
    {"curve 1 0 0 0 0 0 0 0 0 0 0", 1, "39/1 [0] L0 S0 =1"},
    {"movehome 1 5 -3", 1, "46/0 [] L1 S0 =1"},
    {"ifdefeated 0 x\nx:", 1, "46/0 [] L0 S0 =1"},
    {"ifdefeated x\nx:", 1, "46/0 [] L0 S0 =1"},
    {"turn 1", 1, "46/0 [] L0 S0 =1"},
    {"panx 100 0", 2, "73/1 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"panx 100 -3", 2, "73/1 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"panx 3 1", 2, "73/1 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"panx 1 2", 1, "46/0 [] L1 S0 =1"},
    {"panx -9 2", 5, "73/1 [0] L0 S0 =1 | 73/2 [0] L0 S0 =1 | 73/3 [0] L0 S0 =1 | 73/4 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"center 5", 1, "46/0 [] L0 S0 =1"},
};

TEST_F(TraceTest, EachInstructionFromAStillFight) {
    // Each case sets the volume to 7, which the "sfx3:7" trace reads back; the volume from before
    // the loop is put back after it.
    const uint32_t volume = gSfxVolume;
    for (const auto& c : kStill) {
        SCOPED_TRACE(c.line);
        ResetStoryFlags();
        SetFlag(30);
        LoadOne(c.line);
        gSfxVolume = 7;
        // Every case starts still, with no stop and no menu, so the L and S parts of the trace
        // show only what the calls themselves set.
        gBattleLive = 0;
        Stop = 0;
        fMenu = 0;
        EXPECT_EQ(Calls(c.calls), c.trace);
    }
    gSfxVolume = volume;
}

}  // namespace
}  // namespace script_trace
