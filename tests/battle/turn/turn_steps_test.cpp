// The turn order of both sides, frame by frame: who is queued when, who
// takes the turn, and that every turn gives time back.
#include <string>
#include <vector>

#include "base/memory.h"
#include "battle/action/action_perform.h"
#include "battle/action/enemy_command.h"
#include "battle/action/performers.h"
#include "battle/battle_start.h"
#include "battle/input/command_menu.h"
#include "battle/role/effect_node.h"
#include "battle/screen/battle_messages.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/targeting.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "battle/turn/turn_texts.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/spirit_slot.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "tests/battle/turn/turn_frame.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/support/sound_recorder.h"

namespace {

class TurnStepsTest : public TurnTest<RoleTest> {
protected:
    static void Arrange() { ArrangeCombatants(); }
    // One frame as the battle frame runs the turns.
    static void Frame() { RunTurnFrame(); }
    static void Under(Role& r, uint32_t kind) { CarryEffect(r, kind, true); }
    static void Full(Role& r) { r.gauge = uint16_t(gGaugeFull); }
    // 3000 frames with the party on the automatic attack (the command menu
    // drawn each frame when `drawMenus`): the turns begun, by actor `id` or
    // by anyone (-1), and the longest run of frames with time stopped.
    struct Flow {
        int turns = 0, longest = 0;
    };
    static Flow RunFlow(int id, bool drawMenus) {
        gAutoAttack = 1;
        Flow flow;
        int stoppedFor = 0;
        int last = -1;
        for (int frame = 0; frame < 3000; ++frame) {
            Frame();
            if (drawMenus) DrawCommandMenu();
            if (id == -1 ? gCurRole.id != -1 && gCurRole.id != last : gCurRole.id == id && last != id) ++flow.turns;
            last = gCurRole.id;
            stoppedFor = (Stop || mStop) ? stoppedFor + 1 : 0;
            flow.longest = std::max(flow.longest, stoppedFor);
        }
        return flow;
    }
};

TEST_F(TurnStepsTest, AReadyMemberStopsTimeAndWaitsForItsCommand) {
    Member(0, 0);
    Enemy(0);
    Arrange();
    gAutoAttack = 1;  // the menus stay shut: the member waits for the attack
    Full(gManRoles[0]);
    RunPartyMemberStep(0);
    EXPECT_EQ(SEL, 20);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(mStop, 1);
    EXPECT_EQ(gManRoles[0].commandChosen, 0u);
    EXPECT_TRUE(Queue().empty());
}

// While the last enemy leaves (its defeat display runs, no enemy stands) a
// member whose gauge fills opens no menu: no ready sound, time runs on, and
// its turn ends (its gauge starts again below full). With a second enemy standing the
// menus open as ever.
TEST_F(TurnStepsTest, NoMenuOpensWhileTheLastEnemyLeaves) {
    for (bool another : {false, true}) {
        SCOPED_TRACE(another ? "another enemy stands" : "the last enemy leaves");
        SEL = 0;
        Stop = mStop = 0;
        Member(0, 0);
        MonRole& leaving = Enemy(0);
        if (another) Enemy(1);
        leaving.defeated = 1;
        leaving.out = 1;
        Arrange();
        SoundRecorder heard;
        Full(gManRoles[0]);
        RunPartyMemberStep(0);
        EXPECT_EQ(heard.Count(44), another ? 1 : 0);
        EXPECT_EQ(SEL, another ? 20 : 0);
        EXPECT_EQ(Stop, another ? 1 : 0);
        EXPECT_EQ(gManRoles[0].ready, another ? 1u : 0u);
        if (!another) {
            EXPECT_LT(int(gManRoles[0].gauge), gGaugeFull);
        }
    }
}

// A member whose gauge fills loses its mark on the party panel (the outline
// of its icon that a target cursor left).
TEST_F(TurnStepsTest, AReadyMemberLosesItsPartyPanelMark) {
    Member(0, 0);
    Enemy(0);
    Arrange();
    gAutoAttack = 1;
    gManRoles[0].highlight = 1;
    RunPartyMemberStep(0);
    EXPECT_EQ(gManRoles[0].highlight, 1u);  // not ready yet: the mark stays
    Full(gManRoles[0]);
    RunPartyMemberStep(0);
    EXPECT_EQ(SEL, 20);
    EXPECT_EQ(gManRoles[0].highlight, 0u);
}

TEST_F(TurnStepsTest, MagicTakesTheTurnAtOnceOrGoesToTheFront) {
    struct Case {
        std::vector<int> queued;
        int command;
        std::vector<int> queueAfter;
        int current;
    };
    const Case cases[] = {
        {{}, 2, {}, 20},           // magic, empty queue: the turn at once
        {{3, 21}, 2, {20, 3, 21}, -1},  // magic behind others: the front
        {{3}, 1, {3, 20}, -1},     // any other command: the end
    };
    for (const Case& c : cases) {
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        Member(1, 1);
        Enemy(3);
        Arrange();
        for (int id : c.queued) AddToAttackOrder(1, id);
        gChosenCommand[0] = c.command;
        m.BeginRoleAction(3);
        m.actionTimer = 0;
        m.action.word24 = 100;  // one step of the timer runs it out
        RunPartyMemberStep(0);
        EXPECT_EQ(Queue(), c.queueAfter) << c.command;
        EXPECT_EQ(gCurRole.id, c.current) << c.command;
        EXPECT_EQ(gAllyQueued[0], 1);
        EXPECT_EQ(Stop, 1);
    }
}

// While an enemy goes out and at most one enemy stands, a member whose
// action timer runs out has its turn ended (its command dropped) and is
// queued all the same, whatever it aimed at; otherwise it is queued with its
// command.
TEST_F(TurnStepsTest, AMemberReadyWhileAnEnemyGoesOutEndsItsTurnAndIsQueued) {
    struct Case {
        bool goingOut;
        int standing;  // enemies that stand, from enemy 0
        int target;
        bool ended;
    };
    const Case cases[] = {
        {true, 1, 0, true},    // its target still stands
        {true, 1, 1, true},    // its target went out
        {true, 0, 1, true},    // nobody stands
        {true, 2, 0, false},   // two stand
        {false, 1, 1, false},  // nobody goes out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goingOut << " " << c.standing << " " << c.target);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        for (int i = 0; i < 3; ++i) {
            MonRole& e = Enemy(i);
            if (i >= c.standing) e.SetOut(1);
        }
        Arrange();
        gTurn.enemyGoingOut = c.goingOut ? 1 : 0;
        gChosenCommand[0] = 1;
        m.SetCommand(1);
        m.BeginRoleAction(int16_t(c.target));
        m.actionTimer = 0;
        m.action.word24 = 100;  // one step of the timer runs it out
        RunPartyMemberStep(0);
        EXPECT_EQ(gAllyQueued[0], 1);
        EXPECT_EQ(Queue(), std::vector<int>{20});
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(m.GetCommand(), c.ended ? 0 : 1);
        EXPECT_EQ(m.HasActed(), c.ended ? 0u : 1u);
    }
}

