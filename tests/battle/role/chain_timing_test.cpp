// The chained attack's prompt frame by frame: the timing bar's cursor runs
// out on the 123rd frame (the walk back ends the command on the next); a
// press on the last frame a mark's window holds strikes once, and a press
// once the cursor has left that window strikes nothing more.
#include "battle/hud/hud_state.h"
#include "tests/battle/action/perform_rows_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

using ChainTimingPins = ChainPromptTest;

TEST_F(ChainTimingPins, WithoutAPressThePromptRunsOutOnItsLastFrame) {
    ManRole& m = MemberOn(26);
    for (int frame = 1; frame <= 122; ++frame) ASSERT_EQ(PartyFrame(0, 0), 0) << frame;
    EXPECT_EQ(m.command, 26);
    EXPECT_EQ(PartyFrame(0, 0), 0);  // the cursor has run out: the walk back
    EXPECT_EQ(m.command, 300);
    EXPECT_EQ(m.status & 0x40, 0);
    EXPECT_EQ(PartyFrame(0, 0), 1);
    EXPECT_EQ(gFakes[kFakeAttack].calls, 0);
}

TEST_F(ChainTimingPins, APressAfterTheMarksWindowStrikesNothingMore) {
    MemberOn(26);
    MonRole& e = gMonRoles[0];
    gFakes[kFakeAttack].amount = 10;
    SoundRecorder heard;
    // The cursor stands on the first mark (20 to 22) on frames 39 to 44.
    for (int frame = 1; frame <= 43; ++frame) ASSERT_EQ(PartyFrame(0, 0), 0) << frame;
    gActionWaitWord |= 1;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(gFakes[kFakeAttack].calls, 1);
    EXPECT_EQ(heard.Count(44), 1);
    EXPECT_EQ(gHud.timingTaken[0], 1);
    EXPECT_EQ(gHud.timingHit, 0);
    EXPECT_EQ(e.MonLife(), 290u);
    gActionWaitWord |= 1;
    EXPECT_EQ(PartyFrame(0, 0), 0);
    EXPECT_EQ(gFakes[kFakeAttack].calls, 1);
    EXPECT_EQ(heard.Count(44), 1);
    EXPECT_EQ(e.MonLife(), 290u);
    gActionWaitWord = 0;
}

}  // namespace
