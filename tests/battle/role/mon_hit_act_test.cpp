// The enemy attack's hit as drawn and booked, frame by frame: its own act
// where it stands, then from the hit frame the follow-up act on the target
// (drawn at the target's point, or flown there from the enemy's point when
// the action's target byte has 0x1), the second-layer magic that act's
// event 0x20 starts at the target's point, mirrored with the enemy, held
// back while the battle's action performance draws it, and the hit added
// to the action's total.
#include <string>
#include <vector>

#include "battle/action/action_state.h"
#include "battle/battle_state.h"
#include "battle/effects/effect_layers.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

using role_draw::Draw;

class MonHitActPins : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // 0: the hit act on the target, three frames, the first starting act
        // 2 as second-layer magic; 2: that magic, four frames; 40: the
        // attack, the hit on its second frame.
        Acts({{0, "SD 0 XY 4 40 RF 1 PA 0 AT 0x20 AE 1 QE 2 ED PA 0 ED PA 0 O2"},
              {2, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 ED PA 1 ED PA 1 O2"},
              {36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
              {40, "SD 0 XY 4 40 RF 1 PA 1 ED PA 1 AT 1 ED PA 1 O2"}});
    }
    void TearDown() override {
        FreeSecondLayerMagic();
        gActionFlags = 0;
        RoleScreenTest::TearDown();
    }
    // The lines of the draws of picture 1 in frame `frame` at row `y`.
    static std::vector<std::string> At(const std::vector<DrawCallInfo>& calls, int y, uint16_t frame) {
        std::vector<std::string> out;
        for (const DrawCallInfo& c : calls)
            if (c.number == 1 && c.y == y && c.frame == frame && (c.flags & 0x3C) == 0)
                out.push_back(role_draw::DrawText(c));
        return out;
    }
};

