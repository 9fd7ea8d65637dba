// The act players that move a role: the run-up to a target and the strike
// back home (positions per frame, arrival frames, mirrored frames and the
// act's sound), an act flown to a target, a faded act, and the screen
// effects' particle slots.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/action/performers.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

class ActPlayerTest : public RoleScreenTest {
protected:
    // The x of each frame's run until the player reports its end.
    template <typename F>
    static std::vector<int32_t> Xs(Role& r, F step, int limit = 200) {
        std::vector<int32_t> xs;
        for (int call = 0; call < limit; ++call) {
            const int done = step();
            xs.push_back(r.player.drawX);
            if (done == 1) break;
        }
        return xs;
    }
    // The frames drawn of picture 1 that are not shadows.
    static std::vector<DrawCallInfo> Frames(const DrawRecorder& d) {
        std::vector<DrawCallInfo> out;
        for (const DrawCallInfo& c : d.Of(1))
            if ((c.flags & 0x3C) != 12) out.push_back(c);
        return out;
    }
};

// The run-up moves count x 24 points a frame (the spirit 16), the count
// growing by one a frame, and stops beside the target (48 pixels short, on
// the runner's side).
TEST_F(ActPlayerTest, TheRunUpSpeedsUpAndStopsBesideItsTarget) {
    const struct {
        const char* name;
        bool spirit;
        bool enemy;
        std::vector<int32_t> xs;
    } cases[] = {
        {"party", false, false, {476, 428, 356, 260, 148}},
        {"spirit", true, false, {484, 452, 404, 340, 260, 164, 148}},
        {"enemy", false, true, {124, 172, 244, 340, 452}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        m.spirit = c.spirit ? 1 : 0;
        Role& runner = c.enemy ? static_cast<Role&>(e) : m;
        Role& target = c.enemy ? static_cast<Role&>(m) : e;
        runner.player = ActPlayerState{};
        runner.state = 0;  // the case before may have left its arrival state
        DrawRecorder drawn;
        EXPECT_EQ(Xs(runner, [&] { return runner.StepRoleApproach(&target); }), c.xs);
        // Each frame drawn at its run point less the hot spot: mirrored (from
        // the right edge) on the party side.
        const auto frames = Frames(drawn);
        ASSERT_EQ(frames.size(), c.xs.size());
        for (size_t k = 0; k < frames.size(); ++k) {
            if (c.enemy) {
                EXPECT_EQ(frames[k].x, c.xs[k] - kHotX);
                EXPECT_EQ(frames[k].flags & kFlagMirror, 0u);
            } else {
                EXPECT_EQ(frames[k].x, c.xs[k] - (kFrameW - kHotX));
                EXPECT_EQ(frames[k].flags & kFlagMirror, kFlagMirror);
            }
            EXPECT_EQ(frames[k].y, 300 - kHotY);
        }
        EXPECT_TRUE(runner.acts[kActSecond].Empty());
    }
}

// The run-up plays act 46 for the party and 36 (its wait pose) for an
// enemy (each with a hot spot of its own here, so the first frame's place
// says which), and puts the fade act in the fade block: 40, or for an
// enemy's special marks 1 and 2 acts 48 and 49.
TEST_F(ActPlayerTest, TheRunUpPlaysItsActAndSetsItsFadeAct) {
    Acts({{36, "SD 0 XY 2 40 RF 1 PA 0 ED OV"}, {46, "SD 0 XY 6 40 RF 1 PA 1 ED OV"}});
    const struct {
        const char* what;
        bool enemy;
        uint16_t mark;
        int32_t x;  // the first frame's left edge
        int32_t fade;
    } cases[] = {
        {"member", false, 0, 476 - (kFrameW - 6), 40},
        {"enemy", true, 0, 124 - 2, 40},
        {"enemy's special 1", true, 1, 124 - 2, 48},
        {"enemy's special 2", true, 2, 124 - 2, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        Role& runner = c.enemy ? static_cast<Role&>(e) : m;
        Role& target = c.enemy ? static_cast<Role&>(m) : e;
        runner.player = ActPlayerState{};
        runner.state = 0;
        runner.specialMark = c.mark;
        DrawRecorder drawn;
        EXPECT_EQ(runner.StepRoleApproach(&target), 0);
        const auto frames = Frames(drawn);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].x, c.x);
        EXPECT_EQ(runner.acts[kActFade].rec.act, kRoleSprite);
        EXPECT_EQ(runner.acts[kActFade].rec.qq, c.fade);
        runner.specialMark = 0;
        runner.acts[kActSecond].Clear();
        runner.acts[kActFade].Clear();
    }
}

// The run-up's act sound plays once, panned by the screen half it is drawn in.
TEST_F(ActPlayerTest, TheRunUpSoundPansByTheScreenHalf) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    SoundRecorder heard;
    while (m.StepRoleApproach(&e) == 0) {}
    ASSERT_EQ(heard.Count(77), 1);
    EXPECT_EQ(heard.Last(77)->pan, 48);
    EXPECT_EQ(heard.Last(77)->volume, int(gSfxVolume));
}

// The recipe's act sound pans 48 left while the frame's left edge lies
// below x 320 and 48 right from 320 on: an enemy's frame lies its hot spot
// (4) left of its point, a member's mirrored frame its width less the hot
// spot (16); an act frame without a picture (a sound alone) counts a width
// of 0, so its edge lies the hot spot right of the point.
TEST_F(ActPlayerTest, TheActSoundPansByTheHalfItsFramesEdgeLiesIn) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {60, "SD 0 XY 4 40 RF 1 PA 1 WV 77 ED PA 1 O2"},
          {61, "SD 0 XY 4 40 WV 77 ED O2"}});
    const struct {
        const char* what;
        bool enemy;
        int32_t act;
        int16_t x;
        int pan;
    } cases[] = {
        {"enemy at 319", true, 60, 323, -48},       {"enemy at 320", true, 60, 324, 48},
        {"member at 319", false, 60, 335, -48},     {"member at 320", false, 60, 336, 48},
        {"no picture at 319", false, 61, 315, -48}, {"no picture at 320", false, 61, 316, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = PlacedMember(0, c.x, 300);
        MonRole& e = PlacedEnemy(0, c.x, 300);
        Role& r = c.enemy ? static_cast<Role&>(e) : m;
        r.acts[kActPerform].Clear();
        r.acts[kActPerform].rec.act = kRoleSprite;
        r.acts[kActPerform].rec.qq = c.act;
        SoundRecorder heard;
        r.BeginRoleAct(nullptr, kActPerform);
        ASSERT_EQ(heard.Count(77), 1);
        EXPECT_EQ(heard.Last(77)->pan, c.pan);
        r.acts[kActPerform].Clear();
    }
}

// The strike runs back home at count x 28 points a frame (the spirit 24);
// the count stays while the act carries no event 0x8.
TEST_F(ActPlayerTest, TheStrikeRunsHomeAtItsStep) {
    for (bool spirit : {false, true}) {
        SCOPED_TRACE(spirit);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        m.spirit = spirit ? 1 : 0;
        m.skillBits = 0x4;
        m.player = ActPlayerState{};
        const std::vector<int32_t> xs = Xs(m, [&] { return m.StepRoleStrike(&e, -1, 0); });
        const int step = spirit ? 24 : 28;
        ASSERT_EQ(xs.size(), size_t((352 + step - 1) / step));
        for (size_t k = 0; k + 1 < xs.size(); ++k) EXPECT_EQ(xs[k], 148 + step * int(k + 1));
        EXPECT_EQ(xs.back(), 500);
        EXPECT_EQ(m.player.running, 0u);
    }
}

