// The fading copies as they reach the screen: an after-image drawn each
// frame see-through by its level (mode 20) and then tinting the ground by
// its tints (mode 16) while any level is left, the act faded over its role
// (PlayActRecordBlend) from its level down by 2, and the blocks it refuses.
#include <vector>

#include "battle/effects/actor_effects.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using FadingCopyPins = RoleScreenTest;

// Each after-image: at its corner, its mirror and flip bits kept and its own
// mode and run-length bits dropped, drawn first in mode 20 with the level less the
// fade, then (level left) in mode 16 with its tints at alpha 0; the frame
// its level reaches 0 draws the see-through copy at 0 and removes it.
TEST_F(FadingCopyPins, AnAfterImageFadesByItsStepAndTintsWhileItLasts) {
    const struct {
        int16_t level, fade;
        uint32_t flags;
        std::vector<int> alphas;
    } cases[] = {
        {10, 3, kFlagMirror | kFlagFlip | 0x2C | kFlagRle, {7, 4, 1, 0}},
        {16, 8, kFlagFlip | 0x10, {8, 0}},
        {30, 16, 0, {0}},  // held to 16
        {5, 0, kFlagMirror, {4, 3, 2, 1, 0}},  // a fade of 0 counts as 1
        {1, 1, 0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << " by " << c.fade);
        ActorEffectList list{};
        ActorEffectNode n{};
        n.x = 123;
        n.y = 234;
        n.drawFlags = c.flags;
        n.picture = 1;
        n.frame = 1;
        n.tint[0] = -5;
        n.tint[1] = 7;
        n.tint[2] = -9;
        n.level = c.level;
        n.fade = c.fade;
        ASSERT_EQ(AddActorEffect(&list, &n), 1);
        std::vector<int> alphas;
        for (int f = 0; f < 20 && IsEffectListEmpty(&list) == 0; ++f) {
            SCOPED_TRACE(f);
            DrawRecorder drawn;
            UpdateActorEffects(&list);
            ASSERT_FALSE(drawn.calls.empty());
            const DrawCallInfo& faded = drawn.calls[0];
            EXPECT_EQ(faded.number, 1);
            EXPECT_EQ(faded.frame, 1);
            EXPECT_EQ(faded.x, 123);
            EXPECT_EQ(faded.y, 234);
            EXPECT_EQ(faded.flags & ~kFlagRle, 20u | (c.flags & (kFlagMirror | kFlagFlip)));
            EXPECT_EQ(faded.tintRed, 0);
            alphas.push_back(faded.alpha);
            if (faded.alpha > 0) {
                ASSERT_EQ(drawn.calls.size(), 2u);
                const DrawCallInfo& tinted = drawn.calls[1];
                EXPECT_EQ(tinted.x, 123);
                EXPECT_EQ(tinted.y, 234);
                EXPECT_EQ(tinted.flags & ~kFlagRle, 16u | (c.flags & (kFlagMirror | kFlagFlip)));
                EXPECT_EQ(tinted.alpha, 0);
                EXPECT_EQ(tinted.tintRed, -5);
                EXPECT_EQ(tinted.tintGreen, 7);
                EXPECT_EQ(tinted.tintBlue, -9);
                EXPECT_EQ(list.count, 1);
            } else {
                EXPECT_EQ(drawn.calls.size(), 1u);
                EXPECT_EQ(list.count, 0);
            }
        }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_EQ(IsEffectListEmpty(&list), 1);
        // The tints are not left behind for the next draw.
        EXPECT_EQ(gTintRed, 0);
        EXPECT_EQ(gTintGreen, 0);
        EXPECT_EQ(gTintBlue, 0);
        FreeActorEffects(&list);
    }
}

