// An enemy's attack that downs a member notes the down (the someone-downed
// word, the last member downed, its dying mark, the flash) and turns to the
// walk back; one that leaves it standing, or lands while the party is
// invincible, notes nothing. Any hit that lands lets time run again.
#include "tests/battle/action/action_fixture.h"

namespace {

constexpr uint16_t kMonster = 1000;

class EnemyAttackDownTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}});
    }
};

TEST_F(EnemyAttackDownTest, ADowningHitIsNoted) {
    struct Case {
        const char* what;
        int target;
        int32_t amount;  // on a life of 500
        bool invincible;
        bool down;
        int32_t lifeAfter;
    };
    const Case cases[] = {
        {"slot 0 down", 0, 500, false, true, 0},
        {"the last slot down", 2, 9999, false, true, 0},
        {"one short", 2, 499, false, false, 1},
        {"invincible", 0, 500, true, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewCase();
        for (int s = 0; s < 3; ++s) Party(s, s, 500);
        ManRole& m = gManRoles[c.target];
        MonRole& e = Enemy(0);
        Turn(0);
        e.SetCommand(1);
        gFakes[kFakeMonAttack] = FakeKind{1, c.amount};
        gInvincible = c.invincible ? 1 : 0;
        gSomeoneDowned = 0;
        gFlashRequest = 0;
        gAction.lastManDowned = -1;
        for (int s = 0; s < 3; ++s) gManDyingMark[s] = -1;
        Stop = 1;  // the performance held time; the landed hit lets it run
        gHitApplied = 0;
        EXPECT_EQ(ApplyEnemyCommand(0, c.target), 0);
        EXPECT_EQ(Stop, 0);
        EXPECT_EQ(gHitApplied, 1u);
        EXPECT_EQ(Life(m), c.lifeAfter);
        EXPECT_EQ(gSomeoneDowned, c.down ? 1u : 0u);
        EXPECT_EQ(gAction.lastManDowned, c.down ? c.target : -1);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(gManDyingMark[s], c.down && s == c.target ? s : -1) << s;
        EXPECT_EQ(gFlashRequest, c.down ? 1u : 0u);
        EXPECT_EQ(e.GetCommand(), 300);
        EXPECT_EQ(gActionLife, 0);
        EXPECT_EQ(UM, -1);
        gInvincible = 0;
    }
}

}  // namespace
