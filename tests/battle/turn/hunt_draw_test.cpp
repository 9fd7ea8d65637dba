// A hunt takes its member even asleep, and the taken member counts as the
// enemy's last target like any drawn one.
#include "battle/battle_start.h"
#include "battle/turn/targeting.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

class HuntDrawTest : public NoGuardsTest<RoleTest> {};

TEST_F(HuntDrawTest, AnAsleepHuntedMemberIsStillTakenAndNoted) {
    gMemberStats[1].stat[5] = 10;  // ailment threshold: sleep holds
    Member(0, 0);
    Member(1, 1);
    Member(2, 2);
    ActionRecord sleep = battle_rules::Ailment(kEffectSleep, 5);
    ScriptRandom({0});
    ASSERT_EQ(gManRoles[1].ApplyAilment(&sleep), 1u);
    ASSERT_EQ(gManRoles[1].HasRoleEffect(kEffectSleep), 1u);
    MonRole& e = Enemy(4);
    e.SetRoleStateBits(kStateHunting);
    gHuntTarget = 2;
    gHuntTurns = 3;
    gHuntEnemy = 4;
    gMonLastTarget = 0;
    gMonRepeat = 2;
    EXPECT_EQ(DrawRandomPartyTarget(4), 1);
    EXPECT_EQ(gHuntTarget, 2);
    EXPECT_EQ(gHuntTurns, 2);
    EXPECT_EQ(gMonLastTarget, 1);
    EXPECT_EQ(gMonRepeat, 1);
    EXPECT_EQ(DrawRandomPartyTarget(4), 1);
    EXPECT_EQ(gHuntTurns, 1);
    EXPECT_EQ(gMonLastTarget, 1);
    EXPECT_EQ(gMonRepeat, 2);
}

}  // namespace
