// A waiting role's draws as they reach the screen: the aura of a role
// turning invisible or being revealed (its shadow at -1 a third of the frame
// lower, then the frame's shape tinting the ground by the aura's level), and
// the guard's life bar over its frame with the clip given back.
#include <algorithm>
#include <vector>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

using RoleWaitPins = RoleScreenTest;

uint16_t Grey(int v) { return uint16_t(std::clamp(v, 0, 31) * 0x421); }

// The aura, frame by frame: mode 0 (turning invisible) from 15 down by one
// every second frame, mode 1 (revealed) from 0 up; 24 frames, then the
// statuses go (and mode 0 leaves the role invisible) and nothing is drawn.
// Drawn over the wait frame where it lies, mirrored on the party side.
TEST_F(RoleWaitPins, TheAuraTintsTheRolesShapeByItsLevelForTwentyFourFrames) {
    const struct {
        bool enemy;
        int mode;
        int16_t x, y;
    } cases[] = {{true, 0, 200, 300}, {true, 1, 200, 300}, {false, 0, 500, 300}, {false, 1, 430, 260}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.enemy ? "enemy" : "member") << " mode " << c.mode);
        Role& r = c.enemy ? static_cast<Role&>(PlacedEnemy(0, c.x, c.y)) : PlacedMember(0, c.x, c.y);
        r.DrawRoleWait(0);
        r.status = c.mode == 0 ? kStatusInvisible : kStatusRevealed;
        r.effectBits = 0;
        r.fadeLevel = 0;
        // The frame's corner: the point less the hot spot, from the right
        // edge when mirrored.
        const int left = c.enemy ? c.x - kHotX : c.x - (kFrameW - kHotX), top = c.y - kHotY;
        const uint32_t mirror = c.enemy ? 0 : kFlagMirror;
        for (int k = 0; k < 24; ++k) {
            SCOPED_TRACE(k);
            Fill(kScreenGround);
            DrawRecorder drawn;
            ASSERT_EQ(r.DrawRoleAura(c.mode), 1u);
            const int level = c.mode == 0 ? 15 - k / 2 : k / 2;
            ASSERT_EQ(drawn.calls.size(), 2u);
            const DrawCallInfo& shadow = drawn.calls[0];
            EXPECT_EQ(shadow.number, 1);
            EXPECT_EQ(shadow.x, left);
            EXPECT_EQ(shadow.y, top + kShadowDrop);
            EXPECT_EQ(shadow.flags & (kModeBits | kFlagMirror), 12u | mirror);
            EXPECT_EQ(shadow.tintRed, -1);
            EXPECT_EQ(shadow.tintGreen, -1);
            EXPECT_EQ(shadow.tintBlue, -1);
            const DrawCallInfo& aura = drawn.calls[1];
            EXPECT_EQ(aura.number, 1);
            EXPECT_EQ(aura.x, left);
            EXPECT_EQ(aura.y, top);
            EXPECT_EQ(aura.flags & (kModeBits | kFlagMirror), 16u | mirror);
            EXPECT_EQ(aura.tintRed, level);
            EXPECT_EQ(aura.tintGreen, level);
            EXPECT_EQ(aura.tintBlue, level);
            // On the grey(1) ground: the shape lit by the level, over the
            // shadow's rows at the feet one darker; nothing round the frame
            // but the shadow's foot on the point.
            EXPECT_EQ(Pixel(left + 10, top + 5), Grey(1 + level));
            EXPECT_EQ(Pixel(left + 10, top + 17), Grey(1 + level));
            EXPECT_EQ(Pixel(left + 10, top + 33), Grey(level));
            EXPECT_EQ(Pixel(left, top), Grey(1 + level));
            EXPECT_EQ(Pixel(left + kFrameW - 1, top), Grey(1 + level));
            EXPECT_EQ(Pixel(left + 10, top + kFrameH - 1), Grey(level));
            EXPECT_EQ(Pixel(left - 1, top + 5), kScreenGround);
            EXPECT_EQ(Pixel(left + kFrameW, top + 5), kScreenGround);
            EXPECT_EQ(Pixel(left + 10, top - 1), kScreenGround);
            EXPECT_EQ(Pixel(left + 10, top + kFrameH), Grey(0));
            EXPECT_EQ(Pixel(left + 10, top + kFrameH + 1), kScreenGround);
            EXPECT_EQ(r.fadeLevel, k + 1);
        }
        DrawRecorder drawn;
        EXPECT_EQ(r.DrawRoleAura(c.mode), 0u);
        EXPECT_TRUE(drawn.calls.empty());
        EXPECT_EQ(r.status & (kStatusInvisible | kStatusRevealed), 0);
        EXPECT_EQ((r.effectBits & kEffectInvisible) != 0, c.mode == 0);
        EXPECT_EQ(r.fadeLevel, 0);
    }
}

