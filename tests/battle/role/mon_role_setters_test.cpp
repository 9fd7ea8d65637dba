// The battle script's element setter writes the five element bytes and no
// byte past them (the one behind the fifth stays as it was).
#include "tests/battle/role/enemy_fixture.h"

namespace {

class MonRoleSettersPinsTest : public EnemyTest {};

TEST_F(MonRoleSettersPinsTest, TheElementSetterWritesFiveBytesOnly) {
    MonsterSpec m;
    m.tint = 9;
    Table({{301, MonsterRecordBytes("Ogre", m)}});
    MonRole& e = SetUpEnemy(0, 301);
    const uint16_t values[6] = {1, 2, 0xFFFE, 4, 5, 0x77};  // a sixth value the setter never reads
    e.SetMonElements(values);
    const int8_t expected[5] = {1, 2, -2, 4, 5};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(MonElementOf(e.monRecord, k), expected[k]) << k;
    EXPECT_EQ(ObjByteAt(e.monRecord, mon::kElements + 5), 0);
    EXPECT_EQ(e.GetMonClass(), 9);
}

}  // namespace

namespace {

class MonRoleSlotPinsTest : public EnemyTest {};

// The set-up takes the side, the slot and the maximum life from its slot
// record and the monster.
TEST_F(MonRoleSlotPinsTest, TheSetUpTakesTheSideOfItsSlot) {
    MonsterSpec m;
    m.life = 640;
    Table({{301, MonsterRecordBytes("Ogre", m)}});
    for (const uint32_t side : {0u, 1u}) {
        SCOPED_TRACE(side);
        MonRole& r = gMonRoles[0];
        r.ResetRoleForBattle();
        r.side = 1 - side;
        BattleSlot s{};
        s.spriteSet = 301;
        s.homeX = 210;
        s.homeY = 190;
        s.side = side;
        r.SetupMonRole(&s, 301);
        EXPECT_EQ(r.side, side);
        EXPECT_EQ(r.slot.homeX, 210);
        EXPECT_EQ(r.savedSlot.homeY, 190);
        EXPECT_EQ(r.MonLifeMax(), 640u);
        EXPECT_EQ(r.extraLife, 0);
    }
}

}  // namespace
