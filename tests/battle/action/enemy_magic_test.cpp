// An enemy's magic begins afresh: the amounts of whatever ran before are
// cleared on its first frame, the stagger delay is the default and the
// action performance is asked to run.
#include "battle/action/performers.h"
#include "tests/battle/action/action_fixture.h"

namespace {

class EnemyMagicPinsTest : public ActionTest {};

TEST_F(EnemyMagicPinsTest, TheFirstFrameOfMagicClearsTheAmountsBefore) {
    Party(0, 0);
    Party(1, 1);
    MonRole& e = Enemy(0);
    Turn(0);
    e.BeginRoleAction(1);
    e.SetCommand(2);
    gActionLife = 70;
    gActionSpirit = 8;
    gActionStamina = 9;
    gStaggerDelay = 1;
    gActionFlags = 0;
    EXPECT_EQ(ApplyEnemyCommand(0, 1), 0);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(gActionSpirit, 0);
    EXPECT_EQ(gActionStamina, 0);
    EXPECT_EQ(gStaggerDelay, kDefaultStaggerDelay);
    EXPECT_NE(gActionFlags & kActionRunning, 0u);
    EXPECT_EQ(ALk1, 1);
    EXPECT_EQ(e.GetActionTarget(), 1) << "its target stands: it stays";
    // Until the performance reports its end the magic waits; then it is over.
    gActionSpirit = 3;
    EXPECT_EQ(ApplyEnemyCommand(0, 1), 0);
    EXPECT_EQ(gActionSpirit, 3) << "cleared on the first frame only";
    gActionFlags |= kActionOver;
    EXPECT_EQ(ApplyEnemyCommand(0, 1), 1);
    EXPECT_EQ(UM, -1);
    EXPECT_EQ(e.GetSubCommand(), 0);
}

// Magic behind a run-up starts with the same actor's command still open:
// its first frame still clears the amounts the run-up left.
TEST_F(EnemyMagicPinsTest, MagicAfterARunUpClearsTheAmountsOnItsFirstFrame) {
    MonRole& e = EnemyRunUp(2);
    gActionFlags = 0;
    EXPECT_EQ(ApplyEnemyCommand(0, 0), 0);  // the run-up arrives: magic is next
    EXPECT_EQ(e.command, 2);
    gActionLife = 70;
    gActionSpirit = 8;
    gActionStamina = 9;
    EXPECT_EQ(ApplyEnemyCommand(0, 0), 0);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(gActionSpirit, 0);
    EXPECT_EQ(gActionStamina, 0);
    EXPECT_NE(gActionFlags & kActionRunning, 0u);
}

}  // namespace
