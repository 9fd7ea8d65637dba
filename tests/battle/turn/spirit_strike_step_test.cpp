// The spirit's strike back at the close of an enemy's one-target turn on the
// first member, at its bounds: the spirit in the last party slot strikes and
// goes to the front of the queue, its turn aimed at the enemy (its command
// set word clear); the spirit in slot 0 or past the party, a whole-side
// turn, a turn on the enemies' own side, a first member felled by the blow,
// a spirit already queued or down, and an enemy that is out, bring no
// strike.
#include <vector>

#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

class SpiritStrikeStepTest : public OpeningOverTest<RoleTest> {
};

TEST_F(SpiritStrikeStepTest, TheSpiritStrikesBackOnlyWithinItsBounds) {
    struct Case {
        const char* what;
        int spiritSlot;
        int roles;  // party roles counted
        bool whole, queued, down, enemyOut;
        bool strikes;
        bool ownSide = false, bearerDown = false;
    };
    const Case cases[] = {
        {"in the last slot", 3, 4, false, false, false, false, true},
        {"in slot 1", 1, 4, false, false, false, false, true},
        {"in slot 0", 0, 4, false, false, false, false, false},
        {"past the party", 4, 4, false, false, false, false, false},
        {"a whole-side turn", 3, 4, true, false, false, false, false},
        {"queued already", 3, 4, false, true, false, false, false},
        {"down", 3, 4, false, false, true, false, false},
        {"the enemy is out", 3, 4, false, false, false, true, false},
        {"a blow on enemy 0 of its own side", 3, 4, false, false, false, false, false, true},
        {"the first member felled by the blow", 3, 4, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        gBattleStart.spiritFlags = 1 | (uint32_t(c.spiritSlot) << 16);
        for (int s = 0; s < 5; ++s) Member(s, s % 4, 100);
        gBattleManCount = uint32_t(c.roles);
        ManRole& g = gManRoles[c.spiritSlot];
        g.member = 0;
        g.spirit = 1;
        g.battleAffinity = 60;
        g.spiritEvents |= 0x2;
        if (c.down) g.defeated = 1;
        if (c.queued) gAllyQueued[c.spiritSlot] = 1;
        Enemy(0);
        MonRole& e = Enemy(1);
        Enemy(2);
        if (c.enemyOut) e.out = 1;
        if (c.bearerDown) gManRoles[0].SetOut(1);
        AddToAttackOrder(2, 2);
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 1;
        gCurRole.kind = 2;
        gCurRole.wholeSide = c.whole ? 1 : 0;
        gCurRole.monCommandSet = c.ownSide ? 1 : 0;
        GetCom = 1;
        Stop = mStop = 1;
        e.command = 100;
        e.BeginRoleAction(0);
        ScriptRandom({0, 0, 0, 0});
        RunEnemyStep(1);
        EXPECT_EQ(gCurRole.id, -1);
        if (c.strikes) {
            EXPECT_EQ(Queue(), (std::vector<int>{20 + c.spiritSlot, 2}));
            EXPECT_EQ(gAttackOrder[0].manCommandSet, 0) << "its strike aims at the enemy";
            EXPECT_EQ(gAllyQueued[c.spiritSlot], 1);
            EXPECT_EQ(g.HasActed(), 1u);
            EXPECT_EQ(g.GetActionTarget(), 1);
            EXPECT_EQ(g.GetCommand(), 1);
        } else {
            EXPECT_EQ(Queue(), std::vector<int>{2});
            EXPECT_EQ(gAllyQueued[c.spiritSlot], c.queued ? 1 : 0);
            EXPECT_EQ(g.HasActed(), 0u);
        }
        EXPECT_EQ(gManCommands[c.spiritSlot].commandSet, 0);  // handed to the queue or never set
    }
}

}  // namespace
