// A role with the extra flag (an automatic role that is neither a guard nor
// the spirit) whose gauge fills: it plays no ready sound and opens no menu;
// it takes a plain attack on the enemy the player aimed at last, when that
// one stands, else on a drawn one, and in the same step begins it and (its
// action has no wait) is queued at the end. With no enemy to aim at its turn
// passes.
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class AutomaticRoleStepTest : public OpeningOverTest<TickingRoleTest> {
};

TEST_F(AutomaticRoleStepTest, ItAttacksTheLastAimedEnemyOrADrawnOne) {
    struct Case {
        const char* what;
        int slot;
        uint32_t member;
        int32_t lastAimed;  // 1-based, 0 none
        int outEnemies;
        std::vector<int> draws;
        int target;  // -1: the turn passes
    };
    const Case cases[] = {
        {"none aimed: drawn", 0, 1, 0, 0, {1}, 1},
        {"enemy 2 aimed", 3, 1, 3, 0, {0}, 2},
        {"enemy 0 aimed", 0, 1, 1, 0, {2}, 0},
        {"the aimed one out: drawn", 0, 1, 1, 0x1, {0, 2}, 2},
        {"past the enemies: drawn", 4, 1, 4, 0, {1}, 1},
        {"not a member record's role", 0, 0, 2, 0, {0}, 1},
        {"no enemy stands", 0, 1, 1, 0x7, {0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        for (int s = 0; s <= c.slot; ++s) Member(s, s % 4);
        for (int i = 0; i < 3; ++i) {
            MonRole& e = Enemy(i);
            if (c.outEnemies & (1 << i)) e.SetOut(1);
        }
        ManRole& m = gManRoles[c.slot];
        m.spareFlag = 1;
        m.member = c.member;
        std::memcpy(m.actionName, "Old", 4);
        m.gauge = uint16_t(gGaugeFull);
        for (int& k : gChosenCommand) k = 7;
        gLastPlayerTarget = c.lastAimed;
        gAutoTarget = 0;
        MS = 3;
        si = 0;
        ScriptRandom(c.draws);
        SoundRecorder heard;
        RunPartyMemberStep(c.slot);
        EXPECT_TRUE(heard.sounds.empty());
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(m.commandChosen, 0u);
        if (c.target < 0) {
            EXPECT_EQ(m.HasActed(), 0u);
            EXPECT_EQ(m.ready, 0u);
            EXPECT_EQ(m.GetCommand(), 0);
            EXPECT_TRUE(Queue().empty());
            EXPECT_EQ(Stop, 0);
            EXPECT_EQ(mStop, 0);
            EXPECT_EQ(MS, 3);
            EXPECT_EQ(si, 0);
            EXPECT_EQ(gAutoTarget, 0);
            for (int k : gChosenCommand) EXPECT_EQ(k, 7);
            continue;
        }
        EXPECT_EQ(gAutoTarget, c.target + 1);
        EXPECT_EQ(m.HasActed(), 1u);
        EXPECT_EQ(m.GetActionTarget(), c.target);
        EXPECT_EQ(m.GetCommand(), 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(gChosenCommand[k], k == c.slot ? 1 : 7) << k;
        // A member's command is prepared (its old action name goes).
        EXPECT_EQ(m.actionName[0], c.member == 1 ? '\0' : 'O');
        EXPECT_EQ(MS, 1);
        EXPECT_EQ(si, 1);
        EXPECT_EQ(Queue(), std::vector<int>{20 + c.slot});
        EXPECT_EQ(gAllyQueued[c.slot], 1);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(mStop, 1);
    }
}

// The choice names its target in the selection word too: an automatic role
// that had begun an action already keeps it and the word stays as chosen.
TEST_F(AutomaticRoleStepTest, TheChoiceNamesItsTargetInTheSelectionWord) {
    Member(0, 0);
    ManRole& m = Member(1, 1);
    for (int i = 0; i < 3; ++i) Enemy(i);
    m.spareFlag = 1;
    m.gauge = uint16_t(gGaugeFull);
    m.acted = 1;
    m.target = 0;
    gLastPlayerTarget = 3;
    MS = 7;
    RunPartyMemberStep(1);
    EXPECT_EQ(gAutoTarget, 3);
    EXPECT_EQ(MS, 3);
    EXPECT_EQ(m.commandChosen, 1u);
    EXPECT_EQ(m.GetActionTarget(), 0);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(mStop, 1);
}

// An enemy that is stone cannot be aimed at: with every standing enemy
// stone the turn passes; the last aimed enemy is kept even when stone while
// another can be aimed at.
TEST_F(AutomaticRoleStepTest, StoneEnemiesCannotBeAimedAt) {
    struct Case {
        const char* what;
        int stoneEnemies;
        int32_t lastAimed;
        int target;
    };
    const Case cases[] = {
        {"all stone", 0x7, 1, -1},
        {"the aimed one stone, another not", 0x1, 1, 0},
        {"only the last not stone", 0x3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        ManRole& m = Member(0, 0);
        for (int i = 0; i < 3; ++i) {
            MonRole& e = Enemy(i);
            if (c.stoneEnemies & (1 << i)) {
                CarryEffect(e, kEffectStone, true, 3);
            }
        }
        m.spareFlag = 1;
        m.gauge = uint16_t(gGaugeFull);
        gLastPlayerTarget = c.lastAimed;
        ScriptRandom({0, 1, 2, 0, 1, 2});
        RunPartyMemberStep(0);
        EXPECT_EQ(m.HasActed(), c.target >= 0 ? 1u : 0u);
        if (c.target >= 0) {
            EXPECT_EQ(m.GetActionTarget(), c.target);
        }
        EXPECT_EQ(gAllyQueued[0], c.target >= 0 ? 1 : 0);
    }
}

}  // namespace