TEST_F(TurnStepsTest, AQueuedMemberThatAnAilmentHoldsLeavesTheQueueAndTimeRuns) {
    ManRole& m = Member(0, 0);
    Enemy(0);
    Arrange();
    AddToAttackOrder(1, 20);
    gAllyQueued[0] = 1;
    Stop = mStop = 1;
    m.acted = 1;
    m.status |= kStatusHeld;
    RunPartyMemberStep(0);
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(gAllyQueued[0], 0);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
}

// A member felled in the fight is out at once: its record is marked down
// (so the menus and the next fight see it down, and a plain potion after
// the fight does not raise it), and every effect on it ends with it: no
// icon, overlay, amount or spreading of it outlives the fall.
TEST_F(TurnStepsTest, AFelledMemberIsMarkedDownAndItsEffectsEnd) {
    ManRole& m = Member(0, 0);
    Member(1, 1);
    Enemy(0);
    Arrange();
    gAutoAttack = 1;
    m.statsCopy.stat[5] = 10;  // every ailment takes hold
    ActionRecord carrier{};
    carrier.ailment = 0x2000;
    carrier.duration = 5;
    carrier.value = 10;
    ActionRecord up{};
    up.mask = 0x20000000;  // defence up
    up.duration = 5;
    ASSERT_EQ(m.ApplyAssistEffect(&up), 1u);
    ASSERT_EQ(m.ApplyAilment(&carrier), 1u);
    m.pendingDamage = 1000;
    Frame();
    Frame();
    ASSERT_EQ(m.IsOut(), 1u);
    EXPECT_EQ(gDownedMen, 1);
    EXPECT_NE(gMemberStats[0].status & kStatusDown, 0);
    EXPECT_EQ(m.effects, nullptr);
    EXPECT_EQ(m.effectBits, 0u);
    EXPECT_EQ(m.defenceAmount, 0);
    EXPECT_EQ(m.state & kStateCarrier, 0u);
    // Many frames later the fall is still counted once, and the fallen
    // carrier passes nothing on when the turns close.
    for (int frame = 0; frame < 50; ++frame) Frame();
    for (int turn = 0; turn < 10; ++turn) SpreadContagion(0);
    EXPECT_EQ(gDownedMen, 1);
    EXPECT_EQ(gManRoles[1].effects, nullptr);
}

