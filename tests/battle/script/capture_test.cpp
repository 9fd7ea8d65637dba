// The capture (78): its first call opens the member's turn, and each later
// call waits until the capture was applied or the member's turn closed.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_state.h"
#include "battle/role/mon_battle.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"

namespace script_trace {
namespace {

// Each case names a step to run between the two capture calls, and whether the second call should
// then finish the instruction.
struct CaptureCase {
    const char* name;
    void (*between)();
    bool ends;
};

// Only the first case leaves the capture waiting; clearing gSureCapture (applied) or setting fMenu
// to 100 (the result page) lets it end.
const CaptureCase kCaptures[] = {
    {"nothing", [] {}, false},
    {"applied", [] { gSureCapture = 0; }, true},
    {"result page", [] { fMenu = 100; }, true},
};

TEST_F(TraceTest, TheCaptureWaitsForItsApplicationOrTheTurnsEnd) {
    for (const CaptureCase& c : kCaptures) {
        SCOPED_TRACE(c.name);
        LoadOne("capture 20 1");
        gMonBattle.triggerHold = 1;
        gSureCapture = 0;
        GetCom = 0;
        Stop = 0;
        gMonActing = 1;
        gTurnOpened = 0;
        gBattleLive = 0;
        // The first call takes role 20 of kind 1 from the line, sets gSureCapture, GetCom and
        // Stop, clears gMonActing, and stays on 78 for one frame.
        RunFightScript();
        EXPECT_EQ(FigScriptState().op, 78);
        EXPECT_EQ(FigScriptState().stayFrames, 1u);
        EXPECT_EQ(gSureCapture, 1u);
        EXPECT_EQ(gCurRole.id, 20);
        EXPECT_EQ(gCurRole.kind, 1);
        EXPECT_EQ(GetCom, 1);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(gMonActing, 0);
        EXPECT_EQ(gBattleLive, 1u);
        c.between();
        RunFightScript();
        gMonBattle.triggerHold = 0;
        // Ending moves on to 46 with stayFrames and gSureCapture cleared; waiting keeps 78 and
        // counts stayFrames up to 2.
        EXPECT_EQ(FigScriptState().op, c.ends ? 46 : 78);
        EXPECT_EQ(FigScriptState().stayFrames, c.ends ? 0u : 2u);
        EXPECT_EQ(gSureCapture, c.ends ? 0u : 1u);
    }
}

}  // namespace
}  // namespace script_trace
