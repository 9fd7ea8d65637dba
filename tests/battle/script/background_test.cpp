// The background instructions load the scene's pictures again: the sprite
// count comes from the scene (none here) and no background stays.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_start.h"
#include "battle/battle_state.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, TheBackgroundInstructionsLoadTheScenesPicturesAgain) {
    const struct {
        const char* line;
        uint32_t options;
    } cases[] = {{"background 3 0 0 0", 0}, {"background1", kOptionBackground1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        gBattleOptions = 0;
        gBattleStart.spriteCount = 3;
        EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
        EXPECT_EQ(gBattleStart.spriteCount, 0u);
        EXPECT_EQ(gBattleStart.background.data, nullptr);
        EXPECT_EQ(gBattleOptions, c.options);
    }
}

}  // namespace
}  // namespace script_trace

namespace script_trace {
namespace {

// The switch to another battle loads it and its script at once.
TEST_F(TraceTest, TheSwitchLoadsTheOtherBattleAndItsScript) {
    ResetStoryFlags();
    SetFlag(30);
    Load("battle 1\n  tobattle 2\n  setflag 9\n  fight 0\nbattle 2\n  setflag 5\n  fight 0\n");
    gMonRoles[1].SetOut(1);
    EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
    EXPECT_EQ(gSceneNo, 2);
    EXPECT_EQ(gBattleMonCount, 2u);
    EXPECT_EQ(gMonRoles[1].IsOut(), 0u);
    RunFightScript();
    EXPECT_TRUE(IsFlag(5));
    EXPECT_FALSE(IsFlag(9));
}

}  // namespace
}  // namespace script_trace

namespace script_trace {
namespace {

// The enemy record instructions name an enemy: a party word is traced as
// -1, any other word as itself.
TEST_F(TraceTest, TheRecordInstructionsTraceAPartyWordAsMinusOne) {
    const struct {
        const char* line;
        const char* role;
    } cases[] = {{"level 20 12", "-1"},       {"level 19 12", "19"},   {"level 2 12", "2"},
                 {"reload 21 5", "-1"},       {"elements 25 1 2 3 4 5", "-1"},
                 {"attackitems 1000 1 2 3 4", "-1"}, {"carried 3 1 2 3 4 5 6", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        const int64_t at = FigScriptState().pc;
        const size_t before = HeadlessTraces().size();
        EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
        ASSERT_EQ(HeadlessTraces().size(), before + 1);
        EXPECT_EQ(HeadlessTraces().back(), std::string("battle script: role ") + c.role + " at offset " +
                                               std::to_string(at) + " is not in the fight");
    }
}

}  // namespace
}  // namespace script_trace
