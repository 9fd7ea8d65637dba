// Where the role's own act starts (BeginRoleAct), for each kind of aim: the
// action's own point (its kind bits 0x8, 0x10 or 0x20 with the point bit
// 0x1), the fixed point of action flag 18 (the party's (240, 300), an
// enemy's (420, 280)), else where the role stands: at home, or where its
// run-up left it. The frame lies at that point less the hot spot, its
// shadow a third of its height lower.
#include <vector>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

using BeginActPins = RoleScreenTest;

TEST_F(BeginActPins, EachKindOfAimStartsTheActAtItsPoint) {
    const struct {
        const char* what;
        bool enemy;
        uint16_t word20;
        uint32_t flags;
        bool away;  // the run-up left the role at (333, 222)
        int32_t x, y;
    } cases[] = {
        {"party, kind 0x8 with its point", false, 0x9, 0, false, 150, 260},
        {"party, kind 0x10 with its point", false, 0x11, 0, false, 150, 260},
        {"party, kind 0x20 with its point", false, 0x21, 0, false, 150, 260},
        {"party, its point over flag 18", false, 0x39, 1u << 18, false, 150, 260},
        {"party, its point while away", false, 0x9, 0, true, 150, 260},
        {"party, a kind without the point bit", false, 0x8, 0, false, 500, 300},
        {"party, the point bit without a kind", false, 0x1, 0, false, 500, 300},
        {"party, a kind without the point, flag 18", false, 0x38, 1u << 18, false, 240, 300},
        {"party, flag 18 while away", false, 0, 1u << 18, true, 240, 300},
        {"party, away", false, 0, 0, true, 333, 222},
        {"party, away, the point bit without a kind", false, 0x1, 0, true, 333, 222},
        {"party, other flags", false, 0x6, (1u << 17) | (1u << 19), false, 500, 300},
        {"enemy, kind 0x8 with its point", true, 0x9, 0, false, 150, 260},
        {"enemy, kind 0x20 with its point", true, 0x21, 0, false, 150, 260},
        {"enemy, flag 18", true, 0, 1u << 18, false, 420, 280},
        {"enemy, a kind without the point, flag 18", true, 0x10, 1u << 18, true, 420, 280},
        {"enemy, at home", true, 0, 0, false, 100, 300},
        {"enemy, away", true, 0x2, 0, true, 333, 222},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {41, "SD 0 XY 4 40 RF 1 PA 0 ED PA 1 ED OV"}});
        auto [r, t] = AimedPair(c.enemy, c.flags, c.word20, 150, 260);
        if (c.away) {
            r.player.away = 1;
            r.player.targetX = 333;
            r.player.targetY = 222;
        }
        BeginActOf(r, 41);
        const int left = c.enemy ? c.x - kHotX : c.x - (kFrameW - kHotX), top = c.y - kHotY;
        const uint32_t mirror = c.enemy ? 0 : kFlagMirror;
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            Fill(kScreenGround);
            DrawRecorder drawn;
            // The target only turns the act: with it or without, the act
            // stands at the same point.
            EXPECT_EQ(r.BeginRoleAct(frame == 0 ? &t : nullptr, kActBegin), 0);
            ASSERT_EQ(drawn.calls.size(), 2u);
            const DrawCallInfo& shadow = drawn.calls[0];
            EXPECT_EQ(shadow.x, left);
            EXPECT_EQ(shadow.y, top + kShadowDrop);
            EXPECT_EQ(shadow.flags & (kModeBits | kFlagMirror), 12u | mirror);
            EXPECT_EQ(shadow.tintRed, -6);
            EXPECT_EQ(shadow.frame, frame);
            const DrawCallInfo& body = drawn.calls[1];
            EXPECT_EQ(body.x, left);
            EXPECT_EQ(body.y, top);
            EXPECT_EQ(body.frame, frame);
            EXPECT_EQ(body.flags & (kModeBits | kFlagMirror), (c.enemy ? 0u : 4u) | mirror);
            EXPECT_EQ(body.tintRed, 0);
            if (c.enemy) {
                // The frame itself on the back buffer, nothing round it.
                const uint16_t colour = frame == 0 ? kScreenRed : kScreenGreen;
                EXPECT_EQ(Pixel(left, top), colour);
                EXPECT_EQ(Pixel(left + kFrameW - 1, top + kFrameH - 1), colour);
                EXPECT_EQ(Pixel(left - 1, top), kScreenGround);
                EXPECT_EQ(Pixel(left + kFrameW, top + kShadowDrop), kScreenGround);
                EXPECT_EQ(Pixel(left, top - 1), kScreenGround);
            }
        }
        DrawRecorder drawn;
        EXPECT_EQ(r.BeginRoleAct(&t, kActBegin), 0);  // the act loops
        r.acts[kActBegin].Clear();
        EXPECT_EQ(r.BeginRoleAct(&t, kActBegin), 1);  // nothing to play
        EXPECT_EQ(drawn.calls.size(), 2u);
    }
}

}  // namespace