// Once a frame of the strike's act carries event 0x8, the count rises a
// frame from then on.
TEST_F(ActPlayerTest, TheStrikeSpeedsUpFromItsBeat) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {47, "SD 0 XY 4 40 RF 1 PA 1 AT 8 ED PA 1 ED OV"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.skillBits = 0x4;
    // Frame 1 moves 28 and shows the beat; frame 2 moves 28 and the count
    // rises from then on: 56, 84, 112, then the arrival.
    EXPECT_EQ(Xs(m, [&] { return m.StepRoleStrike(&e, -1, 0); }),
              (std::vector<int32_t>{176, 204, 260, 344, 456, 500}));
}

// The strike starts its act afresh: what act block [1] held before (here
// act 47 itself, stopped on a frame that raised the beat 0x8, with a second
// sprite beside it) does not come along: the run keeps its 28 points a
// frame and no second sprite is drawn.
TEST_F(ActPlayerTest, TheStrikeStartsItsActAfresh) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.skillBits = 0x4;
    ActBlock& b = m.acts[kActSecond];
    b.Clear();
    b.rec.act = b.rec.prevAct = kRoleSprite;
    b.rec.qq = b.rec.prevQq = 47;
    b.rec.events = 0x8;
    b.secondPic = 9097;
    b.secondFrame = 1;
    DrawRecorder drawn;
    const std::vector<int32_t> xs = Xs(m, [&] { return m.StepRoleStrike(&e, -1, 0); });
    ASSERT_EQ(xs.size(), size_t((352 + 27) / 28));
    for (size_t k = 0; k + 1 < xs.size(); ++k) EXPECT_EQ(xs[k], 148 + 28 * int(k + 1));
    EXPECT_EQ(drawn.Count(9097), 0u);
}

// A run straight up or down (the target point above or below the runner)
// moves as any other: count x 24 points a frame on the way there, 28 on the
// way home, arriving on the frame it reaches the point.
TEST_F(ActPlayerTest, AStraightUpOrDownRunArrivesOnItsLastStep) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 452, 200);  // its striking point: (452 + 48, 200)
    m.skillBits = 0x4;
    const auto ys = [&](auto step) {
        std::vector<int32_t> out;
        for (int call = 0; call < 20; ++call) {
            const int done = step();
            EXPECT_EQ(m.player.drawX, 500);
            out.push_back(m.player.drawY);
            if (done == 1) break;
        }
        return out;
    };
    EXPECT_EQ(ys([&] { return m.StepRoleApproach(&e); }), (std::vector<int32_t>{276, 228, 200}));
    m.state &= ~kStateArrived;
    EXPECT_EQ(ys([&] { return m.StepRoleStrike(&e, -1, 0); }), (std::vector<int32_t>{228, 256, 284, 300}));
}

// An approach on its act's beat (approach bit 0x20) moves a sixteenth of the
// way left on frames with event 0x8, and at least a point: within 16 pixels
// the sixteenth was 0 and the run never arrived.
TEST_F(ActPlayerTest, AnApproachOnItsBeatArrivesFromClose) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {46, "SD 0 XY 4 40 RF 1 PA 0 AT 8 ED OV"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 462, 300);  // the run's end: 462 + 48 = 510
    m.action.word20 = 0x20;
    const std::vector<int32_t> xs = Xs(m, [&] { return m.StepRoleApproach(&e); });
    // The first frame has not shown the beat yet; then a point a frame.
    ASSERT_EQ(xs.size(), 11u);
    EXPECT_EQ(xs[0], 500);
    EXPECT_EQ(xs[1], 501);
    EXPECT_EQ(xs.back(), 510);
}

// A trail feeds the role's one after-image list: after its delay a copy
// every other frame, each drawn translucent at its level as it fades, and
// gone once its level is spent.
TEST_F(ActPlayerTest, ATrailFeedsTheRolesAfterImageList) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    AfterimageFeed feed{1, 2, 3, 0, 0};
    DrawRecorder drawn;
    for (int k = 0; k < 8; ++k) {
        e.DrawAfterimageTrail(&feed, 1, 0, 0, 100 + k, 200);
        e.DrawAfterImages();
    }
    // Frames 0 and 1 wait; copies from frames 2, 4 and 6.
    std::vector<int32_t> firstDraws;
    for (const DrawCallInfo& c : drawn.Of(1))
        if ((c.flags & 0x3C) == 20 && c.alpha == 12 - 3) firstDraws.push_back(c.x);
    EXPECT_EQ(firstDraws, (std::vector<int32_t>{102, 104, 106}));
    EXPECT_EQ(e.afterImages.count, 1);  // the copies of frames 2 and 4 have faded
    for (int k = 0; k < 3; ++k) e.DrawAfterImages();
    EXPECT_EQ(IsEffectListEmpty(&e.afterImages), 1);
}

// A frame whose event flags hold 0x1000 sets the hold timer once; a party
// role facing left draws every frame mirrored and pans its sound by the
// mirrored x.
TEST_F(ActPlayerTest, TheHoldEventSetsTheTimerOnce) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {40, "SD 0 XY 4 40 RF 1 PA 0 WV 78 AT 0x1000 ED PA 1 ED PA 1 O2"}});
    ManRole& m = PlacedMember(0, 330, 300);
    m.acts[kActBegin].rec.act = kRoleSprite;
    m.acts[kActBegin].rec.qq = 40;
    SoundRecorder heard;
    DrawRecorder drawn;
    EXPECT_EQ(m.BeginRoleAct(nullptr, kActBegin), 0);
    EXPECT_EQ(m.holdTimer[0], 40);
    m.holdTimer[0] = 0;
    EXPECT_EQ(m.BeginRoleAct(nullptr, kActBegin), 0);
    EXPECT_EQ(m.BeginRoleAct(nullptr, kActBegin), 1);
    EXPECT_EQ(m.holdTimer[0], 0);  // not set again
    // Each frame with its shadow (mode 12) first, as the recipe draws it.
    ASSERT_EQ(drawn.Count(1), 6u);
    int shadows = 0;
    for (const DrawCallInfo& c : drawn.Of(1)) {
        EXPECT_EQ(c.flags & kFlagMirror, kFlagMirror);
        EXPECT_EQ(c.x, 330 - (kFrameW - kHotX));
        if ((c.flags & 0x3C) == 12) ++shadows;
    }
    EXPECT_EQ(shadows, 3);
    // Drawn from x 314: the left half of the screen, panned left.
    ASSERT_EQ(heard.Count(78), 1);
    EXPECT_EQ(heard.Last(78)->pan, -48);
}

