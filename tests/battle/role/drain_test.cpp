// What a party role takes from its target at the edges: the amounts the
// drain skills resolve to, and the drain of code 405, which shows the hit on
// the target and the life and stamina the role regains.
#include <functional>

#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

constexpr uint16_t kActorSet = 1;  // member 0's sprite set
constexpr uint16_t kDrainAct = 74; // four frames, the hit on the second

class DrainTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Pack("all_char.act", {{kActorSet, Entry({{kDrainAct, "SD 0 PA 0 ED PA 1 AT 1 ED PA 2 ED PA 3 O2"}})}});
    }
    // Member 0 with life 100 and stamina 10 of 500 and 100, level 0.
    ManRole& Taker(uint16_t command, uint16_t power, uint32_t value, int16_t life, int16_t spirit, int16_t stamina) {
        ManRole& m = Member(0, 0, 500, 100, 100);
        gMemberStats[0].gauge[0] = 100;
        gMemberStats[0].gauge[2] = 10;
        m.command = command;
        m.skillAmount = power;
        m.action = ActionRecord{};
        m.action.value = value;
        m.regenAmount[0] = life;
        m.regenAmount[1] = spirit;
        m.regenAmount[2] = stamina;
        m.actParam = kDrainAct;
        m.performPhase = 0;
        return m;
    }
};

// The drain skills: 34 heals by the life amount (digits 9085), 35 shows the
// spirit amount (9086) and 36 the stamina amount (9087), each as a negative
// amount, or -1 (no number) when it is 0; a magic with a spirit or stamina
// amount and no life amount shows no number either.
TEST_F(DrainTest, TheDrainSkillsResolveToTheirAmounts) {
    struct Case {
        uint16_t command;
        int16_t life, spirit, stamina;
        int16_t amount;
        uint16_t digits;
        uint16_t spiritOut, staminaOut;
    };
    const Case cases[] = {
        {34, 40, 0, 0, -40, 9085, 0, 0}, {34, 0, 0, 0, 0, 9085, 0, 0},    {35, 0, 20, 0, -20, 9086, 20, 0},
        {35, 0, 0, 0, -1, 9086, 0, 0},   {36, 0, 0, 30, -30, 9087, 0, 30}, {36, 0, 0, 0, -1, 9087, 0, 0},
        {36, 0, 0, 2, -2, 9087, 0, 2},   {2, 0, 20, 0, -1, 9097, 20, 0},  {2, 50, 20, 0, -50, 9085, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " amounts " << c.life << "/" << c.spirit << "/"
                                        << c.stamina);
        ResetBattleServices();
        ManRole& m = Taker(c.command, 0, 40, c.life, c.spirit, c.stamina);
        MonRole& e = Enemy(1, 5000, 0);
        ScriptRandom({});
        uint16_t spirit = 99, stamina = 99;
        EXPECT_EQ(m.ResolveManRoleAction(&e, &spirit, &stamina), c.amount);
        EXPECT_EQ(e.shown[e.shownCursor].sprite, c.digits);
        EXPECT_EQ(spirit, c.spiritOut);
        EXPECT_EQ(stamina, c.staminaOut);
    }
}

// Code 405: the resolved hit (at most 9999) is shown on the target unless it
// is -1; the role shows the life it took (9085, at once) and the stamina the
// resolution gave (9087, 8 frames later) and regains both, within its
// maxima.
TEST_F(DrainTest, Code405ShowsAndRegainsWhatItTook) {
    struct Case {
        const char* what;
        uint16_t command, power;
        int16_t stamina;
        uint16_t targetStatus;
        int targetShown;  // -1: no number
        int32_t lifeShown, staminaShown;
        int16_t lifeAfter, staminaAfter;
    };
    const Case cases[] = {
        {"a hit of 101", 1, 100, 0, 0, 101, 101, 0, 201, 10},
        {"a hit of 9999 heals up to the maximum", 1, 20000, 0, 0, 9999, 9999, 0, 500, 10},
        {"a target that takes nothing", 1, 100, 0, 0x8000, 0, 0, 0, 100, 10},
        {"a magic that gives stamina shows no hit", 2, 0, 30, 0, -1, 0, 30, 100, 40},
        {"stamina past the maximum", 2, 0, 300, 0, -1, 0, 300, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Taker(c.command, c.power, 40, 0, 0, c.stamina);
        MonRole& e = Enemy(1, 50000, 0);
        e.status = c.targetStatus;
        ScriptRandom({});
        int calls = 0;
        while (calls < 100 && m.RunCode405Act(&e) != 1) ++calls;
        ASSERT_LT(calls, 100);
        EXPECT_EQ(m.performHits, 1);
        if (c.targetShown < 0) {
            EXPECT_EQ(e.shownCursor, 0);
        } else {
            EXPECT_EQ(e.shownCursor, 1);
            EXPECT_EQ(e.shown[0].Amount(), c.targetShown);
        }
        ASSERT_EQ(m.shownCursor, 2);
        EXPECT_EQ(m.shown[0].sprite, 9085);
        EXPECT_EQ(m.shown[0].Amount(), c.lifeShown);
        EXPECT_EQ(m.shown[0].delay, 0);
        EXPECT_EQ(m.shown[1].sprite, 9087);
        EXPECT_EQ(m.shown[1].Amount(), c.staminaShown);
        EXPECT_EQ(m.shown[1].delay, 8);
        EXPECT_EQ(gMemberStats[0].gauge[0], c.lifeAfter);
        EXPECT_EQ(gMemberStats[0].gauge[2], c.staminaAfter);
    }
}

// A wait act that plays but whose picture is missing gives no frame, and
// nothing is prepared; one that plays nothing prepares nothing either.
TEST_F(DrainTest, AWaitActWithoutAPicturePreparesNothing) {
    ManRole& m = Taker(1, 0, 0, 0, 0, 0);
    EXPECT_EQ(m.PrepareWaitAct(), 0);
    m.acts[kActWait].rec.act = kActorSet;
    m.acts[kActWait].rec.qq = kDrainAct;
    EXPECT_EQ(m.PrepareWaitAct(), 0);
    EXPECT_EQ(m.picture, nullptr);
}

}  // namespace
