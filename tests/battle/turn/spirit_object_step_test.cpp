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
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "world/party/item_list.h"
#include "world/spirit/spirit.h"

namespace {

constexpr uint16_t kStrike = 651, kWard = 653, kMend = 654, kPlain = 655;
constexpr uint16_t kStrikeAction = 41, kWardAction = 43, kMendAction = 44, kPlainAction = 45;
constexpr int kSpiritSlot = 4;

class SpiritObjectStepTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        FreeItemLists();
        ResetManBattle();
        gBattleStart.guardCount = 0;
        gOpeningSlot = 0x80;
        Table({{kStrike, ObjectRecordBytes("Strike", 0x8, {{13, kStrikeAction}, {14, 0x8000 | 20}, {17, 501}})},
               {kWard, ObjectRecordBytes("Ward", 0x4, {{13, kWardAction}, {14, 0x8000 | 30}, {17, 503}})},
               {kMend, ObjectRecordBytes("Mend", 0x1000, {{13, kMendAction}, {14, 0x8000 | 40}, {17, 504}})},
               {kPlain, ObjectRecordBytes("Plain", 0, {{13, kPlainAction}, {14, 0x8000 | 10}, {17, 505}})}},
              {{kStrikeAction, Action(11)},
               {kWardAction, Action(13)},
               {kMendAction, Action(14)},
               {kPlainAction, Action(15)},
               {173, Action(33)}});
    }
    void TearDown() override {
        gBattleStart.spiritFlags = 0;
        FreeItemLists();
        EnemyTest::TearDown();
    }
    // The spirit in party slot 4 (order 1, affinity 60) with its objects.
    ManRole& Spirit() {
        SpiritRecord& s = gSpirit;
        std::memset(&s, 0, sizeof s);
        std::strcpy(s.name, "Wisp");
        s.Field(4) = 60;
        s.Field(kSpiritStageField) = 12;
        s.Field(kSpiritElementField) = 2;
        s.Field(60) = 200;
        s.Field(61) = 100;
        s.Field(63) = 50;
        s.Field(64) = 40;
        s.Field(70) = kWard;
        s.Field(71) = kStrike;
        s.Field(72) = kPlain;
        s.Field(73) = kMend;
        ManRole& r = gManRoles[kSpiritSlot];
        r.ResetRoleForBattle();
        BattleSlot slotRecord{};
        slotRecord.spriteSet = 92;
        slotRecord.side = 1;
        r.SetupGhostRole(&slotRecord, &s);
        r.SetGhostOrder(1);
        r.spiritEvents = 0;
        if (gBattleManCount < 5) gBattleManCount = 5;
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