// An invisible role shows its aura first: 24 frames of its wait frame's
// shape tinting the ground light by 15 - k/2 (mode 16) over its shadow at
// -1, then runs unseen: its frames in mode 48 (the ground under them moved
// about, which leaves an even ground as it was) and no shadow.
TEST_F(ActPlayerTest, AnInvisibleRoleShowsItsAuraThenRunsWithoutItsShadow) {
    ManRole& m = PlacedMember(1, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.DrawRoleWait(0);
    m.effectBits |= kEffectInvisible;
    const auto grey = [](int v) { return uint16_t(v * 0x421); };  // the ground is grey(1)
    // The wait frame lies at (484, 260), 20 x 40; its shadow 13 rows that
    // end on the point (300), leaning right by up to 10.
    DrawRecorder drawn;
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        Fill(kScreenGround);
        drawn.Clear();
        ASSERT_EQ(m.StepRoleApproach(&e), 0);
        const int light = 15 - k / 2;
        EXPECT_EQ(Pixel(494, 265), grey(1 + light));  // the body's shape, lit
        EXPECT_EQ(Pixel(494, 277), grey(1 + light));  // above the shadow: lit by the shape only
        EXPECT_EQ(Pixel(494, 290), grey(0 + light));  // over the shadow's -1
        EXPECT_EQ(Pixel(494, 301), kScreenGround);    // nothing below the point
        EXPECT_EQ(Pixel(483, 265), kScreenGround);    // nor beside it
        const auto aura = drawn.Of(1);
        ASSERT_EQ(aura.size(), 2u);
        EXPECT_EQ(aura[0].flags & 0x3C, 12u);  // the shadow
        EXPECT_EQ(aura[0].tintRed, -1);
        EXPECT_EQ(aura[1].flags & 0x3C, 16u);  // the fading frame
        EXPECT_EQ(aura[1].tintRed, light);
    }
    EXPECT_EQ(m.player.running, 0u);  // the run waited for the aura
    int runs = 0;
    for (int done = 0; done == 0 && runs < 100; ++runs) {
        SCOPED_TRACE(runs);
        Fill(kScreenGround);
        drawn.Clear();
        done = m.StepRoleApproach(&e);
        const auto run = drawn.Of(1);
        ASSERT_EQ(run.size(), 1u);
        EXPECT_EQ(run[0].flags & 0x3C, 48u);
        EXPECT_EQ(run[0].x, m.player.drawX - (kFrameW - kHotX));
        // Nothing of it shows on the even ground: no frame, no shadow.
        for (int y = 250; y < 320; y += 3)
            for (int x = run[0].x - 4; x < run[0].x + kFrameW + 4; x += 3)
                if (x >= 0 && x < 640) ASSERT_EQ(Pixel(x, y), kScreenGround) << x << "," << y;
    }
    EXPECT_EQ(runs, 5);
}

// The run-up's shadow: -6 under a member, -1 under a guard.
TEST_F(ActPlayerTest, AGuardsRunCastsTheLightShadow) {
    for (const bool guard : {false, true}) {
        SCOPED_TRACE(guard ? "guard" : "member");
        ManRole& m = PlacedMember(1, 500, 300);
        m.member = guard ? 0 : 1;
        m.guard = guard ? 1 : 0;
        m.player = ActPlayerState{};
        m.state = 0;  // the case before left its arrival state
        MonRole& e = PlacedEnemy(0, 100, 300);
        DrawRecorder drawn;
        ASSERT_GT(Run([&] { return m.StepRoleApproach(&e); }, 100), 0);
        int shadows = 0;
        for (const DrawCallInfo& c : drawn.Of(1)) {
            if ((c.flags & kModeBits) != 12) continue;
            ++shadows;
            EXPECT_EQ(c.tintRed, guard ? -1 : -6);
            EXPECT_EQ(c.tintBlue, guard ? -1 : -6);
        }
        EXPECT_EQ(shadows, 5);
    }
}

// The recipe (BeginRoleAct) draws the role's own act where it stands, at
// the action's point when the action aims at one (kind bits 0x38 with a
// point), and at the fixed point of action flag 18: (240, 300) on the party
// side, (420, 280) for an enemy. A party role's frame adds blend bit 0x4
// unless its flags carry one of the bits 0x2C.
TEST_F(ActPlayerTest, TheRecipeDrawsTheActWhereTheActionAims) {
    const struct {
        const char* name;
        bool enemy;
        uint32_t flags;
        uint16_t word20, pointX, pointY;
        const char* stream;
        int32_t x, y;  // the point the act stands on
        uint32_t mode;
    } cases[] = {
        {"party at home", false, 0, 0, 0, 0, "SD 0 XY 4 40 RF 1 PA 0 ED OV", 500, 300, 0x4},
        {"party, flag 18", false, 1u << 18, 0, 0, 0, "SD 0 XY 4 40 RF 1 PA 0 ED OV", 240, 300, 0x4},
        {"party, its point", false, 1u << 18, 0x9, 330, 210, "SD 0 XY 4 40 RF 1 PA 0 ED OV", 330, 210, 0x4},
        {"party, a point without the aim", false, 0, 0x1, 330, 210, "SD 0 XY 4 40 RF 1 PA 0 ED OV", 500, 300, 0x4},
        {"party, alpha kept", false, 0, 0, 0, 0, "SD 0 XY 4 40 RF 1 PA 0 GS 8 ED OV", 500, 300, 0x14},
        {"party, light of 0x8 kept", false, 0, 0, 0, 0, "SD 0 XY 4 40 RF 1 PA 0 AH ED OV", 500, 300, 0x8},
        {"party, 0x2C kept", false, 0, 0, 0, 0, "SD 0 XY 4 40 RF 1 PA 0 AN ED OV", 500, 300, 0x2C},
        {"party, tint gets 0x4", false, 0, 0, 0, 0, "SD 0 XY 4 40 RF 1 PA 0 LD 3 ED OV", 500, 300, 0x14},
        {"enemy at home", true, 0, 0, 0, 0, "SD 0 XY 4 40 RF 1 PA 0 ED OV", 100, 300, 0},
        {"enemy, flag 18", true, 1u << 18, 0, 0, 0, "SD 0 XY 4 40 RF 1 PA 0 ED OV", 420, 280, 0},
        {"enemy, its point", true, 0, 0x11, 360, 250, "SD 0 XY 4 40 RF 1 PA 0 ED OV", 360, 250, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {41, c.stream}});
        auto [r, t] = AimedPair(c.enemy, c.flags, c.word20, c.pointX, c.pointY);
        BeginActOf(r, 41);
        DrawRecorder drawn;
        EXPECT_EQ(r.BeginRoleAct(&t, kActBegin), 0);
        const auto frames = Frames(drawn);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].x, c.enemy ? c.x - kHotX : c.x - (kFrameW - kHotX));
        EXPECT_EQ(frames[0].y, c.y - kHotY);
        EXPECT_EQ(frames[0].flags & kModeBits, c.mode);
        EXPECT_EQ(frames[0].flags & kFlagMirror, c.enemy ? 0u : kFlagMirror);
    }
}

// A highlighted role is outlined while it acts: the outline (mode 36) lies
// one pixel round the act's frame; a role that is not highlighted has none.
TEST_F(ActPlayerTest, AHighlightedRoleIsOutlinedWhileItActs) {
    for (const bool lit : {false, true}) {
        SCOPED_TRACE(lit ? "highlighted" : "plain");
        MonRole& e = PlacedEnemy(0, 200, 300);
        ManRole& m = PlacedMember(0, 500, 300);
        e.SetHighlight(lit ? 1 : 0);
        BeginActOf(e, 40);
        Fill(kScreenGround);
        EXPECT_EQ(e.BeginRoleAct(&m, kActBegin), 0);
        // The frame lies at (196, 260), 20 x 40: its left and right columns
        // have the outline beside them (above its shadow's rows, 288 to the
        // point, 300), its rows above and below too.
        for (const int y : {262, 267, 272, 277, 282, 286}) {
            EXPECT_EQ(Pixel(195, y) != kScreenGround, lit) << y;
            EXPECT_EQ(Pixel(216, y) != kScreenGround, lit) << y;
            EXPECT_EQ(Pixel(205, y), kScreenRed) << y;  // the frame itself, plainly
        }
        EXPECT_EQ(Pixel(205, 259) != kScreenGround, lit);
        EXPECT_EQ(Pixel(194, 280), kScreenGround);
        // The act's shadow leans out beside the frame at its top rows only.
        EXPECT_NE(Pixel(222, 289), kScreenGround);
        EXPECT_EQ(Pixel(222, 299), kScreenGround);
    }
}

