// Whose reaction act the held display shows: the first enemy whose trigger
// fires takes it; a second one waits while the first's reaction still
// shows, and takes over a display whose owner no longer plays one.
#include "battle/role/mon_battle.h"
#include <vector>

#include "tests/battle/role/enemy_fixture.h"

namespace {

class TriggerOwnerTest : public EnemyTest {
protected:
    void TearDown() override {
        EndTriggerDisplay();
        EnemyTest::TearDown();
    }
    // Enemy `index` whose trigger 2 (its own event) raises reaction 1013.
    MonRole& Watcher(int index) {
        MonRole& e = Enemy(index, 900);
        SetObjWordAt(e.objRecord, mon::kTrigger, 2);
        SetObjWordAt(e.objRecord, mon::kReaction, 1013);
        return e;
    }
};

TEST_F(TriggerOwnerTest, ASecondReactionWaitsUnlessTheOwnersIsOver) {
    enum Owner { kShowing, kActDone, kReset, kPastTheLast, kNobody };
    struct Case {
        const char* what;
        Owner owner;
        int ownerAfter;
        bool secondStarts;
    };
    const Case cases[] = {
        {"the first's reaction shows", kShowing, 1, false},
        {"the first's act is over", kActDone, 2, true},
        {"the first was reset", kReset, 2, true},
        {"an owner past the last enemy", kPastTheLast, 2, true},
        {"no owner", kNobody, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetMonBattle();
        EndTriggerDisplay();
        MonRole& a = Watcher(0);
        MonRole& b = Watcher(1);
        a.state = kStateTriggerFired;
        gMonBattle.triggerOwner = 1;
        if (c.owner == kActDone) a.state |= kStateTriggerActDone;
        if (c.owner == kReset) a.state = 0;
        if (c.owner == kPastTheLast) gMonBattle.triggerOwner = kMaxMonRoles + 1;
        if (c.owner == kNobody) gMonBattle.triggerOwner = 0;
        EXPECT_EQ(b.CheckMonTrigger(2, 0), 1u);
        EXPECT_NE(b.state & kStateTriggerFired, 0u);  // the reaction applies either way
        EXPECT_EQ(gMonBattle.triggerOwner, c.ownerAfter);
        EXPECT_EQ(b.acts[kActTrigger].rec.act, c.secondStarts ? 7320 : 0);
        EXPECT_EQ(gMonBattle.triggerHold, c.secondStarts ? 1u : 0u);
    }
}

// The reaction act of three frames: its frame count rises while it runs and
// starts again at 0 when it ends, the display going back with it.
TEST_F(TriggerOwnerTest, TheActsFrameCountEndsAtZero) {
    Pack("all_magic.act", {{1320, Entry({{0, "SD 0 PA 0 ED PA 1 ED PA 2 O2"}})}});
    MonRole& e = Watcher(0);
    ASSERT_EQ(e.CheckMonTrigger(2, 0), 1u);
    std::vector<int> frames, owners;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.PlayMonTriggerAct(), 1u) << i;
        frames.push_back(e.triggerFrames);
        owners.push_back(gMonBattle.triggerOwner);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(owners, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_NE(e.state & kStateTriggerActDone, 0u);
    EXPECT_TRUE(e.acts[kActTrigger].Empty());
}

}  // namespace