// The aura's level starts from the role's fade level held between 0 and 24;
// at 24 it ends (the level back to 0, so a call after its end starts it
// again); a held role's aura stands at its level.
TEST_F(RoleWaitPins, TheAuraStartsFromItsLevelAndAHeldOneStands) {
    const struct {
        int16_t start;
        bool held;
        int mode;
        std::vector<int> levels;  // the tints of three calls (-99: nothing drawn)
        int16_t after;
    } cases[] = {
        {-5, false, 0, {15, 15, 14}, 3},   {6, false, 0, {12, 12, 11}, 9},  {23, false, 0, {4, -99, 15}, 1},
        {24, false, 0, {-99, 15, 15}, 2}, {40, false, 1, {-99, 0, 0}, 2},  {6, true, 0, {12, 12, 12}, 6},
        {7, false, 1, {3, 4, 4}, 10},     {22, true, 1, {11, 11, 11}, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << (c.held ? " held" : "") << " mode " << c.mode);
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.DrawRoleWait(0);
        e.status = c.mode == 0 ? kStatusInvisible : kStatusRevealed;
        e.effectBits = 0;
        e.fadeLevel = c.start;
        e.holdFlag = c.held ? 1 : 0;
        std::vector<int> levels;
        for (int k = 0; k < 3; ++k) {
            DrawRecorder drawn;
            e.DrawRoleAura(c.mode);
            levels.push_back(drawn.calls.size() == 2 ? drawn.calls[1].tintRed : -99);
        }
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(e.fadeLevel, c.after);
        e.holdFlag = 0;
    }
}