// A wait frame with event 0x2 releases its follow-up: the sprite and act
// the frame names play over the role where it stands (after its wait
// frame), event 0x200 holds the wait act meanwhile, and at the follow-up's
// end the flag goes and the wait act goes on.
TEST_F(ActPlayerTest, AWaitFramesFollowUpPlaysOverTheRole) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 AT 0x202 AE 1 QE 42 ED PA 0 ED OV"},
          {42, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 ED PA 1 O2"}});
    MonRole& e = PlacedEnemy(0, 200, 300);
    std::string seen;  // the role's place on screen, frame by frame: g the follow-up, r its wait frame
    std::vector<uint32_t> held, flagged;
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        Fill(kScreenGround);
        DrawRecorder drawn;
        e.DrawRoleWait(0);
        const uint16_t p = Pixel(205, 280);
        seen += p == kScreenGreen ? 'g' : p == kScreenRed ? 'r' : '?';
        held.push_back(e.acts[kActWait].freeze);
        flagged.push_back(e.actFlags[0] & 0x4000);
        // Drawn at the role's point less the hot spot, the wait frame first.
        const auto frames = drawn.Of(1);
        ASSERT_FALSE(frames.empty());
        for (const DrawCallInfo& c : frames) {
            if ((c.flags & kModeBits) == 12) continue;
            EXPECT_EQ(c.x, 200 - kHotX);
            EXPECT_EQ(c.y, 300 - kHotY);
        }
    }
    EXPECT_EQ(seen, "gggrr");
    EXPECT_EQ(held, (std::vector<uint32_t>{1, 1, 0, 0, 0}));
    EXPECT_EQ(flagged, (std::vector<uint32_t>{0x4000, 0x4000, 0, 0, 0}));
    EXPECT_TRUE(e.acts[kActFollowUp].Empty());
}

// A member's turn ends the follow-up of its wait pose: when its gauge fills,
// a follow-up that holds the wait act (event 0x200) plays its last frame
// and the wait pose moves on, however long the follow-up would have looped.
TEST_F(ActPlayerTest, AMembersTurnEndsTheFollowUpOfItsWaitPose) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 AT 0x202 AE 1 QE 42 ED PA 0 ED PA 0 ED PA 0 ED PA 0 ED OV"},
          {42, "SD 0 XY 4 40 RF 1 PA 1 ED OV"}});
    ManRole& m = PlacedMember(0, 200, 300);
    std::string seen;  // the member's place frame by frame: g the follow-up, r its wait frame
    const auto frame = [&] {
        Fill(kScreenGround);
        m.DrawRoleWait(0);
        const uint16_t p = Pixel(200, 280);
        seen += p == kScreenGreen ? 'g' : p == kScreenRed ? 'r' : '?';
    };
    for (int f = 0; f < 4; ++f) frame();
    EXPECT_EQ(seen, "gggg");
    EXPECT_EQ(m.acts[kActWait].freeze, 1u);
    m.gauge = static_cast<uint16_t>(gGaugeFull);
    ASSERT_EQ(m.StepManGauge(0), 1);
    for (int f = 0; f < 4; ++f) frame();
    EXPECT_EQ(seen, "gggggrrr");  // its last frame, then the wait pose
    EXPECT_TRUE(m.acts[kActFollowUp].Empty());
    EXPECT_EQ(m.acts[kActWait].freeze, 0u);
}

// The follow-up and second acts report their end: 1 while there is nothing
// to play, 0 while the act plays, 1 on its last frame, when the flag that
// started it (0x4000, 0x8000) goes and the block is emptied.
TEST_F(ActPlayerTest, TheFollowUpAndSecondActsReportTheirEnd) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {42, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 ED PA 1 O2"}});
    MonRole& e = PlacedEnemy(0, 200, 300);
    EXPECT_EQ(e.DrawFollowUpAct(), 1);
    EXPECT_EQ(e.DrawSecondAct(), 1);
    // The wait frame's event 0x2 names the follow-up (sprite set 1, act 42).
    e.acts[kActWait].rec.events = 0x2;
    e.acts[kActWait].rec.followAct = kRoleSprite;
    e.acts[kActWait].rec.followQq = 42;
    std::vector<int> follow;
    for (int k = 0; k < 4; ++k) follow.push_back(e.DrawFollowUpAct());
    EXPECT_EQ(follow, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(e.actFlags[0] & 0x4000, 0u);
    EXPECT_TRUE(e.acts[kActFollowUp].Empty());
    // The second act, while flag 0x8000 stands.
    e.actFlags[0] |= 0x8000;
    e.actState = 5;
    e.acts[kActSecond].Clear();
    e.acts[kActSecond].rec.act = kRoleSprite;
    e.acts[kActSecond].rec.qq = 42;
    std::vector<int> second;
    for (int k = 0; k < 4; ++k) second.push_back(e.DrawSecondAct());
    EXPECT_EQ(second, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(e.actFlags[0] & 0x8000, 0u);
    EXPECT_EQ(e.actState, 0u);
    EXPECT_TRUE(e.acts[kActSecond].Empty());
}

// An act drawn at its target's point (PlayActRecordAt) stands there plus
// its offsets, and its frame with event 0x4 marks the target hurt, on that
// frame and not before.
TEST_F(ActPlayerTest, AnActAtTheTargetStandsThereAndMarksItHurt) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {41, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 AT 4 ED PA 1 ED O2"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.acts[kActPerform].Clear();
    m.acts[kActPerform].rec.act = kRoleSprite;
    m.acts[kActPerform].rec.qq = 41;
    std::vector<bool> hurt;
    DrawRecorder drawn;
    int calls = 0;
    for (int done = 0; done == 0 && calls < 10; ++calls) {
        done = m.PlayActRecordAt(&e, kActPerform, 10, -5);
        hurt.push_back((e.state & kStateHurt) != 0);
    }
    EXPECT_EQ(calls, 4);  // three frames and the end
    EXPECT_EQ(hurt, (std::vector<bool>{false, true, true, true}));
    const auto frames = drawn.Of(1);
    ASSERT_EQ(frames.size(), 4u);
    for (const DrawCallInfo& c : frames) {
        EXPECT_EQ(c.x, 100 + 10 - (kFrameW - kHotX));  // mirrored, from the party side
        EXPECT_EQ(c.y, 300 - 5 - kHotY);
    }
    // Action flags 0x10 and 0x20 put the point on the screen's left edge
    // and its top (ApplyActEdgeTarget).
    m.actionFlags |= 0x30;
    m.acts[kActPerform].Clear();
    m.acts[kActPerform].rec.act = kRoleSprite;
    m.acts[kActPerform].rec.qq = 41;
    drawn.Clear();
    m.PlayActRecordAt(&e, kActPerform, 10, -5);
    ASSERT_EQ(drawn.Of(1).size(), 1u);
    EXPECT_EQ(drawn.Of(1)[0].x, 0 + 10 - (kFrameW - kHotX));
    EXPECT_EQ(drawn.Of(1)[0].y, 0 - 5 - kHotY);
    m.actionFlags &= ~0x30u;
}

// An act drawn over its target (PlayActRecordOnTarget) stands on the
// target's point every frame, mirrored as the actor draws; its hit frame
// (event 0x1) marks the target hurt on that frame and not before, once. An
// action with flag bit 18 aims at the fixed point of the actor's side
// instead: (240, 300) for the party, (420, 280) for an enemy; without a
// target the act stands where the actor does.
TEST_F(ActPlayerTest, AnActOverItsTargetStandsOnItAndItsHitFrameMarksIt) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {41, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 AT 1 ED PA 1 ED O2"}});
    const auto start = [](Role& r) {
        r.acts[kActPerform].Clear();
        r.acts[kActPerform].rec.act = kRoleSprite;
        r.acts[kActPerform].rec.qq = 41;
    };
    const struct {
        const char* what;
        bool enemyActs;
        bool fixedPoint;
        bool noTarget;
        int32_t x, y;  // the frame's corner
    } cases[] = {
        {"member on the enemy", false, false, false, 100 - (kFrameW - kHotX), 300 - kHotY},
        {"enemy on the member", true, false, false, 500 - kHotX, 250 - kHotY},
        {"member, fixed point", false, true, false, 240 - (kFrameW - kHotX), 300 - kHotY},
        {"enemy, fixed point", true, true, false, 420 - kHotX, 280 - kHotY},
        {"member without a target", false, false, true, 500 - (kFrameW - kHotX), 250 - kHotY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 250);
        MonRole& e = PlacedEnemy(0, 100, 300);
        Role& actor = c.enemyActs ? static_cast<Role&>(e) : m;
        Role& target = c.enemyActs ? static_cast<Role&>(m) : e;
        if (c.fixedPoint) actor.action.flags |= 1u << 18;
        start(actor);
        std::vector<bool> hurt;
        std::vector<int> done;
        DrawRecorder drawn;
        for (int call = 0; call < 6 && (done.empty() || done.back() == 0); ++call) {
            done.push_back(actor.PlayActRecordOnTarget(kActPerform, c.noTarget ? nullptr : &target));
            hurt.push_back(target.IsHurtMarked());
        }
        // Three frames and the end.
        EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 1}));
        EXPECT_EQ(hurt, (std::vector<bool>{false, !c.noTarget, !c.noTarget, !c.noTarget}));
        const auto frames = Frames(drawn);
        ASSERT_EQ(frames.size(), 4u);
        for (const DrawCallInfo& d : frames) {
            EXPECT_EQ(d.x, c.x);
            EXPECT_EQ(d.y, c.y);
            EXPECT_EQ(d.flags & kFlagMirror, c.enemyActs ? 0u : kFlagMirror);
        }
        // Its hit event is taken with the mark, so it marks once.
        if (!c.noTarget) EXPECT_EQ(actor.acts[kActPerform].rec.events & 0x1, 0);
    }
}

