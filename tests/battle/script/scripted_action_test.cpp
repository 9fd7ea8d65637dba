// The scripted actions' set-up (9 attack, 23 use, 54 enemy attack): the
// enemy's script target by the target word at its bounds, and the party
// member's command words.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/turn/attack_order.h"
#include "battle/role/mon_battle.h"
#include "battle/turn/bookkeeping.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, AnEnemysScriptTargetByTheTargetWord) {
    const struct {
        const char* line;
        int actor;
        int outEnemy;  // enemy put out before, -1 none
        uint16_t target;
        int32_t onEnemies;  // the enemy's command set: 1 acting on its own side
    } cases[] = {
        {"attack 0 1", 0, -1, 0x8001, 1},  {"attack 0 0", 0, -1, 0x8000, 1},  {"attack 0 -5", 0, -1, 0x8000, 1},
        {"attack 0 1", 0, 1, 0x8013, 1},   {"attack 0 5", 0, -1, 0x8013, 1},  {"attack 0 19", 0, -1, 0x8013, 1},
        {"attack 1 0", 1, 0, 0x8001, 1},   {"attack 0 20", 0, -1, 0x8000, 0}, {"attack 1 20", 1, -1, 0x8000, 0},
        {"attack 0 21", 0, -1, 0x8000, 0}, {"use 7 0 1", 0, -1, 0x4001, 1},   {"use 7 1 20", 1, -1, 0x4000, 0},
        {"use 7 0 21", 0, -1, 0x4000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " out " << c.outEnemy);
        LoadOne(c.line);
        if (c.outEnemy >= 0) gMonRoles[c.outEnemy].SetOut(1);
        for (uint16_t& t : gMonScriptTarget) t = 0x7777;
        gMonCommands[c.actor].commandSet = 5;
        gMonBattle.triggerHold = 1;  // the turn is not taken: the set-up stays to be seen
        RunFightScript();
        gMonBattle.triggerHold = 0;
        EXPECT_EQ(gMonScriptTarget[c.actor], c.target);
        EXPECT_EQ(gMonScriptTarget[1 - c.actor], 0x7777);
        EXPECT_TRUE(IsInAttackOrder(c.actor));
        // The side it acts on: in its stored command, or carried into its
        // queue entry (a use is added at the end with its stored command).
        int32_t queued = 0;
        for (const AttackOrderEntry& e : gAttackOrder)
            if (e.id == c.actor) queued = e.monCommandSet;
        EXPECT_EQ(gMonCommands[c.actor].commandSet | queued, c.onEnemies);
        EXPECT_EQ(Stop, 1);
    }
}

// An enemy's own attack (54) with a party role (above 19) is no action.
TEST_F(ScriptPinTest, AnEnemysAttackByAPartyRoleGoesOnAtOnce) {
    for (const char* line : {"monattack 1 20 0", "monattack 1 29 0", "monattack 1 1000 0"}) {
        SCOPED_TRACE(line);
        LoadOne(line);
        EXPECT_EQ(CallsToFlag9(10), 2);
        EXPECT_EQ(Stop, 0);
        EXPECT_FALSE(IsInAttackOrder(20));
    }
    LoadOne("monattack 1 1 20");
    RunFightScript();
    EXPECT_TRUE(IsInAttackOrder(1));
    EXPECT_EQ(gMonScriptTarget[1] & 0x3FFF, 0);
    EXPECT_NE(gMonScriptTarget[1] & 0xC000, 0);
}

// A member's scripted command: the member is the last chosen, the target
// word (an enemy from 1, a member from 1 as well) and the command.
TEST_F(ScriptPinTest, AMembersScriptedCommandTakesItsWords) {
    const struct {
        const char* line;
        int32_t ms;
        int32_t command;
    } cases[] = {{"attack 20 0", 1, 1}, {"attack 20 1", 2, 1}, {"attack 20 20", 1, 1},
                 {"use 5 20 1", 2, 2},  {"use 5 20 20", 1, 2}, {"use 5 20 0", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadOne(c.line);
        SEL = 0;
        gLastSel = 0;
        gLastCommand = 0;
        gChosenCommand[0] = 0;
        gManRoles[0].commandChosen = 0;
        RunFightScript();
        EXPECT_EQ(gLastSel, 20);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(gLastCommand, c.command);
        EXPECT_EQ(gChosenCommand[0], c.command);
        EXPECT_EQ(gManRoles[0].commandChosen, 1u);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(FigScriptState().op, c.line[0] == 'u' ? 23 : 9);
    }
}

}  // namespace
}  // namespace script_ops
