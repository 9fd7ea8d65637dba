// The trail's copies as drawn: a tinted trail (draw flag 0x4) darkens the
// ground under each copy, red and blue by its level less 31 and green by
// 16, from level 16 unless its feed names one; a plain one is a
// see-through copy from level 12. And the strike that ran home leaves the
// role at home: its next act is drawn there.
#include <vector>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

using TrailPins = RoleScreenTest;

TEST_F(TrailPins, ATrailsCopiesFadeFromTheirLevelWithTheirTints) {
    const struct {
        uint32_t flags;
        uint8_t feedLevel, fade;
        int level;  // the copy's first level
        bool tinted;
    } cases[] = {
        {0x4, 0, 2, 16, true},  {0x5, 0, 3, 16, true},  {0x4, 9, 2, 9, true},
        {0x0, 0, 2, 12, false}, {0x1, 5, 1, 5, false}, {0x8, 0, 0, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " level " << int(c.feedLevel));
        MonRole& e = PlacedEnemy(0, 200, 300);
        FreeActorEffects(&e.afterImages);
        AfterimageFeed feed{1, 0, c.fade, c.feedLevel, 0};
        e.DrawAfterimageTrail(&feed, 1, 1, c.flags, 150, 210);
        EXPECT_EQ(feed.delay, 1);
        ASSERT_EQ(e.afterImages.count, 1);
        DrawRecorder drawn;
        e.DrawAfterImages();
        const int fade = std::max<int>(1, c.fade);
        const int left = c.level - fade;
        ASSERT_EQ(drawn.calls.size(), 2u);
        EXPECT_EQ(drawn.calls[0].x, 150);
        EXPECT_EQ(drawn.calls[0].y, 210);
        EXPECT_EQ(drawn.calls[0].frame, 1);
        EXPECT_EQ(drawn.calls[0].flags & ~kFlagRle, 20u | (c.flags & kFlagMirror));
        EXPECT_EQ(drawn.calls[0].alpha, left);
        EXPECT_EQ(drawn.calls[1].flags & ~kFlagRle, 16u | (c.flags & kFlagMirror));
        EXPECT_EQ(drawn.calls[1].tintRed, c.tinted ? c.level - 31 : 0);
        EXPECT_EQ(drawn.calls[1].tintGreen, c.tinted ? -16 : 0);
        EXPECT_EQ(drawn.calls[1].tintBlue, c.tinted ? c.level - 31 : 0);
        // The feed waits a frame before its next copy.
        e.DrawAfterimageTrail(&feed, 1, 1, c.flags, 160, 210);
        EXPECT_EQ(e.afterImages.count, 1);
        EXPECT_EQ(feed.delay, 0);
        FreeActorEffects(&e.afterImages);
    }
}

// From where the run-up left it, the strike runs the role home; at its end
// the role stands at home again and its next act is drawn there.
TEST_F(TrailPins, AfterTheStrikeTheRolesActStandsAtHome) {
    ManRole& m = PlacedMember(0, 500, 300);
    MonRole& e = PlacedEnemy(0, 100, 300);
    m.skillBits = 0x4;
    m.player = ActPlayerState{};
    m.player.away = 1;
    m.player.targetX = 148;
    m.player.targetY = 300;
    int frames = 0;
    while (m.StepRoleStrike(&e, -1, 0) == 0 && frames < 100) ++frames;
    EXPECT_EQ(m.player.away, 0u);
    EXPECT_EQ(m.player.running, 0u);
    int32_t x = 0, y = 0;
    m.GetStandPoint(&x, &y);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 300);
    m.action = ActionRecord{};
    BeginActOf(m, 40);
    DrawRecorder drawn;
    m.BeginRoleAct(&e, kActBegin);
    ASSERT_FALSE(drawn.calls.empty());
    EXPECT_EQ(drawn.calls.back().x, 500 - (kFrameW - kHotX));
    EXPECT_EQ(drawn.calls.back().y, 300 - kHotY);
}

}  // namespace
