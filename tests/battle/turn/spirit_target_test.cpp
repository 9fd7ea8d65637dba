// The talisman spirit's target at a full gauge, as its events replace the
// enemy it drew: a weak member to help (0x4), an enemy or a member without
// the prepared action's effect (0x8, 0x10), and the weakest member to tend
// (0x20) with the heal it pays from its own spirit, passing over a member
// out, a guard or a stone member.
#include "battle/role/effect_node.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

constexpr int kSpiritSlot = 3;
constexpr int32_t kOnParty = int32_t(0x80000000u);

class SpiritTargetTest : public NoGuardsTest<EdgeTest> {
protected:
    // Members in slots 0..2 with the given lives of lifeMax (500 unless
    // given), the spirit in slot 3 (its spirit given, of spiritMax), two
    // enemies; the spirit's gauge is full.
    ManRole& Field(const int16_t (&lives)[3], uint16_t events, uint32_t affinity, uint16_t order = 0,
                   int16_t spirit = 100, int16_t lifeMax = 500, int16_t spiritMax = 100) {
        ResetBattleServices();
        gOpeningSlot = 0x80;
        for (int s = 0; s < 3; ++s) {
            Member(s, s, lifeMax);
            gMemberStats[s].gauge[0] = lives[s];
        }
        ManRole& g = Member(kSpiritSlot, kSpiritSlot, 500, spiritMax);
        gMemberStats[kSpiritSlot].gauge[1] = spirit;
        g.member = 0;
        g.spirit = 1;
        g.battleAffinity = affinity;
        g.spiritOrder = order;
        g.spiritEvents = events;
        g.action.mask = 0x20000000;  // the prepared action: defence up
        gBattleStart.spiritFlags = 1 | (uint32_t(kSpiritSlot) << 16);
        Enemy(0);
        Enemy(1);
        gBattleLive = 1;
        gCurRole.id = -1;
        Stop = mStop = 0;
        g.gauge = uint16_t(gGaugeFull);
        return g;
    }
    static void DefenceUp(Role& r) {
        ActionRecord up = battle_rules::Assist(0x20000000, 5);
        ASSERT_EQ(r.ApplyAssistEffect(&up), 1u);
    }
};