TEST_F(MonHitActPins, TheHitActFollowsTheHitOnTheTargetFrameByFrame) {
    struct Case {
        const char* what;
        uint32_t facing;
        uint16_t targetByte;
        std::vector<std::vector<std::string>> hitAct;  // the hit act's draws (frame 0), calls 1 to 4
    };
    const Case cases[] = {
        {"drawn on the target", 0, 0,
         {{}, {Draw(1, 0, 496, 260, 0)}, {Draw(1, 0, 496, 260, 0)}, {Draw(1, 0, 496, 260, 0)}}},
        {"drawn on the target, mirrored", 1, 0,
         {{}, {Draw(1, 0, 484, 260, 1)}, {Draw(1, 0, 484, 260, 1)}, {Draw(1, 0, 484, 260, 1)}}},
        {"flown from the enemy", 0, 0x1,
         {{}, {Draw(1, 0, 97, 260, 0)}, {Draw(1, 0, 99, 260, 0)}, {Draw(1, 0, 103, 260, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        FreeSecondLayerMagic();
        gActionLife = 0;
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        e.command = 1;
        e.skillAmount = 40;
        e.facing = c.facing;
        e.action.followUp = kRoleSprite;
        e.action.word20 = c.targetByte;
        ScriptRandom({});
        for (size_t f = 0; f < c.hitAct.size(); ++f) {
            SCOPED_TRACE(f);
            DrawRecorder drawn;
            ASSERT_EQ(e.MonRoleAttack(&m), 0);
            // The enemy's own act where it stands, while it plays.
            if (f < 3) {
                const int x = c.facing == 1 ? 100 - (kFrameW - kHotX) : 100 - kHotX;
                ASSERT_GE(drawn.calls.size(), 2u);
                EXPECT_EQ(role_draw::DrawText(drawn.calls[0]), Draw(1, 1, x, 260 + kShadowDrop, 12 | c.facing, 0, -6, -6, -6));
                EXPECT_EQ(role_draw::DrawText(drawn.calls[1]), Draw(1, 1, x, 260, c.facing));
            }
            std::vector<std::string> hit;
            for (const DrawCallInfo& d : drawn.calls)
                if (d.number == 1 && d.frame == 0) hit.push_back(role_draw::DrawText(d));
            EXPECT_EQ(hit, c.hitAct[f]);
            if (f == 1) {
                // The hit: booked once, the follow-up act started on sprite set 1.
                EXPECT_EQ(m.shownCursor, 1);
                EXPECT_EQ(gActionLife, m.shown[0].Amount());
                EXPECT_GT(gActionLife, 0);
                EXPECT_EQ(e.hitCounter, 1);
                EXPECT_EQ(e.performHitPhase, 1u);
                // The magic its first frame started, at the target's point.
                ASSERT_NE(gSecondLayerMagic, nullptr);
                EXPECT_EQ(gSecondLayerMagic->rec.act, 1);
                EXPECT_EQ(gSecondLayerMagic->rec.qq, 2);
                EXPECT_EQ(gSecondLayerMagic->x, 500);
                EXPECT_EQ(gSecondLayerMagic->y, 300);
                EXPECT_EQ(gSecondLayerMagic->mirror, c.facing);
                EXPECT_EQ(gSecondLayerMagic->next, nullptr);
                EXPECT_EQ(e.acts[6].rec.events & 0x20, 0);
            }
        }
        EXPECT_TRUE(e.acts[6].Empty());
        EXPECT_EQ(Run([&] { return e.MonRoleAttack(&m); }, 50) > 0, true);
        EXPECT_EQ(m.shownCursor, 1);
        EXPECT_EQ(e.hitCounter, 1);
        EXPECT_EQ(IsSecondLayerMagicEmpty(), 1);
        EXPECT_EQ(Boxes(), 0u);
    }
}

// While the battle's action performance runs, it draws the second-layer
// magic: the attack neither steps nor draws it.
TEST_F(MonHitActPins, TheMagicIsLeftToTheRunningPerformance) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    e.command = 1;
    e.skillAmount = 40;
    e.action.followUp = kRoleSprite;
    ASSERT_EQ(e.MonRoleAttack(&m), 0);
    gActionFlags |= kActionRunning;
    DrawRecorder drawn;
    ASSERT_EQ(e.MonRoleAttack(&m), 0);
    ASSERT_NE(gSecondLayerMagic, nullptr);
    EXPECT_EQ(gSecondLayerMagic->rec.picNumber, 0);  // never stepped
    for (const DrawCallInfo& d : drawn.calls) EXPECT_FALSE(d.number == 1 && d.frame == 1 && d.x == 496) << d.x;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(e.MonRoleAttack(&m), 0) << "it waits for the magic";
    gActionFlags = 0;
    drawn.Clear();
    ASSERT_EQ(e.MonRoleAttack(&m), 0);
    EXPECT_EQ(At(drawn.calls, 260, 1), (std::vector<std::string>{Draw(1, 1, 496, 260, 0)}));
    EXPECT_GT(Run([&] { return e.MonRoleAttack(&m); }, 50), 0);
}

// A repeat count holds the attack before it starts: the enemy does not act
// yet, though the frames count toward the cap.
TEST_F(MonHitActPins, ARepeatCountHoldsTheAttackBeforeItStarts) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    e.repeatCount = 2;
    DrawRecorder drawn;
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(e.MonRoleAttack(&m), 0);
        EXPECT_EQ(e.acting, 0u);
        EXPECT_EQ(e.performStarted, 0u);
        EXPECT_EQ(e.performFrames, k);
    }
    EXPECT_TRUE(drawn.calls.empty());
    e.repeatCount = 0;
    EXPECT_EQ(e.MonRoleAttack(&m), 0);
    EXPECT_EQ(e.acting, 1u);
    EXPECT_EQ(e.performStarted, 1u);
    EXPECT_EQ(e.performFrames, 4);
    EXPECT_EQ(e.acts[kActPerform].rec.qq, 40);
}

// The special act teleports first too, as the attack does: vanishing at
// home and appearing beside the target before its act starts.
TEST_F(MonHitActPins, TheSpecialActTeleportsBeforeItsAct) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    e.specialAct = 40;
    e.action.word20 = 0x8;
    e.actNumberSlot = 4;
    e.fadeCounter = 15;
    e.appearCounter = 1;
    for (int k = 1; k <= 17; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(e.MonSpecialAct(&m), 0);
        EXPECT_EQ(e.performStarted, 0u);
        EXPECT_TRUE(e.acts[kActPerform].Empty());
        EXPECT_EQ(e.performAppeared, k < 15 ? 1u : 2u);
    }
    ASSERT_EQ(e.MonSpecialAct(&m), 0);
    EXPECT_EQ(e.performAppeared, 3u);
    EXPECT_EQ(e.performStarted, 1u);
    EXPECT_EQ(e.player.away, 1u);
    EXPECT_EQ(e.player.targetX, 452);
    EXPECT_EQ(e.acts[kActPerform].rec.qq, 40);
}

}  // namespace