TEST_F(TurnStepsTest, AnEnemyChoosesInItsFirstTurnAndPerformsInItsSecond) {
    Member(0, 0);
    Member(1, 1);
    MonRole& e = Enemy(2);
    Arrange();
    Full(e);
    RunEnemyStep(2);
    ASSERT_EQ(Queue(), std::vector<int>{2});
    EXPECT_EQ(gAttackOrder[0].kind, 2);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(mStop, 1);
    Frame();  // popped: its choosing turn gives the turn back
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(GetCom, 0);
    EXPECT_EQ(e.HasActed(), 1u);
    const int t = e.GetActionTarget();
    EXPECT_TRUE(t == 0 || t == 1) << t;
    // An action without a rate has no wait: it is queued to perform at once.
    EXPECT_EQ(gMonTimerRunning[2], 0);
    EXPECT_EQ(Queue(), std::vector<int>{2});
    gScriptActionDone = 0;
    int frames = 0;
    for (; frames < 400 && gScriptActionDone == 0; ++frames) Frame();
    EXPECT_EQ(gScriptActionDone, 1u);  // the performing turn closed
    EXPECT_LT(frames, 400);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
    EXPECT_EQ(gMonActing, 0);
    EXPECT_EQ(e.HasActed(), 0u);
}

TEST_F(TurnStepsTest, AnEnemyHeldWhenItsTurnComesLosesItAndTimeRuns) {
    Member(0, 0);
    MonRole& e = Enemy(1);
    Enemy(2);
    Arrange();
    AddToAttackOrder(2, 1);
    AddToAttackOrder(2, 2);
    Stop = mStop = 1;
    e.status |= kStatusHeld;
    Frame();
    EXPECT_EQ(gTurn.heldEnemyNote, 2);
    EXPECT_EQ(Queue(), std::vector<int>{2});  // the queue goes on
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
}

TEST_F(TurnStepsTest, EveryEnemyTurnEndsWithTimeRunningAgain) {
    Member(0, 0);
    MonRole& e = Enemy(0);
    Arrange();
    gCurRole.id = 0;
    gCurRole.kind = 2;
    GetCom = 1;
    Stop = mStop = 1;
    e.BeginRoleAction(-1);  // no target left: the command ends at once
    RunEnemyStep(0);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
    EXPECT_EQ(GetCom, 0);
    EXPECT_EQ(gMonActing, 0);
}

