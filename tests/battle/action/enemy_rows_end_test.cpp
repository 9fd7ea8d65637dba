// How each of the enemy's command rows ends in one frame, with performers
// that finish at once: whether the command is over (1) or runs on (0),
// whether the focus word UM is let go (only the rows that end with the focus
// released), and that an ended command leaves no command, second command or
// command owner behind. A target one past its side is no target.
#include <string>

#include "tests/battle/action/action_fixture.h"

namespace {

constexpr uint16_t kMonster = 1000;

class EnemyRowsEndTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}});
    }
};

TEST_F(EnemyRowsEndTest, EachRowEndsWithOrWithoutTheFocus) {
    struct Case {
        const char* what;
        uint16_t command, second;
        int ownSide;
        int target;
        int result;
        int16_t um;        // UM after (7 before)
        int attackCalls;   // of the attack performer
    };
    // Two members, three enemies.
    const Case cases[] = {
        {"over at once (100)", 100, 0, 0, 0, 1, 7, 0},
        {"no command at all", 0, 0, 0, 0, 1, 7, 0},
        {"the walk back", 300, 0, 0, 0, 1, -1, 0},
        {"an attack on the last member", 1, 0, 0, 1, 0, -1, 1},
        {"an attack past the party", 1, 0, 0, 2, 1, -1, 0},
        {"an attack on nobody", 1, 0, 0, -1, 1, -1, 0},
        {"an attack on the last enemy", 1, 0, 1, 2, 1, -1, 1},
        {"an attack past the enemies", 1, 0, 1, 3, 1, -1, 0},
        {"the swallow on its own side", 0, 6, 1, 1, 1, -1, 0},
        {"the swallow past the party", 0, 6, 0, 2, 1, -1, 0},
        {"a defeat display on its own side", 9, 0, 1, 1, 1, 7, 0},
        {"a defeat display past the party", 9, 0, 0, 2, 1, 7, 0},
        {"a defeat display on the last member", 9, 0, 0, 1, 1, 7, 0},
        {"the endless fade", 10, 0, 0, 0, 1, -1, 0},
        {"the appearance", 11, 0, 0, 0, 1, -1, 0},
        {"leaving", 17, 0, 0, 0, 1, 7, 0},
        {"a code without a row", 150, 0, 0, 0, 1, -1, 0},
        {"the special: the walk back follows", 4, 0, 0, 0, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        Party(0, 0);
        Party(1, 1);
        MonRole& e = Enemy(0);
        Enemy(1);
        Enemy(2);
        Turn(0, c.ownSide);
        e.command = c.command;
        e.subCommand = c.second;
        UM = 7;
        EXPECT_EQ(ApplyEnemyCommand(0, c.target), c.result);
        EXPECT_EQ(UM, c.um);
        EXPECT_EQ(gFakes[kFakeMonAttack].calls, c.attackCalls);
        if (c.result == 1) {
            EXPECT_EQ(e.command, 0);
            EXPECT_EQ(e.subCommand, 0);
            EXPECT_EQ(gAction.commandActor, -1);
            EXPECT_EQ(gAction.commandFrames, 0u);
        } else {
            EXPECT_EQ(gAction.commandActor, 0);
            EXPECT_EQ(gAction.commandFrames, 1u);
        }
    }
}

// A command's first frame is the first frame of its code for this enemy: a
// second frame of the same code is not, another code is again.
TEST_F(EnemyRowsEndTest, TheFirstFrameIsPerEnemyAndCode) {
    Party(0, 0);
    ManRole& m = Party(1, 1);
    MonRole& e = Enemy(0);
    MonRole& other = Enemy(1);
    Turn(0);
    gFakes[kFakeSwallow].frames = 3;
    e.SetCommand(6);
    EXPECT_EQ(ApplyEnemyCommand(0, 1), 0);
    EXPECT_EQ(m.IsOut(), 1u);
    EXPECT_EQ(gRetreatCount, 1);
    gRetreatCount = 0;
    EXPECT_EQ(ApplyEnemyCommand(0, 1), 0);
    EXPECT_EQ(gRetreatCount, 0);  // not the first frame: nothing done again
    EXPECT_EQ(gAction.firstFrameDone, 6);
    // Another enemy's swallow begins anew.
    Turn(1);
    gFakes[kFakeSwallow] = FakeKind{3};
    other.SetCommand(6);
    EXPECT_EQ(ApplyEnemyCommand(1, 0), 0);
    EXPECT_EQ(gRetreatCount, 1);
    EXPECT_EQ(gAction.commandActor, 1);
    EXPECT_EQ(gManRoles[0].IsOut(), 1u);
}

}  // namespace
