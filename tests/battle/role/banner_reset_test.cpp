// A role made ready for a battle starts its banner from the beginning: its
// age and every letter's pop back at 0.
#include "tests/battle/manrole/man_fixture.h"

namespace {

using BannerResetPins = ManRoleTest;

TEST_F(BannerResetPins, TheBannerStartsOver) {
    ManRole& r = Member(0, 0);
    r.bannerAge = 12;
    for (int16_t& c : r.bannerPop) c = 5;
    r.ResetRoleForBattle();
    EXPECT_EQ(r.bannerAge, 0);
    for (int16_t c : r.bannerPop) EXPECT_EQ(c, 0);
}

}  // namespace