// A confused member is ready as any member is (the ready sound, its menus
// open on it, time stops); the command panels then choose for it instead of
// showing the menu: defend, attack (an enemy, or an ally) or retreat, and its
// next step begins that action.
TEST_F(TurnStepsTest, AConfusedMemberIsReadyAndTheConfusedChoiceCommandsIt) {
    ManRole& m = Member(0, 0);
    Member(1, 1);
    Enemy(0);
    Enemy(1);
    Arrange();
    Under(m, kEffectConfuse);
    bool defended = false, retreated = false, struckEnemy = false, struckAlly = false;
    for (int turn = 0; turn < 60; ++turn) {
        SCOPED_TRACE(turn);
        SoundRecorder heard;
        Full(m);
        RunPartyMemberStep(0);
        EXPECT_EQ(SEL, 20);
        EXPECT_EQ(heard.Count(44), 1);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(m.commandChosen, 0u);
        DrawCommandMenu();
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(fMenu, 0);
        ASSERT_EQ(m.commandChosen, 1u);
        const int code = gChosenCommand[0];
        const bool onParty = gManCommands[0].commandSet == 1;
        RunPartyMemberStep(0);
        EXPECT_EQ(m.HasActed(), 1u);
        const int t = m.GetActionTarget();
        switch (code) {
        case 5: defended = true; EXPECT_EQ(t, 0); break;
        case 17: retreated = true; EXPECT_EQ(t, 0); break;
        case 1:
            if (onParty) {
                struckAlly = true;
                EXPECT_EQ(t, 1);  // the other member, never itself
                EXPECT_NE(m.state & kStateBit28, 0u);
            } else {
                struckEnemy = true;
                EXPECT_TRUE(t == 0 || t == 1) << t;
            }
            break;
        default: ADD_FAILURE() << "command " << code;
        }
        m.EndRoleTurn();
        m.state &= ~kStateBit28;
        gManCommands[0] = StoredCommand{};
        Stop = mStop = 0;
    }
    EXPECT_TRUE(defended);
    EXPECT_TRUE(retreated);
    EXPECT_TRUE(struckEnemy);
    EXPECT_TRUE(struckAlly);
}

// An action on the whole party counts every member proper, those already
// waiting for their turn and those that are down too: its performance plays
// on each of them in slot order and stops at that count, so leaving one out
// would stop it before the last member.
TEST_F(TurnStepsTest, AWholePartyActionCountsEveryMemberItPlaysOn) {
    ManRole& m = Member(0, 0);
    ManRole& queued = Member(1, 1);
    Member(2, 2);
    Member(3, 3).SetOut(1);
    Enemy(0);
    Arrange();
    queued.BeginRoleAction(0);  // it has acted and waits
    gManCommands[0].wholeSide = 1;
    gManCommands[0].commandSet = 1;
    gChosenCommand[0] = 1;
    m.SetCommandChosen(1);
    RunPartyMemberStep(0);
    // Its timer runs out at once: the queued turn carries the count.
    ASSERT_EQ(Queue(), std::vector<int>{20});
    EXPECT_EQ(gAttackOrder[0].wholeSide, 1);
    EXPECT_EQ(gAttackOrder[0].manCommandSet, 1);
    EXPECT_EQ(gAttackOrder[0].ALk, 4);
    EXPECT_EQ(m.HasActed(), 1u);
    EXPECT_EQ(m.GetActionTarget(), 2);  // begun on the last standing member
}

TEST_F(TurnStepsTest, TheActionNeverStartsOnTargetMinusOne) {
    ManRole& m = Member(0, 0);
    Enemy(0).SetOut(1);
    Enemy(1);
    Arrange();
    gChosenCommand[0] = 1;
    MS = 0;  // no target chosen
    m.SetCommandChosen(1);
    RunPartyMemberStep(0);
    EXPECT_EQ(m.GetActionTarget(), 1);  // the first standing enemy
}

