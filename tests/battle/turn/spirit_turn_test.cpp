// The talisman spirit's own choice when its gauge fills: its event 0x4
// (affinity 51 and up) helps the first party role below half its life that
// stands and is neither a guard, the spirit nor stone; without one it aims
// at the enemy the player last targeted.
#include <vector>

#include "base/memory.h"
#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/turn/spirit_slot.h"

namespace {

class SpiritTurnPinsTest : public NoGuardsTest<RoleTest> {
protected:
    void SetUp() override {
        NoGuardsTest<RoleTest>::SetUp();
        gOpeningSlot = 0x80;
    }
    static void Stone(Role& r) { CarryEffect(r, kEffectStone, true); }
};

TEST_F(SpiritTurnPinsTest, EventFourHelpsTheFirstStandingMemberBelowHalfItsLife) {
    struct Case {
        const char* what;
        int16_t life0, life2, life3;  // of 500: slots 0, 2 and 3 (slot 1 the spirit)
        bool stone0, guard3;
        uint32_t affinity;
        int32_t autoTarget;
    };
    const uint32_t party = 0x80000000u;
    const Case cases[] = {
        {"slot 0 below half", 249, 100, 100, false, false, 60, int32_t(1 | party)},
        {"slot 0 at half", 250, 100, 100, false, false, 60, int32_t(3 | party)},
        {"slot 0 stone", 100, 100, 100, true, false, 60, int32_t(3 | party)},
        {"only a guard below half", 500, 500, 100, false, true, 60, 4},
        {"nobody below half", 500, 500, 500, false, false, 60, 4},
        {"affinity 50", 100, 100, 100, false, false, 50, 4},
        {"affinity 51", 100, 100, 100, false, false, 51, int32_t(1 | party)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& a = Member(0, 0);
        ManRole& g = Member(1, 1);
        Member(2, 2);
        ManRole& d = Member(3, 3);
        gMemberStats[0].gauge[0] = c.life0;
        gMemberStats[2].gauge[0] = c.life2;
        gMemberStats[3].gauge[0] = c.life3;
        gMemberStats[1].gauge[0] = 10;  // the spirit itself is low: never its own target
        if (c.stone0) Stone(a);
        if (c.guard3) {
            d.member = 0;
            d.guard = 1;
        }
        g.member = 0;
        g.spirit = 1;
        g.battleAffinity = c.affinity;
        g.spiritEvents |= 0x4;
        gBattleStart.spiritFlags = 1 | (1u << 16);
        for (int i = 0; i < 4; ++i) Enemy(i);
        gLastPlayerTarget = 4;  // enemy 3
        Stop = mStop = 0;
        gBattleLive = 1;
        g.gauge = uint16_t(gGaugeFull);
        RunPartyMemberStep(1);
        EXPECT_EQ(gAutoTarget, c.autoTarget);
        EXPECT_EQ(g.GetActionTarget(), (c.autoTarget & 0x7FFFFFFF) - 1);
        EXPECT_EQ(MS, 1);
        EXPECT_EQ(g.spiritEvents & 0x4, 0) << "the event is taken";
        gBattleStart.spiritFlags = 0;
    }
}

}  // namespace

namespace {

class SpiritOrderPinsTest : public NoGuardsTest<RoleTest> {};

// Orders 5 and 6 take the last standing enemy whose attack plus life lies
// strictly below (5) or above (6) the first standing enemy's; an equal one
// is passed over.
TEST_F(SpiritOrderPinsTest, AnEnemyEqualToTheFirstIsPassedOver) {
    struct Case {
        uint16_t order;
        uint32_t life[3];
        int target;
    };
    const Case cases[] = {
        {5, {300, 200, 300}, 1}, {6, {300, 400, 300}, 1}, {5, {300, 300, 300}, 0},
        {6, {300, 300, 300}, 0}, {5, {300, 400, 100}, 2}, {6, {300, 100, 400}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " lives " << c.life[0] << "/" << c.life[1] << "/"
                                        << c.life[2]);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0);
        Member(1, 1);
        ManRole& g = SpiritInSlot(1);
        for (int i = 0; i < 3; ++i) Enemy(i, c.life[i]);
        g.SetGhostOrder(c.order);
        gLastPlayerTarget = 3;
        gBattleLive = 1;
        Stop = mStop = 0;
        g.gauge = uint16_t(gGaugeFull);
        RunPartyMemberStep(1);
        EXPECT_EQ(g.GetActionTarget(), c.target);
        gBattleStart.spiritFlags = 0;
    }
}

}  // namespace
