// The two scans over the party that an enemy's choice asks: whether some
// standing member proper lacks an effect, and whether one carries an
// assist. Out members, guards and the spirit take no part.
#include "battle/turn/bookkeeping.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

using battle_rules::Ailment;
using battle_rules::Assist;

class AllyScanTest : public NoGuardsTest<EdgeTest> {};

TEST_F(AllyScanTest, TheScansCountOnlyStandingMembersProper) {
    enum Who { kNone, kMember, kOutMember, kGuard, kSpirit };
    struct Case {
        const char* what;
        Who poisoned;   // the one role under poison (0x40)
        Who assisted;   // the one role with an assist (attack up)
        int withStatus; // FindAllyWithStatus(0x40)
        int without;    // FindAllyWithoutStatus()
    };
    const Case cases[] = {
        {"nobody has either", kNone, kNone, 0, 0},
        {"the member has both", kMember, kMember, 1, 1},
        {"only an out member has them", kOutMember, kOutMember, 0, 0},
        {"only a guard has them", kGuard, kGuard, 0, 0},
        {"only the spirit has them", kSpirit, kSpirit, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Role* who[5] = {nullptr};
        ManRole& member = Member(0, 0);
        ManRole& out = Member(1, 1);
        ManRole& guard = Member(2, 2);
        ManRole& spirit = Member(3, 3);
        for (int m = 0; m < 4; ++m) gMemberStats[m].stat[5] = 10;  // every ailment takes hold
        who[kMember] = &member;
        who[kOutMember] = &out;
        who[kGuard] = &guard;
        who[kSpirit] = &spirit;
        if (c.poisoned != kNone) {
            ActionRecord poison = Ailment(0x40, 5);
            ASSERT_EQ(who[c.poisoned]->ApplyAilment(&poison), 1u);
        }
        if (c.assisted != kNone) {
            ActionRecord up = Assist(0x80000000u, 5);
            ASSERT_EQ(who[c.assisted]->ApplyAssistEffect(&up), 1u);
        }
        // Out, guard and spirit are made so after their effects took hold.
        out.SetOut(1);
        guard.member = 0;
        guard.guard = 1;
        spirit.member = 0;
        spirit.spirit = 1;
        // Only the first member is a standing member proper: the scans ask it alone.
        EXPECT_EQ(FindAllyWithStatus(0x40), c.withStatus);
        EXPECT_EQ(FindAllyWithoutStatus(), c.without);
    }
}

// With no standing member proper the effect scan answers 1 (nobody lacks it).
TEST_F(AllyScanTest, NoStandingMemberMeansNobodyLacksTheEffect) {
    Member(0, 0).SetOut(1);
    EXPECT_EQ(FindAllyWithStatus(0x40), 1);
    EXPECT_EQ(FindAllyWithoutStatus(), 0);
    gBattleManCount = 0;
    EXPECT_EQ(FindAllyWithStatus(0x40), 1);
}

}  // namespace
