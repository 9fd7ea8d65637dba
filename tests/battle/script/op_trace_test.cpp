// Each instruction call by call: where the script stands after it, the
// frames it ran and whether the fight was live in them, the live and stop
// words it leaves, its result and its sounds.
#include "tests/battle/script/script_trace_fixture.h"

#include "base/input.h"
#include "battle/battle_debug.h"
#include "battle/battle_state.h"
#include "world/script/talk_machine.h"

namespace script_trace {
namespace {

// One row of the trace table: the instruction line given to LoadOne, how many calls to make, and
// the traces those calls should leave, joined with " | ".
struct TraceCase {
    const char* line;
    int calls;
    const char* trace;
};

// Each trace reads op/stay, the frame marks, the live word L, the stop word S and the result; for
// example "wait 1" stays at op 6 for calls 1 and 2 with L0, then the third call stands at op 46
// with L1.
const TraceCase kTraces[] = {
    {"end", 1, "0/0 [] L1 S0 =0"},
    {"fight 0", 2, "1/0 [] L1 S0 =1 | 46/0 [] L1 S0 =1"},
    {"frame", 1, "46/0 [0] L1 S0 =1"},
    {"dlgoption 4", 1, "46/0 [1] L1 S0 =1"},
    {"movehome 1 5 -3", 1, "46/0 [] L1 S0 =1"},
    {"wait 0", 2, "6/1 [0] L0 S0 =1 | 46/0 [1] L1 S0 =1"},
    {"wait 1", 3, "6/1 [0] L0 S0 =1 | 6/2 [0] L0 S0 =1 | 46/0 [1] L1 S0 =1"},
    {"iflife 0 1 150 x\nx:", 1, "46/0 [1] L1 S0 =1"},
    {"iflife 0 1 149 x\nx:", 1, "46/0 [1] L1 S0 =1"},
    {"down 1", 1, "46/0 [0] L1 S0 =1"},
    {"down 20", 1, "46/0 [1] L1 S0 =1"},
    {"down 5", 1, "46/0 [1] L1 S0 =1"},
    {"win", 1, "46/0 [] L1 S0 =1"},
    {"movey 1 -7", 1, "46/0 [1] L1 S0 =1"},
    {"movey 5 -7", 1, "46/0 [1] L1 S0 =1"},
    {"setstatus 0 1", 1, "46/0 [] L1 S0 =1"},
    {"nop", 1, "46/0 [] L1 S0 =1"},
    {"turn 1", 1, "46/0 [] L1 S0 =1"},
    {"shiftx 7", 1, "46/0 [] L1 S0 =1"},
    {"sfx 3", 1, "46/0 [0] L1 S0 =1 sfx3:7"},
    {"sfx 1021", 1, "46/0 [0] L1 S0 =1 sfx1021:7"},
    {"forcewin", 1, "46/0 [0] L0 S0 =1"},
    {"note 0 \"hi\"", 1, "46/0 [] L1 S0 =1"},
    {"say 0 \"hi\"", 2, "2/1 [0] L0 S1 =1 | 2/2 [0] L0 S1 =1"},
    {"bubble 20 \"hi\"", 1, "59/1 [0] L0 S1 =1"},
    {"tint 1 2 3 4 5 6 7", 1, "46/0 [] L1 S0 =1"},
    {"waittint", 1, "46/0 [0] L1 S0 =1"},
    {"waitframe 1 3", 1, "46/0 [1] L1 S0 =1"},
    {"ifitem 2001 1 x\nx:", 1, "46/0 [1] L1 S0 =1"},
    {"takeitem 5 1", 1, "46/0 [1] L1 S0 =1"},
    {"strong", 1, "46/0 [1] L1 S0 =1"},
    {"place 1 300 250", 1, "46/0 [0] L1 S0 =1"},
    {"place 5 300 250", 1, "46/0 [0] L1 S0 =1"},
    {"center 0", 9,
     "40/1 [0] L0 S0 =1 | 40/2 [0] L0 S0 =1 | 40/3 [0] L0 S0 =1 | 40/4 [0] L0 S0 =1 | 40/5 [0] L0 S0 =1 | "
     "40/6 [0] L0 S0 =1 | 40/7 [0] L0 S0 =1 | 40/8 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"center 16", 1, "46/0 [] L1 S0 =1"},
    {"center 17", 4, "40/1 [0] L0 S0 =1 | 40/2 [0] L0 S0 =1 | 40/3 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"center -1", 2, "40/1 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"panx 50 2", 7,
     "73/1 [0] L0 S0 =1 | 73/2 [0] L0 S0 =1 | 73/3 [0] L0 S0 =1 | 73/4 [0] L0 S0 =1 | 73/5 [0] L0 S0 =1 | "
     "73/6 [0] L0 S0 =1 | 46/0 [] L1 S0 =1"},
    {"curve 1 0 0 0 0 0 0 0 0 0 0", 2, "39/1 [1] L1 S0 =1 | 39/2 [1] L1 S0 =1"},
    {"mirror", 1, "46/0 [] L1 S0 =1"},
    {"headin 9040 3 100 10", 1, "46/0 [] L1 S0 =1"},
    {"spoil 5", 1, "46/0 [] L1 S0 =1"},
    {"addsilver 5", 1, "46/0 [] L1 S0 =1"},
    {"ifrandom 1 1 x\nx:", 1, "46/0 [] L1 S0 =1"},
    {"choice x\nx:", 1, "46/0 [] L1 S0 =1"},
    {"randjump x\nx:", 1, "46/0 [] L1 S0 =1"},
};

// Every row is run from the same starting words, so its trace depends only on its instruction.
TEST_F(TraceTest, EachInstructionsCallsFramesAndWords) {
    // The volume is put back after the loop so later tests start from the value they found.
    const uint32_t volume = gSfxVolume;
    for (const TraceCase& c : kTraces) {
        SCOPED_TRACE(c.line);
        ResetStoryFlags();
        // All story flags are cleared and only flag 30 is set, so flag tests in a row see the same
        // state each time.
        SetFlag(30);
        LoadOne(c.line);
        gTalkMachine.flow.choice = 0;
        // With the volume at 7, a sound shows as "sfxN:7", as in the "sfx 3" row.
        gSfxVolume = 7;
        gBattleLive = 1;
        // The stop and menu words are cleared so a word left by the previous row cannot change the
        // next trace.
        Stop = 0;
        fMenu = 0;
        EXPECT_EQ(Calls(c.calls), c.trace);
    }
    gSfxVolume = volume;
}


// The debug key's end inside an instruction's frame ends the script there.
TEST_F(TraceTest, TheDebugEndInAFrameEndsTheScript) {
    // Each row runs callsBefore calls first, so that "wait 3" and "fight 2" are already inside
    // their frames when the key goes down.
    const struct {
        const char* line;
        int callsBefore;  // calls before the key is down
        const char* trace;
    } cases[] = {{"frame", 0, "0/0 [] L1 S0 =0"},
                 {"wait 3", 1, "0/0 [] L1 S0 =0"},
                 {"sfx 3", 0, "0/0 [] L1 S0 =0 sfx3:7"},
                 {"fight 2", 1, "0/0 [] L1 S0 =0"},
                 {"nop", 0, "46/0 [] L1 S0 =1"}};
    const uint32_t volume = gSfxVolume;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ResetInput();
        LoadOne(c.line);
        ResetBattleDebug();
        gBattle.battleDebug = 1;
        gSfxVolume = 7;
        for (int i = 0; i < c.callsBefore; ++i) RunFightScript();
        // The two keys pressed together are the debug end; with the battle debug word set, they
        // end the script in the frame, except after "nop", which moves on to op 46 with result 1.
        gInput.PressKey(0x1D);
        gInput.PressKey(0x12);
        EXPECT_EQ(Call(), c.trace);
        // Input is cleared so the held keys do not reach the next row or test.
        ResetInput();
    }
    gSfxVolume = volume;
}

}  // namespace
}  // namespace script_trace

namespace script_trace {
namespace {

// A fight that ends in its frame ends the script with the frame's result.
TEST_F(TraceTest, AFightEndedInItsFrameEndsTheScriptWithItsResult) {
    // The forced win ends the fight of 100 inside its frame, so the script ends with result 0 and
    // never reaches the flag 9 step.
    Load("battle 1\n  forcewin\n  fight 100\n  setflag 9\n  end\n");
    // A nonzero fight word is set first, so the later check shows the ended fight clears it to 0.
    gFightWord = 0x56780000u;
    std::string last;
    int calls = 0;
    // Calls stop after 3000 so that a script that never ends fails here instead of hanging the
    // test.
    for (; calls < 3000; ++calls) {
        last = Call();
        if (!FigScriptState().running) break;
    }
    EXPECT_EQ(last, "0/0 [1] L1 S0 =0");
    EXPECT_EQ(gFightWord, 0u);
    EXPECT_FALSE(IsFlag(9));
    // After the ended fight, no enemies are counted in the battle.
    EXPECT_EQ(gBattleMonCount, 0u);
}

}  // namespace
}  // namespace script_trace
