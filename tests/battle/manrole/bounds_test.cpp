// Bounds of the shared steps, exactly: the music's return from its lowest
// level, and the promised uses of a bag item held at 255.
#include "base/settings.h"
#include "battle/action/command_common.h"
#include "battle/manrole/man_battle.h"
#include "media/music.h"
#include "tests/battle/action/action_fixture.h"

namespace {

class BoundsPins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        volume_ = gMusicVolume;
    }
    void TearDown() override {
        gMusicVolume = volume_;
        gMusicLevel = -1;
        ResetManBattle();
        ActionTest::TearDown();
    }
    uint32_t volume_ = 0;
};

// Music ducked all the way down to level 0 is still ducked: its return
// brings the settings' volume back and leaves the level unset.
TEST_F(BoundsPins, TheMusicReturnsFromLevelZero) {
    gMusicVolume = 11;
    gMusicLevel = 0;
    gMusic.masterVolume = 5;
    command::RestoreMusic();
    EXPECT_EQ(gMusicLevel, -1);
    EXPECT_EQ(gMusic.masterVolume, 127);
}

// The promised uses of an item stop at 255: one more promise keeps 255,
// and one release then takes it to 254.
TEST_F(BoundsPins, ThePromisedUsesStopAt255) {
    ResetManBattle();
    for (int i = 0; i < 254; ++i) ReserveItemUse(7);
    EXPECT_EQ(ItemReserved(7), 254);
    ReserveItemUse(7);
    EXPECT_EQ(ItemReserved(7), 255);
    ReserveItemUse(7);
    EXPECT_EQ(ItemReserved(7), 255);
    ReleaseItemUse(7);
    EXPECT_EQ(ItemReserved(7), 254);
    EXPECT_EQ(ItemReserved(8), 0);
}

}  // namespace
