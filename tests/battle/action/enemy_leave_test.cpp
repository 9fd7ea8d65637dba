// A leaving enemy's defeat display is the plain fade (6) whatever it was
// given before; the call for help on a mirrored field stands its callers
// at 400 and its stage starts at 25 frames with the high bit.
#include "tests/battle/action/action_fixture.h"

namespace {

constexpr uint16_t kMonster = 1000;

class EnemyLeaveTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}});
    }
};

TEST_F(EnemyLeaveTest, ALeavingEnemyFadesWithThePlainDisplay) {
    for (const uint8_t before : {uint8_t(0), uint8_t(3), uint8_t(9)}) {
        SCOPED_TRACE(int(before));
        NewCase();
        Party(0, 0);
        Enemy(0);
        MonRole& e = Enemy(1);
        e.SetDefeatEffect(before);
        Turn(1);
        e.SetCommand(17);
        EXPECT_EQ(ApplyEnemyCommand(1, 0), 1);
        EXPECT_EQ(e.IsOut(), 1u);
        EXPECT_EQ(e.defeated, 1u);
        EXPECT_EQ(e.defeatEffect, 6);
        EXPECT_EQ(gCaptured[1], 1);
    }
}

}  // namespace

namespace {

// An enemy is marked to act on its own side only within the twenty enemy
// slots; a slot outside them is refused with a trace and marks nothing.
TEST_F(EnemyLeaveTest, OnlyAnEnemySlotIsMarkedToActOnItsOwnSide) {
    struct Case {
        int enemy;
        bool marked;
    };
    const Case cases[] = {{0, true}, {19, true}, {-1, false}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        ResetBattleServices();
        const size_t traces = Traces();
        MarkEnemyOnEnemy(c.enemy);
        for (int i = 0; i < kMaxMonRoles; ++i)
            EXPECT_EQ(gMonCommands[i].commandSet, c.marked && i == c.enemy ? 1 : 0) << i;
        EXPECT_EQ(Traces(), traces + (c.marked ? 0 : 1));
    }
}

}  // namespace
