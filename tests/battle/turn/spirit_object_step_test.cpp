// The spirit whose gauge fills with one of its objects prepared: the
// object's act becomes the hit its action plays; an object on the enemy is
// aimed at the enemy, an object that helps the party is used on the
// party's side, on a member it may help (the only one here).
#include <cstring>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/manrole/man_battle.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/manrole/spirit_objects_fixture.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "world/party/item_list.h"
#include "world/spirit/spirit.h"

namespace {

constexpr int kSpiritSlot = 4;

class SpiritObjectStepTest : public SpiritObjectsTest {
protected:
    void SetUp() override {
        SpiritObjectsTest::SetUp();
        gBattleStart.guardCount = 0;
        gOpeningSlot = 0x80;
    }
    // The spirit in party slot 4 (order 1, affinity 60) with its objects.
    ManRole& Spirit() {
        ManRole& r = SpiritObjectsTest::Spirit(kWard, kStrike, kPlain, kMend);
        gBattleStart.spiritFlags = 1 | (uint32_t(kSpiritSlot) << 16);
        return r;
    }
};

TEST_F(SpiritObjectStepTest, ThePreparedObjectChoosesTheSide) {
    struct Case {
        const char* what;
        int object;  // the spirit's object drawn: 0 the ward, 1 the strike
        uint16_t hitAct;
        int32_t onParty;
        int32_t autoTarget;
        int target;
    };
    const Case cases[] = {
        {"the strike: on the enemy aimed at last", 1, 501, 0, 2, 1},
        {"the ward: on the member it may help", 0, 503, 1, int32_t(0x80000001u), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Member(0, 0);
        for (int s = 1; s < kSpiritSlot; ++s) Member(s, s).out = 1;
        ManRole& g = Spirit();
        Enemy(0);
        Enemy(1);
        gLastPlayerTarget = 2;
        gBattleLive = 1;
        gCurRole = EmptyOrderEntry();
        Stop = mStop = 0;
        g.gauge = uint16_t(gGaugeFull);
        // It obeys; the half roll prepares an object; the object drawn.
        ScriptRandom({0, 50, c.object});
        RunPartyMemberStep(kSpiritSlot);
        EXPECT_EQ(gManHitAct[kSpiritSlot], c.hitAct);
        EXPECT_EQ(gAutoTarget, c.autoTarget);
        EXPECT_EQ(g.HasActed(), 1u);
        EXPECT_EQ(g.GetActionTarget(), c.target);
        EXPECT_EQ(g.GetSubCommand(), 2);
        ASSERT_EQ(gAttackOrder[0].id, kFirstManId + kSpiritSlot);
        EXPECT_EQ(gAttackOrder[0].manCommandSet, c.onParty);
        EXPECT_EQ(gAttackOrder[0].wholeSide, 0);
        ResetBattleServices();
    }
}

}  // namespace
