// The fight instructions (1 fight, 41 opening), the music (60) and the
// opening's music and events.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_start.h"

namespace script_ops {
namespace {

// The fight's first call arms the turn count (its low 15 bits) with bit 15,
// keeping the high half; the turns run out: the fight goes on past it.
TEST_F(ScriptPinTest, TheFightArmsItsTurnsInTheLowHalf) {
    const struct {
        const char* line;
        uint32_t low;
    } cases[] = {{"fight 5", 0x8005}, {"fight 0", 0x8000}, {"fight 32767", 0xFFFF}, {"fight -1", 0xFFFF},
                 {"fight -32768", 0x8000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        gFightWord = 0x12340000u;
        EXPECT_EQ(RunFightScript(), 1);
        EXPECT_EQ(gFightWord, 0x12340000u | c.low);
        EXPECT_EQ(FigScriptState().op, 1);
        // The turn code counts the turns down; at 0 the fight goes on past it.
        gFightWord = 0x12348000u;
        EXPECT_EQ(RunFightScript(), 1);
        EXPECT_EQ(gFightWord, 0x12340000u);
        EXPECT_EQ(FigScriptState().op, 46);
    }
}

// While turns are left each call runs a frame and stays.
TEST_F(ScriptPinTest, TheFightStaysWhileTurnsAreLeft) {
    LoadOne("fight 2");
    RunFightScript();
    for (int i = 0; i < 5; ++i) {
        gFightWord = 0x8002u;
        EXPECT_EQ(RunFightScript(), 1);
        EXPECT_EQ(FigScriptState().op, 1);
        EXPECT_EQ(gBattleLive, 1u);
    }
}

// The opening's kind: 0, 1 or 2, any other is 0; once per battle.
TEST_F(ScriptPinTest, TheOpeningTakesItsKindOncePerBattle) {
    const struct {
        const char* line;
        int kind;
        int calls;  // while the opening runs, then the call that goes on
    } cases[] = {{"opening 0", 0, -1}, {"opening 1", 1, 64}, {"opening 2", 2, -1}, {"opening 3", 0, -1},
                 {"opening -1", 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        gOpeningSlot = 0x80;  // the opening member already had its turn: the fight goes on after the opening
        const int calls = CallsWhile(41, 2000);
        EXPECT_EQ(gBattleStart.openingKind, c.kind);
        if (c.calls > 0) EXPECT_EQ(calls, c.calls);
        EXPECT_LT(calls, 2000);
        EXPECT_EQ(FigScriptState().op, 46);
        EXPECT_EQ(IsBattleOpeningRunning(), 0);
    }
    Load("battle 1\n  opening 1\n  opening 2\n  setflag 9\n  fight 0\n");
    gOpeningSlot = 0x80;
    CallsWhile(41, 2000);
    EXPECT_EQ(gBattleStart.openingKind, 1);
    EXPECT_TRUE(IsFlag(9) || FigScriptState().op == 46 || FigScriptState().op == 1);
}

// The music instruction queues the file from the install's music folder,
// sets the volume and marks the music as set: the opening then plays no
// battle music of its own, once.
TEST_F(ScriptPinTest, TheScriptsMusicReplacesTheOpeningsOnce) {
    gMusicVolume = 11;
    Load("battle 1\n  music \"Boss.mp3\"\n  opening 1\n  setflag 9\n  fight 0\n");
    gOpeningSlot = 0x80;
    RunFightScript();
    EXPECT_EQ(gMusic.slots[2][0].name, install_.Path() + "music\\Boss.mp3");
    EXPECT_EQ(gMusic.masterVolume, 127);
    EXPECT_EQ(gMusic.currentMode, 3u);  // mode 3 played, the sound serviced
    EXPECT_EQ(gBattleOptions & kOptionMusicSet, uint32_t(kOptionMusicSet));
    CallsWhile(41, 2000);
    EXPECT_EQ(gMusic.slots[2][0].name, install_.Path() + "music\\Boss.mp3");
    EXPECT_EQ(gBattleOptions & kOptionMusicSet, 0u);
    // Without it the opening queues the battle music at its end.
    Load("battle 1\n  opening 1\n  setflag 9\n  fight 0\n");
    gOpeningSlot = 0x80;
    gMusicVolume = 0;
    gMusic.slots[2][0].name.clear();
    CallsWhile(41, 2000);
    EXPECT_EQ(gMusic.slots[2][0].name, install_.Path() + "music\\Battle01.mp3");
    EXPECT_EQ(gMusic.requestedMode, 3u);
    EXPECT_EQ(gMusic.masterVolume, 0);
    gMusicVolume = 11;
}

}  // namespace
}  // namespace script_ops
