// The healing weapon skills 34 and 36 of a role with no member record heal
// nothing, however strong the skill.
#include "tests/battle/manrole/man_fixture.h"

namespace {

class HealNoStatsPinsTest : public ManRoleTest {};

TEST_F(HealNoStatsPinsTest, AHealingSkillWithoutMemberStatsHealsNothing) {
    for (const uint16_t skill : {uint16_t(34), uint16_t(36)}) {
        SCOPED_TRACE(skill);
        ManRole& r = Party(0, 0);
        r.baseStats = nullptr;
        r.treasureId[0] = r.treasureId[1] = 0;
        r.command = skill;
        r.pendingCost[1] = 1;
        r.skillValue = 1000;
        for (int16_t& a : r.regenAmount) a = 0;
        r.StartWeaponSkill(skill);
        EXPECT_EQ(r.skillValue, 400);  // h = 500, less a fifth
        for (int g = 0; g < 3; ++g) EXPECT_EQ(r.regenAmount[g], 0) << g;
    }
}

}  // namespace
