// An enemy's plain attack through the command application, played by the
// real attacker on acts generated for the test, some of which flash the
// screen (event 0x8 with 0x400). The flash is the attack's tint and hit
// phase: the member loses exactly the hit the attack resolved, flash or not.
#include <cstdio>
#include <vector>

#include "base/settings.h"
#include "draw/act_pack.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"

namespace {

enum : uint16_t {
    kPlainSet = 1,       // act 40: the hit on frame 1, no flash
    kFlashFirstSet = 2,  // act 40: the flash on frame 0, the hit on frame 1
    kFlashOnHitSet = 3,  // act 40: the flash and the hit on frame 1
    kFlashAfterSet = 4,  // act 40: the hit on frame 1, the flash on frame 2
};

class EnemyFlashAttackTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        auto attack = [](const char* words) {
            std::vector<ActStreamData> slots(41, ActStreamData{false, {}});
            slots[40] = ActStreamData{true, ActWords(words)};
            return BuildActData(slots);
        };
        ResetActPacks();
        ASSERT_TRUE(WriteBytesToFile(
            (install_ / "all_char.act").c_str(),
            BuildActPack({{kPlainSet, attack("SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2")},
                          {kFlashFirstSet, attack("SD 0 PA 0 AT 0x408 ED PA 1 AT 1 ED PA 2 O2")},
                          {kFlashOnHitSet, attack("SD 0 PA 0 ED PA 1 AT 0x409 ED PA 2 O2")},
                          {kFlashAfterSet, attack("SD 0 PA 0 ED PA 1 AT 1 ED PA 2 AT 0x408 ED PA 3 O2")}})));
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install_.Path().c_str());
        UseDefaultPerformers();
        gPerformers.walkBack = Fake<kFakeWalkBack>;
    }
    void TearDown() override {
        ResetActPacks();
        ActionTest::TearDown();
    }
    TempFolder install_{"enemyflashpin"};
};

struct FlashCase {
    uint16_t set;
    uint16_t power;    // the enemy's attack amount
    uint16_t defence;  // the member's defence bonus
    int32_t hit;       // every roll 0: power + 1 less defence (at least 1), + 1
};

TEST_F(EnemyFlashAttackTest, TheMemberLosesExactlyTheHitFlashOrNot) {
    const FlashCase cases[] = {
        {kPlainSet, 80, 10, 72},      {kFlashFirstSet, 80, 10, 72}, {kFlashOnHitSet, 80, 10, 72},
        {kFlashAfterSet, 80, 10, 72}, {kFlashFirstSet, 80, 0, 82},  {kFlashFirstSet, 80, 80, 2},
        {kFlashFirstSet, 80, 81, 2},  {kFlashOnHitSet, 300, 45, 257},
    };
    for (const FlashCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "set " << k.set << " power " << k.power << " defence " << k.defence);
        ResetActPacks();
        ResetBattleServices();
        UseDefaultPerformers();
        gFakes = {};
        gPerformers.walkBack = Fake<kFakeWalkBack>;
        ManRole& m = Party(0, 0, 500);
        m.stats->bonus[1] = k.defence;
        MonRole& e = Enemy(0);
        e.spriteSet = k.set;
        e.skillAmount = k.power;
        Turn(0);
        e.BeginRoleAction(0);
        e.SetCommand(1);
        ScriptRandom({});  // every roll 0
        const int frames = FramesUntilDone([&] { return EnemyFrame(0, 0); });
        ASSERT_GT(frames, 0);
        EXPECT_EQ(Life(m), 500 - k.hit);
        ASSERT_EQ(m.shownCursor, 1) << "one hit shown";
        EXPECT_EQ(m.shown[0].Amount(), k.hit);
        EXPECT_EQ(e.hitCounter, 1);
        EXPECT_EQ(gActionLife, 0);
        EXPECT_EQ(gFakes[kFakeWalkBack].calls, 1) << "the enemy walks back once";
        EXPECT_EQ(e.GetCommand(), 0);
        EXPECT_EQ(UM, -1);
        EXPECT_EQ(gActionFlags & (kActionRunning | kActionOver), 0u) << "the flash starts no action performance";
    }
}

// A fall from the flashing attack is booked as a down, by exactly the life
// the member had.
TEST_F(EnemyFlashAttackTest, AFlashingHitThatTakesTheLastLifeDownsTheMember) {
    ManRole& m = Party(0, 0, 500);
    m.stats->bonus[1] = 10;
    m.stats->gauge[0] = m.baseStats->gauge[0] = 72;
    MonRole& e = Enemy(0);
    e.spriteSet = kFlashFirstSet;
    e.skillAmount = 80;
    Turn(0);
    e.BeginRoleAction(0);
    e.SetCommand(1);
    ScriptRandom({});
    ASSERT_GT(FramesUntilDone([&] { return EnemyFrame(0, 0); }), 0);
    EXPECT_EQ(Life(m), 0);
    EXPECT_EQ(m.defeated, 1u);
}

}  // namespace
