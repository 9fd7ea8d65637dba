// The allies aimed at an enemy just downed, at the bound of one enemy
// standing: they move to the first other enemy still standing; with none
// left and every other enemy counted down, the waiting turns are emptied.
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/targeting.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

using RetargetPinsTest = NoGuardsTest<RoleTest>;

TEST_F(RetargetPinsTest, OneEnemyStandingAndNone) {
    struct Case {
        const char* what;
        int enemies;
        uint32_t outMask;  // enemies out besides enemy 0 (bit i)
        uint8_t downed;    // the count of enemies downed before this one
        int next;          // the enemy the ally moves to, -1 none
        bool emptied;
    };
    const Case cases[] = {
        {"the second stands", 2, 0, 0, 1, false},
        {"the third stands, the second is out", 3, 0x2, 1, 2, false},
        {"the only enemy is down", 1, 0, 0, -1, true},
        {"both are down, the other counted", 2, 0x2, 1, -1, true},
        {"both are down, the other not counted", 2, 0x2, 0, -1, false},
        {"all three are down, one counted", 3, 0x6, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Member(0, 0);
        ManRole& b = Member(1, 1);
        for (int i = 0; i < c.enemies; ++i) Enemy(i);
        gMonRoles[0].SetOut(1);
        for (int i = 1; i < c.enemies; ++i)
            if (c.outMask & (1u << i)) gMonRoles[i].SetOut(1);
        b.BeginRoleAction(0);
        b.SetCommand(1);
        AddToAttackOrder(1, 21);
        gWaitOrder[0] = 21;
        gCurRole = gAttackOrder[0];
        gManActing = 1;
        SEL = 2;
        gLastDowned = 0;
        MsDCount = c.downed;
        RetargetAllies(0, 0);
        if (c.next >= 0) {
            EXPECT_EQ(b.HasActed(), 1u);
            EXPECT_EQ(b.GetActionTarget(), c.next);
        } else {
            EXPECT_EQ(b.HasActed(), c.emptied ? 0u : 1u);
            EXPECT_EQ(b.GetActionTarget(), 0);
        }
        EXPECT_EQ(b.GetCommand(), c.emptied ? 0 : 1);
        EXPECT_EQ(gAttackOrder[0].id, c.emptied ? -1 : 21);
        EXPECT_EQ(gWaitOrder[0], c.emptied ? 0 : 21);
        EXPECT_EQ(gCurRole.id, c.emptied ? -1 : 21);
        EXPECT_EQ(gManActing, c.emptied ? 0 : 1);
        EXPECT_EQ(SEL, c.emptied ? 0 : 2);
    }
}

}  // namespace
