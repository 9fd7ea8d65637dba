// The act effect list as drawn, frame by frame: the flying sprite at its
// start while it waits, then on its walk (its hot point taken off), the
// impact at the end point less the impact's hot point, mirrored for a
// thrower that draws mirrored, the sounds panned by the start and end
// points, the trail's copies and the counters at their tops.
#include <string>
#include <vector>

#include "base/memory.h"
#include "battle/action/action_state.h"
#include "battle/role/act_effect.h"
#include "battle/role/effect_node.h"
#include "battle/role/role_resolve.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

using role_draw::Draw;
using role_draw::DrawTexts;

constexpr uint16_t kImpactSprite = 3;

class ActEffectDrawPins : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // Sprite set 1: act 5 flies (frames 0, 1 for ever, sound 77 with
        // each frame 0), act 6 flies in frame 1 at hot point (2, 10). Sprite set 3:
        // the impact, three frames at hot point (3, 7) with sound 78.
        ASSERT_TRUE(WriteBytesToFile(
            (install_ / "all_char.act").c_str(),
            BuildActPack({{kRoleSprite, Entry({{5, "SD 0 XY 4 40 RF 1 PA 0 WV 77 ED PA 1 OV"},
                                               {6, "SD 0 XY 2 10 RF 1 PA 1 ED OV"}})},
                          {kImpactSprite, Entry({{0, "SD 0 XY 3 7 RF 1 PA 1 WV 78 ED PA 0 ED PA 1 O2"}})}})));
        ResetActPacks();
        gSfxVolume = 5;
    }
};

// A node with a fixed 10 points a frame after a delay of 2, from (sx, 100)
// to 100 points right: the waiting frames at the start point, ten frames of
// flight, the impact's three frames from the arrival frame on, then the hit.
TEST_F(ActEffectDrawPins, ANodeIsDrawnWaitingFlyingAndLandingFrameByFrame) {
    struct Case {
        const char* what;
        bool party;  // a party thrower draws mirrored
        int sx;
        int flyPan, impactPan;
    };
    const Case cases[] = {
        {"enemy, left half", false, 100, -48, -48},
        {"enemy, across the middle", false, 250, -48, 48},
        {"party, right half", true, 400, 48, 48},
        {"party, at the middle", true, 320, 48, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Role* thrower;
        Role* target;
        if (c.party) {
            thrower = &PlacedMember(0, 500, 300);
            target = &PlacedEnemy(0, 100, 300);
            thrower->command = 1;
            thrower->skillAmount = 100;
        } else {
            thrower = &PlacedEnemy(0, 100, 300);
            target = &PlacedMember(0, 500, 300);
            thrower->command = 2;
            thrower->skillAmount = 40;
        }
        ScriptRandom({});
        const int w = c.party ? kFrameW : 0;  // a mirrored frame lies its width left of its point
        const uint32_t m = c.party ? 1 : 0;
        thrower->AddActEffectNode(kRoleSprite, 5, c.sx + 100, 100, c.sx, 100, 10, 2, kImpactSprite, 0);
        EXPECT_EQ(thrower->actEffectsAdded, 1);
        std::vector<std::vector<std::string>> want;
        want.push_back({Draw(1, 0, c.sx - w, 100, m)});
        want.push_back({Draw(1, 1, c.sx - w, 100, m)});
        for (int k = 1; k <= 10; ++k) {
            std::vector<std::string> f{Draw(1, (k + 1) % 2, c.sx - kHotX + 10 * k - w, 100 - kHotY, m)};
            if (k == 10) f.push_back(Draw(1, 1, c.sx + 100 - 3 - w, 100 - 7, m));
            want.push_back(f);
        }
        want.push_back({Draw(1, 0, c.sx + 100 - 3 - w, 93, m)});
        want.push_back({Draw(1, 1, c.sx + 100 - 3 - w, 93, m)});
        SoundRecorder heard;
        for (size_t f = 0; f < want.size(); ++f) {
            SCOPED_TRACE(f);
            DrawRecorder drawn;
            ASSERT_EQ(thrower->PlayActEffectList(target, 0), 0u);
            EXPECT_EQ(DrawTexts(drawn.calls), want[f]);
            EXPECT_EQ(target->shownCursor, f + 1 < want.size() ? 0 : 1);
        }
        EXPECT_EQ(thrower->actEffectsDone, 1);
        EXPECT_EQ(thrower->actEffects, nullptr);
        // Sound 77 with each of the six frames 0 of the flight, then the
        // impact's sound once.
        ASSERT_EQ(heard.sounds.size(), 7u);
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(heard.sounds[k].id, 77);
            EXPECT_EQ(heard.sounds[k].volume, 5);
            EXPECT_EQ(heard.sounds[k].pan, c.flyPan);
        }
        EXPECT_EQ(heard.sounds[6].id, 78);
        EXPECT_EQ(heard.sounds[6].volume, 5);
        EXPECT_EQ(heard.sounds[6].pan, c.impactPan);
        EXPECT_TRUE(target->IsHurtMarked());
        EXPECT_EQ(thrower->PlayActEffectList(target, 0), 1u);
        EXPECT_EQ(thrower->actEffectsAdded, 0);
        EXPECT_EQ(thrower->actEffectsDone, 0);
        EXPECT_EQ(Boxes(), 0u);
    }
}

