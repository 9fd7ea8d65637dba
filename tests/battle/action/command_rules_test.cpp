// The command application at its edges, with fake performers: the
// strength of the weapon skills' assists and the enemy codes 9, 11 and 12.
#include "battle/role/effect_node.h"
#include "tests/battle/action/action_fixture.h"
#include "world/org/count_list.h"

namespace {

class CommandRulesTest : public ActionTest {
protected:
    static EffectNode* NodeOf(const Role& r, uint32_t kind) {
        for (EffectNode* n = r.effects; n != nullptr; n = n->next)
            if (n->kind == kind) return n;
        return nullptr;
    }
    int RunParty(int slot, int target) {
        return FramesUntilDone([&] { return PartyFrame(slot, target); });
    }
    int RunEnemy(int id, int target) {
        return FramesUntilDone([&] { return EnemyFrame(id, target); });
    }
};

// The weapon skills 28, 29 and 32 give their assist with the strength
// L x 4 / 100 + 2, L the skill's level.
TEST_F(CommandRulesTest, TheWeaponSkillsAssistIsFourPercentOfItsLevelPlusTwo) {
    const struct {
        uint16_t code;
        uint32_t kind;
        int level;
        uint16_t strength;
    } cases[] = {
        {28, 0x10000000u, 0, 2},  {28, 0x10000000u, 24, 2}, {28, 0x10000000u, 25, 3},
        {29, 0x8000000u, 50, 4},  {32, 0x2000000u, 100, 6}, {32, 0x2000000u, 99, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at " << c.level);
        ResetBattleServices();
        FreeFameLists();
        ManRole& m = Party(0, 0);
        Enemy(0);
        m.treasureId[0] = 700;
        m.treasure[0].w[kObjAltWord] = c.code;
        m.treasure[0].w[kObjGrowthMax] = 100;
        SetCountPercent(&gFameList3, 700, 100, c.level);
        Turn(20);
        m.BeginRoleAction(0);
        m.SetCommand(c.code);
        ASSERT_GT(RunParty(0, 0), 0);
        const EffectNode* n = NodeOf(m, c.kind);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->value, c.strength);
    }
}

// Enemy code 9: the party role's defeat display; when it is over the role's
// command is cleared, it leaves the queue, a member in slots 0..3 counts as
// downed, and its menus close.
TEST_F(CommandRulesTest, EnemyCodeNineEndsAPartyRolesFall) {
    for (const int slot : {1, 3, 4}) {
        SCOPED_TRACE(slot);
        ResetBattleServices();
        MonRole& e = Enemy(0);
        for (int s = 0; s <= slot; ++s) Party(s, s < 4 ? s : 0);
        ManRole& m = gManRoles[slot];
        m.command = 1;
        InsertAttackOrder(1, kFirstManId + slot, -1);
        SEL = kFirstManId + slot;
        Turn(0);
        e.BeginRoleAction(int16_t(slot));
        e.SetCommand(9);
        ASSERT_GT(RunEnemy(0, slot), 0);
        EXPECT_EQ(m.GetCommand(), 0);
        EXPECT_EQ(gAttackOrder[0].id, -1);
        EXPECT_EQ(gDownedMen, slot <= 3 ? 1 : 0);
        EXPECT_EQ(SEL, 0);
    }
}

// Enemy codes 11 and 12, the two halves of its fade: 11 clears its status bit
// 0x1000 and its target flag, 12 sets both; each sets act slot 8.
TEST_F(CommandRulesTest, EnemyCodesElevenAndTwelveFadeTheEnemyOutAndIn) {
    for (const uint16_t code : {uint16_t(11), uint16_t(12)}) {
        SCOPED_TRACE(code);
        ResetBattleServices();
        Party(0, 0);
        MonRole& e = Enemy(0);
        Enemy(1);
        const bool in = code == 12;
        if (!in) {
            e.status |= kStatusTargeted;
            e.SetRoleTargetFlag(1);
        }
        Turn(0);
        e.BeginRoleAction(0);
        e.SetCommand(code);
        ASSERT_GT(RunEnemy(0, 0), 0);
        EXPECT_EQ((e.status & kStatusTargeted) != 0, in);
        EXPECT_EQ(e.IsRoleTargeted(), in ? 1u : 0u);
        EXPECT_EQ(e.actNumberSlot, 8);
        EXPECT_EQ(fMenu, 0);  // enemies still stand: no victory
    }
}

}  // namespace
