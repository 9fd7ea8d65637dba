// The recipe that steps and draws a role's act block, frame by frame, as
// drawn: the shadow (mode 12, a third of the frame's height tall, a third
// of it lower, dark -6 or -1 under an invisible role), the frame in the act's
// own flags (a party role's own act lit by mode 4 unless its flags carry
// one of 0x2C), mirrored as the role draws, the second sprite beside it,
// the sound panned by the frame's edge, the hold event and the trail event;
// and the missing act, reported once until another one is missing.
#include <string>
#include <vector>

#include "battle/role/role_act.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using role_draw::Draw;
using role_draw::Scaled;
using role_draw::ScaleRecorder;

class ActBlockDrawPins : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // 40: two frames, the first with sound 77; 41: lit in mode 8 (AH);
        // 42: the hold event 0x1000 on its first frame; 43: the trail
        // events 0x108.
        Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
              {40, "SD 0 XY 4 40 RF 1 PA 1 WV 77 ED PA 0 O2"},
              {41, "SD 0 XY 4 40 RF 1 AH PA 1 ED PA 0 O2"},
              {42, "SD 0 XY 4 40 RF 1 PA 1 AT 0x1000 ED PA 0 O2"},
              {43, "SD 0 XY 4 40 RF 1 PA 1 AT 0x108 ED PA 0 ED PA 1 O2"}});
        gSfxVolume = 6;
    }
};

