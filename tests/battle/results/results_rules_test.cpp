// The result pages at their edges: the victory page (state 99) ends a
// retreat that was asked or under way.
#include <gtest/gtest.h>

#include "battle/results/battle_results.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role/role_fixture.h"

namespace {

using ResultsRulesTest = RoleTest;

// The victory decided (state 99 with every enemy out) clears the retreat
// word and the automatic attack and goes on to the victory page (100).
TEST_F(ResultsRulesTest, TheVictoryEndsARetreat) {
    for (const uint16_t word : {uint16_t(kRetreatAsked | 0x1), uint16_t(kRetreatUnderWay | 0x3)}) {
        SCOPED_TRACE(word);
        ResetBattleServices();
        ResetBattleResults();
        Member(0, 0);
        Member(1, 1);
        Enemy(0).SetOut(1);
        gRetreatState = word;
        gAutoAttack = 1;
        fMenu = 99;
        BattleResults();
        EXPECT_EQ(gRetreatState, 0);
        EXPECT_EQ(gAutoAttack, 0u);
        EXPECT_EQ(fMenu, 100);
    }
}

}  // namespace
