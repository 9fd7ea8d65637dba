// The ripple variant of the hit act, frame by frame: aimed at a point it
// travels there like a thrown act (2, 4, 8 ... line steps), hits and plays
// its sound on arrival and then ripples at the point for forty frames;
// without a point it plays its sound on its first frame and hits on its
// hundredth.
#include "battle/action/command_common.h"
#include "tests/battle/action/ripple_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class RipplePointPins : public RipplePinsTest {
protected:
    // Aims the member's action at the point `dx` line steps right of its
    // own hit point.
    static void AimAhead(ManRole& m, int dx) {
        int16_t ax = 0, ay = 0;
        HitPointOnScreen(&m, &ax, &ay);
        m.action.word20 |= 0x1;
        m.action.word38 = uint16_t(ax + dx);
        m.action.word40 = uint16_t(ay);
    }
};

TEST_F(RipplePointPins, AimedAtAPointItTravelsHitsOnArrivalAndRipplesForFortyFrames) {
    struct Case {
        int distance;
        int arrival;  // the frame it arrives and hits
    };
    // 100 steps: 2 4 8 16 32 64 then 128 on frame 7; 2 steps on frame 1;
    // 3 steps on frame 2; 64 on frame 6; 65 on frame 7.
    for (const Case& c : {Case{100, 7}, Case{2, 1}, Case{3, 2}, Case{64, 6}, Case{65, 7}}) {
        SCOPED_TRACE(c.distance);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Member(0, 0);
        MonRole& e = Enemy(0, 5000);
        Attack(m);
        AimAhead(m, c.distance);
        command::CreateActionRipple();
        ASSERT_NE(gAction.ripple, nullptr);
        SoundRecorder sounds;
        int frame = 1;
        for (; frame < c.arrival; ++frame) {
            ASSERT_EQ(PlayTargetHitAct(&e, &m, 0, 0), 0) << frame;
            EXPECT_EQ(gHitArrived[0], 0u) << frame;
            EXPECT_EQ(gHitLife[0], 0) << frame;
            EXPECT_EQ(e.shownCursor, 0) << frame;
        }
        EXPECT_TRUE(sounds.sounds.empty());
        // The arrival: the hit lands once, the sound plays once.
        ASSERT_EQ(PlayTargetHitAct(&e, &m, 0, 0), 0);
        EXPECT_EQ(gHitArrived[0], 1u);
        EXPECT_EQ(gRippleTimer, 300u);
        ASSERT_EQ(sounds.sounds.size(), 1u);
        EXPECT_EQ(sounds.sounds[0].id, 322);
        EXPECT_EQ(e.shownCursor, 1);
        EXPECT_EQ(e.shown[0].sprite, 9097);
        const int32_t hit = gHitLife[0];
        EXPECT_GT(hit, 0);
        EXPECT_EQ(e.shown[0].Amount(), hit);
        // Forty frames of ripple at the point, the last of them ending the slot.
        for (int n = 1; n < 40; ++n) {
            ASSERT_EQ(PlayTargetHitAct(&e, &m, 0, 0), 0) << n;
            EXPECT_EQ(gRippleTimer, uint32_t(300 + n)) << n;
        }
        EXPECT_EQ(PlayTargetHitAct(&e, &m, 0, 0), 1);
        EXPECT_EQ(sounds.sounds.size(), 1u);
        EXPECT_EQ(gHitLife[0], hit);
        EXPECT_EQ(e.shownCursor, 1);
        // The slot is clear for the next hit.
        EXPECT_EQ(gHitArrived[0], 0u);
        EXPECT_EQ(gAction.hitFrames[0], 0u);
        EXPECT_EQ(gAction.hitEnded[0], 0u);
        EXPECT_EQ(gRippleTimer, 0u);
        command::ReleaseActionRipple();
        FreeActionRipple();
    }
}

TEST_F(RipplePointPins, WithoutAPointItSoundsAtOnceAndHitsOnItsHundredthFrame) {
    ManRole& m = Member(0, 0);
    MonRole& e = Enemy(0, 5000);
    Attack(m);
    command::CreateActionRipple();
    ASSERT_NE(gAction.ripple, nullptr);
    SoundRecorder sounds;
    for (int frame = 1; frame < 100; ++frame) {
        ASSERT_EQ(PlayTargetHitAct(&e, &m, 0, 0), 0) << frame;
        EXPECT_EQ(gRippleTimer, uint32_t(frame)) << frame;
        EXPECT_EQ(sounds.Count(322), 1) << frame;
        EXPECT_EQ(gHitLife[0], 0) << frame;
    }
    EXPECT_EQ(PlayTargetHitAct(&e, &m, 0, 0), 1);
    EXPECT_EQ(sounds.sounds.size(), 1u);
    EXPECT_EQ(e.shownCursor, 1);
    EXPECT_EQ(e.shown[0].sprite, 9097);
    EXPECT_GT(e.shown[0].Amount(), 0);
    EXPECT_EQ(gRippleTimer, 0u);
}

}  // namespace
