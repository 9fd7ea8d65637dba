// One press, one step, on the sample install headless through the game
// frame, with presses timed by the clock (a frame every 35 ms): a tap of a
// direction key walks one cell, and the system menu's end of the game asks
// its question however long the confirm key is held.
#include "shell_fixture.h"
#include "sample_game.h"

#include <string>

#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_pages.h"
#include "menu/system/system_menu.h"
#include "world/role/role_record.h"

namespace {

class KeyPressSampleTest : public SampleGameTest {
protected:
    // Up longer than the 120 ms of a quick second press, which would run.
    static constexpr int kPastQuickPress = 175;
    static const RoleRecord& Player() { return gRole[gPlayerRole]; }
};

// A press shorter than a cell's walk (four frames at the village's step of 4
// pixels) walks one cell; a key still down when the cell is reached walks on.
TEST_F(KeyPressSampleTest, ATapWalksOneCellAndAHeldKeyWalksOn) {
    StartNewGame();
    FinishOpening();
    Frames(2);
    for (int ms : {20, 40, 60, 120, 140}) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        const int32_t x = Player().x;
        Hold(kKeyRight, ms, kPastQuickPress);
        EXPECT_EQ(Player().x, x + 16);
        EXPECT_EQ(Player().x % 16, 0);
    }
    const int32_t x = Player().x;
    Hold(kKeyRight, 280, kPastQuickPress);  // eight frames down: two cells
    EXPECT_EQ(Player().x, x + 32);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

// Leave, then "end the game" on the system page: the question comes up and
// stays while the confirm key is held; only a second press answers it, and
// the game ends after the fade.
TEST_F(KeyPressSampleTest, EndingTheGameAsksFirstHoweverLongTheKeyIsHeld) {
    StartNewGame();
    FinishOpening();
    gMenuRequest = kMenuPending | kMenuRoot;
    Frames(2);
    for (int i = 0; i < 5; ++i) Hold(kMenuKeyRight, 35);
    ASSERT_EQ(gMenu.pageIndex, kPageSystem);
    Hold(kMenuKeyReturn, 35);
    ASSERT_EQ(gMenu.depth, kDepthPage);
    for (int i = 0; i < 4; ++i) Hold(kMenuKeyRight, 35);
    ASSERT_EQ(gSystem.entry, kSysLeave);
    Hold(kMenuKeyReturn, 35);
    ASSERT_EQ(gSystem.state, kSysInside);
    ASSERT_EQ(gSystem.row, 0) << "end the game";
    Hold(kMenuKeyReturn, 600);
    EXPECT_EQ(gSystem.state, kSysAsking) << "the question is asked";
    EXPECT_FALSE(gSystem.leaving);
    EXPECT_EQ(gGameMode & kModeQuit, 0u);
    Hold(kMenuKeyReturn, 35, 0);
    EXPECT_TRUE(gSystem.leaving) << "confirm answers it";
    Frames(31);
    EXPECT_NE(gGameMode & kModeQuit, 0u);
    gGameMode &= ~kModeQuit;
}

} // namespace
