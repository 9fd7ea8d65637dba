// An enemy's special ability goes to the first standing enemy whose life is
// low (below a third of its maximum), on the enemies' own side; a unique
// enemy helps only itself; an enemy that is out is passed over; with nobody
// low the drawn party target stays.
// The drawn slot stays the noted target either way.
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

constexpr uint16_t kOgre = 301, kBite = 402;
constexpr uint16_t kPlainAction = 10, kBiteAction = 12;

class WeakEnemyStepTest : public OpeningOverTest<EnemyTest> {};

TEST_F(WeakEnemyStepTest, TheSpecialHelpsTheFirstLowEnemyAndAUniqueOneOnlyItself) {
    struct Case {
        const char* what;
        int actor;
        bool unique;
        uint32_t life[3];  // of 900
        int outEnemy;      // -1 none
        int target;
        int onEnemies;
    };
    // Party slot 1 is drawn.
    const Case cases[] = {
        {"nobody low", 0, false, {900, 900, 900}, -1, 1, 0},
        {"enemy 0 low", 1, false, {299, 900, 900}, -1, 0, 1},
        {"the last enemy low", 0, false, {900, 900, 299}, -1, 2, 1},
        {"a third of the life is not low", 0, false, {900, 900, 300}, -1, 1, 0},
        {"the first of two low", 2, false, {299, 900, 299}, -1, 0, 1},
        {"a low enemy out is passed over", 0, false, {900, 299, 299}, 1, 2, 1},
        {"unique: another low", 0, true, {900, 900, 299}, -1, 1, 0},
        {"unique: itself low", 2, true, {299, 900, 299}, -1, 2, 1},
        {"unique enemy 0: itself low", 0, true, {299, 900, 900}, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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
        for (int i = 0; i < 3; ++i) {
            MonRole& x = SetUpEnemy(i, kOgre);
            x.SetMonLife(c.life[i]);
            if (i == c.outEnemy) x.out = 1;
        }
        MonRole& e = gMonRoles[c.actor];
        if (c.unique) e.monRecord.typeBits |= kObjUnique;
        ASSERT_EQ(e.HasMonSpecial(), 1u);
        gMonCommandWord[c.actor] = 0;
        gMonTarget = -1;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = c.actor;
        gCurRole.kind = 2;
        GetCom = 1;
        Stop = mStop = 1;
        gBattleLive = 0;
        ScriptRandom({1});  // the drawn target slot 1; the special's roll 0: its first slot
        RunEnemyStep(c.actor);
        EXPECT_EQ(e.HasActed(), 1u);
        EXPECT_EQ(gMonTarget, 1);
        EXPECT_EQ(e.GetActionTarget(), c.target);
        EXPECT_EQ(gMonCommands[c.actor].commandSet, c.onEnemies);
        EXPECT_EQ(gMonTimerRunning[c.actor], 1);
    }
}

}  // namespace