// The edge target (action flags 0x10 and 0x20): flag 0x10 puts the x on the
// screen's left edge, or on its right edge (640) for an enemy and for a
// party role facing 1 when the action's point flag (word 20 bit 0) is set;
// flag 0x20 puts the y on the top. Without the flags the point stays.
TEST_F(ActPlayerTest, TheEdgeTargetIsTheLeftEdgeOrTheRightOneByTheSide) {
    const struct {
        const char* what;
        bool enemy;
        uint32_t facing;
        uint32_t flags;
        uint32_t pointFlag;
        int32_t x, y;
    } cases[] = {
        {"member", false, 0, 0x10, 1, 0, 77},         {"member facing 1", false, 1, 0x10, 1, 640, 77},
        {"member facing 1, no point flag", false, 1, 0x10, 0, 0, 77},
        {"enemy", true, 0, 0x10, 1, 640, 77},          {"enemy, no point flag", true, 0, 0x10, 0, 0, 77},
        {"top", false, 0, 0x20, 1, 55, 0},             {"both", true, 0, 0x30, 1, 640, 0},
        {"neither", true, 1, 0x0, 1, 55, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        Role& r = c.enemy ? static_cast<Role&>(e) : m;
        r.facing = c.facing;
        r.actionFlags = c.flags;
        r.action.word20 = uint16_t(c.pointFlag);
        int32_t x = 55, y = 77;
        r.ApplyActEdgeTarget(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        r.facing = 0;
        r.actionFlags = 0;
        r.action.word20 = 0;
    }
}

// Roles that have nothing to strike end at once.
TEST_F(ActPlayerTest, NothingToStrikeEndsAtOnce) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    EXPECT_EQ(m.StepRoleStrike(&e, -1, 0), 1);  // no weapon skill, no approach kind
    EXPECT_EQ(e.StepRoleStrike(&m, -1, 0), 1);  // an enemy without approach bit 0x10
}

// A run-up whose act cannot be played is reported once and still arrives.
TEST_F(ActPlayerTest, ARunUpWithoutItsActArrivesWithOneReport) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.spriteSet = 9;  // no such sprite set
    EXPECT_EQ(Run([&] { return m.StepRoleApproach(&e); }, 200), 5);
    EXPECT_EQ(Boxes(), 1u);
}

// An act flown to the target: after its delay it speeds up, doubling below
// 33 points and then growing by 48; a multiplier of 0 or less counts as 1.
TEST_F(ActPlayerTest, AFlownActArrivesWhateverItsMultiplier) {
    const struct {
        int32_t multiplier;
        int frames;
    } cases[] = {{1, 12}, {0, 12}, {-5, 12}, {3, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        m.acts[kActPerform].Clear();
        m.acts[kActPerform].rec.act = kRoleSprite;
        m.acts[kActPerform].rec.qq = 40;
        EXPECT_EQ(Run([&] { return m.PlayActRecord(&e, kActPerform, 0, -1, 500, 300, c.multiplier, 2, 0); }, 300),
                  c.frames);
        EXPECT_TRUE(m.acts[kActPerform].Empty());
    }
    ManRole& m = PlacedMember(0, 500, 300);
    EXPECT_EQ(m.PlayActRecord(nullptr, kActPerform, kScreenEffectSlots, -1, 0, 0, 1, 0, 0), 1);
}

TEST_F(ActPlayerTest, AFadedActEndsWhenItsLevelIsSpent) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.acts[kActPerform].rec.act = kRoleSprite;
    e.acts[kActPerform].rec.qq = 40;
    DrawRecorder drawn;
    EXPECT_EQ(Run([&] { return e.PlayActRecordBlend(kActPerform, 16); }, 100), 8);
    const auto frames = drawn.Of(1);
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0].alpha, 16);
    EXPECT_EQ(frames[7].alpha, 2);
    EXPECT_EQ(frames[0].flags & 0x3C, 20u);
}

// The screen effects: a slot outside 0..3 is refused; a frame that cannot
// be unpacked gives no particles (the end finds nothing); a frame that can
// dissolves and the slot is emptied at the end.
TEST_F(ActPlayerTest, ScreenEffectsRefuseBadSlotsAndEnd) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 150, 300);
    e.DrawRoleWait(0);
    for (int slot : {-1, kScreenEffectSlots, 1000}) {
        EXPECT_EQ(m.StartRoleScreenEffect(slot, &e), 0u);
        EXPECT_EQ(m.EndRoleScreenEffect(slot), 1u);
    }
    ASSERT_EQ(m.StartRoleScreenEffect(2, &e), 1u);
    EXPECT_TRUE(m.actionFlags & 0x8);
    EXPECT_NE(m.screenParticles[2].pixels, nullptr);
    const int frames = Run([&] { return m.EndRoleScreenEffect(2); }, 3000);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(m.screenParticles[2].pixels, nullptr);
    EXPECT_EQ(m.screenParticles[2].particles, nullptr);
    // A slot started again while its particles fly gives them up (the
    // sanitizer build sees that nothing of them is left behind) and runs
    // afresh to its end.
    ASSERT_EQ(m.StartRoleScreenEffect(2, &e), 1u);
    EXPECT_EQ(m.EndRoleScreenEffect(2), 0u);
    ASSERT_NE(m.screenParticles[2].particles, nullptr);
    ASSERT_EQ(m.StartRoleScreenEffect(2, &e), 1u);
    EXPECT_EQ(m.screenParticles[2].particles, nullptr);
    EXPECT_GT(Run([&] { return m.EndRoleScreenEffect(2); }, 3000), 1);
    EXPECT_EQ(m.screenParticles[2].pixels, nullptr);

    MonRole& raw = PlacedEnemy(1, 300, 300);
    raw.spriteSet = kRawSprite;
    raw.DrawRoleWait(0);
    ASSERT_NE(raw.picture, nullptr);
    EXPECT_EQ(m.StartRoleScreenEffect(1, &raw), 0u);
    EXPECT_EQ(m.screenParticles[1].pixels, nullptr);
    EXPECT_EQ(m.EndRoleScreenEffect(1), 1u);
    EXPECT_EQ(Boxes(), 0u);
}

