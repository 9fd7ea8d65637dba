// An enemy with a special ability aims it at the first standing enemy whose
// life is low (below a third of its maximum), on the enemies' own side; with
// nobody low it keeps the party target it drew.
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

constexpr uint16_t kOgre = 301, kBite = 402;
constexpr uint16_t kPlainAction = 10, kBiteAction = 12;

class WeakEnemySpecialTest : public NoGuardsTest<EnemyTest> {
protected:
    void SetUp() override {
        NoGuardsTest<EnemyTest>::SetUp();
        gOpeningSlot = 0x80;
    }
};

TEST_F(WeakEnemySpecialTest, TheSpecialGoesToTheFirstLowEnemy) {
    struct Case {
        uint32_t secondLife;  // of 900
        int target;
        int onEnemies;
    };
    const Case cases[] = {{299, 1, 1}, {300, 0, 0}, {900, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondLife);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        Member(0, 0);
        Member(1, 1);
        Member(2, 2);
        MonsterSpec m;
        m.level = 10;
        m.life = 900;
        m.attackAction = kPlainAction;
        m.slotId[5] = kBite;
        m.specialSwitch = 1;
        m.escapeChance = 0;
        Table({{kOgre, MonsterRecordBytes("Ogre", m)}, {kBite, Object("Bite", kBiteAction)}},
              {{kPlainAction, Action(20, 0x10)}, {kBiteAction, Action(45, 0, 0, 9)}});
        MonRole& e = SetUpEnemy(0, kOgre);
        MonRole& other = SetUpEnemy(1, kOgre);
        other.SetMonLife(c.secondLife);
        ASSERT_EQ(e.HasMonSpecial(), 1u);
        gMonCommandWord[0] = 0;
        gMonTarget = -1;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 0;
        gCurRole.kind = 2;
        GetCom = 1;
        Stop = mStop = 1;
        gBattleLive = 0;
        ScriptRandom({});  // the drawn target slot 0; the special's roll 0: its first slot
        RunEnemyStep(0);
        EXPECT_EQ(e.HasActed(), 1u);
        EXPECT_EQ(e.GetActionTarget(), c.target);
        EXPECT_EQ(gMonCommands[0].commandSet, c.onEnemies);
    }
}

}  // namespace
