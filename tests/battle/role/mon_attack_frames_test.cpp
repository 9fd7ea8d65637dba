// The enemy's attack player frame by frame on acts generated for the test:
// the hit phase's darkening, the follow-up act's fade, the gauge it gains
// and the counters at their tops.
#include "battle/battle_state.h"
#include "tests/battle/role/mon_attack_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

enum : uint16_t {
    kLateHitSet = 1,    // act 40: the hit on frame 1 of 3
    kEarlyHitSet = 2,   // act 40: the hit on frame 0 of 11
    kFollowSet = 3,     // act 40: frame 0 starts the follow-up act (set 3, act 41, looping)
};

class MonAttackPinsTest : public MonAttackFixture {
protected:
    void SetUp() override {
        MonAttackFixture::SetUp();
        Pack("all_char.act",
             {{kLateHitSet, Entry({{40, "SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2"}})},
              {kEarlyHitSet, Entry({{40, "SD 0 PA 0 AT 1 ED PA 1 ED PA 2 ED PA 3 ED PA 4 ED PA 5 ED PA 6 ED PA 7 ED "
                                         "PA 8 ED PA 9 ED PA 10 O2"}})},
              {kFollowSet, Entry({{40, "SD 0 PA 0 AE 3 QE 41 AT 2 ED PA 1 AT 1 ED PA 2 O2"},
                                  {41, "SD 0 PA 0 ED PA 1 OV"}})}});
    }
};

// From the frame of the hit the enemy darkens by 4 a frame down to -32;
// before it, not at all; at the end the blend is back at 0.
TEST_F(MonAttackPinsTest, TheHitPhaseDarkensFromTheHitByFourDownTo32) {
    struct Case {
        uint16_t set;
        std::vector<int> blend;  // blend[0] after each call but the last
        int calls;
    };
    const Case cases[] = {
        {kLateHitSet, {0, -4}, 3},
        {kEarlyHitSet, {-4, -8, -12, -16, -20, -24, -28, -32, -32, -32}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        MonRole& e = Attacker(c.set);
        ManRole& m = Member(0, 0);
        e.blend[0] = 0;
        for (size_t k = 0; k < c.blend.size(); ++k) {
            ASSERT_EQ(e.MonRoleAttack(&m), 0) << k;
            EXPECT_EQ(e.blend[0], c.blend[k]) << "after call " << k + 1;
            EXPECT_EQ(e.performHitPhase, c.blend[k] != 0 ? 1u : 0u) << k;
        }
        EXPECT_EQ(e.MonRoleAttack(&m), 1);
        EXPECT_EQ(e.blend[0], 0);
        EXPECT_EQ(e.performHitPhase, 0u);
        EXPECT_EQ(e.hitCounter, 1);
        e.hitCounter = 0;
    }
}

// The follow-up act starts at full strength (16) whatever a fade before it
// left, and fades by 2 a frame: the attack waits the 8 frames it takes.
TEST_F(MonAttackPinsTest, TheFollowUpFadesFromSixteenByTwoAFrame) {
    for (const int32_t left : {0, 6, 30}) {
        SCOPED_TRACE(left);
        MonRole& e = Attacker(kFollowSet);
        ManRole& m = Member(0, 0);
        e.blendLevel = left;
        EXPECT_EQ(e.MonRoleAttack(&m), 0);
        EXPECT_EQ(e.blendLevel, 14);
        EXPECT_EQ(Run([&] { return e.MonRoleAttack(&m); }), 7);
        EXPECT_EQ(e.blendLevel, 0);
        EXPECT_TRUE(e.acts[kActFade].Empty());
        EXPECT_EQ(e.hitCounter, 1);
        e.hitCounter = 0;
    }
}

// Every roll 0: the gauge gains exactly 10, and never past the word's top.
TEST_F(MonAttackPinsTest, TheGaugeGainsRandom120PlusTenUpToItsTop) {
    struct Case {
        uint16_t before, after;
        int roll;
    };
    const Case cases[] = {{0, 10, 0}, {100, 110, 0}, {100, 229, 119}, {0xFFF0, 0xFFFA, 0},
                          {0xFFF5, 0xFFFF, 0},  {0xFFF6, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " roll " << c.roll);
        MonRole& e = Attacker(kLateHitSet);
        e.state |= kStateSelfDestruct;  // no hit to roll for: the gauge's roll is the only one
        ManRole& m = Member(0, 0);
        e.gauge = c.before;
        e.riseFrames = 31;
        ScriptRandom({c.roll});
        EXPECT_EQ(e.MonRoleAttack(&m), 1);
        EXPECT_EQ(e.gauge, c.after);
        e.state &= ~kStateSelfDestruct;
    }
}

TEST_F(MonAttackPinsTest, AnAttackWithoutATargetStillGainsTheGauge) {
    MonRole& e = Attacker(kLateHitSet);
    e.gauge = 50;
    e.performFrames = 7;
    ScriptRandom({3});
    EXPECT_EQ(e.MonRoleAttack(nullptr), 1);
    EXPECT_EQ(e.gauge, 63);
    EXPECT_EQ(e.performFrames, 0);
}

TEST_F(MonAttackPinsTest, TheHitCounterStopsAtItsTop) {
    MonRole& e = Attacker(kLateHitSet);
    ManRole& m = Member(0, 0);
    e.hitCounter = 0xFFFE;
    EXPECT_EQ(Run([&] { return e.MonRoleAttack(&m); }), 3);
    EXPECT_EQ(e.hitCounter, 0xFFFF);
    EXPECT_EQ(Run([&] { return e.MonRoleAttack(&m); }), 3);
    EXPECT_EQ(e.hitCounter, 0xFFFF);
    EXPECT_EQ(m.shownCursor, 2);
}

// The strike that destroys the enemy rises one a frame, the other two
// levels 15 below; on the 32nd frame it ends.
TEST_F(MonAttackPinsTest, TheSelfDestructingStrikeRisesOneAFrame) {
    MonRole& e = Attacker(kLateHitSet);
    e.state |= kStateSelfDestruct;
    ManRole& m = Member(0, 0);
    for (int k = 1; k < 32; ++k) {
        ASSERT_EQ(e.MonRoleAttack(&m), 0) << k;
        EXPECT_EQ(e.blend[0], k);
        EXPECT_EQ(e.blend[1], k - 15);
        EXPECT_EQ(e.blend[2], k - 15);
        EXPECT_EQ(e.riseFrames, k);
        EXPECT_EQ(e.defeated, 0u);
    }
    EXPECT_EQ(e.MonRoleAttack(&m), 1);
    EXPECT_EQ(e.defeated, 1u);
    EXPECT_EQ(e.riseFrames, 0);
    EXPECT_EQ(e.blend[0], 0);
    EXPECT_EQ(m.shownCursor, 0);
}

}  // namespace