// The swallowing enemy's joining effect (enemy command 6's performer): the
// member's frame goes up in particles in the enemy's screen-effect slot 0
// and the performer runs until they are spent, then frees them; a member
// whose frame cannot be unpacked ends it at once.
TEST_F(ActPlayerTest, TheSwallowJoinsTheEnemyAndItsTargetUntilTheParticlesAreSpent) {
    UseDefaultPerformers();
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "a frame that cannot be unpacked" : "the member's frame");
        ManRole& m = PlacedMember(0, 500, 300);
        m.spriteSet = raw ? kRawSprite : kRoleSprite;
        MonRole& e = PlacedEnemy(0, 150, 300);
        m.DrawRoleWait(0);
        ASSERT_NE(m.picture, nullptr);
        int frames = 0;
        for (int mode = 1; frames < 3000; mode = 0) {
            ++frames;
            if (mode == 1 && !raw) EXPECT_EQ(gPerformers.swallow(&e, &m, mode), 0);
            else if (gPerformers.swallow(&e, &m, mode) == 1) break;
            if (!raw) EXPECT_NE(e.screenParticles[0].pixels, nullptr);
        }
        if (raw) EXPECT_EQ(frames, 1);
        else EXPECT_GT(frames, 10);
        EXPECT_LT(frames, 3000);
        EXPECT_EQ(e.screenParticles[0].pixels, nullptr);
        EXPECT_EQ(e.screenParticles[0].particles, nullptr);
    }
    EXPECT_EQ(Boxes(), 0u);
}

// The first member (sprite set 1) reaches its target, then plays its
// arrival act (57) there until the act ends; only then does its command move
// on, and the strike runs home from that point. Any other role's command
// moves on at its arrival.
TEST_F(ActPlayerTest, TheFirstMemberPlaysItsArrivalActBeforeItsCommandMovesOn) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {46, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED OV"},
          {47, "SD 0 XY 4 40 RF 1 PA 1 ED OV"},
          {57, "SD 0 XY 4 40 RF 1 PA 1 WV 79 ED PA 0 ED PA 1 O2"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.command = 200;
    m.subCommand = 1;
    EXPECT_EQ(Run([&] { return m.StepRoleApproach(&e); }), 5);
    EXPECT_EQ(m.state & kStateArrived, kStateArrived);
    EXPECT_EQ(m.command, 200);  // the arrival act comes first
    EXPECT_EQ(m.subCommand, 1);
    SoundRecorder heard;
    DrawRecorder drawn;
    EXPECT_EQ(Run([&] { return m.StepRoleApproach(&e); }), 3);
    EXPECT_EQ(m.state & kStateArrived, 0u);
    EXPECT_EQ(m.command, 1);
    EXPECT_EQ(m.subCommand, 0);
    EXPECT_TRUE(m.acts[kActSecond].Empty());
    const auto frames = Frames(drawn);
    ASSERT_EQ(frames.size(), 3u);
    const uint16_t shown[] = {1, 0, 1};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(frames[k].frame, shown[k]) << k;
        EXPECT_EQ(frames[k].x, 148 - (kFrameW - kHotX)) << k;  // at the run's end, mirrored
    }
    EXPECT_EQ(heard.Count(79), 1);
    // The strike then runs home from where the arrival act stood.
    m.skillBits = 0x4;
    const std::vector<int32_t> xs = Xs(m, [&] { return m.StepRoleStrike(&e, -1, 0); });
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs[0], 148 + 28);

    // Another member: the command moves on at the arrival, no arrival act.
    ManRole& other = PlacedMember(1, 500, 300);
    other.spriteSet = kRawSprite;
    other.command = 200;
    other.subCommand = 1;
    EXPECT_EQ(Run([&] { return other.StepRoleApproach(&e); }), 5);
    EXPECT_EQ(other.state & kStateArrived, 0u);
    EXPECT_EQ(other.command, 1);
}

