// A waiting role's whole draw list, case by case: the shadow (mode 12, a
// third of the frame tall, a third of it lower, dark -6, or -1 for a
// guard), the frame placed from the role's point less the act's hot spot
// (from the right edge when mirrored), the invisible mode 48, the light
// tint of state bit 19 by the object record's light byte, the red status
// tint of a fired trigger over it, the pulse of the role whose menus are
// open, the grey copy of a role whose time stands still, the guard's life
// bar, and a held wait act that keeps its frame. Then the pulse and the
// status tint over two whole cycles, the block banner's pops from
// out-of-range counters, and the recoil and the blocked slide as drawn.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/role/mon_record.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using role_draw::Draw;
using role_draw::DrawTexts;
using role_draw::Scaled;
using role_draw::ScaleRecorder;

using WaitDrawListPins = RoleScreenTest;

// The shadow and the frame of a role whose frame's corner is (x, y).
std::vector<std::string> Body(int x, int y, unsigned flip, int dark = -6, int frame = 0) {
    return {Scaled(Draw(1, unsigned(frame), x, y + kShadowDrop, 12 | flip, 0, dark, dark, dark), kFrameH / 3),
            Scaled(Draw(1, unsigned(frame), x, y, flip), 0)};
}

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(WaitDrawListPins, EachWaitDrawCaseDrawsItsWholeList) {
    enum Who { kEnemy, kMember, kGuard };
    const struct {
        const char* what;
        Who who;
        uint8_t facing;
        uint32_t effects, state;
        uint16_t status;
        int light;  // -1: no object record byte set
        bool selected;
        std::vector<std::string> want;
    } cases[] = {
        {"an enemy", kEnemy, 0, 0, 0, 0, -1, false, Body(196, 260, 0)},
        {"an enemy turned", kEnemy, 1, 0, 0, 0, -1, false, Body(184, 260, 1)},
        {"a member", kMember, 0, 0, 0, 0, -1, false, Body(484, 260, 1)},
        {"a member turned", kMember, 1, 0, 0, 0, -1, false, Body(496, 260, 0)},
        {"invisible", kEnemy, 0, kEffectInvisible, 0, 0, -1, false, {Scaled(Draw(1, 0, 196, 260, 48), 0)}},
        {"lit", kEnemy, 0, 0, kStateBit19, 0, 1, false,
         Plus(Body(196, 260, 0), {Scaled(Draw(1, 0, 196, 260, 16, 0, 15, 15, 0), 0)})},
        {"darkened", kEnemy, 0, 0, kStateBit19, 0, 0, false,
         Plus(Body(196, 260, 0), {Scaled(Draw(1, 0, 196, 260, 16, 0, -12, -12, -12), 0)})},
        {"trigger fired", kEnemy, 0, 0, kStateTriggerFired, 0, -1, false,
         Plus(Body(196, 260, 0), {Scaled(Draw(1, 0, 196, 260, 16, 0, 5, 0, 0), 0)})},
        {"trigger over the light", kEnemy, 0, 0, kStateTriggerFired | kStateBit19, 0, 1, false,
         Plus(Body(196, 260, 0), {Scaled(Draw(1, 0, 196, 260, 16, 0, 5, 0, 0), 0)})},
        {"trigger of a stone role", kEnemy, 0, kEffectStone, kStateTriggerFired | kStateBit19, 0, 1, false,
         Plus(Body(196, 260, 0), {Scaled(Draw(1, 0, 196, 260, 16, 0, 15, 15, 0), 0)})},
        {"selected", kMember, 0, 0, 0, 0, -1, true,
         Plus(Body(484, 260, 1), {Scaled(Draw(1, 0, 484, 260, 17, 0, 5, 5, 0), 0)})},
        {"selected and lit", kMember, 0, 0, kStateBit19, 0, -1, true,
         Plus(Body(484, 260, 1), {Scaled(Draw(1, 0, 484, 260, 17, 0, -12, -12, -12), 0)})},
        {"time frozen", kEnemy, 0, 0, 0, kStatusTimeFrozen, -1, false,
         Plus(Body(196, 260, 0), {Scaled(Draw(1, 0, 196, 260, 0x28), 0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Role* r = nullptr;
        if (c.who == kMember) r = &PlacedMember(0, 500, 300);
        else r = &PlacedEnemy(0, 200, 300);
        r->facing = c.facing;
        r->effectBits = c.effects;
        r->state = c.state;
        r->status = c.status;
        r->pulse[1] = 5;
        r->pulse[2] = 24;
        if (c.light >= 0) SetObjByteAt(r->objRecord, mon::kTint, uint8_t(c.light));
        SEL = c.selected ? int32_t(r->Id()) : 0;
        ScaleRecorder drawn;
        r->DrawRoleWait(0);
        EXPECT_EQ(drawn.lines, c.want);
        SEL = 0;
    }
}

// The guard: its shadow at -1 and its life bar over the frame, 8 rows above
// it, centred on its point, the fill cut to the life left.
TEST_F(WaitDrawListPins, AGuardDrawsALightShadowAndItsLifeBar) {
    MonRole& g = PlacedEnemy(0, 200, 300);
    g.guard = 1;
    ScaleRecorder drawn;
    g.DrawRoleWait(0);
    EXPECT_EQ(drawn.lines, (std::vector<std::string>{Scaled(Draw(1, 0, 184, 260 + kShadowDrop, 13, 0, -1, -1, -1), kFrameH / 3),
                                       Scaled(Draw(1, 0, 184, 260, 1), 0), Scaled(Draw(9069, 0, 176, 252, 0), 0),
                                       Scaled(Draw(9069, 1, 176, 252, 0), 0)}));
}

// A wait act steps a frame a call (0, 1, 0), and stands on its frame while
// the role is held (mode 1, status 0x40 or its hold flag).
TEST_F(WaitDrawListPins, AHeldWaitActKeepsItsFrame) {
    const struct {
        const char* what;
        int mode;
        uint16_t status;
        uint16_t hold;
        std::vector<int> frames;
    } cases[] = {{"running", 0, 0, 0, {0, 1, 0, 0}},
                 {"mode 1", 1, 0, 0, {0, 0, 0, 0}},
                 {"held", 0, kStatusHeld, 0, {0, 0, 0, 0}},
                 {"hold flag", 0, 0, 1, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.status = c.status;
        e.holdFlag = c.hold;
        std::vector<int> frames;
        for (int k = 0; k < 4; ++k) {
            DrawRecorder drawn;
            e.DrawRoleWait(c.mode);
            const auto of = drawn.Of(1);
            frames.push_back(of.empty() ? -1 : int(of.back().frame));
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// The pulse (two channels) and the status tint (red) over two whole
// cycles: 2 to 23 a step a frame, 24 down to 0, then from 2 again; held,
// the value stands.
TEST_F(WaitDrawListPins, ThePulseAndTheStatusTintRunTwoWholeCycles) {
    std::vector<int32_t> cycle;
    for (int round = 0; round < 2; ++round) {
        for (int v = 2; v < 24; ++v) cycle.push_back(v);
        for (int v = 24; v >= 0; --v) cycle.push_back(v);
    }
    cycle.push_back(2);
    for (const bool status : {false, true}) {
        SCOPED_TRACE(status ? "status tint" : "pulse");
        ResetBattleServices();
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.DrawRoleWait(0);
        e.state |= kStateTriggerFired;
        e.pulse[1] = 2;
        e.pulse[2] = 24;
        std::vector<int32_t> values;
        for (size_t k = 0; k < cycle.size(); ++k) {
            DrawRecorder drawn;
            ASSERT_EQ(status ? e.StepStatusTint() : e.StepPulse(), 1u);
            ASSERT_EQ(drawn.calls.size(), 1u);
            const DrawCallInfo& d = drawn.calls[0];
            EXPECT_EQ(DrawTexts(drawn.calls)[0],
                      Draw(1, 0, 196, 260, 16, 0, d.tintRed, status ? 0 : d.tintRed, 0));
            values.push_back(d.tintRed);
        }
        EXPECT_EQ(values, cycle);
        // Held on the fall: the value and the counters stand.
        e.pulse[1] = 24;
        e.pulse[2] = 7;
        e.holdFlag = 1;
        for (int k = 0; k < 3; ++k) {
            DrawRecorder drawn;
            ASSERT_EQ(status ? e.StepStatusTint() : e.StepPulse(), 1u);
            EXPECT_EQ(drawn.calls.at(0).tintRed, 7);
        }
        EXPECT_EQ(e.pulse[1], 24);
        EXPECT_EQ(e.pulse[2], 7);
        // Held on the rise.
        e.pulse[1] = 3;
        for (int k = 0; k < 2; ++k) {
            DrawRecorder drawn;
            ASSERT_EQ(status ? e.StepStatusTint() : e.StepPulse(), 1u);
            EXPECT_EQ(drawn.calls.at(0).tintRed, 3);
        }
        EXPECT_EQ(e.pulse[1], 3);
        // Past the top: the fall starts from 24.
        e.holdFlag = 0;
        e.pulse[1] = 24;
        e.pulse[2] = 30;
        DrawRecorder drawn;
        ASSERT_EQ(status ? e.StepStatusTint() : e.StepPulse(), 1u);
        EXPECT_EQ(drawn.calls.at(0).tintRed, 24);
        EXPECT_EQ(e.pulse[2], 29);
    }
}

// Banner counters out of range are taken to 0 and 9 before they are drawn:
// the bounce of step 0 (none) and of step 9 (none), then they go on.
TEST_F(WaitDrawListPins, TheBannerTakesItsCountersIntoRange) {
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.status = kStatusBanner;
    e.bannerPop[0] = -3;
    e.bannerPop[1] = 12;
    e.bannerPop[2] = 2;
    e.bannerPop[3] = -1;
    DrawRecorder drawn;
    EXPECT_EQ(e.DrawStatusBanner(), 0u);
    EXPECT_EQ(DrawTexts(drawn.calls),
              (std::vector<std::string>{Draw(9072, 0, 180, 280, 0), Draw(9072, 1, 198, 280, 0),
                                        Draw(9072, 2, 210, 262, 0), Draw(9072, 3, 226, 280, 0)}));
    EXPECT_EQ(e.bannerPop[0], 1);
    EXPECT_EQ(e.bannerPop[1], 9);
    EXPECT_EQ(e.bannerPop[2], 3);
    EXPECT_EQ(e.bannerPop[3], 1);
    // An age past its end ends the banner at once.
    for (int16_t& c : e.bannerPop) c = 9;
    e.bannerAge = 40;
    drawn.Clear();
    EXPECT_EQ(e.DrawStatusBanner(), 1u);
    EXPECT_TRUE(drawn.calls.empty());
    EXPECT_EQ(e.bannerAge, 0);
    EXPECT_EQ(e.bannerPop[1], 0);
    // A negative age draws from 0; held, it stands.
    e.status = kStatusBanner;
    for (int16_t& c : e.bannerPop) c = 9;
    e.bannerAge = -5;
    e.holdFlag = 1;
    drawn.Clear();
    EXPECT_EQ(e.DrawStatusBanner(), 0u);
    EXPECT_EQ(DrawTexts(drawn.calls),
              (std::vector<std::string>{Draw(9072, 0, 180, 280, 16), Draw(9072, 1, 198, 280, 16),
                                        Draw(9072, 2, 210, 280, 16), Draw(9072, 3, 226, 280, 16)}));
    EXPECT_EQ(e.bannerAge, 0);
}

// The recoil of a hit as drawn, frame by frame, for an enemy (knocked to
// the left) and a weakened enemy (act 58 and its shaking lit copy first).
TEST_F(WaitDrawListPins, TheRecoilDrawsItsWholeListFrameByFrame) {
    for (const bool weak : {false, true}) {
        SCOPED_TRACE(weak ? "weakened" : "plain");
        ResetBattleServices();
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.weakened = weak ? 1 : 0;
        std::vector<std::string> lines;
        for (int k = 0; k < 4; ++k) {
            ScaleRecorder drawn;
            e.PlayIdleAct();
            for (const std::string& s : drawn.lines) lines.push_back(s);
            lines.push_back("--");
        }
        // Knocked 30, 15, 8 to the left of 200 (act 38 ends after its
        // three frames and starts again); the weak copy shakes by 14, 14,
        // -24, 10 from the frame.
        std::vector<std::string> want;
        const int xs[4] = {166, 181, 188, 166}, frames[4] = {0, 1, 0, 0}, weakXs[4] = {180, 195, 164, 201};
        const int weakBody[4] = {166, 181, 188, 191};
        for (int k = 0; k < 4; ++k) {
            const int x = weak ? weakBody[k] : xs[k];
            const unsigned f = weak ? 0u : unsigned(frames[k]);
            if (weak) want.push_back(Scaled(Draw(1, 0, weakXs[k], 260, 16, 0, 15, 15, 15), 0));
            want.push_back(Scaled(Draw(1, f, x, 260 + kShadowDrop, 12, 0, -6, -6, -6), kFrameH / 3));
            want.push_back(Scaled(Draw(1, f, x, 260, 0), 0));
            want.push_back("--");
        }
        EXPECT_EQ(lines, want);
    }
}

// The blocked slide as drawn, frame by frame: 8 more a frame away from the
// striker up to 48, each frame left behind as an after-image.
TEST_F(WaitDrawListPins, TheBlockedSlideDrawsItsWholeListFrameByFrame) {
    for (const bool member : {false, true}) {
        SCOPED_TRACE(member ? "member" : "enemy");
        ResetBattleServices();
        Role& r = member ? static_cast<Role&>(PlacedMember(0, 500, 300)) : PlacedEnemy(0, 200, 300);
        std::vector<std::string> lines;
        for (int k = 0; k < 8; ++k) {
            ScaleRecorder drawn;
            r.PlayHurtAct();
            for (const std::string& s : drawn.lines) lines.push_back(s);
            lines.push_back("--");
        }
        // 8 more a frame up to 48: an enemy to the left of 200 (act 36,
        // frames 0 1 0 0 1 0 0 1), a member to the right of 500 (act 58,
        // mirrored).
        std::vector<std::string> want;
        const unsigned enemyFrames[8] = {0, 1, 0, 0, 1, 0, 0, 1};
        for (int k = 0; k < 8; ++k) {
            const int slide = 8 * std::min(k + 1, 6);
            const int x = member ? 500 + slide - 16 : 200 - slide - 4;
            const unsigned f = member ? 0u : enemyFrames[k];
            const unsigned flip = member ? 1u : 0u;
            want.push_back(Scaled(Draw(1, f, x, 260 + kShadowDrop, 12 | flip, 0, -6, -6, -6), kFrameH / 3));
            want.push_back(Scaled(Draw(1, f, x, 260, flip), 0));
            want.push_back("--");
        }
        EXPECT_EQ(lines, want);
    }
}

}  // namespace
