// The spirit's event 0x20 at its bounds: it tends a member below a third of
// its life (exactly a third is not below) whose life bar is below that of
// the first standing party role, which is the measure (also when it may not
// be tended itself) and so never tended itself; a member out, a guard or a
// stone member is passed over.
// Without a member to tend it takes the enemy with the top score.
#include "base/memory.h"
#include "battle/role/effect_node.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

constexpr int kSpiritSlot = 3;
constexpr int32_t kOnParty = int32_t(0x80000000u);

class SpiritTendStepTest : public NoGuardsTest<EdgeTest> {};

TEST_F(SpiritTendStepTest, EventTwentyTendsOnlyBelowAThirdAndBelowTheMeasure) {
    enum Skip { kNone, kOut, kGuard, kStone };
    struct Case {
        const char* what;
        int16_t lives[3];  // of 300
        int skipSlot;
        Skip skip;
        int32_t target;
        int16_t spiritAfter;  // of 300
    };
    const Case cases[] = {
        {"just below a third", {300, 99, 300}, -1, kNone, kOnParty | 2, 300 - (210 - 99)},
        {"exactly a third", {300, 100, 300}, -1, kNone, 2, 300},
        {"the measure itself is low", {99, 300, 300}, -1, kNone, 2, 300},
        {"the measure out: slot 1 measures", {300, 99, 50}, 0, kOut, kOnParty | 3, 300 - (210 - 50)},
        {"a guard passed over", {300, 99, 300}, 1, kGuard, 2, 300},
        {"a stone member passed over", {300, 99, 300}, 1, kStone, 2, 300},
        {"a stone first member still measures", {300, 99, 300}, 0, kStone, kOnParty | 2, 300 - (210 - 99)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        for (int s = 0; s < 3; ++s) {
            Member(s, s, 300);
            gMemberStats[s].gauge[0] = c.lives[s];
        }
        if (c.skipSlot >= 0) {
            ManRole& k = gManRoles[c.skipSlot];
            if (c.skip == kOut) k.out = 1;
            if (c.skip == kGuard) k.guard = 1;
            if (c.skip == kStone) {
                CarryEffect(k, kEffectStone, true, 3);
            }
        }
        ManRole& g = Member(kSpiritSlot, kSpiritSlot, 500, 300);
        g.member = 0;
        g.spirit = 1;
        g.battleAffinity = 100;
        g.spiritOrder = 7;
        g.spiritEvents = 0x20;
        gBattleStart.spiritFlags = 1 | (uint32_t(kSpiritSlot) << 16);
        Enemy(0);
        Enemy(1);
        gEnemyScore[1] = 5;
        gBattleLive = 1;
        gCurRole.id = -1;
        Stop = mStop = 0;
        g.gauge = uint16_t(gGaugeFull);
        ScriptRandom({0, 99, 0, 0, 0});
        RunPartyMemberStep(kSpiritSlot);
        EXPECT_EQ(gAutoTarget, c.target);
        EXPECT_EQ(gMemberStats[kSpiritSlot].gauge[1], c.spiritAfter);
        const bool heals = (c.target & kOnParty) != 0;
        EXPECT_EQ(gManHitAct[kSpiritSlot], heals ? 6071u : 0u);
        EXPECT_EQ(g.HasActed(), 1u);
        EXPECT_EQ(g.GetActionTarget(), (c.target & 0x7FFFFFFF) - 1);
        ASSERT_EQ(gAttackOrder[0].id, kFirstManId + kSpiritSlot);
        EXPECT_EQ(gAttackOrder[0].manCommandSet, heals ? 1 : 0);
    }
}

}  // namespace