// Each run leaves act blocks [4] (its act) and [3] (the fade block, where
// the run-up puts act 40) empty at its end: the run-up's, the arrival
// act's and the strike's, so the attack that follows plays no act of the
// run over the role (an attack fades the fade block's act out).
TEST_F(ActPlayerTest, EachRunLeavesItsActBlocksEmptyAtItsEnd) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {40, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {46, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED OV"},
          {47, "SD 0 XY 4 40 RF 1 PA 1 ED OV"},
          {57, "SD 0 XY 4 40 RF 1 PA 1 ED PA 0 ED PA 1 O2"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    const auto stale = [](Role& r) {
        // What a performer may have left in the fade block meanwhile.
        r.acts[kActFade].Clear();
        r.acts[kActFade].rec.act = kRoleSprite;
        r.acts[kActFade].rec.qq = 40;
    };
    const auto empty = [](const Role& r) { return r.acts[kActSecond].Empty() && r.acts[kActFade].Empty(); };
    // The enemy's run-up.
    e.command = 200;
    e.subCommand = 1;
    EXPECT_GT(Run([&] { return e.StepRoleApproach(&m); }), 1);
    EXPECT_TRUE(empty(e));
    // The first member's run-up, then its arrival act.
    m.command = 200;
    m.subCommand = 1;
    int frames = 0;
    while (m.StepRoleApproach(&e) == 0 && frames < 100) {
        ++frames;
        EXPECT_FALSE(m.acts[kActFade].Empty()) << "the run-up's fade block";
    }
    ASSERT_EQ(m.state & kStateArrived, kStateArrived);
    EXPECT_TRUE(empty(m));
    stale(m);
    EXPECT_GT(Run([&] { return m.StepRoleApproach(&e); }), 1);
    EXPECT_TRUE(empty(m));
    // The strike home.
    m.skillBits = 0x4;
    stale(m);
    EXPECT_GT(Run([&] { return m.StepRoleStrike(&e, -1, 0); }), 1);
    EXPECT_TRUE(empty(m));
}

// An arrival act that cannot be played, or that loops, still ends: the
// command moves on (one report for the missing act).
TEST_F(ActPlayerTest, AnArrivalActThatCannotEndStillEnds) {
    for (bool loops : {false, true}) {
        SCOPED_TRACE(loops);
        if (loops)
            Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {46, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
                  {57, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED OV"}});
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        m.state = 0;
        m.player = ActPlayerState{};
        m.command = 200;
        m.subCommand = 1;
        const size_t boxes = Boxes();
        EXPECT_EQ(Run([&] { return m.StepRoleApproach(&e); }), 5);
        const int frames = Run([&] { return m.StepRoleApproach(&e); }, 1000);
        EXPECT_GT(frames, 0);
        EXPECT_LE(frames, 121);
        EXPECT_EQ(m.command, 1);
        EXPECT_EQ(m.state & kStateArrived, 0u);
        EXPECT_EQ(Boxes(), boxes + (loops ? 0 : 1));
    }
}

// A turn that ends during the arrival act takes its state with it: the next
// run-up starts from home again.
TEST_F(ActPlayerTest, TheEndOfTheTurnEndsAnArrivalCutShort) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.command = 200;
    m.subCommand = 1;
    EXPECT_EQ(Run([&] { return m.StepRoleApproach(&e); }), 5);
    ASSERT_EQ(m.state & kStateArrived, kStateArrived);
    m.EndRoleTurn();
    EXPECT_EQ(m.state & kStateArrived, 0u);
    m.command = 200;
    m.subCommand = 1;
    EXPECT_EQ(m.StepRoleApproach(&e), 0);
    EXPECT_EQ(m.player.drawX, 476);  // the first step of a new run from x 500
}

// The strike runs home facing away from its target, by its own rule: a role
// facing 1 and the spirit draw mirrored, whatever the side; the run-up
// mirrors by the common rule instead (the party facing 0 mirrored).
TEST_F(ActPlayerTest, TheStrikeMirrorsByItsOwnRule) {
    const struct {
        const char* name;
        bool enemy;
        bool spirit;
        uint32_t facing;
        bool mirrored;
    } cases[] = {
        {"party facing 0", false, false, 0, false},
        {"party facing 1", false, false, 1, true},
        {"spirit facing 0", false, true, 0, true},
        {"enemy facing 0", true, false, 0, false},
        {"enemy facing 1", true, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManRole& m = PlacedMember(1, 500, 300);
        m.spriteSet = kRoleSprite;
        MonRole& e = PlacedEnemy(0, 100, 300);
        m.spirit = c.spirit ? 1 : 0;
        m.skillBits = 0x4;
        e.action.word20 = 0x10;
        Role& runner = c.enemy ? static_cast<Role&>(e) : m;
        Role& target = c.enemy ? static_cast<Role&>(m) : e;
        runner.facing = c.facing;
        runner.player = ActPlayerState{};
        DrawRecorder drawn;
        const std::vector<int32_t> xs = Xs(runner, [&] { return runner.StepRoleStrike(&target, -1, 0); });
        const auto frames = Frames(drawn);
        ASSERT_EQ(frames.size(), xs.size());
        for (size_t k = 0; k < frames.size(); ++k) {
            EXPECT_EQ(frames[k].flags & kFlagMirror, c.mirrored ? kFlagMirror : 0u) << k;
            EXPECT_EQ(frames[k].x, xs[k] - (c.mirrored ? kFrameW - kHotX : kHotX)) << k;
        }
        runner.facing = 0;
    }
}

// An act's second sprite (picture and frame + 1) follows the frame at its
// own offsets from the drawing point, mirrored with the frame, on every
// frame the act draws; the act's end clears it. The strike draws it too,
// by the strike's own mirror rule.
TEST_F(ActPlayerTest, TheSecondSpriteFollowsTheFrameAndEndsWithTheAct) {
    constexpr uint16_t kDigits = 9097;
    constexpr int kDigitW = 8;
    const auto setSecond = [](ActBlock& b) {
        b.secondPic = kDigits;
        b.secondFrame = 6;  // frame 5
        b.secondX = 10;
        b.secondY = -5;
    };
    const struct {
        const char* name;
        bool enemy;
        bool mirrored;
    } cases[] = {{"party, mirrored", false, true}, {"enemy", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        Role& r = c.enemy ? static_cast<Role&>(e) : m;
        ActBlock& b = r.acts[kActWork1];
        b.Clear();
        b.rec.act = kRoleSprite;
        b.rec.qq = 38;  // three frames, then the act ends
        setSecond(b);
        DrawRecorder drawn;
        EXPECT_EQ(Run([&] { return r.DrawActBlock(kActWork1, 200, 300, false); }), 3);
        const auto seconds = drawn.Of(kDigits);
        ASSERT_EQ(seconds.size(), 3u);
        for (const DrawCallInfo& d : seconds) {
            EXPECT_EQ(d.frame, 5);
            EXPECT_EQ(d.x, c.mirrored ? 200 - 10 - kDigitW : 210);
            EXPECT_EQ(d.y, 295);
            EXPECT_EQ(d.flags & kFlagMirror, c.mirrored ? kFlagMirror : 0u);
        }
        EXPECT_EQ(b.secondPic, 0);
        EXPECT_EQ(b.secondFrame, 0);
        EXPECT_EQ(b.secondX, 0);
        EXPECT_EQ(b.secondY, 0);
    }
    // The strike home: a party role facing right mirrors it.
    for (uint32_t facing : {0u, 1u}) {
        SCOPED_TRACE(facing);
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        m.skillBits = 0x4;
        m.facing = facing;
        m.player = ActPlayerState{};
        DrawRecorder drawn;
        ASSERT_EQ(m.StepRoleStrike(&e, -1, 0), 0);
        setSecond(m.acts[kActSecond]);
        std::vector<int32_t> xs;
        while (xs.size() < 50) {
            const int done = m.StepRoleStrike(&e, -1, 0);
            xs.push_back(m.player.drawX);
            if (done == 1) break;
        }
        const auto seconds = drawn.Of(kDigits);
        ASSERT_EQ(seconds.size(), xs.size());
        for (size_t k = 0; k < xs.size(); ++k) {
            EXPECT_EQ(seconds[k].x, facing == 1 ? xs[k] - 10 - kDigitW : xs[k] + 10) << k;
            EXPECT_EQ(seconds[k].y, 295) << k;
            EXPECT_EQ(seconds[k].flags & kFlagMirror, facing == 1 ? kFlagMirror : 0u) << k;
        }
        m.facing = 0;
    }
    // The hit reaction (the second act block's idle act) draws it beside the
    // role's frame, at the role's point less the reaction's dodge.
    for (bool enemy : {false, true}) {
        SCOPED_TRACE(enemy ? "enemy's reaction" : "member's reaction");
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        Role& r = enemy ? static_cast<Role&>(e) : m;
        r.acts[kActSecond].Clear();
        DrawRecorder drawn;
        ASSERT_EQ(r.PlayIdleAct(), 0u);
        EXPECT_EQ(drawn.Count(kDigits), 0u);
        setSecond(r.acts[kActSecond]);
        drawn.Clear();
        ASSERT_EQ(r.PlayIdleAct(), 0u);
        const auto frames = Frames(drawn);
        const auto seconds = drawn.Of(kDigits);
        ASSERT_EQ(seconds.size(), 1u);
        ASSERT_FALSE(frames.empty());
        // The frame's point: its left edge plus the hot spot (from the right
        // edge when mirrored).
        const bool mirrored = !enemy;
        const int32_t pointX = mirrored ? frames.back().x + kFrameW - kHotX : frames.back().x + kHotX;
        EXPECT_EQ(seconds[0].x, mirrored ? pointX - 10 - kDigitW : pointX + 10);
        EXPECT_EQ(seconds[0].y, 295);
        EXPECT_EQ(seconds[0].flags & kFlagMirror, mirrored ? kFlagMirror : 0u);
        r.acts[kActSecond].Clear();
    }
}

// While status 0x4 holds (time stands still for the role) the wait draw
// adds the frame again in grey (mode 0x28) where the frame lies.
TEST_F(ActPlayerTest, ARoleOutOfTimeIsDrawnAgainInGrey) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        ManRole& m = PlacedMember(0, 300, 300);
        m.status = frozen ? 0x4 | kStatusHeld : 0;
        DrawRecorder drawn;
        m.DrawRoleWait(0);
        int grey = 0;
        for (const DrawCallInfo& c : drawn.Of(1)) {
            if ((c.flags & 0x3C) != 0x28) continue;
            ++grey;
            EXPECT_EQ(c.x, 300 - (kFrameW - kHotX));
            EXPECT_EQ(c.y, 300 - kHotY);
            EXPECT_EQ(c.flags & kFlagMirror, kFlagMirror);
        }
        EXPECT_EQ(grey, frozen ? 1 : 0);
    }
}

// Code 400's dash: while it slides out and back the role's frame is drawn
// twice a frame where the slide has taken it, at alpha 8 and then tinted
// with the first blend word at 10 (the other two as they stand); the dash
// act strikes there with its own after-image trail of two entries.
TEST_F(ActPlayerTest, TheDashDrawsTheRoleTwiceAndTrailsItsStrike) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
          {73, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 0x108 ED PA 0 ED PA 1 O2"},
          {113, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED PA 0 ED PA 1 ED PA 0 O2"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.actParam = 73;
    m.action = ActionRecord{};
    m.performPhase = 0;
    m.blend[1] = 3;
    m.blend[2] = -2;
    m.DrawRoleWait(0);  // the way back draws the wait frame once the act has ended
    DrawRecorder drawn;
    // The role's after-image list is drawn once a frame, as the wait draw does.
    uint16_t mostImages = 0;
    EXPECT_GT(Run(
                  [&] {
                      const int done = m.RunCode400Act(&e, 0);
                      m.DrawAfterImages();
                      mostImages = std::max(mostImages, m.afterImages.count);
                      return done;
                  },
                  300),
              0);
    // The double draws: alpha 8 then the tint, each pair at one point.
    std::vector<int32_t> pairs;
    const auto calls = drawn.Of(1);
    for (size_t k = 0; k + 1 < calls.size(); ++k) {
        if ((calls[k].flags & 0x3C) != 20 || calls[k].alpha != 8) continue;
        const DrawCallInfo& tint = calls[k + 1];
        EXPECT_EQ(tint.flags & 0x3C, 16u) << k;
        EXPECT_EQ(tint.x, calls[k].x) << k;
        EXPECT_EQ(tint.tintRed, 10) << k;
        EXPECT_EQ(tint.tintGreen, 3) << k;
        EXPECT_EQ(tint.tintBlue, -2) << k;
        pairs.push_back(calls[k].x);
    }
    // 15 frames out (slide 0 .. 140) and 15 back (150 .. 10), toward the
    // enemies: the point less the slide, mirrored from the right edge.
    ASSERT_EQ(pairs.size(), 30u);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(pairs[size_t(k)], 500 - 10 * k - (kFrameW - kHotX)) << k;
    for (int k = 0; k < 15; ++k) EXPECT_EQ(pairs[size_t(15 + k)], 350 + 10 * k - (kFrameW - kHotX)) << k;
    // The trail: fading alpha copies in the role's after-image list where
    // the dash act struck, never more than two at once.
    int trail = 0;
    for (const DrawCallInfo& c : calls)
        if ((c.flags & 0x3C) == 20 && c.alpha != 8) {
            ++trail;
            EXPECT_LT(c.alpha, 12);
            EXPECT_LE(c.x, 350 - (kFrameW - kHotX));
        }
    EXPECT_GT(trail, 0);
    EXPECT_LE(mostImages, 2);
    EXPECT_EQ(m.dashTrail.on, 0);  // stopped at the end
    EXPECT_EQ(m.slideOffset, 0);
}

// Code 406 darkens the role by its tint counter (0 down to -29) after the
// act raises its effect, and brings it back from -31 by 2 a frame at the end.
TEST_F(ActPlayerTest, Code406DrawsTheRoleTints) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {71, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 AT 8 ED PA 0 O2"}});
    ManRole& m = PlacedMember(0, 300, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.DrawRoleWait(0);
    m.actParam = 71;
    m.action = ActionRecord{};
    m.performPhase = 0;
    DrawRecorder drawn;
    EXPECT_GT(Run([&] { return m.RunCode406Act(&e); }, 300), 0);
    std::vector<int32_t> tints;
    for (const DrawCallInfo& c : drawn.Of(1))
        if ((c.flags & 0x3C) == 16) {
            tints.push_back(c.tintRed);
            EXPECT_EQ(c.tintGreen, c.tintRed);
            EXPECT_EQ(c.tintBlue, c.tintRed);
            EXPECT_EQ(c.x, 300 - (kFrameW - kHotX));
        }
    std::vector<int32_t> expected;
    for (int t = 0; t >= -29; --t) expected.push_back(t);
    for (int t = -31; t <= 0; t += 2) expected.push_back(t);
    EXPECT_EQ(tints, expected);
}

// The capture sprites fly by the performer's step and are drawn by the
// capturing member's wait draw, while its command is capture (6 or 80, or
// either parked as its second command), each where it has flown.
TEST_F(ActPlayerTest, TheCapturingMembersWaitDrawShowsTheFlyingSprites) {
    std::vector<PackEntryData> sprites;
    for (uint16_t set : {1211, 1212, 1213}) sprites.push_back({set, Entry({{0, "SD 0 RF 1 PA 1 ED PA 1 OV"}})});
    ASSERT_TRUE(WriteBytesToFile((install_ / "all_magic.act").c_str(), BuildActPack(sprites)));
    ResetActPacks();
    ManRole& m = PlacedMember(0, 500, 300);
    m.slot.homeX = 500;
    m.slot.homeY = 300;
    MonRole& e = PlacedEnemy(0, 150, 300);
    e.DrawRoleWait(0);
    ASSERT_EQ(m.BeginCaptureEffect(&e), 1u);
    DrawRecorder drawn;
    for (int k = 0; k < 12; ++k) ASSERT_EQ(m.StepCaptureEffect(), 0) << k;
    // The step flies them and draws none: only frame 1 of picture 1 is a sprite.
    EXPECT_EQ(drawn.Count(1), 0u);
    int flying = 0;
    for (int s = 0; s < kCaptureBlocks; ++s)
        flying += !m.captureActs[s].Empty() && m.captureFlight[s] != 0 && m.captureFlight[s] != 0xFFFFFFFFu;
    ASSERT_EQ(flying, 1);  // the first has arrived; the second flies from counter 10
    const struct {
        uint16_t command, second;
        int sprites;
    } cases[] = {{6, 0, 1}, {80, 0, 1}, {0, 6, 1}, {0, 80, 1}, {1, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << "/" << c.second);
        m.command = c.command;
        m.subCommand = c.second;
        drawn.Clear();
        m.DrawRoleWait(0);
        int shown = 0;
        for (const DrawCallInfo& d : drawn.Of(1)) shown += d.frame == 1 && (d.flags & 0x3C) == 0 && d.x != 500 - (kFrameW - kHotX);
        EXPECT_EQ(shown, c.sprites);
    }
    m.command = 0;
    m.FreeCaptureEffect();
}

}  // namespace

namespace {

// An enemy's run-up plays its wait pose, which raises no beat: an action
// that would move on the beat (approach bit 0x20) runs by the count and
// arrives as a plain run-up does, far from the frame cap.
TEST_F(ActPlayerTest, AnEnemysBeatApproachRunsByTheCountAndArrives) {
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {46, "SD 0 XY 4 40 RF 1 PA 0 AT 8 ED OV"}});
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    e.action.word20 = 0x20;
    EXPECT_EQ(Xs(e, [&] { return e.StepRoleApproach(&m); }), (std::vector<int32_t>{124, 172, 244, 340, 452}));
}

}  // namespace
