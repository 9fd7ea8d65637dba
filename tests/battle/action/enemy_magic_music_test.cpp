// An enemy's magic as its command runs it: the music ducks one level a
// frame (never below 5) while it runs and comes back when it ends; a magic
// with flag 13 makes its ripple over the whole screen, which its end frees
// unless the battle keeps it.
#include <vector>

#include "base/settings.h"
#include "battle/action/command_common.h"
#include "draw/ripple.h"
#include "media/music.h"
#include "tests/battle/action/music_kept_fixture.h"

namespace {

class EnemyMagicMusicTest : public MagicMusicTest {
protected:
    void TearDown() override {
        gBattleOptions = 0;
        FreeActionRipple();
        MagicMusicTest::TearDown();
    }
};

TEST_F(EnemyMagicMusicTest, MagicDucksTheMusicWhileItRuns) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    Turn(0);
    e.BeginRoleAction(0);
    e.SetCommand(2);
    std::vector<int> levels;
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(EnemyFrame(0, 0), 0);
        levels.push_back(gMusicLevel);
    }
    EXPECT_EQ(levels, (std::vector<int>{10, 9, 8, 7, 6, 5, 5, 5}));
    EXPECT_GT(FramesUntilDone([] { return EnemyFrame(0, 0); }), 0);
    EXPECT_EQ(gMusicLevel, -1);
}

TEST_F(EnemyMagicMusicTest, AMagicWithFlagThirteenMakesItsRipple) {
    for (const bool keep : {false, true}) {
        for (const bool flag : {false, true}) {
            SCOPED_TRACE(testing::Message() << "keep " << keep << " flag " << flag);
            NewCase();
            hits_ = 0;
            Party(0, 0);
            MonRole& e = Enemy(0);
            Turn(0);
            e.BeginRoleAction(0);
            e.action.flags = flag ? 1u << 13 : 0u;
            e.SetCommand(2);
            gBattleOptions = keep ? 0x20 : 0;
            EXPECT_EQ(EnemyFrame(0, 0), 0);
            EXPECT_EQ(gAction.ripple != nullptr, flag);
            EXPECT_EQ(gRippleMode, flag ? 1u : 0u);
            if (flag) {
                EXPECT_EQ(gAction.ripple->pictureWidth, 640);
                EXPECT_EQ(gAction.ripple->pictureHeight, 480);
                EXPECT_EQ(gAction.ripple->width, 200);
                EXPECT_EQ(gAction.ripple->height, 200);
            }
            EXPECT_GT(FramesUntilDone([] { return EnemyFrame(0, 0); }), 0);
            EXPECT_EQ(gRippleMode, 0u);
            EXPECT_EQ(gAction.ripple != nullptr, flag && keep);
            gBattleOptions = 0;
            FreeActionRipple();
        }
    }
}

}  // namespace
