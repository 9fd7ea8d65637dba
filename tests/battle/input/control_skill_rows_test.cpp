// The member who controls an enemy gets a panel of two rows, one for each
// object the enemy carries and one for each of its two skills, the first
// skill counted as well as the second.
#include "battle/action/action_state.h"
#include "battle/input/input_common.h"
#include "battle/input/menu_choice.h"
#include "battle/input/input_state.h"
#include "tests/battle/role/enemy_fixture.h"

namespace {

constexpr uint16_t kOgre = 301, kBite = 402, kGust = 404;
constexpr uint16_t kPlainAction = 10, kBiteAction = 12, kGustAction = 14;

class ControlRowsTest : public EnemyTest {};

TEST_F(ControlRowsTest, EachSkillOfTheControlledEnemyAddsARow) {
    struct Case {
        uint16_t first, second;  // the skills' objects
        int rows;
    };
    const Case cases[] = {{kBite, 0, 3}, {0, kGust, 3}, {kBite, kGust, 4}, {0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        MonsterSpec m;
        m.level = 10;
        m.life = 900;
        m.attackAction = kPlainAction;
        m.slotId[3] = c.first;
        m.slotId[4] = c.second;
        Table({{kOgre, MonsterRecordBytes("Ogre", m)},
               {kBite, Object("Bite", kBiteAction)},
               {kGust, Object("Gust", kGustAction)}},
              {{kPlainAction, Action(20, 0x10)}, {kBiteAction, Action(45, 0, 0, 9)}, {kGustAction, Action(25)}});
        SetUpEnemy(0, kOgre);
        Member(0, 0);
        SEL = kFirstManId;
        gController = 0;
        gControlledEnemy = 0;
        fMenu = kMenuNone;
        gControlRows = 9;
        OpenIconMenu();
        EXPECT_EQ(fMenu, kMenuControl);
        EXPECT_EQ(gControlRows, c.rows);
    }
}

}  // namespace
