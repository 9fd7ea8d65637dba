// Magic and items as the party's command runs them: the music ducks one
// level a frame (never below 5) while a magic runs and not for an item, and
// both give the music back when they end.
#include <vector>

#include "battle/action/command_common.h"
#include "draw/ripple.h"
#include "base/settings.h"
#include "media/music.h"
#include "tests/battle/action/music_kept_fixture.h"

namespace {

class CastPinsTest : public MagicMusicTest {
protected:
    void SetUp() override {
        MagicMusicTest::SetUp();
        Table({{300, ObjectRecordBytes("herb", 0, {})}});
    }
};

TEST_F(CastPinsTest, MagicDucksTheMusicWhileItRunsAndAnItemDoesNot) {
    for (const uint16_t code : {uint16_t(2), uint16_t(3)}) {
        SCOPED_TRACE(code);
        NewCase();
        hits_ = 0;
        ManRole& m = Party(0, 0);
        Enemy(0);
        if (code == 3) {
            Bag(300, 2);
            m.SelectBagEntry(300, true);
        }
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(code);
        std::vector<int> levels;
        for (int f = 0; f < 8; ++f) {
            EXPECT_EQ(PartyFrame(0, 0), 0);
            levels.push_back(gMusicLevel);
        }
        const std::vector<int> ducked = {10, 9, 8, 7, 6, 5, 5, 5};
        const std::vector<int> kept(8, -1);
        EXPECT_EQ(levels, code == 2 ? ducked : kept);
        EXPECT_GT(FramesUntilDone([] { return PartyFrame(0, 0); }), 0);
        EXPECT_EQ(gMusicLevel, -1);
        if (code == 3) EXPECT_EQ(FindBagItem(300)->count, 1);
    }
}

// A magic's first frame starts from nothing: the amounts of an earlier
// action are gone and the targets start by the default delay of 5; a magic
// with flag 13 makes its ripple over the whole screen (640 x 480, 200 x 200
// cells from the corner), which its end frees unless the battle keeps it.
TEST_F(CastPinsTest, AMagicsFirstFrameAndItsRipple) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        NewCase();
        hits_ = 0;
        ManRole& m = Party(0, 0);
        Enemy(0);
        Turn(20);
        m.BeginRoleAction(0);
        m.action.flags = 1u << 13;
        m.SetCommand(2);
        gBattleOptions = keep ? 0x20 : 0;
        // The same actor's command: only the magic's own set-up clears.
        gAction.commandActor = kFirstManId;
        gActionLife = 7;
        gActionSpirit = 8;
        gActionStamina = 9;
        gStaggerDelay = 0;
        EXPECT_EQ(PartyFrame(0, 0), 0);
        EXPECT_EQ(gActionLife, 0);
        EXPECT_EQ(gActionSpirit, 0);
        EXPECT_EQ(gActionStamina, 0);
        EXPECT_EQ(gStaggerDelay, 5);
        ASSERT_NE(gAction.ripple, nullptr);
        EXPECT_EQ(gRippleMode, 1u);
        EXPECT_EQ(gAction.ripple->pictureWidth, 640);
        EXPECT_EQ(gAction.ripple->pictureHeight, 480);
        EXPECT_EQ(gAction.ripple->width, 200);
        EXPECT_EQ(gAction.ripple->height, 200);
        EXPECT_EQ(gAction.ripple->rectX, 0);
        EXPECT_EQ(gAction.ripple->rectY, 0);
        EXPECT_GT(FramesUntilDone([] { return PartyFrame(0, 0); }), 0);
        EXPECT_EQ(gRippleMode, 0u);
        EXPECT_EQ(gAction.ripple != nullptr, keep);
        gBattleOptions = 0;
        FreeActionRipple();
    }
}

// A new command leaves nothing of the one before it: the targets, their
// amounts and the action word's bits; the same command's next frame keeps
// what its action gathered.
TEST_F(CastPinsTest, ANewCommandLeavesNothingOfTheOneBefore) {
    ManRole& m = Party(0, 0);
    Enemy(0);
    Turn(20);
    m.BeginRoleAction(0);
    m.SetCommand(4);
    gFakes[kFakeTechnique].frames = 5;
    gAction.commandActor = kFirstManId + 1;  // another's command was left
    gHitLife[2] = 40;
    gHitDone[2] = 3;
    gAction.reacted[1] = 1;
    gActionLife = 9;
    gActionFlags = kActionRunning | kActionOver | kActionStrikeAll;
    EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
    EXPECT_EQ(gAction.commandActor, kFirstManId);
    EXPECT_EQ(gHitLife[2], 0);
    EXPECT_TRUE(AllTargetsOpen());
    EXPECT_EQ(gAction.reacted[1], 0);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(gActionFlags & (kActionRunning | kActionOver | kActionStrikeAll), 0u);
    gHitLife[2] = 40;
    gHitDone[2] = 3;
    EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
    EXPECT_EQ(gHitLife[2], 40);
    EXPECT_EQ(gHitDone[2], 3);
    EXPECT_EQ(gAction.commandFrames, 2u);
}

}  // namespace
