// The wait for a scripted action, by each of its ends: the action done, the
// fight decided, the actor out or held, the queued actor gone; and what the
// end leaves (the stop word, the done word, the trace of an action that
// never came). An action that never comes is waited for its limit, counted
// exactly.
#include "tests/battle/script/script_trace_fixture.h"

#include "battle/battle_state.h"
#include "battle/role/mon_battle.h"
#include "battle/turn/attack_order.h"

namespace script_trace {
namespace {

size_t NeverCameTraces() {
    size_t n = 0;
    for (const std::string& t : HeadlessTraces()) n += t.find("ended without its turn") != std::string::npos;
    return n;
}

struct WaitCase {
    const char* name;
    const char* line;
    int actor;
    void (*between)(int actor);  // after the first call
    bool ends;                   // the second call ends the wait
    size_t traces;               // traces of an action that never came
};

const WaitCase kWaits[] = {
    {"nothing", "attack 1 20", 1, [](int) {}, false, 0},
    {"done", "attack 1 20", 1, [](int) { gScriptActionDone = 1; }, true, 0},
    {"done 2", "attack 1 20", 1, [](int) { gScriptActionDone = 2; }, false, 0},
    {"out", "attack 1 20", 1, [](int a) { RoleById(a)->SetOut(1); }, true, 1},
    {"held", "attack 1 20", 1, [](int a) { RoleById(a)->SetRoleStatusBits(kStatusHeld); }, true, 1},
    {"other held", "attack 1 20", 1, [](int) { gMonRoles[0].SetRoleStatusBits(kStatusHeld); }, false, 0},
    {"off the queue", "attack 1 20", 1, [](int a) { RemoveFromAttackOrder(a); }, true, 1},
    {"off the queue, done", "attack 1 20", 1,
     [](int a) {
         RemoveFromAttackOrder(a);
         gScriptActionDone = 1;
     },
     true, 0},
    {"use off the queue", "use 5 1 20", 1, [](int a) { RemoveFromAttackOrder(a); }, true, 1},
    {"monattack off the queue", "monattack 1 1 20", 1, [](int a) { RemoveFromAttackOrder(a); }, true, 1},
    {"member", "attack 20 0", 20, [](int) {}, false, 0},
    {"member not queued", "attack 20 0", 20, [](int a) { RemoveFromAttackOrder(a); }, false, 0},
    {"member out", "attack 20 0", 20, [](int a) { RoleById(a)->SetOut(1); }, true, 1},
    {"member done", "attack 20 0", 20, [](int) { gScriptActionDone = 1; }, true, 0},
    {"front act done", "frontact 1 2", 1, [](int) { gScriptActionDone = 1; }, true, 0},
    {"front act off the queue", "frontact 1 2", 1, [](int a) { RemoveFromAttackOrder(a); }, true, 1},
};

TEST_F(TraceTest, EachEndOfTheActionWaitEndsItAndNothingElse) {
    for (const WaitCase& c : kWaits) {
        SCOPED_TRACE(c.name);
        for (int m = 0; m < 4; ++m) {
            gMemberStats[m] = MemberStats{};
            gMemberStats[m].gauge[0] = gMemberStats[m].gaugeMax[0] = 200;
            gMemberStats[m].stat[3] = 30;
        }
        LoadOne(c.line);
        const int16_t op = FigScriptState().op;
        gMonBattle.triggerHold = 1;  // no turn is taken
        fMenu = 0;
        gScriptActionDone = 0;
        RunFightScript();
        ASSERT_EQ(FigScriptState().op, op);
        if (op != 11) EXPECT_EQ(Stop, 1);  // the front act's first call only queues
        const size_t before = NeverCameTraces();
        c.between(c.actor);
        RunFightScript();
        gMonBattle.triggerHold = 0;
        EXPECT_EQ(FigScriptState().op, c.ends ? 46 : op);
        EXPECT_EQ(FigScriptState().stayFrames, c.ends ? 0u : 2u);
        EXPECT_EQ(NeverCameTraces() - before, c.traces);
        if (c.ends) {
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(gScriptActionDone, 0u);
        }
    }
}

}  // namespace
}  // namespace script_trace

namespace script_trace {
namespace {

// A member's scripted command on a member marks it as acting on the party;
// on an enemy it leaves its stored command as it is.
TEST_F(TraceTest, AMembersCommandOnThePartyMarksItsSide) {
    const struct {
        const char* line;
        int32_t commandSet;
    } cases[] = {{"attack 20 19", 7}, {"attack 20 20", 1}, {"attack 20 0", 7}, {"use 5 20 20", 1}, {"use 5 20 1", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        gMonBattle.triggerHold = 1;
        gManCommands[0].commandSet = 7;
        RunFightScript();
        gMonBattle.triggerHold = 0;
        EXPECT_EQ(gManCommands[0].commandSet, c.commandSet);
    }
}

}  // namespace
}  // namespace script_trace

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, AnActionThatNeverComesIsWaitedForItsLimit) {
    LoadOne("attack 1 20");
    gMonBattle.triggerHold = 1;  // the queue is never taken from
    const int calls = CallsWhile(9, 10000);
    gMonBattle.triggerHold = 0;
    EXPECT_EQ(calls, int(kFigWaitLimit));
    EXPECT_EQ(FigScriptState().op, 46);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(FigScriptState().stayFrames, 0u);
}

}  // namespace
}  // namespace script_ops
