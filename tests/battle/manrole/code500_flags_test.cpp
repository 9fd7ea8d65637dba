// The multi-part magic (code 500) gives back the role's act marks when it
// ends: marks an earlier act left (the follow-up waits, 0x4000 and 0x8000,
// and the drawing's 0x14) do not outlive it.
#include "battle/battle_state.h"
#include "battle/manrole/man_battle.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

constexpr uint16_t kActorSet = 1;
constexpr int kPlainAct = 70;

class Code500FlagsPinsTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Pack("all_char.act", {{kActorSet, Entry({{kPlainAct, "SD 0 PA 0 ED PA 1 ED PA 2 O2"}})}});
    }
};

TEST_F(Code500FlagsPinsTest, TheMagicClearsTheActMarksWhenItEnds) {
    ManRole& m = Member(0, 0);
    m.spriteSet = kActorSet;
    m.command = 4;
    m.performPhase = 0;
    m.actParam = kPlainAct;
    MonRole& e = Enemy(1, 5000, 0);
    ScriptRandom({});
    gActionFlags = 0;
    m.actFlags[0] = 0xC014;
    EXPECT_EQ(m.RunCode500Act(&e), 0);
    EXPECT_EQ(m.RunCode500Act(&e), 0);
    EXPECT_EQ(m.actFlags[0], 0xC014u);
    EXPECT_EQ(m.RunCode500Act(&e), 1);
    EXPECT_EQ(m.actFlags[0], 0u);
}

}  // namespace
