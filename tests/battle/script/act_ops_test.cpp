// The scripted acts (11 front act, 21 play act, 26 act now) and the capture
// (78): the words their first call sets.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/turn/attack_order.h"
#include "battle/role/mon_battle.h"
#include "battle/turn/bookkeeping.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, TheScriptedActsSetTheirCommandAndSlot) {
    const struct {
        const char* line;
        int role;
        uint16_t command;
        int16_t target;  // the action's target after the call
        bool queued;
    } cases[] = {{"frontact 1 7", 1, 17, 0, true},   {"frontact 20 7", 20, 17, 0, true},
                 {"playact 1 7", 1, 11, 1, false},   {"playact 20 7", 20, 11, 5, true},
                 {"actnow 20 7", 20, 12, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        Role* role = RoleById(c.role);
        role->target = 5;
        gLastSel = 0;
        MS = 0;
        gManCommands[0].commandSet = 0;
        gMonBattle.triggerHold = 1;  // the turn is not taken: the set-up stays to be seen
        RunFightScript();
        gMonBattle.triggerHold = 0;
        EXPECT_EQ(role->RunningCommand(), c.command);
        EXPECT_EQ(role->actNumberSlot, 7);
        EXPECT_EQ(role->GetActionTarget(), c.target);
        EXPECT_EQ(FigScriptState().op == 11 || FigScriptState().op == 21 || FigScriptState().op == 26, true);
        EXPECT_EQ(IsInAttackOrder(c.role) || gCurRole.id == c.role, c.queued || std::string(c.line).rfind("actnow", 0) == 0);
        if (c.role == 20) {
            EXPECT_EQ(gLastSel, 20);
            EXPECT_EQ(MS, 1);
        } else {
            EXPECT_EQ(gLastSel, 0);
            EXPECT_EQ(MS, 0);
        }
    }
}

// An enemy's play act stops the time and is not queued.
TEST_F(ScriptPinTest, AnEnemysPlayActStopsTheTime) {
    LoadOne("playact 0 3");
    Stop = 0;
    RunFightScript();
    EXPECT_EQ(Stop, 1);
    EXPECT_FALSE(IsInAttackOrder(0));
}

// The capture's first call: the member's turn opened at once on the
// target, the queues emptied, the capture sure.
TEST_F(ScriptPinTest, TheCaptureOpensTheMembersTurnAtOnce) {
    LoadOne("capture 20 1");
    gAttackOrder[0].id = 0;
    gWaitOrder[0] = 20;
    SEL = 20;
    gSureCapture = 0;
    gManRoles[0].repeatCount = 2;
    gMemberStats[0].gauge[0] = 0;  // out: it is revived first
    gManRoles[0].SetOut(1);
    gManRoles[0].out = 1;
    RunFightScript();
    EXPECT_EQ(FigScriptState().op, 78);
    EXPECT_EQ(gManRoles[0].GetActionTarget(), 1);
    EXPECT_EQ(gManRoles[0].RunningCommand(), 6);
    EXPECT_EQ(gLastCommand, 6);
    EXPECT_EQ(gChosenCommand[0], 6);
    EXPECT_EQ(gManRoles[0].repeatCount, 3);
    EXPECT_EQ(gTurnOpened, 1);
    EXPECT_EQ(gWaitOrder[0], -1);
    EXPECT_FALSE(IsInAttackOrder(0));
    EXPECT_EQ(SEL, 0);
}

TEST_F(ScriptPinTest, TheCaptureTakesAMemberAndAnEnemyOnly) {
    for (const char* line : {"capture 0 1", "capture 20 20", "capture 20 2", "capture 20 -1"}) {
        SCOPED_TRACE(line);
        LoadOne(line);
        gSureCapture = 0;
        EXPECT_EQ(CallsToFlag9(10), 2);
        EXPECT_EQ(gSureCapture, 0u);
        EXPECT_EQ(gManRoles[0].GetCommand(), 0);
    }
}

// A restore brings a member that is out back with every gauge full.
TEST_F(ScriptPinTest, ARestoreRevivesAMemberWithFullGauges) {
    LoadOne("restore 20");
    gMemberStats[0].gaugeMax[1] = 50;
    gMemberStats[0].gaugeMax[2] = 40;
    gManRoles[0].stats->gaugeMax[1] = 50;
    gManRoles[0].stats->gaugeMax[2] = 40;
    gManRoles[0].stats->gauge[0] = 0;
    gManRoles[0].stats->gauge[1] = 3;
    gManRoles[0].stats->gauge[2] = 4;
    RunFightScript();
    int32_t life = 0, max = 0;
    gManRoles[0].GetRoleLife(&life, &max);
    EXPECT_EQ(life, max);
    int16_t smax = 0, s = 0;
    gManRoles[0].GetRoleSpirit(&smax, &s);
    EXPECT_EQ(s, smax);
    gManRoles[0].GetRoleStamina(&smax, &s);
    EXPECT_EQ(s, smax);
}

}  // namespace
}  // namespace script_ops
