// The real performers' guards: each reports its end at once without an
// actor, or with an actor of the other side; with one of its own side it
// starts its act (not over on the first frame).
#include "tests/battle/action/action_fixture.h"

namespace {

class PerformersPins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        UseDefaultPerformers();
    }
};

TEST_F(PerformersPins, EachPerformerNeedsAnActorOfItsSide) {
    using Performer = int (*)(Role*, Role*, int);
    struct Case {
        const char* what;
        Performer ActPerformers::*performer;
        bool member;  // the side it performs for
    };
    const Case cases[] = {
        {"attack", &ActPerformers::attack, true},       {"technique", &ActPerformers::technique, true},
        {"skill", &ActPerformers::skill, true},         {"skill 24", &ActPerformers::skill24, true},
        {"refine", &ActPerformers::refine, true},       {"steal", &ActPerformers::steal, true},
        {"retreat", &ActPerformers::retreat, true},     {"summon", &ActPerformers::summon, true},
        {"fusion", &ActPerformers::fusion, true},       {"enemy attack", &ActPerformers::monAttack, false},
        {"enemy special", &ActPerformers::monSpecial, false}, {"enemy leave", &ActPerformers::monLeave, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Member(0, 0);
        MonRole& e = Enemy(0, 1000);
        m.BeginRoleAction(0);
        e.BeginRoleAction(0);
        Performer p = gPerformers.*c.performer;
        EXPECT_EQ(p(nullptr, &e, 0), 1);
        EXPECT_EQ(p(c.member ? static_cast<Role*>(&e) : &m, c.member ? static_cast<Role*>(&e) : &m, 0), 1);
    }
}

// The performers that take any actor end at once without one; the defeat
// display without a target.
TEST_F(PerformersPins, ThePerformersOfAnySideNeedTheirRole) {
    Enemy(0);
    EXPECT_EQ(gPerformers.approach(nullptr, &gMonRoles[0], 0), 1);
    EXPECT_EQ(gPerformers.walkBack(nullptr, &gMonRoles[0], 0), 1);
    EXPECT_EQ(gPerformers.appear(nullptr, &gMonRoles[0], 0), 1);
    EXPECT_EQ(gPerformers.vanish(nullptr, &gMonRoles[0], 0), 1);
    EXPECT_EQ(gPerformers.defeat(&gMonRoles[0], nullptr, 0), 1);
    EXPECT_EQ(gPerformers.swallow(nullptr, &gMonRoles[0], 1), 1);
    EXPECT_EQ(gPerformers.capture(nullptr, &gMonRoles[0], 0), 1);
    EXPECT_EQ(gPerformers.capture(&gMonRoles[0], &gMonRoles[0], 0), 1);
}

}  // namespace
