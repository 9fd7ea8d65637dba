// The talisman spirit's strike back at the end of an enemy's turn, at its
// bounds: the first member as the target, the spirit's half life and its
// obedience roll.
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class StrikeBackTest : public RoleTest {
protected:
    void SetUp() override {
        RoleTest::SetUp();
        gBattleStart.guardCount = 0;
        gBattleStart.spiritFlags = 0;
        gOpeningSlot = 0x80;
    }
    void TearDown() override {
        gBattleStart.guardCount = 0;
        gBattleStart.spiritFlags = 0;
        RoleTest::TearDown();
    }
};

// When an enemy's one-target action on party slot 0 ends, the spirit (slot
// 1 here) strikes back at it, first in the queue, when its life is not
// below half its maximum and it obeys (Random(100) + 1 <= its affinity of
// 60 while its obedience test is pending).
TEST_F(StrikeBackTest, TheSpiritStrikesBackAtTheEnemyOfTheFirstMember) {
    struct Case {
        const char* what;
        int target;  // the enemy's, party slot
        int16_t spiritLife;  // of 100
        bool obeyTest;
        int draw;
        bool strikes;
    };
    const Case cases[] = {
        {"at half its life, obeying", 0, 50, true, 59, true},
        {"below half", 0, 49, true, 59, false},
        {"the roll above the affinity", 0, 100, true, 60, false},
        {"no obedience test pending", 0, 100, false, 0, false},
        {"another member was the target", 1, 100, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gBattleStart.spiritFlags = 1 | (1u << 16);
        Member(0, 0);
        Member(2, 2);
        ManRole& g = Member(1, 1, 100);
        g.member = 0;
        g.spirit = 1;
        g.battleAffinity = 60;
        gMemberStats[1].gauge[0] = c.spiritLife;
        if (c.obeyTest) g.spiritEvents |= 0x2;
        MonRole& e = Enemy(0);
        gCurRole.id = 0;
        gCurRole.kind = 2;
        GetCom = 1;
        Stop = mStop = 1;
        e.command = 100;  // over at once
        e.BeginRoleAction(int16_t(c.target));
        ScriptRandom({c.draw});
        RunEnemyStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(gAllyQueued[1], c.strikes ? 1 : 0);
        EXPECT_EQ(gAttackOrder[0].id, c.strikes ? kFirstManId + 1 : -1);
        if (c.strikes) {
            EXPECT_EQ(g.HasActed(), 1u);
            EXPECT_EQ(g.GetActionTarget(), 0);
            EXPECT_EQ(g.GetCommand(), 1);
        }
    }
}

}  // namespace