// Events 0x4, 0x8 and 0x10 at their affinity bounds. The spirit drew
// enemy 0 first.
TEST_F(SpiritTargetTest, TheEventsReplaceTheDrawnEnemy) {
    struct Case {
        const char* what;
        uint16_t events;
        uint32_t affinity;
        uint16_t order;
        int16_t lives[3];
        bool member0Up, enemy0Up;
        int32_t target;  // gAutoTarget
    };
    const Case cases[] = {
        {"0x4: the first member below half", 0x4, 51, 0, {500, 250, 249}, false, false, kOnParty | 3},
        {"0x4 below affinity 51: the enemy", 0x4, 50, 0, {500, 250, 249}, false, false, 1},
        {"0x8: the first enemy without the effect", 0x8, 81, 3, {500, 500, 500}, false, true, 2},
        {"0x8 for order 1", 0x8, 81, 1, {500, 500, 500}, false, true, 2},
        {"0x8 for another order: the enemy drawn", 0x8, 81, 2, {500, 500, 500}, false, true, 1},
        {"0x8 below affinity 81", 0x8, 80, 3, {500, 500, 500}, false, true, 1},
        {"0x10: the first member without the effect", 0x10, 81, 0, {500, 500, 500}, true, false, kOnParty | 2},
        {"0x10 below affinity 81", 0x10, 80, 0, {500, 500, 500}, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& g = Field(c.lives, c.events, c.affinity, c.order);
        if (c.member0Up) DefenceUp(gManRoles[0]);
        if (c.enemy0Up) DefenceUp(gMonRoles[0]);
        ScriptRandom({0, 0, 0, 0, 0, 0});
        RunPartyMemberStep(kSpiritSlot);
        EXPECT_EQ(gAutoTarget, c.target);
        // Its action begins on that target at once.
        EXPECT_EQ(g.HasActed(), 1u);
        EXPECT_EQ(g.GetActionTarget(), (c.target & 0x7FFFFFFF) - 1);
        EXPECT_EQ(g.spiritEvents & c.events, 0);  // each event is taken
    }
}

// Event 0x20 tends the last member below a third of its life (exactly a
// third is not below) whose life bar is below the first standing member's,
// which is the measure (also when it may not be tended itself) and so never
// tended itself; a member out, a guard or a stone member is passed over.
// The spirit pays 70 % of that member's maximum less its life from its own
// spirit (40 % of that at least), plays act 6071 and marks its command as
// set. Without a member to tend it takes the enemy with the top score.
TEST_F(SpiritTargetTest, EventTwentyTendsTheWeakestMember) {
    enum Skip { kNone, kOut, kGuard, kStone };
    struct Case {
        const char* what;
        int16_t lifeMax;
        int16_t lives[3];  // of lifeMax
        int skipSlot;
        Skip skip;
        int16_t spiritMax;
        int16_t spirit;
        int32_t target;  // gAutoTarget; 0: the turn passes
        int16_t spiritAfter;
    };
    const Case cases[] = {
        {"the last one below a third", 500, {500, 100, 166}, -1, kNone, 100, 300, kOnParty | 3, 300 - (350 - 166)},
        {"at a third: not tended", 500, {500, 100, 167}, -1, kNone, 100, 300, kOnParty | 2, 300 - (350 - 100)},
        {"the spirit pays what it has", 500, {500, 100, 500}, -1, kNone, 100, 100, kOnParty | 2, 0},
        {"below 40 %: the turn passes", 500, {500, 100, 500}, -1, kNone, 100, 99, 0, 99},
        {"nobody to tend: the top enemy", 500, {500, 400, 500}, -1, kNone, 100, 300, 2, 300},
        {"just below a third", 300, {300, 99, 300}, -1, kNone, 300, 300, kOnParty | 2, 300 - (210 - 99)},
        {"exactly a third", 300, {300, 100, 300}, -1, kNone, 300, 300, 2, 300},
        {"the measure itself is low", 300, {99, 300, 300}, -1, kNone, 300, 300, 2, 300},
        {"the measure out: slot 1 measures", 300, {300, 99, 50}, 0, kOut, 300, 300, kOnParty | 3, 300 - (210 - 50)},
        {"a guard passed over", 300, {300, 99, 300}, 1, kGuard, 300, 300, 2, 300},
        {"a stone member passed over", 300, {300, 99, 300}, 1, kStone, 300, 300, 2, 300},
        {"a stone first member still measures", 300, {300, 99, 300}, 0, kStone, 300, 300, kOnParty | 2,
         300 - (210 - 99)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& g = Field(c.lives, 0x20, 100, 7, c.spirit, c.lifeMax, c.spiritMax);
        if (c.skipSlot >= 0) {
            ManRole& k = gManRoles[c.skipSlot];
            if (c.skip == kOut) k.out = 1;
            if (c.skip == kGuard) k.guard = 1;
            if (c.skip == kStone) CarryEffect(k, kEffectStone, true, 3);
        }
        gEnemyScore[1] = 5;
        ScriptRandom({0, 99, 0, 0, 0});
        RunPartyMemberStep(kSpiritSlot);
        EXPECT_EQ(gAutoTarget, c.target);
        EXPECT_EQ(gMemberStats[kSpiritSlot].gauge[1], c.spiritAfter);
        const bool heals = (c.target & kOnParty) != 0;
        EXPECT_EQ(gManHitAct[kSpiritSlot], heals ? 6071u : 0u);
        if (c.target != 0) {
            // Its turn is queued with the command marked as set for a heal.
            ASSERT_EQ(gAttackOrder[0].id, kFirstManId + kSpiritSlot);
            EXPECT_EQ(gAttackOrder[0].manCommandSet, heals ? 1 : 0);
        }
        EXPECT_EQ(g.HasActed(), c.target != 0 ? 1u : 0u);
        if (c.target != 0) {
            EXPECT_EQ(g.GetActionTarget(), (c.target & 0x7FFFFFFF) - 1);
        }
    }
}

}  // namespace
