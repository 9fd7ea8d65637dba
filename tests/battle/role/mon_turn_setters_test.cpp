// An enemy's turn clearing (its action's amount word, its timer, its special
// act, its acted and chosen marks and its action name, and nothing else of
// the action) and the battle script's carried and attack slot setters slot
// by slot: a 0 leaves its word as it was.
#include <cstring>

#include "tests/battle/role/enemy_fixture.h"

namespace {

class MonTurnSettersPinsTest : public EnemyTest {
protected:
    MonRole& Loaded() {
        MonsterSpec m;
        for (int i = 0; i < 5; ++i) {
            m.slotId[i] = uint16_t(50 + i);
            m.slotCount[i] = uint16_t(5 + i);
        }
        Table({{301, MonsterRecordBytes("Ogre", m)}});
        return SetUpEnemy(0, 301);
    }
};

TEST_F(MonTurnSettersPinsTest, ClearingTheTurnClearsItsMarksOnly) {
    MonRole& e = Loaded();
    e.action.word24 = 30;
    e.action.value = 77;
    e.action.duration = 4;
    e.actionTimer = 9;
    e.specialAct = 5;
    e.acted = 1;
    e.commandChosen = 1;
    std::strcpy(e.actionName, "Bite");
    e.ClearMonTurn();
    EXPECT_EQ(e.action.word24, 0);
    EXPECT_EQ(e.actionTimer, 0u);
    EXPECT_EQ(e.specialAct, 0u);
    EXPECT_EQ(e.acted, 0u);
    EXPECT_EQ(e.commandChosen, 0u);
    for (const char c : e.actionName) EXPECT_EQ(c, 0);
    EXPECT_EQ(e.action.value, 77u);
    EXPECT_EQ(e.action.duration, 4);
}

// Slots 0..2 are carried, 3 and 4 the attack objects; originals 50+i / 5+i.
TEST_F(MonTurnSettersPinsTest, TheSlotSettersWriteEachGivenWord) {
    struct Case {
        const char* what;
        bool carried;
        uint16_t v[6];
        uint16_t ids[5], counts[5];
    };
    const Case cases[] = {
        {"carried: all given", true, {11, 1, 12, 2, 13, 3}, {11, 12, 13, 53, 54}, {1, 2, 3, 8, 9}},
        {"carried: ids only", true, {11, 0, 12, 0, 13, 0}, {11, 12, 13, 53, 54}, {5, 6, 7, 8, 9}},
        {"carried: counts only", true, {0, 1, 0, 2, 0, 3}, {50, 51, 52, 53, 54}, {1, 2, 3, 8, 9}},
        {"carried: the third only", true, {0, 0, 0, 0, 13, 3}, {50, 51, 13, 53, 54}, {5, 6, 3, 8, 9}},
        {"attack: all given", false, {21, 1, 22, 2}, {50, 51, 52, 21, 22}, {5, 6, 7, 1, 2}},
        {"attack: the first id", false, {21, 0, 0, 0}, {50, 51, 52, 21, 54}, {5, 6, 7, 8, 9}},
        {"attack: the first count", false, {0, 1, 0, 0}, {50, 51, 52, 53, 54}, {5, 6, 7, 1, 9}},
        {"attack: the second id", false, {0, 0, 22, 0}, {50, 51, 52, 53, 22}, {5, 6, 7, 8, 9}},
        {"attack: the second count", false, {0, 0, 0, 2}, {50, 51, 52, 53, 54}, {5, 6, 7, 8, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonRole& e = Loaded();
        if (c.carried)
            e.SetMonCarried(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
        else
            e.SetMonAttackItems(c.v[0], c.v[1], c.v[2], c.v[3]);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(MonSlotId(e.monRecord, i), c.ids[i]) << i;
            EXPECT_EQ(MonSlotCount(e.monRecord, i), c.counts[i]) << i;
        }
    }
}

}  // namespace
