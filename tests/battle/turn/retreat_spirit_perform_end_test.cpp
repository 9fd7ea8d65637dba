// The retreat asked by the first member, the spirit that is out and does
// not rescue, and the enemy whose perform ends no longer ready.
#include "battle/role/mon_battle.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

using RetreatSpiritPerformEndTest = OpeningOverTest<RoleTest>;

// The first member's escape action leaves the battle like any other
// member's: time stops, the menus close and the enemies are counted.
TEST_F(RetreatSpiritPerformEndTest, TheFirstMemberMayRetreat) {
    ManRole& m = Member(0, 0);
    Enemy(0);
    Enemy(1);
    Enemy(2);
    m.action.flags = 0x800;  // bit 11: an escape action
    gBattleOptions = 0;
    gCurRole.id = 21;
    SEL = 22;
    fMenu = 5;
    Stop = mStop = 0;
    TryRetreat(0);
    EXPECT_EQ(gLeaveBattle, 1u);
    EXPECT_EQ(MsDCount, 3);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(fMenu, 0);
    EXPECT_EQ(Stop, 1u);
    EXPECT_EQ(mStop, 1u);
}

// A spirit that is out (though not defeated) does not rescue the first
// member below half its life; standing, it does.
TEST_F(RetreatSpiritPerformEndTest, ASpiritThatIsOutDoesNotRescue) {
    for (int out : {0, 1}) {
        SCOPED_TRACE(out);
        ResetBattleServices();
        gBattleStart.spiritFlags = 1 | (1u << 16);
        Member(0, 0, 100);
        gMemberStats[0].gauge[0] = 49;
        ManRole& g = Member(1, 1, 300, 100);
        g.member = 0;
        g.spirit = 1;
        g.battleAffinity = 60;
        g.spiritEvents |= 0x2;
        gMemberStats[1].gauge[1] = 100;
        g.out = uint32_t(out);
        g.defeated = 0;
        for (int& id : gArrangeOrder) id = -1;
        gPendingDown = 1;
        fMenu = 0;
        Stop = 0;
        MS = 3;
        ScriptRandom({59});
        UpdateBattleRoles();
        EXPECT_EQ(gAttackOrder[0].id, out ? -1 : kFirstManId + 1);
        EXPECT_EQ(gAllyQueued[1], out ? 0 : 1);
        EXPECT_EQ(Stop, out ? 0 : 1);
        EXPECT_EQ(g.regenAmount[0], out ? 0 : 31);
        EXPECT_EQ(MS, out ? 3 : 1);
        EXPECT_EQ(gMemberStats[1].gauge[1], out ? 100 : 69);
        fMenu = 0;
    }
    gBattleStart.spiritFlags = 0;
}

// An enemy's perform that ends leaves it no longer ready to act.
TEST_F(RetreatSpiritPerformEndTest, AnEndedPerformIsNoLongerReady) {
    MonRole& e = Enemy(0);
    e.ready = 1;
    e.EndMonPerform();
    EXPECT_EQ(e.ready, 0u);
}

}  // namespace
