// The group action (one act over a whole side) exactly: the target its act
// stands on, the roles its hit reaches and the ones it passes over, what
// is applied at its end and the downs it counts.
#include <array>

#include "tests/battle/action/action_fixture.h"

namespace {

// One act over the side: over after two calls; then every entry gathers
// the amount. It notes the target it stood on and the side flag it got.
struct GroupHit {
    int calls = 0;
    int32_t amount = 100;
    int target = -2;
    int whole = -1;
};
GroupHit gGroup;

int GroupSideHit(Role* t, Role*, int, int, int wholeSide) {
    gGroup.target = t != nullptr ? t->Id() : -1;
    gGroup.whole = wholeSide;
    if (++gGroup.calls < 2) return 0;
    for (int i = 0; i < kHitTargets; ++i) gHitLife[i] += gGroup.amount;
    return 1;
}

class GroupPins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        gGroup = GroupHit{};
        gPerformers.sideHit = GroupSideHit;
    }
    static int RunToEnd(int limit = 20) {
        for (int n = 1; n <= limit; ++n)
            if (RunCurrentAction() == 1) return n;
        return -1;
    }
};

// A member's group action on the enemies: its act stands on the action's
// target (the first enemy when it has none or one past the side), every
// standing enemy takes the amount, the out one nothing; each down counts.
TEST_F(GroupPins, AMembersGroupActionOnTheEnemies) {
    struct Case {
        const char* what;
        int16_t aim;
        int out;  // -1 none
        int32_t amount;
        int standsOn;
        std::array<uint32_t, 3> life;
        uint32_t downs;
    };
    const Case cases[] = {
        {"aimed at the second", 1, -1, 100, 1, {900, 900, 900}, 0},
        {"aimed at the last", 2, -1, 100, 2, {900, 900, 900}, 0},
        {"aimed at none", -1, -1, 100, 0, {900, 900, 900}, 0},
        {"aimed past the side", 3, -1, 100, 0, {900, 900, 900}, 0},
        {"the middle one out", 0, 1, 100, 0, {900, 1000, 900}, 0},
        {"every standing one downed", 0, 1, 1000, 0, {0, 1000, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gGroup = GroupHit{};
        gGroup.amount = c.amount;
        ManRole& m = Member(0, 0);
        for (int i = 0; i < 3; ++i) Enemy(i, 1000);
        if (c.out >= 0) gMonRoles[c.out].SetOut(1);
        Turn(20, 0, 1, 1, 3);
        m.BeginRoleAction(c.aim);
        gActionFlags = kActionRunning;
        EXPECT_EQ(RunToEnd(), 2);
        EXPECT_EQ(gGroup.target, c.standsOn);
        EXPECT_EQ(gGroup.whole, 1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gMonRoles[i].MonLife(), c.life[size_t(i)]) << i;
        EXPECT_EQ(gDownCount, c.downs);
        EXPECT_EQ(gHitApplied, 1u);
        EXPECT_EQ(gAction.lastMonHit, c.out == 2 ? 1 : 2);
        EXPECT_TRUE(AllTargetsOpen());
        EXPECT_EQ(gActionLife, 0);
    }
}

// A member's group action on the party (a heal or a help): the act applies
// its amounts at the hit, so the end only marks the members hit; their
// life is as the act left it.
TEST_F(GroupPins, AMembersGroupActionOnThePartyAppliesNothingAtItsEnd) {
    ManRole& m = Member(0, 0, 500);
    Member(1, 1, 500);
    Enemy(0);
    Turn(20, 1, 1, 1, 2);
    m.BeginRoleAction(0);
    gActionFlags = kActionRunning;
    EXPECT_EQ(RunToEnd(), 2);
    EXPECT_EQ(Life(gManRoles[0]), 500);
    EXPECT_EQ(Life(gManRoles[1]), 500);
    EXPECT_EQ(gAction.lastManHit, 1);
    EXPECT_EQ(gHitApplied, 1u);
    EXPECT_EQ(gDownCount, 0u);
    EXPECT_TRUE(AllTargetsOpen());
}

// An enemy's group action on the party: the spirit and the flagged member
// are passed over, the others take the amount, and a downed member counts.
TEST_F(GroupPins, AnEnemysGroupActionOnTheParty) {
    struct Case {
        const char* what;
        int32_t amount;
        std::array<int32_t, 4> life;
        uint32_t downs;
    };
    for (const Case& c : {Case{"a hit", 100, {400, 400, 500, 500}, 0}, Case{"a downing hit", 500, {0, 0, 500, 500}, 2}}) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        gGroup = GroupHit{};
        gGroup.amount = c.amount;
        Member(0, 0, 500);
        Member(1, 1, 500);
        Member(2, 2, 500).spirit = 1;
        Member(3, 3, 500).spareFlag = 1;  // flagged: passed over
        Enemy(0, 1000);
        Turn(0, 0, 1, 1, 3);
        gMonRoles[0].BeginRoleAction(1);
        gActionFlags = kActionRunning;
        EXPECT_EQ(RunToEnd(), 2);
        EXPECT_EQ(gGroup.target, kFirstManId + 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Life(gManRoles[i]), c.life[size_t(i)]) << i;
        EXPECT_EQ(gDownCount, c.downs);
        EXPECT_EQ(gAction.lastManHit, 1);
        EXPECT_TRUE(AllTargetsOpen());
    }
}

// A group action on a side with no one on it ends at once, playing
// nothing.
TEST_F(GroupPins, AGroupActionOnAnEmptySideEndsAtOnce) {
    ManRole& m = Member(0, 0);
    Turn(20, 0, 1, 1, 3);
    m.BeginRoleAction(0);
    gActionFlags = kActionRunning;
    EXPECT_EQ(RunCurrentAction(), 1);
    EXPECT_EQ(gGroup.calls, 0);
    EXPECT_TRUE(AllTargetsOpen());
}

}  // namespace