// The faded act over its role: from the level asked (16 when none is asked)
// down by 2 a frame, see-through (mode 20) by that level held to 16 and to
// the act's light, at the role's point less the hot spot; a held role's
// level stands; blocks outside the role's are refused.
TEST_F(FadingCopyPins, AFadedActStepsDownFromItsLevel) {
    const struct {
        const char* what;
        int32_t level;
        const char* stream;
        std::vector<int> alphas;
    } cases[] = {
        {"16", 16, "SD 0 XY 4 40 RF 1 PA 1 ED OV", {16, 14, 12, 10, 8, 6, 4, 2}},
        {"6", 6, "SD 0 XY 4 40 RF 1 PA 1 ED OV", {6, 4, 2}},
        {"7", 7, "SD 0 XY 4 40 RF 1 PA 1 ED OV", {7, 5, 3, 1}},
        {"none asked", 0, "SD 0 XY 4 40 RF 1 PA 1 ED OV", {16, 14, 12, 10, 8, 6, 4, 2}},
        {"below 0", -3, "SD 0 XY 4 40 RF 1 PA 1 ED OV", {16, 14, 12, 10, 8, 6, 4, 2}},
        {"20", 20, "SD 0 XY 4 40 RF 1 PA 1 ED OV", {16, 16, 16, 14, 12, 10, 8, 6, 4, 2}},
        {"lit 6", 16, "SD 0 XY 4 40 RF 1 LD 6 PA 1 ED OV", {6, 6, 6, 6, 6, 6, 4, 2}},
    };
    for (const bool enemy : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << (enemy ? "enemy " : "member ") << c.what);
            Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {42, c.stream}});
            Role& r = enemy ? static_cast<Role&>(PlacedEnemy(0, 200, 300)) : PlacedMember(0, 500, 300);
            r.blendLevel = 0;
            r.acts[kActFade].Clear();
            r.acts[kActFade].rec.act = kRoleSprite;
            r.acts[kActFade].rec.qq = 42;
            std::vector<int> alphas;
            int done = 0;
            for (int f = 0; f < 30 && done == 0; ++f) {
                DrawRecorder drawn;
                done = r.PlayActRecordBlend(kActFade, c.level);
                ASSERT_EQ(drawn.calls.size(), 1u);
                const DrawCallInfo& d = drawn.calls[0];
                EXPECT_EQ(d.x, enemy ? 200 - kHotX : 500 - (kFrameW - kHotX));
                EXPECT_EQ(d.y, 300 - kHotY);
                EXPECT_EQ(d.frame, 1);
                EXPECT_EQ(d.flags & (kModeBits | kFlagMirror), 20u | (enemy ? 0 : kFlagMirror));
                alphas.push_back(d.alpha);
            }
            EXPECT_EQ(done, 1);
            EXPECT_EQ(alphas, c.alphas);
            EXPECT_TRUE(r.acts[kActFade].Empty());
            EXPECT_EQ(r.blendLevel, 0);
        }
    }
    // Held: the level stands.
    Acts({{36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}, {42, "SD 0 XY 4 40 RF 1 PA 1 ED OV"}});
    MonRole& e = PlacedEnemy(0, 200, 300);
    e.acts[kActFade].Clear();
    e.acts[kActFade].rec.act = kRoleSprite;
    e.acts[kActFade].rec.qq = 42;
    e.holdFlag = 1;
    for (int f = 0; f < 3; ++f) {
        DrawRecorder drawn;
        EXPECT_EQ(e.PlayActRecordBlend(kActFade, 10), 0);
        ASSERT_EQ(drawn.calls.size(), 1u);
        EXPECT_EQ(drawn.calls[0].alpha, 10);
    }
    e.holdFlag = 0;
    // Blocks outside the role's and an empty block end at once, drawing nothing.
    for (const int block : {-1, int(kRoleActBlocks), int(kRoleActBlocks) + 3, int(kActSecond)}) {
        SCOPED_TRACE(block);
        e.blendLevel = 8;
        e.acts[kActSecond].Clear();
        DrawRecorder drawn;
        EXPECT_EQ(e.PlayActRecordBlend(block, 10), 1);
        EXPECT_TRUE(drawn.calls.empty());
        EXPECT_EQ(e.blendLevel, block == int(kActSecond) ? 0 : 8);
    }
}

}  // namespace
