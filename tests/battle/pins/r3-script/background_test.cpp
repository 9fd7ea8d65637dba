// The background instructions load the scene's pictures again: the sprite
// count comes from the scene (none here) and no background stays.
#include "trace_fixture.h"

#include "battle/battle_start.h"
#include "battle/battle_state.h"

namespace r3_script {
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
}  // namespace r3_script

namespace r3_script {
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
}  // namespace r3_script