// A retreat that succeeds leaves the battle and says so once, at (280, 10)
// for 30 frames, as a centred strip.
TEST_F(TurnStepsTest, ASuccessfulRetreatLeavesTheBattle) {
    ClearBattleMessages();
    ManRole& a = Member(0, 0);
    ManRole& b = Member(1, 1);
    a.stats->level = 60;
    b.stats->level = 60;
    MonRole& e = Enemy(0);
    SetObjWordAt(e.objRecord, mon::kLevel, 2);
    Arrange();
    gRetreatState = kRetreatAsked;
    // The retreat acts play out (each ends within its performer's frame cap).
    for (int frame = 0; frame < 1000 && fMenu != 104; ++frame) Frame();
    ASSERT_EQ(fMenu, 104);
    EXPECT_EQ(gDownedMen, 2);
    EXPECT_EQ(gRetreatState, 0);
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(gCurRole.id, -1);
    const BattleMessage* said = nullptr;
    int count = 0;
    for (const BattleMessage* msg = gBattleMsgs; msg != nullptr; msg = msg->next)
        if (std::string(msg->text) == kRetreatDoneText) said = msg, ++count;
    EXPECT_EQ(count, 1);
    if (said != nullptr) {
        EXPECT_EQ(said->x, 280);
        EXPECT_EQ(said->life, 30);
        EXPECT_EQ(said->flags, uint32_t(kMsgStrip | kMsgCentred));
    }
    ClearBattleMessages();
}

TEST_F(TurnStepsTest, AFailedRetreatLetsTimeRunAgain) {
    ManRole& a = Member(0, 0);
    a.stats->level = 1;
    MonRole& e = Enemy(0);
    SetObjWordAt(e.objRecord, mon::kLevel, 90);
    Arrange();
    int failures = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        gRetreatState = kRetreatAsked;
        gRetreatCount = 0;
        Stop = mStop = 1;
        // The turn-away act plays out, then the roll decides.
        for (int frame = 0; frame < 400 && gRetreatState == kRetreatAsked; ++frame) RunPartyMemberStep(0);
        if (gRetreatState == 0) {
            ++failures;
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(mStop, 0);
        } else {
            EXPECT_EQ(gRetreatState, kRetreatUnderWay);
        }
    }
    EXPECT_GT(failures, 0);  // 36 in 100 succeed against a higher level
}

TEST_F(TurnStepsTest, TheOpeningPoseStopsTimeUntilItIsDone) {
    Member(0, 0);
    Enemy(0);
    Arrange();
    gOpeningSlot = 0;
    RunPartyMemberStep(0);
    EXPECT_EQ(gOpeningSlot, 0x80);
    EXPECT_EQ(Stop, 0);
}

// Whatever the performers do, turns keep coming: over many frames the queue
// is popped again and again and time is never stopped for good (the party
// fights on auto-attack, as a player who switches it on).
TEST_F(TurnStepsTest, TurnsKeepFlowingWithoutAStall) {
    Member(0, 0);
    Member(1, 1);
    Enemy(0);
    Enemy(1);
    Arrange();
    const Flow flow = RunFlow(-1, false);
    EXPECT_GT(flow.turns, 10);
    EXPECT_LT(flow.longest, 1000);
}

// A confused member's turns flow as any other's: its choice is made, its
// action (an attack on an enemy or an ally, defend, retreat) is performed
// and its turn closes, again and again, and time is never stopped for good.
TEST_F(TurnStepsTest, AConfusedMembersTurnsKeepFlowing) {
    ManRole& m = Member(0, 0, 30000);
    Member(1, 1, 30000);
    Enemy(0, 30000);
    Enemy(1, 30000);
    Arrange();
    Under(m, kEffectConfuse);
    m.effects->turnsLeft = 60000;
    const Flow flow = RunFlow(20, true);
    EXPECT_GT(flow.turns, 3);
    EXPECT_LT(flow.longest, 1000);
}

