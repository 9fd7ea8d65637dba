// The act flown to a target, frame by frame as drawn: from the given point
// (or, reversed, from the target) after its delay, speeding up by doubling
// below 33 points a frame and then by 48, the multiplier scaling each
// frame's points; its slot's state; the frame cap; and the screen effect's
// particle record as it is started and ended.
#include <string>
#include <vector>

#include "battle/role/role_act.h"
#include "draw/line_tool.h"
#include "tests/battle/role/draw_text.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using role_draw::Draw;
using role_draw::DrawTexts;

class ActFlightPins : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        Acts({{0, "SD 0 XY 2 10 RF 1 PA 1 ED OV"},
              {36, "SD 0 XY 4 40 RF 1 PA 0 ED OV"},
              {40, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}});
    }
};

// The points flown before each frame's draw, frame by frame, to the end.
TEST_F(ActFlightPins, AFlownActIsDrawnAlongItsLineFrameByFrame) {
    struct Case {
        const char* what;
        int32_t multiplier, delay, reverse;
        int32_t x, y;
        std::vector<std::pair<int, int>> points;  // the act's point each frame
    };
    // From (500, 300) to the ogre at (100, 300): 1, 2, 4, 8, 16, 32, 64, then
    // 112, 160 points a frame.
    const Case cases[] = {
        {"after a delay of 2", 1, 2, 0, 500, 300,
         {{500, 300}, {500, 300}, {499, 300}, {497, 300}, {493, 300}, {485, 300}, {469, 300}, {437, 300},
          {373, 300}, {261, 300}, {101, 300}, {100, 300}}},
        {"three times the points", 3, 0, 0, 500, 300,
         {{497, 300}, {491, 300}, {479, 300}, {455, 300}, {407, 300}, {311, 300}, {119, 300}, {100, 300}}},
        {"no delay, a negative delay counts as none", 1, -4, 0, 140, 300,
         {{139, 300}, {137, 300}, {133, 300}, {125, 300}, {109, 300}, {100, 300}}},
        {"y 0 keeps the target's row", 2, 0, 0, 120, 0, {{118, 300}, {114, 300}, {106, 300}, {100, 300}}},
        {"reversed: from the target back to the point", 2, 0, 1, 120, 0,
         {{102, 300}, {106, 300}, {114, 300}, {120, 300}}},
        {"reversed to a point of its own", 1, 1, 1, 100, 290,
         {{100, 300}, {100, 299}, {100, 297}, {100, 293}, {100, 290}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        ASSERT_TRUE(StartBlockAct(&m.acts[kActPerform], kRoleSprite, 40));
        for (size_t f = 0; f < c.points.size(); ++f) {
            SCOPED_TRACE(f);
            DrawRecorder drawn;
            const int done = m.PlayActRecord(&e, kActPerform, 1, -1, c.x, c.y, c.multiplier, c.delay, c.reverse);
            // Mirrored, as the party draws: the frame lies its width less
            // the hot spot left of its point.
            EXPECT_EQ(DrawTexts(drawn.calls),
                      (std::vector<std::string>{Draw(1, 0, c.points[f].first - (kFrameW - kHotX),
                                                     c.points[f].second - kHotY, 1)}));
            if (f + 1 < c.points.size()) {
                ASSERT_EQ(done, 0);
                EXPECT_EQ(m.flyStarted[1], 1u);
                EXPECT_EQ(m.player.runFrames, int(f) + 1);
            } else {
                ASSERT_EQ(done, 1);
            }
        }
        EXPECT_EQ(m.flyStarted[1], 0u);
        EXPECT_TRUE(m.acts[kActPerform].Empty());
        EXPECT_EQ(m.flyStarted[0], 0u);
    }
}

// The speed doubles below 33 and then grows by 48 a frame.
TEST_F(ActFlightPins, TheSpeedDoublesBelowThirtyThreeThenGrowsByFortyEight) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    e.SetRolePos(-20000, 300);
    ASSERT_TRUE(StartBlockAct(&m.acts[kActPerform], kRoleSprite, 40));
    std::vector<int32_t> speeds;
    for (int k = 0; k < 10; ++k) {
        ASSERT_EQ(m.PlayActRecord(&e, kActPerform, 3, -1, 500, 300, 1, 0, 0), 0);
        speeds.push_back(m.flySpeed[3]);
    }
    EXPECT_EQ(speeds, (std::vector<int32_t>{2, 4, 8, 16, 32, 64, 112, 160, 208, 256}));
}

// A flight that has not arrived after 240 frames has arrived; an empty
// block takes the sprite set it is given (act 0), or ends at once.
TEST_F(ActFlightPins, AFlightEndsAtItsCapAndAnEmptyBlockTakesTheSpriteSet) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    ASSERT_TRUE(StartBlockAct(&m.acts[kActPerform], kRoleSprite, 40));
    EXPECT_EQ(Run([&] { return m.PlayActRecord(&e, kActPerform, 0, -1, 500, 300, 1, 1000, 0); }, 400), 241);
    EXPECT_EQ(m.flyStarted[0], 0u);
    EXPECT_EQ(m.flyDelay[0], 1000 - 241);

    EXPECT_EQ(m.PlayActRecord(&e, kActPerform, 0, -1, 500, 300, 1, 0, 0), 1);
    EXPECT_EQ(m.flyStarted[0], 0u);
    DrawRecorder drawn;
    EXPECT_EQ(m.PlayActRecord(&e, kActPerform, 0, kRoleSprite, 104, 300, 1, 0, 0), 0);
    EXPECT_EQ(DrawTexts(drawn.calls), (std::vector<std::string>{Draw(1, 1, 103 - (kFrameW - 2), 290, 1)}));
    EXPECT_EQ(m.acts[kActPerform].rec.act, kRoleSprite);
    EXPECT_EQ(m.acts[kActPerform].rec.qq, 0);
    EXPECT_EQ(Boxes(), 0u);
}