// The wait draw of an invisible role (effect bit): no shadow, its frame in
// mode 48; of a role whose aura runs (status 0x80 or 0x400): the wait
// frame's shadow at -6, then the aura's shadow at -1 and its tint.
TEST_F(RoleWaitPins, TheWaitDrawOfAnInvisibleRoleAndOfItsAura) {
    const struct {
        const char* what;
        uint16_t status;
        uint32_t effect;
        std::vector<uint32_t> modes;
        std::vector<int32_t> tints;
    } cases[] = {
        {"plain", 0, 0, {12, 0}, {-6, 0}},
        {"invisible", 0, kEffectInvisible, {48}, {0}},
        {"turning invisible", kStatusInvisible, 0, {12, 12, 16}, {-6, -1, 15}},
        {"revealed", kStatusRevealed, 0, {12, 12, 16}, {-6, -1, 0}},
        {"revealed while invisible", kStatusRevealed, kEffectInvisible, {12, 16}, {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = PlacedMember(0, 500, 300);
        m.status = c.status;
        m.effectBits = c.effect;
        m.fadeLevel = 0;
        DrawRecorder drawn;
        m.DrawRoleWait(0);
        std::vector<uint32_t> modes;
        std::vector<int32_t> tints;
        for (const DrawCallInfo& d : drawn.Of(1)) {
            modes.push_back(d.flags & kModeBits);
            tints.push_back(d.tintRed);
            EXPECT_EQ(d.x, 500 - (kFrameW - kHotX));
            EXPECT_EQ(d.y, (d.flags & kModeBits) == 12 ? 300 - kHotY + kShadowDrop : 300 - kHotY);
            EXPECT_EQ(d.flags & kFlagMirror, kFlagMirror);
        }
        EXPECT_EQ(modes, c.modes);
        EXPECT_EQ(tints, c.tints);
        m.status = 0;
        m.effectBits = 0;
        m.fadeLevel = 0;
    }
}

// The guard's life bar: its frame (picture 9069, frame 0) 24 left of the
// guard's point and 8 rows over its frame's top, the fill (frame 1) at the
// same place cut to the life left; the clip is given back after it.
TEST_F(RoleWaitPins, TheGuardsLifeBarLiesOverItsFrameCutToItsLife) {
    const struct {
        int16_t x, y, life;
        int fill;
        uint8_t facing;
    } cases[] = {{400, 300, 500, 48, 0}, {400, 300, 250, 24, 0}, {400, 300, 11, 1, 0}, {400, 300, 10, 0, 0},
                 {300, 200, 499, 47, 0}, {300, 200, 500, 48, 1}, {120, 420, 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " life " << c.life << " facing " << int(c.facing));
        ManRole& g = PlacedMember(1, c.x, c.y);
        g.member = 0;
        g.guard = 1;
        g.facing = c.facing;
        g.baseStats->gauge[0] = c.life;  // of 500
        ASSERT_EQ(g.GetRoleLifeBar(48), c.fill);
        Fill(kScreenGround);
        DrawRecorder drawn;
        g.DrawRoleWait(0);
        const int bx = c.x - 24, by = c.y - kHotY - 8;
        const auto bar = drawn.Of(9069);
        ASSERT_EQ(bar.size(), c.fill > 0 ? 2u : 1u);
        for (size_t i = 0; i < bar.size(); ++i) {
            EXPECT_EQ(bar[i].frame, i);
            EXPECT_EQ(bar[i].x, bx);
            EXPECT_EQ(bar[i].y, by);
            EXPECT_EQ(bar[i].flags, 0u);
        }
        for (int x = bx - 1; x <= bx + 48; ++x) {
            SCOPED_TRACE(x);
            const uint16_t want = x < bx || x >= bx + 48 ? kScreenGround : x < bx + c.fill ? 0x0300 : 0x0010;
            EXPECT_EQ(Pixel(x, by), want);
            EXPECT_EQ(Pixel(x, by + 3), want);
        }
        EXPECT_EQ(Pixel(c.x, by - 1), kScreenGround);
        EXPECT_EQ(Pixel(c.x, by + 4), kScreenGround);
        EXPECT_EQ(gClip.left, 0);
        EXPECT_EQ(gClip.top, 0);
        EXPECT_EQ(gClip.width, 640);
        EXPECT_EQ(gClip.height, 480);
    }
}

// A role faded out of the field (status 0x1000 with its level at -32 or
// below) draws nothing, not even its shadow; a fade-out still running draws
// its shadow and its fading shape; a low level without the status is no
// fade at all: the role is drawn plainly.
TEST_F(RoleWaitPins, OnlyAFadedOutRoleWithItsStatusIsLeftOut) {
    const struct {
        uint16_t status;
        int16_t level;
        std::vector<uint32_t> modes;
    } cases[] = {
        {0x1000, -32, {}},       {0x1000, -40, {}},   {0x1000, -31, {12, 16}}, {0x1000, -2, {12, 16}},
        {0, -32, {12, 0}},       {0, -40, {12, 0}},   {0, 0, {12, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.status << " at " << c.level);
        MonRole& e = PlacedEnemy(0, 200, 300);
        e.status = c.status;
        e.fadeLevel = c.level;
        DrawRecorder drawn;
        e.DrawRoleWait(0);
        std::vector<uint32_t> modes;
        for (const DrawCallInfo& d : drawn.Of(1)) {
            modes.push_back(d.flags & kModeBits);
            EXPECT_EQ(d.x, 200 - kHotX);
        }
        EXPECT_EQ(modes, c.modes);
        if (c.modes.size() == 2 && c.modes[1] == 16) {
            EXPECT_EQ(drawn.Of(1)[1].tintRed, c.level);
        }
        e.status = 0;
        e.fadeLevel = 0;
    }
}

}  // namespace
