// The starts of the turns at their edges: the opening pose of the slot the
// battle names, the mark of a whole-side action, the target word of a
// choosing enemy, and a guard's give-up against stronger enemies.
#include <vector>

#include "base/memory.h"
#include "battle/role/effect_node.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

constexpr uint16_t kPoseSet = 2;  // member 1's sprite set
constexpr int kPoseAct = 54;

class TurnStartTest : public NoGuardsTest<EnemyTest> {
protected:
    void SetUp() override {
        NoGuardsTest<EnemyTest>::SetUp();
        Pack("all_char.act", {{kPoseSet, Entry({{kPoseAct, "SD 0 PA 0 ED PA 1 ED PA 2 O2"}})}});
        gOpeningSlot = 0x80;
    }
    // Enemy 0's choosing turn, with no target yet and time stopped for it.
    static void Enemy0Chooses() {
        gMonTarget = -1;
        gCurRole.id = 0;
        gCurRole.kind = 2;
        GetCom = 1;
        Stop = mStop = 1;
    }
};

// The slot the battle names (low bits, bit 7 clear) plays its opening pose
// while time stands still; time runs again when the pose ends only if the
// pose stopped it. A member at a quarter of its life or less strikes no
// pose.
TEST_F(TurnStartTest, TheOpeningPoseOfTheNamedSlot) {
    struct Case {
        const char* what;
        uint32_t opening;
        uint32_t stopBefore;
        int16_t life;  // of 500
        bool poses;    // frames of the pose with time stopped
        uint32_t stopAfter;
    };
    const Case cases[] = {
        {"slot 1 poses", 1, 0, 500, true, 0},
        {"time held by the script stays held", 1, 1, 500, true, 1},
        {"a member at a quarter of its life", 1, 0, 125, false, 0},
        {"another slot", 0, 0, 500, false, 0},
        {"nobody", 0x81, 0, 500, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Member(0, 0);
        Member(1, 1, 500);
        gMemberStats[1].gauge[0] = c.life;
        Enemy(0);
        gOpeningSlot = c.opening;
        Stop = c.stopBefore;
        int stopped = 0;
        for (int frame = 0; frame < 10; ++frame) {
            RunPartyMemberStep(1);
            if (gOpeningSlot & 0x80 || gOpeningSlot != 1) break;
            if (Stop == 1) ++stopped;
        }
        EXPECT_EQ(stopped > 0, c.poses);
        EXPECT_EQ(Stop, c.stopAfter);
        if (c.opening == 1) {
            EXPECT_EQ(gOpeningSlot, 0x81u);
        }
    }
}

// A whole-side action that begins raises the side-marked flag; a
// one-target action does not.
TEST_F(TurnStartTest, AWholeSideActionMarksTheSide) {
    struct Case {
        int32_t wholeSide;
        int32_t marked;
    };
    const Case cases[] = {{1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wholeSide);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        Enemy(0);
        Enemy(1);
        gChosenCommand[0] = 2;
        gManCommands[0] = StoredCommand{0, c.wholeSide, 0, 0, 0};
        MS = 2;
        m.SetCommandChosen(1);
        RunPartyMemberStep(0);
        EXPECT_EQ(m.HasActed(), 1u);
        EXPECT_EQ(gOrder.sideMarked, c.marked);
        EXPECT_EQ(m.GetActionTarget(), c.wholeSide == 1 ? 0 : 1);
    }
}

// A choosing enemy notes the party slot it aims at: by its rule when its
// phase gives one, else by the draw.
TEST_F(TurnStartTest, AChoosingEnemyNotesItsTarget) {
    struct Case {
        const char* what;
        uint8_t phase;
        int draw;
        int target;
    };
    const Case cases[] = {{"drawn 0", 0, 0, 0}, {"drawn 1", 0, 1, 1}, {"the lowest life", 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0, 500);
        Member(1, 1, 400);
        MonRole& e = Enemy(0);
        e.triggerPhase = c.phase;
        Enemy0Chooses();
        ScriptRandom({c.draw});
        RunEnemyStep(0);
        EXPECT_EQ(gMonTarget, c.target);
        EXPECT_EQ(e.GetActionTarget(), c.target);
    }
}

// A summoned guard whose gauge fills weighs giving up against the standing
// enemies' average level (whole levels, the fallen left out): 20 levels
// above its own, Random(100) < 85 makes it retreat (command 17), never
// below 50 or 20; otherwise it chooses like an enemy (here the plain
// attack).
TEST_F(TurnStartTest, AGuardGivesUpAgainstStrongerEnemies) {
    constexpr int kNoTarget = -2;  // the last target left as the reset leaves it
    struct Case {
        const char* what;
        std::vector<uint16_t> levels;
        int outIndex;          // -1 none
        int lastTarget;        // a standing enemy: no draw of the enemy it aims at
        std::vector<int> rolls;
        uint16_t command;
    };
    // Guard level 10.
    const Case cases[] = {
        {"one at 30, roll 84", {30}, -1, kNoTarget, {0, 84}, 17},
        {"one at 30, roll 85", {30}, -1, kNoTarget, {0, 85}, 1},
        {"one at 30", {30}, -1, 1, {84, 84}, 17},
        {"29 and 31", {29, 31}, -1, 1, {84, 84}, 17},
        {"29 and 30: 29", {29, 30}, -1, 1, {84, 84}, 1},
        {"30 and a fallen 0", {30, 0}, 1, 1, {84, 84}, 17},
        {"a fallen 0 and 30", {0, 30}, 0, 2, {84, 84}, 17},
        {"one at 29", {29}, -1, 1, {84, 84}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        gGaugeFull = 14;
        Member(0, 0);
        ManRole& g = Member(1, 1);
        g.member = 0;
        g.guard = 1;
        g.stats->level = 10;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            MonRole& e = Enemy(int(i));
            SetObjWordAt(e.objRecord, mon::kLevel, c.levels[i]);
            if (int(i) == c.outIndex) e.out = 1;
        }
        if (c.lastTarget != kNoTarget) gLastPlayerTarget = c.lastTarget;
        gBattleLive = 1;
        gCurRole.id = -1;
        Stop = mStop = 0;
        g.gauge = uint16_t(gGaugeFull);
        ScriptRandom(c.rolls);
        RunPartyMemberStep(1);
        EXPECT_EQ(g.GetCommand(), c.command);
    }
}

// Each of the four members begins with the command chosen in its own
// menus: magic kept back as the second command, a capture with its action
// flag, a plain attack as the command.
TEST_F(TurnStartTest, EachMemberTakesTheCommandChosenInItsMenus) {
    struct Case {
        int chosen;
        uint16_t command, second;
        uint8_t flags;
    };
    const Case cases[] = {{2, 0, 2, 0}, {6, 0, 6, 0x8}, {1, 1, 0, 0}};
    for (int slot = 0; slot < 4; ++slot) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << ", command " << c.chosen);
            ResetBattleServices();
            gOpeningSlot = 0x80;
            for (int s = 0; s <= slot; ++s) Member(s, s);
            ManRole& m = gManRoles[slot];
            Enemy(0);
            for (int& k : gChosenCommand) k = 5;
            gChosenCommand[slot] = c.chosen;
            MS = 1;
            m.SetCommandChosen(1);
            RunPartyMemberStep(slot);
            EXPECT_EQ(m.HasActed(), 1u);
            EXPECT_EQ(m.GetCommand(), c.command);
            EXPECT_EQ(m.GetSubCommand(), c.second);
            EXPECT_EQ(m.actionFlags & 0x8, c.flags);
        }
    }
}