// The role's own act where it stands, both frames, for each kind of role.
TEST_F(ActBlockDrawPins, TheOwnActDrawsItsShadowAndItsFrameFrameByFrame) {
    struct Case {
        const char* what;
        bool party;
        int32_t act;
        uint32_t effects;
        uint32_t guard;
        int x;         // the frame's left edge
        uint32_t m;    // mirrored
        uint32_t lit;  // the body's mode
        int dark;      // the shadow's tint
        int pan;
    };
    const int left = 300 - kHotX, mirroredLeft = 300 - (kFrameW - kHotX);
    const Case cases[] = {
        {"enemy", false, 40, 0, 0, left, 0, 0, -6, -48},
        {"enemy facing right", false, 40, 0, 0, mirroredLeft, 1, 0, -6, -48},
        {"party", true, 40, 0, 0, mirroredLeft, 1, 4, -6, -48},
        {"party, an act lit of its own", true, 41, 0, 0, mirroredLeft, 1, 8, -6, 0},
        {"invisible party", true, 40, kEffectInvisible, 0, mirroredLeft, 1, 4, -1, -48},
        {"guard, not running", true, 40, 0, 1, mirroredLeft, 1, 4, -6, -48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Role& r = c.party ? static_cast<Role&>(PlacedMember(0, 300, 300)) : PlacedEnemy(0, 300, 300);
        if (!c.party && c.m) r.facing = 1;
        r.effectBits = c.effects;
        r.guard = c.guard;
        ASSERT_TRUE(StartBlockAct(&r.acts[kActPerform], kRoleSprite, c.act));
        SoundRecorder heard;
        const uint16_t frames[2] = {1, 0};
        for (int f = 0; f < 2; ++f) {
            SCOPED_TRACE(f);
            ScaleRecorder drawn;
            EXPECT_EQ(r.BeginRoleAct(nullptr, kActPerform), f == 1 ? 1 : 0);
            EXPECT_EQ(drawn.lines,
                      (std::vector<std::string>{
                          Scaled(Draw(1, frames[f], c.x, 260 + kShadowDrop, 12 | c.m, 0, c.dark, c.dark, c.dark),
                                 kFrameH / 3),
                          Scaled(Draw(1, frames[f], c.x, 260, c.lit | c.m), 0)}));
            EXPECT_EQ(gTintRed, 0);
            EXPECT_EQ(gTintGreen, 0);
            EXPECT_EQ(gTintBlue, 0);
        }
        if (c.pan != 0) {
            ASSERT_EQ(heard.sounds.size(), 1u);
            EXPECT_EQ(heard.sounds[0].id, 77);
            EXPECT_EQ(heard.sounds[0].volume, 6);
            EXPECT_EQ(heard.sounds[0].pan, c.pan);
        } else {
            EXPECT_TRUE(heard.sounds.empty());
        }
        EXPECT_EQ(Boxes(), 0u);
    }
}

// The sound pans right from a frame edge of 320 on.
TEST_F(ActBlockDrawPins, TheSoundPansByTheFramesEdge) {
    const struct {
        int16_t x;
        int pan;
    } cases[] = {{323, -48}, {324, 48}, {325, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ResetBattleServices();
        MonRole& e = PlacedEnemy(0, c.x, 300);
        ASSERT_TRUE(StartBlockAct(&e.acts[kActPerform], kRoleSprite, 40));
        SoundRecorder heard;
        e.BeginRoleAct(nullptr, kActPerform);
        ASSERT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(heard.sounds[0].pan, c.pan);
        EXPECT_EQ(e.acts[kActPerform].rec.soundId, 0);
    }
}

// The second sprite follows the frame at its offsets (mirrored with it), in
// its frame less one, and is gone once the act ends.
TEST_F(ActBlockDrawPins, TheSecondSpriteFollowsTheFrameUntilTheActEnds) {
    for (const bool party : {false, true}) {
        SCOPED_TRACE(party);
        ResetBattleServices();
        Role& r = party ? static_cast<Role&>(PlacedMember(0, 300, 300)) : PlacedEnemy(0, 300, 300);
        ASSERT_TRUE(StartBlockAct(&r.acts[kActPerform], kRoleSprite, 40));
        ActBlock& b = r.acts[kActPerform];
        b.secondPic = 1;
        b.secondFrame = 2;  // frame 1
        b.secondX = 7;
        b.secondY = -9;
        const int bodyX = party ? 300 - (kFrameW - kHotX) : 300 - kHotX;
        const int secondX = party ? 300 - 7 - kFrameW : 300 + 7;
        const uint32_t m = party ? 1 : 0;
        for (int f = 0; f < 2; ++f) {
            SCOPED_TRACE(f);
            DrawRecorder drawn;
            r.BeginRoleAct(nullptr, kActPerform);
            ASSERT_EQ(drawn.calls.size(), 3u);
            EXPECT_EQ(role_draw::DrawText(drawn.calls[1]), Draw(1, f == 0 ? 1 : 0, bodyX, 260, (party ? 4 : 0) | m));
            EXPECT_EQ(role_draw::DrawText(drawn.calls[2]), Draw(1, 1, secondX, 300 - 9, m));
        }
        EXPECT_TRUE(b.Empty() || (b.secondPic == 0 && b.secondFrame == 0 && b.secondX == 0 && b.secondY == 0));
        // Without a picture or without a frame, no second sprite.
        for (const auto& [pic, frame] : {std::pair<uint16_t, uint16_t>{0, 2}, {1, 0}}) {
            ASSERT_TRUE(StartBlockAct(&b, kRoleSprite, 40));
            b.secondPic = pic;
            b.secondFrame = frame;
            DrawRecorder drawn;
            r.BeginRoleAct(nullptr, kActPerform);
            EXPECT_EQ(drawn.calls.size(), 2u);
        }
    }
}

// A frame with event 0x1000 starts the hold timer at 40 and clears the
// event; the trail event 0x108 on the role's own block starts its trail
// (and keeps an enemy's for its turn), and only there.
TEST_F(ActBlockDrawPins, TheHoldAndTrailEventsOfAFrame) {
    MonRole& e = PlacedEnemy(0, 300, 300);
    ASSERT_TRUE(StartBlockAct(&e.acts[kActPerform], kRoleSprite, 42));
    e.BeginRoleAct(nullptr, kActPerform);
    EXPECT_EQ(e.holdTimer[0], 40);
    EXPECT_EQ(e.acts[kActPerform].rec.events & 0x1000, 0);

    for (const int block : {int(kActPerform), int(kActBegin), int(kActBeginPartner), int(kActSecond),
                            int(kActFollowUp), int(kActFade)}) {
        for (const bool party : {false, true}) {
            SCOPED_TRACE(testing::Message() << "block " << block << " party " << party);
            ResetBattleServices();
            Role& r = party ? static_cast<Role&>(PlacedMember(0, 300, 300)) : PlacedEnemy(0, 300, 300);
            ASSERT_TRUE(StartBlockAct(&r.acts[block], kRoleSprite, 43));
            r.DrawActBlock(block, 300, 300, false);
            const bool body = block == kActPerform || block == kActBegin || block == kActBeginPartner ||
                              block == kActSecond;
            EXPECT_EQ(r.player.trail.on, body ? 1 : 0);
            EXPECT_EQ(r.player.trail.delay, body ? 9 : 0);  // 10, less the frame it started on
            EXPECT_EQ(r.player.trail.fade, body ? 1 : 0);
            EXPECT_EQ(r.player.trail.block, body ? block : 0);
            EXPECT_EQ((r.state & kStateTurnOnly) != 0, body && !party);
        }
    }
}

// A missing act is reported once, whatever its numbers, until another one
// is missing; a reset of the players reports it again.
TEST_F(ActBlockDrawPins, AMissingActIsReportedOnceUntilAnotherIsMissing) {
    const struct {
        int32_t act, qq;
        size_t boxes;  // after this one
    } steps[] = {{-1, 0, 1}, {-1, 0, 1}, {kRoleSprite, 90, 2}, {kRoleSprite, 90, 2}, {kRoleSprite, 91, 3},
                 {7, 91, 4},  {7, -1, 5}, {-1, -1, 6}};
    ResetActPlayers();
    MonRole& e = PlacedEnemy(0, 300, 300);
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.act << " " << s.qq);
        e.acts[kActPerform].Clear();
        e.acts[kActPerform].rec.act = s.act;
        e.acts[kActPerform].rec.qq = s.qq;
        EXPECT_EQ(e.DrawActBlock(kActPerform, 300, 300, true), 1);
        EXPECT_TRUE(e.acts[kActPerform].Empty());
        EXPECT_EQ(Boxes(), s.boxes);
    }
    EXPECT_EQ(HeadlessMessageBoxes()[0].caption, "Attack Act");
    EXPECT_NE(HeadlessMessageBoxes()[1].text.find("[Ogre]QQ:90"), std::string::npos);
    ResetActPlayers();
    e.acts[kActPerform].rec.act = -1;
    e.acts[kActPerform].rec.qq = 0;
    e.DrawActBlock(kActPerform, 300, 300, true);
    EXPECT_EQ(Boxes(), 7u);
    ResetActPlayers();
}

}  // namespace
