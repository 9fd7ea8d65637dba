// The damage-transfer act's water ripple: one 200 x 200 field over the
// whole screen, disturbed once by a drop of radius 32 and strength 200 at
// (100, 50) of the field, placed at the role's point less (80, 120) and
// kept on the screen.
#include <vector>

#include "battle/battle_state.h"
#include "draw/ripple.h"
#include "tests/battle/role/role_fixture.h"

namespace {

using TransferRippleTest = RoleTest;

std::vector<int16_t> Field(const cRipple& r) {
    std::vector<int16_t> cells;
    for (int32_t row = 0; row < r.height; ++row)
        for (int32_t column = 0; column < r.width; ++column) cells.push_back(r.Cell(row, column));
    return cells;
}

TEST_F(TransferRippleTest, OneDropPlacedAboveTheRole) {
    cRipple want;
    ASSERT_TRUE(want.InitRipple(640, 480, 0, 0, 200, 200));
    want.DropRipple(100, 50, 32, 200);
    const std::vector<int16_t> drop = Field(want);
    ASSERT_NE(drop[50 * 200 + 100], 0);   // the drop's centre
    ASSERT_EQ(drop[50 * 200 + 140], 0);   // beyond its radius

    struct Case {
        int16_t x, y;
        int32_t rectX, rectY;
    };
    const Case cases[] = {{300, 300, 220, 180}, {620, 470, 439, 279}, {50, 60, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ResetBattleServices();
        ManRole& r = Member(0, 0);
        r.SetRolePos(c.x, c.y);
        r.transferFrames = 9;
        r.StartTransferAct();
        ASSERT_NE(r.transferRipple, nullptr);
        const cRipple& got = *r.transferRipple;
        EXPECT_EQ(got.pictureWidth, 640);
        EXPECT_EQ(got.pictureHeight, 480);
        EXPECT_EQ(got.width, 200);
        EXPECT_EQ(got.height, 200);
        EXPECT_EQ(got.rectX, c.rectX);
        EXPECT_EQ(got.rectY, c.rectY);
        EXPECT_EQ(Field(got), drop);
        EXPECT_EQ(r.acts[kActTrigger].rec.act, 6119);
        EXPECT_EQ(r.transferFrames, 0);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(gTransferOverlay, 1u);
        EXPECT_NE(r.state & kStateTransferAct, 0u);
        r.ResetRoleForBattle();
    }
}

}  // namespace