// The screen effect's record: the target's frame at the role's point less
// 50 across and 40 down, flying to a 3 x 3 target about the target's x and
// the frame's middle row, its particles tinted 5, mirrored with the target;
// the role's action flags gain 0x8. Its end keeps the tint and marks the
// particles ending until they are gone.
TEST_F(ActFlightPins, TheScreenEffectsRecordAsStartedAndEnded) {
    for (const uint32_t facing : {0u, 1u}) {
        SCOPED_TRACE(facing);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 150, 280);
        e.facing = facing;
        e.DrawRoleWait(0);
        m.actionFlags = 0x1;
        ASSERT_EQ(m.StartRoleScreenEffect(3, &e), 1u);
        const ParticleEmitter& p = m.screenParticles[3];
        EXPECT_EQ(p.width, kFrameW);
        EXPECT_EQ(p.height, kFrameH);
        EXPECT_EQ(p.x, 450);
        EXPECT_EQ(p.y, 340);
        EXPECT_EQ(p.targetLeft, 149);
        EXPECT_EQ(p.targetWidth, 3);
        EXPECT_EQ(p.targetTop, 340 + kFrameH / 2 - 1);
        EXPECT_EQ(p.targetHeight, 3);
        EXPECT_EQ(p.tint[0], 5);
        EXPECT_EQ(p.tint[1], 5);
        EXPECT_EQ(p.tint[2], 5);
        EXPECT_EQ(p.flags, 86 | (facing == 1 ? kEffectMirror : 0));
        EXPECT_EQ(p.started, 0);
        EXPECT_EQ(m.actionFlags, 0x9u);
        EXPECT_EQ(m.particleFlag, 0u);
        m.screenParticles[3].tint[1] = 9;
        ASSERT_EQ(m.EndRoleScreenEffect(3), 0u);
        EXPECT_EQ(m.particleFlag, 1u);
        EXPECT_EQ(p.tint[1], 5);
        EXPECT_GT(Run([&] { return m.EndRoleScreenEffect(3); }, 3000), 1);
        EXPECT_EQ(m.particleFlag, 0u);
        EXPECT_EQ(p.pixels, nullptr);
        EXPECT_EQ(p.flags, 0);
    }
}

}  // namespace