TEST_F(TurnStepsTest, TheSpiritChoosesByItselfAndItsOrderPicksTheEnemy) {
    Member(0, 0);
    Member(1, 1);
    ManRole& g = SpiritInSlot(1);
    Enemy(0, 300);
    Enemy(1, 100);
    Enemy(2, 200);
    Arrange();
    struct Case {
        uint16_t order;
        int target;
    };
    for (const Case c : {Case{5, 2}, Case{6, 0}}) {
        g.EndRoleTurn();
        g.SetGhostOrder(c.order);
        gLastPlayerTarget = 2;
        Stop = mStop = 0;
        Full(g);
        RunPartyMemberStep(1);
        EXPECT_EQ(SEL, 0) << c.order;  // no menu for the spirit
        EXPECT_EQ(g.HasActed(), 1u) << c.order;
        EXPECT_EQ(g.GetActionTarget(), c.target) << c.order;
    }
}

TEST_F(TurnStepsTest, AControlledEnemyAimsAtTheChosenEnemyOnceThenIsFree) {
    Member(0, 0);
    MonRole& e = Enemy(1);
    Enemy(2);
    Arrange();
    // As the control command hands it: aimed at its own side.
    gMonCommandWord[1] = 0x8000 | 2;
    MarkEnemyOnEnemy(1);
    AddToAttackOrder(2, 1);
    Frame();  // its choosing turn
    EXPECT_EQ(e.GetActionTarget(), 2);
    gScriptActionDone = 0;
    for (int frames = 0; frames < 400 && gScriptActionDone == 0; ++frames) Frame();
    EXPECT_EQ(gScriptActionDone, 1u);
    EXPECT_EQ(gMonCommandWord[1], 0);  // the control is spent
    EXPECT_EQ(mStop, 0);
}

}  // namespace

namespace {

// When a member's turn closes nothing prepared for it is left over: its
// stored (preset) command and an item it did not use are cleared, and under
// repeat mode 1 the follow-up flag is raised (only there).
TEST_F(TurnStepsTest, AClosedTurnClearsThePresetCommandAndRaisesTheRepeatFollowUp) {
    for (uint8_t mode : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        Enemy(0);
        Arrange();
        gRepeatMode = mode;
        gManCommands[0].commandSet = 1;
        gManCommands[0].extra = 7;
        m.selectedItemId = 300;
        // The turn is open and its command (5) finishes on its first frame.
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 20;
        gAllyQueued[0] = 1;
        gTurnOpened = 1;
        m.BeginRoleAction(0);
        m.SetCommand(5);
        RunPartyMemberStep(0);
        EXPECT_EQ(gCurRole.id, -1) << int(mode);
        EXPECT_EQ(gAllyQueued[0], 0) << int(mode);
        EXPECT_EQ(gManCommands[0].commandSet, 0) << int(mode);
        EXPECT_EQ(gManCommands[0].extra, 0) << int(mode);
        EXPECT_EQ(m.GetSelectedItemId(), 0) << int(mode);
        EXPECT_EQ(gRepeatFollowUp, mode == 1 ? 1u : 0u) << int(mode);
    }
}

}  // namespace

namespace {

Role* gStruck = nullptr;
int32_t gStruckOnEnemies = -1;
bool gStrikerBit28 = false;

// A confused enemy turns on its own side: it carries state bit 28 while it
// strikes, its performing turn is told so, and its attack lands on the
// other enemy, not on the party slot of the same number.
TEST_F(TurnStepsTest, AConfusedEnemyStrikesAnotherEnemy) {
    Member(0, 0);
    Member(1, 1);
    MonRole& e = Enemy(0);
    MonRole& other = Enemy(1);
    Arrange();
    Under(e, kEffectConfuse);
    gPerformers.monAttack = [](Role* a, Role* t, int) {
        gStruck = t;
        gStruckOnEnemies = gCurRole.monCommandSet;
        gStrikerBit28 = (a->state & kStateBit28) != 0;
        return 1;
    };
    gStruck = nullptr;
    gStrikerBit28 = false;
    AddToAttackOrder(2, 0);
    gScriptActionDone = 0;
    for (int frames = 0; frames < 400 && gScriptActionDone == 0; ++frames) Frame();
    UseDefaultPerformers();
    EXPECT_EQ(gStruck, &other);
    EXPECT_EQ(gStruckOnEnemies, 1);
    EXPECT_TRUE(gStrikerBit28);
}

}  // namespace
