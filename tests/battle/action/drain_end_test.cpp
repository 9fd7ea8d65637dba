// An enemy's life drain on the party: on one member it heals the enemy at
// the hit, shown at once; over a sequence it is gathered quietly and given
// to the enemy once at the action's end, with one heal number.
#include <map>

#include "tests/battle/action/action_fixture.h"

namespace {

std::map<int, int> gDrainCalls;

int DrainTargetHit(Role*, Role*, int, int slot) {
    if (++gDrainCalls[slot] < 2) return 0;
    gHitLife[slot] += 40;
    gActionLife = gHitLife[slot];
    return 1;
}

class DrainEndPins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        gDrainCalls.clear();
        gPerformers.targetHit = DrainTargetHit;
        gActionFlags = kActionRunning;
    }
    // Enemy 0 at 100 of its 300 life, its action draining life.
    MonRole& DrainingEnemy() {
        MonRole& e = Enemy(0, 300);
        SetMonLifeOf(e.objRecord, 100);
        e.action.flags |= 0x100;
        return e;
    }
    // One heal number of `amount` shown on the enemy.
    static void ExpectOneHealShown(const MonRole& e, int amount) {
        ASSERT_EQ(e.shownCursor, 1);
        EXPECT_EQ(e.shown[0].sprite, 9085);
        EXPECT_EQ(e.shown[0].Amount(), amount);
    }
};

TEST_F(DrainEndPins, AnEnemysDrainOnOneMemberHealsItAtTheHit) {
    ManRole& t = Member(0, 0, 500);
    MonRole& e = DrainingEnemy();
    Turn(0);
    e.BeginRoleAction(0);
    EXPECT_EQ(RunCurrentAction(), 0);
    EXPECT_EQ(RunCurrentAction(), 1);
    EXPECT_EQ(Life(t), 460);
    EXPECT_EQ(e.MonLife(), 140u);
    ExpectOneHealShown(e, 40);
    EXPECT_EQ(gAction.transferLife, 0);
}

TEST_F(DrainEndPins, AnEnemysDrainOverASequenceIsGivenOnceAtTheEnd) {
    ManRole& a = Member(0, 0, 500);
    ManRole& b = Member(1, 1, 500);
    MonRole& e = DrainingEnemy();
    Turn(0, 0, 1, 0, 9);
    ALk1 = 2;
    gStaggerDelay = 0;
    // Frame 1 starts the first member, frame 2 the second and ends the
    // first: quietly gathered, nothing shown on the enemy yet.
    EXPECT_EQ(RunCurrentAction(), 0);
    EXPECT_EQ(RunCurrentAction(), 0);
    EXPECT_EQ(Life(a), 460);
    EXPECT_EQ(e.MonLife(), 100u);
    EXPECT_EQ(e.shownCursor, 0);
    EXPECT_EQ(gAction.transferLife, -40);
    EXPECT_EQ(gAction.quietTransfer, 1u);
    EXPECT_EQ(RunCurrentAction(), 1);
    EXPECT_EQ(Life(b), 460);
    EXPECT_EQ(e.MonLife(), 180u);
    ExpectOneHealShown(e, 80);
    EXPECT_EQ(gAction.transferLife, 0);
    EXPECT_EQ(gAction.quietTransfer, 0u);
}

}  // namespace
