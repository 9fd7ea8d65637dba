// The talisman spirit's turn at its edges: an object that helps the party is
// used on the party's side.
#include <cstring>

#include "battle/battle_start.h"
#include "battle/manrole/man_battle.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "world/party/item_list.h"
#include "world/spirit/spirit.h"

namespace {

constexpr uint16_t kBolt = 601, kWard = 603;
constexpr uint16_t kBoltAction = 31, kWardAction = 33;

class SpiritRulesTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        FreeItemLists();
        ResetManBattle();
        Table({{kBolt, ObjectRecordBytes("Bolt", 0x8, {{13, kBoltAction}, {14, 0x8000 | 20}})},
               {kWard, ObjectRecordBytes("Ward", 0x4, {{13, kWardAction}, {14, 0x8000 | 90}})}},
              {{kBoltAction, Action(40)}, {kWardAction, Action(0, 0, 0, 0, 0x20000000)}});
        gOpeningSlot = 0x80;
    }
    void TearDown() override {
        gBattleStart.spiritFlags = 0;
        FreeItemLists();
        ResetSpirit();
        EnemyTest::TearDown();
    }
    // The spirit in party slot 2, order 1, affinity 60, its objects Bolt
    // (type 0x8, on enemies) and Ward (type 0x4, on the party).
    static ManRole& Spirit() {
        SpiritRecord& s = gSpirit;
        std::memset(&s, 0, sizeof s);
        std::strcpy(s.name, "Wisp");
        s.Field(4) = 60;
        s.Field(kSpiritStageField) = 12;
        s.Field(60) = 200;
        s.Field(61) = 100;
        s.Field(70) = kBolt;
        s.Field(71) = kWard;
        ManRole& r = gManRoles[2];
        r.ResetRoleForBattle();
        r.spiritOrder = 1;
        BattleSlot slot{};
        slot.spriteSet = 92;
        slot.side = 1;
        r.SetupGhostRole(&slot, &s);
        gBattleManCount = 3;
        gBattleStart.spiritFlags = 1 | (2u << 16);
        return r;
    }
};

// The spirit obeys (a roll of 1 against its affinity 60), takes its own
// object (half: 60), the second one (the Ward): the turn that uses it aims at
// the party, on a standing member.
TEST_F(SpiritRulesTest, AnObjectThatHelpsThePartyIsUsedOnTheParty) {
    Member(0, 0);
    Member(1, 1);
    Enemy(0);
    ManRole& g = Spirit();
    for (int i = 0; i < kCombatantIds; ++i) gArrangeOrder[i] = -1;
    gBattleLive = 1;
    g.gauge = uint16_t(gGaugeFull);
    ScriptRandom({0, 60, 1});
    RunPartyMemberStep(2);
    ASSERT_STREQ(g.actionName, "Ward");
    const AttackOrderEntry& turn = gCurRole.id == 22 ? gCurRole : gAttackOrder[0];
    ASSERT_EQ(turn.id, 22);
    EXPECT_TRUE(TurnAimsAtParty(turn));
    EXPECT_TRUE(g.GetActionTarget() == 0 || g.GetActionTarget() == 1) << g.GetActionTarget();
}

}  // namespace
