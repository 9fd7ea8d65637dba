// An action the fight's script chose already (action flag 0x80) stands when
// a guard's gauge fills or an enemy chooses: its command, or no command at
// all, is kept; only a role with nothing chosen takes the plain attack.
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class ScriptActionStepTest : public OpeningOverTest<TickingRoleTest> {};

struct ScriptCase {
    const char* what;
    bool chosen;
    uint16_t command;
    uint16_t after;
};
const ScriptCase kScriptCases[] = {
    {"the script's command", true, 5, 5},
    {"the script chose no command", true, 0, 0},
    {"nothing chosen", false, 0, 1},
};

TEST_F(ScriptActionStepTest, AGuardKeepsTheScriptsChoice) {
    for (const ScriptCase& c : kScriptCases) {
        SCOPED_TRACE(c.what);
        Again();
        Member(0, 0);
        ManRole& g = Member(1, 1);
        g.member = 0;
        g.guard = 1;
        g.stats->level = 10;
        MonRole& e = Enemy(0);
        SetObjWordAt(e.objRecord, mon::kLevel, 10);
        if (c.chosen) g.actionFlags |= 0x80;
        g.command = c.command;
        gLastPlayerTarget = 1;
        g.gauge = uint16_t(gGaugeFull);
        gBattleLive = 1;
        gCurRole = EmptyOrderEntry();
        Stop = mStop = 0;
        ScriptRandom({99, 99, 99});
        RunPartyMemberStep(1);
        EXPECT_EQ(g.HasActed(), 1u);
        EXPECT_EQ(g.GetActionTarget(), 0);
        EXPECT_EQ(g.GetCommand(), c.after);
    }
}

TEST_F(ScriptActionStepTest, AnEnemyKeepsTheScriptsChoice) {
    for (const ScriptCase& c : kScriptCases) {
        SCOPED_TRACE(c.what);
        Again();
        Member(0, 0);
        Member(1, 1);
        MonRole& e = Enemy(0);
        if (c.chosen) e.actionFlags |= 0x80;
        e.command = c.command;
        ChoosingTurn(0);
        ScriptRandom({1, 1, 1});
        RunEnemyStep(0);
        EXPECT_EQ(e.HasActed(), 1u);
        EXPECT_EQ(e.GetActionTarget(), 1);
        EXPECT_EQ(e.GetCommand(), c.after);
    }
}

}  // namespace
