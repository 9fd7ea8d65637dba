// Each event of the enemy attack's act frame, alone: the view follows
// (0x800) or recentres (0x40), the target is marked hurt (0x4), the flash
// (0x8 with 0x400, neither alone) starts the hit phase; a frame without
// events does none of it.
#include "battle/screen/battle_tint.h"
#include "tests/battle/role/enemy_fixture.h"

namespace {

class MonAttackEventsPinsTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Pack("all_char.act", {{10, Entry({{40, "SD 0 PA 0 ED PA 1 O2"}})},
                              {11, Entry({{40, "SD 0 PA 0 AT 0x800 ED PA 1 O2"}})},
                              {12, Entry({{40, "SD 0 PA 0 AT 0x40 ED PA 1 O2"}})},
                              {13, Entry({{40, "SD 0 PA 0 AT 4 ED PA 1 O2"}})},
                              {14, Entry({{40, "SD 0 PA 0 AT 8 ED PA 1 O2"}})},
                              {15, Entry({{40, "SD 0 PA 0 AT 0x400 ED PA 1 O2"}})},
                              {16, Entry({{40, "SD 0 PA 0 AT 0x408 ED PA 1 O2"}})}});
    }
    void TearDown() override {
        gPanMode = kPanOff;
        gPanSide = 0;
        EnemyTest::TearDown();
    }
};

TEST_F(MonAttackEventsPinsTest, EachEventOfTheFrameAlone) {
    struct Case {
        uint16_t set;
        int32_t pan;
        bool hurt;
        bool hitPhase;
    };
    const Case cases[] = {
        {10, kPanOff, false, false},    {11, kPanFollow, false, false}, {12, kPanRecentre, false, false},
        {13, kPanOff, true, false},     {14, kPanOff, false, false},    {15, kPanOff, false, false},
        {16, kPanOff, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        MonRole& e = Enemy(0);
        e.spriteSet = c.set;
        e.skillAmount = 50;
        e.blend[0] = 0;
        ManRole& m = Member(0, 0);
        m.state &= ~kStateHurt;
        gPanMode = kPanOff;
        gPanSide = 7;
        EXPECT_EQ(e.MonRoleAttack(&m), 0);
        EXPECT_EQ(gPanMode, c.pan);
        EXPECT_EQ(gPanSide, c.pan == kPanOff ? 7 : 0);
        EXPECT_EQ(m.IsHurtMarked(), c.hurt ? 1u : 0u);
        EXPECT_EQ(e.performHitPhase, c.hitPhase ? 1u : 0u);
        EXPECT_EQ(e.blend[0], c.hitPhase ? -4 : 0);
        EXPECT_EQ(m.shownCursor, 0) << "no hit without event 0x1";
        EXPECT_EQ(e.MonRoleAttack(&m), 1);
        EXPECT_EQ(e.hitCounter, 0);
    }
}

}  // namespace
