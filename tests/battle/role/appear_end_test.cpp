// An appearing half that cannot play its act ends past its last step (16),
// with its body no longer drawn and its act block cleared, so the teleport
// is over whatever the next call asks.
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using AppearEndPins = RoleScreenTest;

TEST_F(AppearEndPins, AnAppearingHalfWithoutItsActEndsPastItsLastStep) {
    for (const uint16_t start : {uint16_t(1), uint16_t(14)}) {
        SCOPED_TRACE(start);
        ResetBattleServices();
        MonRole& e = PlacedEnemy(0, 200, 300);
        ManRole& m = PlacedMember(0, 500, 300);
        e.spriteSet = 9;  // no such sprite set
        e.appearCounter = start;
        e.player.bodyDrawn = 1;
        EXPECT_EQ(e.RoleAppear(&m), 1u);
        EXPECT_EQ(e.appearCounter, 16);
        EXPECT_EQ(e.player.bodyDrawn, 0u);
        EXPECT_TRUE(e.acts[kActFade].Empty());
        EXPECT_EQ(e.RoleAppear(&m), 1u);
        EXPECT_EQ(e.appearCounter, 16);
    }
}

}  // namespace
