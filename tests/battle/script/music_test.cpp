// The music the instructions ask for: the forced win stops the battle's
// music; the music instruction stops it, queues its file for the battle
// and plays it at the music volume.
#include "tests/battle/script/script_trace_fixture.h"

#include "media/music.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, TheForcedWinStopsTheMusic) {
    LoadOne("forcewin");
    gMusic.requestedMode = 3;
    RunFightScript();
    EXPECT_EQ(gMusic.requestedMode, 4u);
}

TEST_F(TraceTest, TheMusicInstructionPlaysItsFileAtTheMusicVolume) {
    const uint32_t volume = gMusicVolume;
    const struct {
        uint32_t volume;
        int master;
    } cases[] = {{11, 127}, {5, 57}, {0, 0}, {1, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        ResetMusic();
        gMusicVolume = c.volume;
        LoadOne("music \"Boss.mp3\"");
        gBattleOptions = 0;
        EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
        EXPECT_EQ(gMusic.slots[2][0].name, install_.Path() + "music\\Boss.mp3");
        EXPECT_EQ(gMusic.currentMode, 3u);  // played, the sound serviced
        EXPECT_EQ(gMusic.masterVolume, c.master);
        EXPECT_EQ(gBattleOptions, uint32_t(kOptionMusicSet));
    }
    gMusicVolume = volume;
}

}  // namespace
}  // namespace script_trace
