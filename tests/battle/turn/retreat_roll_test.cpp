// The party's retreat at its edges: the roll once every fighting member
// has turned away (success, failure, no enemy left), and the retreat under
// way that holds the first member and leaves the battle when the last one
// is gone.
#include <string>

#include "battle/role/mon_battle.h"
#include "battle/role/mon_record.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "battle/turn/turn_texts.h"
#include "tests/battle/turn/retreat_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

// The roll, once both have turned away: a sure one (13 levels above the
// highest standing enemy) sets both acting and the retreat under way with
// the fighting count; a failed one ("撤退失敗!!" at (280, 10) for 30, with
// the strip, sound 140, the count 1, time running, trigger event 22 on
// every live enemy); no standing enemy drops the retreat silently.
TEST_F(RetreatTest, TheRollOnceEveryMemberHasTurnedAway) {
    enum Outcome { kLeaves, kFails, kDropped };
    struct Case {
        const char* what;
        uint8_t level;
        int enemies;
        Outcome outcome;
    };
    const Case cases[] = {
        {"13 levels above: sure", 18, 2, kLeaves},
        {"below the enemy: the roll fails", 1, 2, kFails},
        {"no enemy stands", 18, 0, kDropped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field(c.level, {5, 5}, true);
        for (int i = c.enemies; i < 2; ++i) gMonRoles[i].SetOut(1);
        SoundRecorder heard;
        gRetreatState = kRetreatAsked;
        ScriptRandom(std::vector<int>(40, 99));
        UntilDecided();
        const bool leaves = c.outcome == kLeaves;
        EXPECT_EQ(gRetreatState, leaves ? kRetreatUnderWay : 0);
        EXPECT_EQ(gRetreatCount, c.outcome == kLeaves ? 2 : c.outcome == kFails ? 1 : 0);
        EXPECT_EQ(gManRoles[0].acting, leaves ? 1u : 0u);
        EXPECT_EQ(gManRoles[1].acting, leaves ? 1u : 0u);
        EXPECT_EQ(heard.Count(140), c.outcome == kFails ? 1 : 0);
        EXPECT_EQ(MessageCount(), c.outcome == kFails ? 1 : 0);
        if (c.outcome == kFails) {
            ASSERT_NE(gBattleMsgs, nullptr);
            EXPECT_EQ(std::string(gBattleMsgs->text), kRetreatFailedText);
            EXPECT_EQ(gBattleMsgs->x, 280);
            EXPECT_EQ(gBattleMsgs->y, 10);
            EXPECT_EQ(gBattleMsgs->flags, 0x40000002u);
            EXPECT_EQ(mStop, 0u);  // time runs (the trigger display then stops it again)
        }
        // Event 22 fires the live enemies' trigger only on a failure.
        EXPECT_EQ((gMonRoles[0].state & kStateTriggerFired) != 0, c.outcome == kFails);
        EndTriggerDisplay();
    }
}

// A failed roll says nothing over a message already shown.
TEST_F(RetreatTest, AFailedRollSaysNothingOverAShownMessage) {
    Field(1, {5, 5}, true);
    AddBattleMessage(280, 10, 30, "busy", 0);
    gRetreatState = kRetreatAsked;
    ScriptRandom(std::vector<int>(40, 99));
    UntilDecided();
    EXPECT_EQ(gRetreatState, 0);
    EXPECT_EQ(MessageCount(), 1);
    EndTriggerDisplay();
}

// Under way: time stands, no menus; the first member holds its gauge and is
// marked as a target while the others still walk; each member that is gone
// counts as downed; when the last is gone "撤退成功!!" is shown, the queue
// and the waiting list are emptied, nobody holds the turn and the battle
// leaves (fMenu 104).
TEST_F(RetreatTest, UnderWayTheLastMemberGoneLeavesTheBattle) {
    Field(18, {5, 5}, true);
    gRetreatState = kRetreatUnderWay;
    gRetreatCount = 2;
    SEL = kFirstManId + 1;
    gWaitOrder[0] = kFirstManId + 1;
    AddToAttackOrder(2, 0);
    RunPartyMemberStep(1);
    EXPECT_EQ(Stop, 1u);
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(gManRoles[0].gaugeHold, 1u);
    EXPECT_EQ(gManRoles[0].IsRoleTargeted(), 1u);
    for (int f = 0; f < 200 && !(gRetreatState & 0x2); ++f) RunPartyMemberStep(1);
    EXPECT_EQ(gRetreatState, kRetreatUnderWay | 0x2);
    EXPECT_EQ(gDownedMen, 1);
    EXPECT_NE(fMenu, 104);
    EXPECT_EQ(MessageCount(), 0);
    for (int f = 0; f < 200 && gRetreatState != 0; ++f) RunPartyMemberStep(0);
    EXPECT_EQ(gDownedMen, 2);
    EXPECT_EQ(fMenu, 104);
    EXPECT_EQ(gRetreatState, 0);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(gAttackOrder[0].id, -1);
    EXPECT_EQ(gWaitOrder[0], 0);
    ASSERT_EQ(MessageCount(), 1);
    EXPECT_EQ(std::string(gBattleMsgs->text), kRetreatDoneText);
    EXPECT_EQ(gBattleMsgs->flags, 0x40000002u);
}

}  // namespace
