// The steps the member performers share: the tinted draw of an act (its
// frame, tint and sound panned by the screen half), the second draw of the
// role's frame, the start, the frame cap and the end of a performance.
#include "tests/battle/manrole/perform_trace.h"

#include "draw/draw_kernel.h"

namespace perform_trace {
namespace {

using namespace perform;

using PerformStepsPins = PerformTraceTest;

// Act 46 plays sound 77 on its first frame; act 40 raises events 0xC0F.
TEST_F(PerformStepsPins, TheTintedDrawPansItsSoundByTheFramesLeftEdge) {
    // Each case gives the member's facing and x, the frame's left edge and mirror flag the draw
    // should get, and the pan the sound should get.
    struct Case {
        uint32_t facing;  // 0: the member draws mirrored
        int32_t x;
        int32_t left;
        uint32_t flip;
        int pan;
    };
    // The left edge is x less 16 when mirrored and x less 4 otherwise, so 336 and 324 both give
    // 320. The pan flips from 48 to -48 between a left edge of 320 and 319, and the x of each row
    // sits one step either side of that edge.
    const Case cases[] = {
        {0, 336, 320, kFlagMirror, 48},  {0, 335, 319, kFlagMirror, -48}, {0, 337, 321, kFlagMirror, 48},
        {1, 324, 320, 0, 48},            {1, 323, 319, 0, -48},           {1, 325, 321, 0, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facing << " " << c.x);
        ManRole& m = Actor();
        m.SetRoleFacing(c.facing);
        // Act 46 is started on the fade block, so its first draw is frame 0 and carries sound 77.
        ASSERT_TRUE(StartBlockAct(&m.acts[kActFade], kRoleSprite, 46));
        DrawRecorder drawn;
        SoundRecorder heard;
        // A running act returns false. The tint of -9 goes into the draw call's three channels.
        EXPECT_FALSE(DrawBlockTinted(m, kActFade, c.x, 200, -9));
        ASSERT_EQ(drawn.calls.size(), 1u);
        const DrawCallInfo& d = drawn.calls[0];
        EXPECT_EQ(d.number, 1);
        EXPECT_EQ(d.frame, 0);
        EXPECT_EQ(d.x, c.left);
        EXPECT_EQ(d.y, 200 - kHotY);
        EXPECT_EQ(d.flags, kTintMode | c.flip);
        EXPECT_EQ(d.alpha, 0);
        EXPECT_EQ(d.tintRed, -9);
        EXPECT_EQ(d.tintGreen, -9);
        EXPECT_EQ(d.tintBlue, -9);
        // The global tints stay at 0, so a tinted draw leaves nothing behind for later untinted
        // draws.
        EXPECT_EQ(gTintRed, 0);
        EXPECT_EQ(gTintGreen, 0);
        EXPECT_EQ(gTintBlue, 0);
        ASSERT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(heard.sounds[0].id, 77);
        EXPECT_EQ(heard.sounds[0].volume, 7);
        EXPECT_EQ(heard.sounds[0].pan, c.pan);
        // The record's sound id is zeroed once played, which is why the second frame below is
        // silent.
        EXPECT_EQ(m.acts[kActFade].rec.soundId, 0);
        // The next frame: frame 1, no sound again.
        drawn.Clear();
        heard.Clear();
        EXPECT_FALSE(DrawBlockTinted(m, kActFade, c.x, 200, 3));
        ASSERT_EQ(drawn.calls.size(), 1u);
        EXPECT_EQ(drawn.calls[0].frame, 1);
        EXPECT_EQ(drawn.calls[0].tintRed, 3);
        EXPECT_TRUE(heard.sounds.empty());
        // Clearing the block lets the next case start act 46 again from frame 0.
        m.acts[kActFade].Clear();
    }
}

TEST_F(PerformStepsPins, TheTintedDrawEndsWithItsActAndKeepsTheUnhandledEvents) {
    // Act 40's script raises events 0xC0F on its first frame and ends after a second.
    Acts({{40, "SD 0 XY 4 40 RF 1 PA 0 AT 0xC0F ED PA 1 O2"}});
    ManRole& m = Actor();
    ASSERT_TRUE(StartBlockAct(&m.acts[kActBeginPartner], kRoleSprite, 40));
    DrawRecorder drawn;
    EXPECT_FALSE(DrawBlockTinted(m, kActBeginPartner, 500, 300, 0));
    // Of the 0xC0F raised, only 0x800 remains in the record after the draw.
    EXPECT_EQ(m.acts[kActBeginPartner].rec.events, 0x800);
    EXPECT_FALSE(m.acts[kActBeginPartner].Empty());
    // The last frame is still drawn, and only then does the call return true and empty the block.
    EXPECT_TRUE(DrawBlockTinted(m, kActBeginPartner, 500, 300, 0));
    EXPECT_TRUE(m.acts[kActBeginPartner].Empty());
    ASSERT_EQ(drawn.calls.size(), 2u);
    EXPECT_EQ(drawn.calls[1].frame, 1);
    // Past its end, out of the blocks or empty: ended, nothing drawn.
    drawn.Clear();
    // An index below the blocks, the block just emptied and one past the last block each report
    // ended and draw nothing.
    for (const int block : {-1, int(kActBeginPartner), kRoleActBlocks}) {
        SCOPED_TRACE(block);
        EXPECT_TRUE(DrawBlockTinted(m, block, 500, 300, 0));
    }
    EXPECT_TRUE(drawn.calls.empty());
}

TEST_F(PerformStepsPins, TheTintedDrawHoldsItsActWhileTheRoleOrTheBlockIsHeld) {
    const struct {
        uint32_t holdFlag, freeze, hold;
        int secondFrame;
    } cases[] = {{0, 0, 0, 1}, {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holdFlag << " " << c.freeze);
        ManRole& m = Actor();
        m.holdFlag = 0;
        ASSERT_TRUE(StartBlockAct(&m.acts[kActFade], kRoleSprite, 46));
        DrawRecorder drawn;
        EXPECT_FALSE(DrawBlockTinted(m, kActFade, 400, 300, 0));
        // Both holds are set after the first draw, so that draw always steps normally and only the
        // second shows the hold.
        m.holdFlag = c.holdFlag;
        m.acts[kActFade].freeze = c.freeze;
        EXPECT_FALSE(DrawBlockTinted(m, kActFade, 400, 300, 0));
        // A held draw marks the record's hold word as well as keeping the frame.
        EXPECT_EQ(m.acts[kActFade].rec.hold, c.hold);
        ASSERT_EQ(drawn.calls.size(), 2u);
        EXPECT_EQ(drawn.calls[1].frame, c.secondFrame);
        m.holdFlag = 0;
        m.acts[kActFade].Clear();
    }
}

// The role's frame drawn again: the block's frame as it stands (not
// stepped), or the wait copy's when the block is empty, moved by dx, in the
// given mode with the three tints and the alpha level.
TEST_F(PerformStepsPins, TheSecondDrawOfTheRolesFrame) {
    const struct {
        uint32_t facing;
        int block;
        bool emptyBlock;
        int32_t dx;
        int frame;
        int32_t left;
        uint32_t flip;
    } cases[] = {
        {0, kActBegin, false, 0, 1, 500 - 16, kFlagMirror},
        {0, kActBegin, false, -30, 1, 470 - 16, kFlagMirror},
        {1, kActBegin, false, 25, 1, 525 - 4, 0},
        {0, kActBegin, true, 5, 0, 505 - 16, kFlagMirror},  // the wait copy
    };
    for (const auto& c : cases) {
        // The expected left edge is the actor's x of 500 plus dx, less the same 16 or 4 offset
        // used by the tinted draw.
        SCOPED_TRACE(testing::Message() << c.facing << " " << c.dx << " " << c.emptyBlock);
        ManRole& m = Actor();
        m.SetRoleFacing(c.facing);
        // The wait copy shows frame 0, the block frame 1 (its second step).
        ASSERT_TRUE(StartBlockAct(&m.acts[kActWaitDraw], kRoleSprite, 40));
        // One step leaves the wait copy on frame 0.
        ASSERT_NE(TakeActData(&m.acts[kActWaitDraw].rec), 0);
        if (!c.emptyBlock) {
            ASSERT_TRUE(StartBlockAct(&m.acts[c.block], kRoleSprite, 46));
            ASSERT_NE(TakeActData(&m.acts[c.block].rec), 0);
            // Two steps put the act block on frame 1.
            ASSERT_NE(TakeActData(&m.acts[c.block].rec), 0);
        }
        DrawRecorder drawn;
        DrawRoleFrameAgain(m, c.block, c.dx, kAlphaMode, 3, -4, 7, 9);
        // A second call draws the same frame, because this draw reads the block without stepping
        // it.
        DrawRoleFrameAgain(m, c.block, c.dx, kAlphaMode, 3, -4, 7, 9);
        ASSERT_EQ(drawn.calls.size(), 2u);
        for (const DrawCallInfo& d : drawn.calls) {
            EXPECT_EQ(d.number, 1);
            EXPECT_EQ(d.frame, c.frame);
            EXPECT_EQ(d.x, c.left);
            EXPECT_EQ(d.y, 300 - kHotY);
            EXPECT_EQ(d.flags, kAlphaMode | c.flip);
            EXPECT_EQ(d.alpha, 9);
            EXPECT_EQ(d.tintRed, 3);
            EXPECT_EQ(d.tintGreen, -4);
            EXPECT_EQ(d.tintBlue, 7);
        }
        EXPECT_EQ(gTintRed, 0);
        EXPECT_EQ(gTintGreen, 0);
        EXPECT_EQ(gTintBlue, 0);
        drawn.Clear();
        // An index out of the block range draws nothing.
        DrawRoleFrameAgain(m, -1, 0, kAlphaMode, 0, 0, 0, 0);
        DrawRoleFrameAgain(m, kRoleActBlocks, 0, kAlphaMode, 0, 0, 0, 0);
        EXPECT_TRUE(drawn.calls.empty());
        // All blocks are cleared so the next case's wait copy and act start fresh.
        for (ActBlock& b : m.acts) b.Clear();
    }
}

TEST_F(PerformStepsPins, TheStartSetsUpTheFirstActOnce) {
    ManRole& m = Actor();
    m.performPhase = 0x10;
    m.performFrames = 5;
    m.performHits = 6;
    m.performCounter = 7;
    m.holdFlag = 1;
    // Begin starts act 46 on the perform block, sets the phase to kStarted, zeroes the frame, hit
    // and counter words, and sets the block's freeze.
    EXPECT_TRUE(Begin(m, kActPerform, kRoleSprite, 46, "test"));
    EXPECT_EQ(m.performPhase, kStarted);
    EXPECT_EQ(m.performFrames, 0);
    EXPECT_EQ(m.performHits, 0);
    EXPECT_EQ(m.performCounter, 0);
    EXPECT_EQ(m.acts[kActPerform].freeze, 1u);
    EXPECT_EQ(m.acts[kActPerform].rec.qq, 46);
    // Started: nothing changes.
    m.performFrames = 3;
    m.performHits = 2;
    m.acts[kActPerform].freeze = 0;
    // Once the phase is started, a later Begin returns true but touches nothing: the act stays 46
    // and the freeze stays at the 0 written above.
    EXPECT_TRUE(Begin(m, kActPerform, kRoleSprite, 40, "test"));
    EXPECT_EQ(m.performFrames, 3);
    EXPECT_EQ(m.performHits, 2);
    EXPECT_EQ(m.acts[kActPerform].freeze, 0u);
    EXPECT_EQ(m.acts[kActPerform].rec.qq, 46);
    // A missing act: one trace, the words cleared, not started.
    m.performPhase = 0;
    m.performFrames = 4;
    const size_t traces = HeadlessTraces().size();
    // With act 99 the start fails: one trace is logged, the phase and frames are zeroed, and false
    // is returned.
    EXPECT_FALSE(Begin(m, kActFade, kRoleSprite, 99, "test"));
    EXPECT_EQ(HeadlessTraces().size(), traces + 1);
    EXPECT_EQ(m.performPhase, 0);
    EXPECT_EQ(m.performFrames, 0);
    // The hold flag is restored for the tests that follow.
    m.holdFlag = 0;
}

TEST_F(PerformStepsPins, TheCapCountsFramesAndTheEndClearsItsBlocks) {
    ManRole& m = Actor();
    const struct {
        uint16_t frames;
        bool over;
    } cases[] = {{0, false}, {298, false}, {299, false}, {300, true}, {301, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        m.performFrames = c.frames;
        const size_t traces = HeadlessTraces().size();
        EXPECT_EQ(OverCap(m, 300, "test"), c.over);
        // The count goes up by one on every call, over the cap or not.
        EXPECT_EQ(m.performFrames, c.frames + 1);
        EXPECT_EQ(HeadlessTraces().size(), traces + (c.over ? 1 : 0));
    }
    for (const int b : {int(kActPerform), int(kActFade), int(kActSecond), kFirstHitBlock})
        ASSERT_TRUE(StartBlockAct(&m.acts[b], kRoleSprite, 46));
    m.performPhase = 0x1F;
    m.performFrames = 9;
    m.performCounter = 8;
    m.performHits = 2;
    // End empties only the blocks it is given and zeroes the phase, frames and counter. The hit
    // count is kept, and the return value is 1.
    EXPECT_EQ(End(m, {kActPerform, kFirstHitBlock}), 1);
    EXPECT_TRUE(m.acts[kActPerform].Empty());
    EXPECT_TRUE(m.acts[kFirstHitBlock].Empty());
    EXPECT_FALSE(m.acts[kActFade].Empty());
    EXPECT_FALSE(m.acts[kActSecond].Empty());
    EXPECT_EQ(m.performPhase, 0);
    EXPECT_EQ(m.performFrames, 0);
    EXPECT_EQ(m.performCounter, 0);
    EXPECT_EQ(m.performHits, 2);
}

TEST_F(PerformStepsPins, AnEffectStartsOnceAndTheMainActStopsWhenEnded) {
    ManRole& m = Actor();
    m.performPhase = kStarted;
    // The effect bit is added to the phase alongside kStarted.
    StartEffect(m, kFirstHitBlock, kRoleSprite, 46);
    EXPECT_EQ(m.performPhase, kStarted | kEffectStarted);
    EXPECT_EQ(m.acts[kFirstHitBlock].rec.qq, 46);
    // With the effect bit already set, a second start leaves act 46 in place.
    StartEffect(m, kFirstHitBlock, kRoleSprite, 40);
    EXPECT_EQ(m.acts[kFirstHitBlock].rec.qq, 46);
    // A missing act: traced, the phase still set.
    m.performPhase = 0;
    m.acts[kActSecond].Clear();
    const size_t traces = HeadlessTraces().size();
    // A missing act is traced but still sets the effect bit, so the effect is not retried on later
    // frames.
    StartEffect(m, kActSecond, kRoleSprite, 99);
    EXPECT_EQ(HeadlessTraces().size(), traces + 1);
    EXPECT_EQ(m.performPhase, kEffectStarted);
    EXPECT_TRUE(m.acts[kActSecond].Empty());
    // The main act ended: nothing drawn, ended with no events.
    ASSERT_TRUE(StartBlockAct(&m.acts[kActPerform], kRoleSprite, 46));
    // The kMainEnded phase stops the main draw even though the perform block still holds act 46.
    m.performPhase = kMainEnded;
    DrawRecorder drawn;
    const ActFrame f = DrawMain(m);
    EXPECT_TRUE(f.ended);
    EXPECT_EQ(f.events, 0);
    EXPECT_TRUE(drawn.calls.empty());
}

}  // namespace
}  // namespace perform_trace
