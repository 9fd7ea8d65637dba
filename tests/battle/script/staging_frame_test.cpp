// Which staging instructions run a frame: a move of the home only once the
// opening has run; a dialogue holds the fight while its window is open. A
// frame shows as one step of the down flash (16, then 12).
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_frame.h"
#include "battle/battle_start.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, AMoveOfTheHomeRunsAFrameOnlyAfterTheOpening) {
    Load("battle 1\n  movehome 0 1 1\n  opening 1\n  movehome 0 1 1\n  setflag 9\n  fight 0\n");
    gOpeningSlot = 0x80;
    gSomeoneDowned = 1;
    gFrame.flashLevel = 16;
    RunFightScript();
    EXPECT_EQ(gFrame.flashLevel, 16);  // no frame before the opening
    CallsWhile(41, 2000);
    ASSERT_EQ(FigScriptState().op, 5);
    gSomeoneDowned = 1;
    gFrame.flashLevel = 16;
    RunFightScript();
    EXPECT_EQ(gFrame.flashLevel, 12);
    EXPECT_EQ(FigScriptState().op, 46);
}

TEST_F(ScriptPinTest, AnOpenDialogueHoldsTheFight) {
    for (const char* line : {"say 1000 \"a\"", "bubble 1000 \"b\""}) {
        SCOPED_TRACE(line);
        FreeDialogList();
        LoadOne(line);
        Stop = mStop = 0;
        gCurRole = EmptyOrderEntry();
        gMonRoles[0].gauge = 10;
        gMonRoles[0].ready = 0;
        for (int i = 0; i < 3; ++i) {
            RunFightScript();
            Stop = 0;  // the window's own stop aside, the live word holds the gauges
        }
        EXPECT_EQ(gMonRoles[0].gauge, 10);
        EXPECT_EQ(gBattleLive, 0u);
        FreeDialogList();
        RunFightScript();
        EXPECT_EQ(gBattleLive, 1u);
        EXPECT_EQ(FigScriptState().op, 46);
    }
}

// A party role past the four members (the spirit's slot 4) gives no member
// its chosen command.
TEST_F(ScriptPinTest, TheSpiritsScriptedAttackChoosesForNoMember) {
    for (int m = 31; m <= 33; ++m) SetFlag(m);
    SetFlag(90);
    LoadOne("attack 24 0");
    ASSERT_EQ(gBattleManCount, 5u);
    for (int32_t& c : gChosenCommand) c = 9;
    RunFightScript();
    for (int m = 0; m < 4; ++m) EXPECT_EQ(gChosenCommand[m], 9) << m;
    EXPECT_EQ(gLastCommand, 1);
    LoadOne("attack 23 0");
    for (int32_t& c : gChosenCommand) c = 9;
    RunFightScript();
    EXPECT_EQ(gChosenCommand[gSlotMember[3]], 1);
}

}  // namespace
}  // namespace script_ops
