// The treasure strike's frames: its act on the first frame, the counter
// rolling on frames 2 to 15, locked on frame 16, where the hit the act left
// is booked on the target and the command ends; the menus stay shut on
// every frame of it.
#include "tests/battle/action/treasure_frames_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class TreasureFramesPins : public TreasurePinsTest {
protected:
    TreasureFramesPins() : TreasurePinsTest("treasure_frames") {}
};

TEST_F(TreasureFramesPins, TheStrikeBooksItsHitOnTheFrameTheCounterLocks) {
    ManRole& m = MemberOn(37);
    MonRole& e = gMonRoles[0];
    gFakes[kFakeSkill].amount = 120;
    SoundRecorder heard;
    for (int frame = 1; frame <= 15; ++frame) {
        SCOPED_TRACE(frame);
        fMenu = 7;
        ASSERT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(fMenu, 0);
        EXPECT_EQ(gStaggerTick, uint16_t(frame));
        EXPECT_EQ(e.MonLife(), 300u);
        EXPECT_EQ(heard.Count(186), 0);
    }
    fMenu = 7;
    EXPECT_EQ(ApplyBattleCommand(0, 0), 1);
    EXPECT_EQ(fMenu, 0);
    EXPECT_EQ(heard.Count(186), 1);
    EXPECT_EQ(e.MonLife(), 180u);
    EXPECT_EQ(e.shown[0].sprite, 9097);
    EXPECT_EQ(gFakes[kFakeSkill].calls, 1);
    EXPECT_EQ(m.command, 0);
    EXPECT_EQ(gActionLife, 0);
}

}  // namespace
