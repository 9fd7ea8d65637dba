// What clearing the action's targets and resetting the action state leave,
// field by field, and the running action's entry: no actor, the strike on
// all, the frame count.
#include "battle/action/command_common.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/action/action_fixture.h"

namespace {

class ActionStatePins : public ActionTest {
protected:
    // Every per-target entry and every pacing word dirty.
    static void Dirty() {
        for (int i = 0; i < kHitTargets; ++i) {
            gHitActs[i].act = 9;
            gHitFollowUp[i] = 1;
            gHitArrived[i] = 1;
            gHitFade[i] = -8;
            gAction.hitEnded[i] = 1;
            gAction.hitRippleStarted[i] = 1;
            gAction.hitFrames[i] = 4;
            gAction.line[i].running = 1;
            gAction.line[i].distance = 16;
            gHitLife[i] = 11;
            gHitSpirit[i] = 12;
            gHitStamina[i] = 13;
            gHitDone[i] = i;
            gHitRepeat[i] = 2;
            gAction.reacted[i] = 1;
        }
        gRippleTimer = 40;
        AllHit = 3;
        gRetreatCount = 2;
        gStaggerTick = 6;
        gAction.actionOpen = 1;
        gAction.actionFrames = 50;
        gAction.scrollState = 2;
        gAction.scrollFrame = 9;
        gAction.quietTransfer = 1;
        gAction.transferLife = -5;
        gAction.transferSpirit = 6;
        gAction.transferStamina = 7;
    }
    static void ExpectClear() {
        for (int i = 0; i < kHitTargets; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(gHitActs[i].act, 0u);
            EXPECT_EQ(gHitFollowUp[i], 0u);
            EXPECT_EQ(gHitArrived[i], 0u);
            EXPECT_EQ(gHitFade[i], 0);
            EXPECT_EQ(gAction.hitEnded[i], 0u);
            EXPECT_EQ(gAction.hitRippleStarted[i], 0u);
            EXPECT_EQ(gAction.hitFrames[i], 0u);
            EXPECT_EQ(gAction.line[i].running, 0u);
            EXPECT_EQ(gAction.line[i].distance, 0);
            EXPECT_EQ(gHitLife[i], 0);
            EXPECT_EQ(gHitSpirit[i], 0);
            EXPECT_EQ(gHitStamina[i], 0);
            EXPECT_EQ(gHitDone[i], -1);
            EXPECT_EQ(gHitRepeat[i], 0u);
            EXPECT_EQ(gAction.reacted[i], 0u);
        }
        EXPECT_EQ(gRippleTimer, 0u);
        EXPECT_EQ(AllHit, 0);
        EXPECT_EQ(gRetreatCount, 0u);
        EXPECT_EQ(gStaggerTick, 0u);
        EXPECT_EQ(gAction.actionOpen, 0u);
        EXPECT_EQ(gAction.actionFrames, 0u);
        EXPECT_EQ(gAction.scrollState, 0u);
        EXPECT_EQ(gAction.scrollFrame, 0u);
        EXPECT_EQ(gAction.quietTransfer, 0u);
        EXPECT_EQ(gAction.transferLife, 0);
        EXPECT_EQ(gAction.transferSpirit, 0);
        EXPECT_EQ(gAction.transferStamina, 0);
    }
};

TEST_F(ActionStatePins, ClearingTheTargetsEmptiesEveryEntryAndThePacing) {
    Dirty();
    gActionLife = 21;
    gDownCount = 2;
    ClearActionTargets();
    ExpectClear();
    // The action's totals and the battle's marks are not the targets'.
    EXPECT_EQ(gActionLife, 21);
    EXPECT_EQ(gDownCount, 2u);
}

TEST_F(ActionStatePins, ResettingTheActionStateLeavesNoOwnerAndNoMarks) {
    Dirty();
    command::CreateActionRipple();
    ASSERT_NE(gAction.ripple, nullptr);
    gControlledEnemy = 3;
    gController = 1;
    gMusicLevel = 7;
    gAction.lastManHit = gAction.lastMonHit = gAction.lastManDowned = 2;
    gAction.commandActor = 20;
    gAction.summonSlot = 3;
    gStaggerDelay = 40;
    gDownCount = 4;
    ResetActionState();
    ExpectClear();
    EXPECT_EQ(gAction.ripple, nullptr);
    EXPECT_EQ(gRippleMode, 0u);
    EXPECT_EQ(gControlledEnemy, -1);
    EXPECT_EQ(gController, -1);
    EXPECT_EQ(gMusicLevel, -1);
    EXPECT_EQ(gAction.lastManHit, -1);
    EXPECT_EQ(gAction.lastMonHit, -1);
    EXPECT_EQ(gAction.lastManDowned, -1);
    EXPECT_EQ(gAction.commandActor, -1);
    EXPECT_EQ(gAction.summonSlot, -1);
    EXPECT_EQ(gStaggerDelay, kDefaultStaggerDelay);
    EXPECT_EQ(gDownCount, 0u);
}

// A running action whose actor is none ends at once with one trace and
// its totals cleared.
TEST_F(ActionStatePins, AnActionWithoutAnActorEndsAtOnce) {
    Enemy(0);
    Turn(35);  // no combatant
    gActionFlags = kActionRunning;
    gActionLife = 9;
    gHitDone[0] = 0;
    const size_t traces = Traces();
    EXPECT_EQ(RunCurrentAction(), 1);
    EXPECT_EQ(Traces(), traces + 1);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_TRUE(AllTargetsOpen());
}

// The strike on all: an enemy's ends at once; a member's runs until its
// strike reports the end.
TEST_F(ActionStatePins, TheStrikeOnAllEndsAtOnceForAnEnemy) {
    Member(0, 0);
    Enemy(0);
    Turn(0);
    gActionFlags = kActionRunning | kActionStrikeAll;
    gActionLife = 9;
    EXPECT_EQ(RunCurrentAction(), 1);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(gAction.actionFrames, 0u);
}

// The action's frames are counted from 1 on its first frame, whose set-up
// opens every target and clears the totals gathered before it.
TEST_F(ActionStatePins, TheFirstFrameOpensTheTargetsAndCountsOne) {
    ManRole& m = Member(0, 0);
    Enemy(0);
    Turn(20);
    m.BeginRoleAction(0);
    gPerformers.targetHit = [](Role*, Role*, int, int) { return 0; };
    gActionFlags = kActionRunning;
    gActionLife = 9;
    gActionSpirit = 8;
    gActionStamina = 7;
    gHitDone[3] = 3;
    EXPECT_EQ(RunCurrentAction(), 0);
    EXPECT_EQ(gAction.actionOpen, 1u);
    EXPECT_EQ(gAction.actionFrames, 1u);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(gActionSpirit, 0);
    EXPECT_EQ(gActionStamina, 0);
    EXPECT_TRUE(AllTargetsOpen());
    gActionLife = 4;
    EXPECT_EQ(RunCurrentAction(), 0);
    EXPECT_EQ(gAction.actionFrames, 2u);
    EXPECT_EQ(gActionLife, 4);
}

// The hit's follow-up without an act, a target or a slot of the table
// reports its end at once and fades nothing.
TEST_F(ActionStatePins, AFollowUpWithoutItsPartsEndsAtOnce) {
    MonRole& e = Enemy(0);
    gHitFade[0] = -8;
    EXPECT_EQ(DrawHitFollowUp(&e, 0, 0, 0), 1);
    EXPECT_EQ(DrawHitFollowUp(nullptr, 6000, 0, 0), 1);
    EXPECT_EQ(DrawHitFollowUp(&e, 6000, 0, -1), 1);
    EXPECT_EQ(DrawHitFollowUp(&e, 6000, 0, kHitTargets), 1);
    EXPECT_EQ(gHitFade[0], -8);
    EXPECT_TRUE(e.acts[kActFollowUp].Empty());
}

// The automatic attack of the member choosing (slot 1 here): the menu's
// target kept while it stands within the enemies, else the first standing
// enemy; the attack chosen as a confirmed one (the slot's chosen mark, the
// last chooser noted, the menus shut); with every enemy out it is withdrawn
// and switched off.
TEST_F(ActionStatePins, TheAutomaticAttacksTarget) {
    struct Case {
        const char* what;
        int ms;
        int out;  // a bit per enemy
        int msAfter;
        bool attacks;
    };
    const Case cases[] = {
        {"the first", 1, 0, 1, true},
        {"the last", 3, 0, 3, true},
        {"one past the last", 4, 0, 1, true},
        {"an out one", 2, 0x2, 1, true},
        {"the first out", 1, 0x1, 2, true},
        {"only the last standing", 1, 0x3, 3, true},
        {"every one out", 2, 0x7, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Member(0, 0);
        ManRole& m = Member(1, 1);
        for (int i = 0; i < 3; ++i) Enemy(i).SetOut((c.out >> i) & 1);
        gAutoAttack = 1;
        SEL = 21;
        fMenu = 1;
        MS = c.ms;
        gAllyQueued[1] = 1;
        m.SetCommandChosen(c.attacks ? 0 : 1);
        RunAutoAttack();
        EXPECT_EQ(MS, c.msAfter);
        EXPECT_EQ(gChosenCommand[1], c.attacks ? 1 : 0);
        EXPECT_EQ(gChosenCommand[0], 0);
        EXPECT_EQ(m.commandChosen, c.attacks ? 1u : 0u);
        EXPECT_EQ(m.GetCommand(), c.attacks ? 1 : 0);
        EXPECT_EQ(SEL, c.attacks ? 0 : 21);
        EXPECT_EQ(gLastSel, c.attacks ? 21 : 0);
        EXPECT_EQ(fMenu, c.attacks ? 0 : 1);
        EXPECT_EQ(gAutoAttack, c.attacks ? 1 : 0);
        EXPECT_EQ(gAllyQueued[1], c.attacks ? 1 : 0);
    }
    gAutoAttack = 0;
}

// An enemy's id in the chooser does nothing.
TEST_F(ActionStatePins, TheAutomaticAttackIsAMembersOnly) {
    Member(0, 0);
    MonRole& e = Enemy(0);
    gAutoAttack = 1;
    SEL = 0 + 5;
    Enemy(5);
    fMenu = 1;
    MS = 1;
    RunAutoAttack();
    EXPECT_EQ(SEL, 5);
    EXPECT_EQ(fMenu, 1);
    EXPECT_EQ(e.GetCommand(), 0);
    gAutoAttack = 0;
}

}  // namespace
