// Whom a free enemy aims at in its choosing turn: a confused enemy another
// standing enemy that is not stone (only while more than one enemy stands),
// else a party role; a lured enemy the standing member proper whose lure
// mark names it while its transfer effect holds; otherwise the drawn party
// role.
#include <vector>

#include "base/memory.h"
#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

class EnemyAimStepTest : public OpeningOverTest<TickingRoleTest> {
protected:
    static void Stone(Role& r) {
        CarryEffect(r, kEffectStone, true, 3);
    }
};

TEST_F(EnemyAimStepTest, AConfusedEnemyStrikesAnotherEnemyWhileOneStands) {
    struct Case {
        const char* what;
        bool otherOut, otherStone;
        int target;
        bool onEnemies;
    };
    // Enemy 0 confused, enemy 1 the other; party slot 1 is drawn.
    const Case cases[] = {
        {"another stands", false, false, 1, true},
        {"the other out: a party role", true, false, 1, false},
        {"the other stone: a party role", false, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        Member(0, 0);
        Member(1, 1);
        MonRole& e = Enemy(0);
        MonRole& other = Enemy(1);
        e.effectBits |= kEffectConfuse;
        if (c.otherOut) other.out = 1;
        if (c.otherStone) Stone(other);
        ChoosingTurn(0);
        ScriptRandom({1, 0, 0, 0});
        RunEnemyStep(0);
        EXPECT_EQ(e.HasActed(), 1u);
        EXPECT_EQ(gMonTarget, c.target);
        EXPECT_EQ(e.GetActionTarget(), c.target);
        EXPECT_EQ(gMonCommands[0].commandSet, c.onEnemies ? 1 : 0);
        EXPECT_EQ((e.state & kStateBit28) != 0, c.onEnemies);
        EXPECT_EQ(gCurRole.id, -1);
    }
}

TEST_F(EnemyAimStepTest, ALuredEnemyAimsAtItsLurer) {
    struct Case {
        const char* what;
        int lurer;          // the slot whose mark names enemy 1
        uint16_t mark;      // the mark it holds
        bool transfer, out, automatic;
        int target;
    };
    // Four members; party slot 2 is drawn.
    const Case cases[] = {
        {"slot 0 lures", 0, 1, true, false, false, 0},
        {"the last slot lures", 3, 1, true, false, false, 3},
        {"a mark on another enemy", 3, 0, true, false, false, 2},
        {"no transfer effect", 3, 1, false, false, false, 2},
        {"the lurer out", 0, 1, true, true, false, 2},
        {"an automatic role", 0, 1, true, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        for (int s = 0; s < 4; ++s) Member(s, s);
        Enemy(0);
        MonRole& e = Enemy(1);
        ManRole& l = gManRoles[c.lurer];
        l.SetLureMark(c.mark);
        if (c.transfer) l.effectBits |= kEffectTransfer;
        if (c.out) l.out = 1;
        if (c.automatic) l.spareFlag = 1;
        ChoosingTurn(1);
        ScriptRandom({2, 2, 2, 2});
        RunEnemyStep(1);
        EXPECT_EQ(e.HasActed(), 1u);
        EXPECT_EQ(gMonTarget, c.target);
        EXPECT_EQ(e.GetActionTarget(), c.target);
        EXPECT_EQ(gMonCommands[1].commandSet, 0);
    }
}

}  // namespace