// An act named by the player replaces the flying sprite's act every frame.
TEST_F(ActEffectDrawPins, TheActNamedByThePlayerReplacesTheFlyingAct) {
    MonRole& e = PlacedEnemy(0, 100, 300);
    e.AddActEffectNode(kRoleSprite, 5, 200, 100, 100, 100, 10, 0, 0, kActEffectNoResolve);
    DrawRecorder drawn;
    EXPECT_EQ(e.PlayActEffectList(nullptr, 6), 0u);
    EXPECT_EQ(DrawTexts(drawn.calls), (std::vector<std::string>{Draw(1, 1, 100 - 2 + 10, 100 - 10, 0)}));
    EXPECT_EQ(e.actEffects->flying.qq, 6);
    drawn.Clear();
    EXPECT_EQ(e.PlayActEffectList(nullptr, 0), 0u);
    EXPECT_EQ(e.actEffects->flying.qq, 6);
}

// The trail of the list's last node: a copy every other frame after its
// start delay of 2, at the sprite's corner, tinted by the level (16 less
// 31) with the extra draw flags, fading by the list's a.
TEST_F(ActEffectDrawPins, TheLastNodesTrailCopiesTheFlyingSprite) {
    for (const bool party : {false, true}) {
        SCOPED_TRACE(party);
        ResetBattleServices();
        Role& r = party ? static_cast<Role&>(PlacedMember(0, 500, 300)) : PlacedEnemy(0, 100, 300);
        r.AddActEffectNode(kRoleSprite, 5, 200, 100, 100, 100, 10, 1, 0, kActEffectNoResolve);
        r.EndActEffectList(3, 7, 4);
        for (int k = 0; k < 6; ++k) r.PlayActEffectList(nullptr, 0);
        // Calls 1 and 2 wait; copies on calls 3 and 5 (frame 0, at the
        // walk's points after 2 and 4 frames of flight).
        std::vector<std::string> copies;
        for (const ActorEffectNode* n = r.afterImages.first; n != nullptr; n = n->next) {
            char s[96];
            std::snprintf(s, sizeof s, "%u/%u %d,%d f%u t%d,%d,%d l%d d%d", unsigned(n->picture),
                          unsigned(n->frame), int(n->x), int(n->y), unsigned(n->drawFlags), n->tint[0], n->tint[1],
                          n->tint[2], n->level, n->fade);
            copies.push_back(s);
        }
        const int w = party ? kFrameW : 0;
        const unsigned m = party ? 1 : 0;
        char a[96], b[96];
        std::snprintf(a, sizeof a, "1/0 %d,60 f%u t-15,-16,-15 l16 d3", 100 - kHotX + 20 - w, m);
        std::snprintf(b, sizeof b, "1/0 %d,60 f%u t-15,-16,-15 l16 d3", 100 - kHotX + 40 - w, m);
        EXPECT_EQ(copies, (std::vector<std::string>{a, b}));
        FreeActorEffects(&r.afterImages);
        r.FreeActEffectList();
    }
}

// The counters of nodes added and done stop at their top.
TEST_F(ActEffectDrawPins, TheNodeCountersStopAtTheirTop) {
    MonRole& e = PlacedEnemy(0, 100, 300);
    e.actEffectsAdded = 0xFFFE;
    e.AddActEffectNode(kRoleSprite, 5, 100, 100, 100, 100, 10, 0, 0, kActEffectNoResolve);
    EXPECT_EQ(e.actEffectsAdded, 0xFFFF);
    e.AddActEffectNode(kRoleSprite, 5, 100, 100, 100, 100, 10, 0, 0, kActEffectNoResolve);
    EXPECT_EQ(e.actEffectsAdded, 0xFFFF);
    e.actEffectsDone = 0xFFFE;
    EXPECT_EQ(e.PlayActEffectList(nullptr, 0), 0u);  // both land at once: no distance, no impact
    EXPECT_EQ(e.actEffectsDone, 0xFFFF);
    EXPECT_EQ(e.actEffects, nullptr);
}

// A node's hit that resolves to 0 (a target turned to stone takes no hit) is
// still shown, as "0", and booked; the target is marked hurt.
TEST_F(ActEffectDrawPins, AHitOfNothingIsShownAsZero) {
    MonRole& e = PlacedEnemy(0, 100, 300);
    ManRole& m = PlacedMember(0, 500, 300);
    e.command = 2;
    e.skillAmount = 40;
    auto* stone = static_cast<EffectNode*>(AllocZero(int(sizeof(EffectNode))));
    ASSERT_NE(stone, nullptr);
    stone->kind = resolve::kNodeStone;
    m.effects = stone;
    gActionLife = 0;
    e.AddActEffectNode(kRoleSprite, 5, 100, 100, 100, 100, 10, 0, 0, 0);
    EXPECT_EQ(e.PlayActEffectList(&m, 0), 0u);
    EXPECT_EQ(m.shownCursor, 1);
    EXPECT_EQ(m.shown[0].Amount(), 0);
    EXPECT_EQ(m.shown[0].sprite, 9097);
    EXPECT_EQ(m.numberPending, 1u);
    EXPECT_TRUE(m.IsHurtMarked());
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(e.actEffectsDone, 1);
    m.FreeRoleEffects();
}

}  // namespace