// A confused enemy draws its target among the other standing enemies that
// are not stone (Random over those), and carries state bit 28 for it.
TEST_F(TurnStartTest, AConfusedEnemyDrawsAnotherStandingEnemy) {
    for (const int draw : {0, 1}) {
        SCOPED_TRACE(draw);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0);
        MonRole& e = Enemy(0);
        e.effectBits |= 0x20;  // confused
        MonRole& stone = Enemy(1);
        stone.effectBits |= 0x4;
        CarryEffect(stone, 0x4, false, 3);
        Enemy(2);
        Enemy(3).SetOut(1);
        Enemy(4);
        Enemy0Chooses();
        ScriptRandom({draw, 0, 0, 0});
        RunEnemyStep(0);
        EXPECT_EQ(gMonTarget, draw == 0 ? 2 : 4);
        EXPECT_NE(e.state & kStateBit28, 0u);
    }
}

// A choosing enemy that finds no party role to aim at gives the turn back:
// nobody holds the turn, time runs, the next choosing turn chooses anew.
TEST_F(TurnStartTest, AChoosingEnemyWithNobodyToAimAtGivesTheTurnBack) {
    Member(0, 0).SetOut(1);
    Member(1, 1).SetOut(1);
    MonRole& e = Enemy(0);
    Enemy0Chooses();
    RunEnemyStep(0);
    ExpectTurnGivenBack();
    EXPECT_EQ(e.HasActed(), 0u);
}

}  // namespace
