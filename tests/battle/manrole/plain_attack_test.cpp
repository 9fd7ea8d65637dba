// The party's plain attack: the strong attack's blockers, the fade of the
// hit phase and the second strike of skill 21.
#include <map>

#include "base/settings.h"
#include "draw/act_pack.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"

namespace {

constexpr uint16_t kHitSet = 1;   // act 40: the hit on frame 2, then "O2"
constexpr uint16_t kLongSet = 2;  // act 40: the hit on frame 2, then ten frames

class StrikeAgainTest : public ManRoleTest {
protected:
    void SetUp() override {
        ManRoleTest::SetUp();
        ResetActPacks();
        std::vector<ActStreamData> hit(41, ActStreamData{false, {}}), longer = hit;
        hit[40] = ActStreamData{true, ActWords("SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2")};
        longer[40] = ActStreamData{
            true, ActWords("SD 0 PA 0 ED PA 1 AT 1 ED PA 2 ED PA 2 ED PA 2 ED PA 2 ED PA 2 ED PA 2 ED PA 2 ED PA 2 ED "
                           "PA 2 ED PA 2 O2")};
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.act").c_str(),
                                     BuildActPack({{kHitSet, BuildActData(hit)}, {kLongSet, BuildActData(longer)}})));
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install_.Path().c_str());
        // Actions by their target byte: 5 and 166 run up (0x8), 7 runs up
        // (0x20), 6 is flown (0x1), 8 turns about (0x4).
        Table({}, {{5, ActionRecordBytes(Kind(0x08))},
                   {6, ActionRecordBytes(Kind(0x01))},
                   {7, ActionRecordBytes(Kind(0x20))},
                   {8, ActionRecordBytes(Kind(0x04))},
                   {166, ActionRecordBytes(Kind(0x08))}});
    }
    static ActionSpec Kind(uint16_t kind) {
        ActionSpec a;
        a.kind = kind;
        return a;
    }
    void TearDown() override {
        ResetActPacks();
        ManRoleTest::TearDown();
    }
    // Member 0 of sprite set `set` with a plain attack of power 50.
    ManRole& Striker(uint16_t set) {
        ManRole& r = Member(0, 0);
        r.spriteSet = set;
        r.command = 1;
        r.skillAmount = 50;
        return r;
    }
    TempFolder install_{"strike_again"};
};

// A role whose special 0x1 asks for the strong attack gets it unless it is
// a guard, has the spare flag, a chosen skill (any skill bit), stacks or
// the weakened status, or struck strongly last with the same sprite set.
// The strong effect asks for it as well.
TEST_F(StrikeAgainTest, TheStrongAttacksBlockers) {
    struct Case {
        const char* what;
        uint32_t guard, spare, skillBits;
        int16_t stacks;
        uint16_t status;
        uint16_t lastSprite;
        uint32_t statusDword, effects;
        uint8_t strong;
    };
    const Case cases[] = {
        {"asked by the special", 0, 0, 0, 0, 0, 0, 0x1, 0, 1},
        {"asked by the effect", 0, 0, 0, 0, 0, 0, 0, kEffectStrong, 1},
        {"not asked", 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"a guard", 1, 0, 0, 0, 0, 0, 0x1, 0, 0},
        {"the spare flag", 0, 1, 0, 0, 0, 0, 0x1, 0, 0},
        {"skill bit 0x1", 0, 0, 0x1, 0, 0, 0, 0x1, 0, 0},
        {"skill bit 0x100", 0, 0, 0x100, 0, 0, 0, 0x1, 0, 0},
        {"one stack", 0, 0, 0, 1, 0, 0, 0x1, 0, 0},
        {"weakened", 0, 0, 0, 0, kStatusWeakened, 0, 0x1, 0, 0},
        {"the same sprite set last", 0, 0, 0, 0, 0, kHitSet, 0x1, 0, 0},
        {"another sprite set last", 0, 0, 0, 0, 0, kLongSet, 0x1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetManBattle();
        ManRole& r = Striker(kHitSet);
        r.guard = c.guard;
        r.spareFlag = c.spare;
        r.skillBits = c.skillBits;
        r.stackCount = c.stacks;
        r.status = c.status;
        r.statusDword = c.statusDword;
        r.effectBits = c.effects;
        gManBattle.lastStrongSprite = c.lastSprite;
        gManBattle.plainAttacks = 3;
        ScriptRandom({});
        r.CheckStrongAttack();
        EXPECT_EQ(r.strongAttack, c.strong);
        EXPECT_EQ(gManBattle.plainAttacks, c.strong == 1 ? 0u : 3u);
        EXPECT_EQ(gManBattle.lastStrongSprite, c.strong == 1 ? kHitSet : c.lastSprite);
    }
}

// Preparing the turn's command: a member's commands 1, 23 and 26 with a
// weapon action that runs up (target bits 0x8 or 0x20) become the run-up
// (200) with the command kept behind it; a weakened role takes action 166
// in place of its weapon's; a confused role's attack runs up, or under
// state bit 28 with target bit 0x4 turns about at (340, 320); special 0x20
// gives the action flag 0x100. Every command but 27 takes the power of the
// battle copy.
TEST_F(StrikeAgainTest, PreparingTheCommand) {
    struct Case {
        const char* what;
        uint16_t command;
        uint16_t weaponAction;
        uint16_t status;
        uint32_t effects, state, statusDword;
        int result;
        uint16_t commandAfter, subAfter;
        bool flag100, turned;
    };
    const uint16_t weak = kStatusWeakened;
    const uint32_t confused = kEffectConfuse, bit28 = kStateBit28;
    const Case cases[] = {
        {"26 runs up", 26, 5, 0, 0, 0, 0, 1, 200, 26, false, false},
        {"23 runs up", 23, 7, 0, 0, 0, 0, 1, 200, 23, false, false},
        {"24 does not", 24, 5, 0, 0, 0, 0, 1, 24, 0, false, false},
        {"a flown action does not", 1, 6, 0, 0, 0, 0, 1, 1, 0, false, false},
        {"weakened: action 166 runs up", 1, 6, weak, 0, 0, 0, 1, 200, 1, false, false},
        {"confused: the attack runs up", 1, 5, 0, confused, 0, 0, 1, 200, 1, false, false},
        {"confused, a flown action", 1, 6, 0, confused, 0, 0, 1, 1, 0, false, false},
        {"confused under bit 28: turns about", 1, 8, 0, confused, bit28, 0, 1, 1, 0, false, true},
        {"confused under bit 28, running up: stays", 1, 5, 0, confused, bit28, 0, 1, 1, 0, false, false},
        {"confused, command 26: stays", 26, 5, 0, confused, 0, 0, 1, 26, 0, false, false},
        {"special 0x20 with a weapon action", 1, 6, 0, 0, 0, 0x20, 1, 1, 0, true, false},
        {"special 0x20 without one", 1, 0, 0, 0, 0, 0x20, 0, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetManBattle();
        ManRole& r = Striker(kHitSet);
        r.stats->bonus[0] = 77;
        r.command = c.command;
        r.subCommand = 0;
        r.weapon.w[kObjActionId] = c.weaponAction;
        r.status = c.status;
        r.effectBits = c.effects;
        r.state = c.state;
        r.statusDword = c.statusDword;
        r.SetRolePos(100, 200);
        ScriptRandom({});
        EXPECT_EQ(r.PrepareManCommand(), c.result);
        EXPECT_EQ(r.command, c.commandAfter);
        EXPECT_EQ(r.subCommand, c.subAfter);
        EXPECT_EQ((r.action.flags & 0x100) != 0, c.flag100);
        EXPECT_EQ(r.facing, c.turned ? 1u : 0u);
        int16_t x = 0, y = 0;
        r.GetRolePos(&x, &y);
        EXPECT_EQ(x, c.turned ? 340 : 100);
        EXPECT_EQ(y, c.turned ? 320 : 200);
        EXPECT_EQ(r.skillAmount, 77);
    }
    // A weapon skill's command starts its skill: 21 strikes once more.
    ResetBattleServices();
    ManRole& twice = Striker(kHitSet);
    twice.command = 21;
    twice.PrepareManCommand();
    EXPECT_EQ(twice.skillBits & 0x1, 0x1u);
    EXPECT_EQ(twice.extraStrike, 1);
    // Command 27 keeps the power it has; a command kept behind command 2
    // keeps its name.
    ResetBattleServices();
    ManRole& r = Striker(kHitSet);
    r.stats->bonus[0] = 77;
    r.command = 27;
    r.skillAmount = 9;
    std::snprintf(r.actionName, sizeof r.actionName, "%s", "Toss");
    r.subCommand = 2;
    r.PrepareManCommand();
    EXPECT_EQ(r.skillAmount, 9);
    EXPECT_STREQ(r.actionName, "Toss");
    r.subCommand = 0;
    r.PrepareManCommand();
    EXPECT_EQ(r.actionName[0], 0);
}

// The role acts from the attack's first frame. From the hit on, its blend
// falls by 4 a frame to -32 and stays there; the attack's end sets it back
// to 0.
TEST_F(StrikeAgainTest, TheHitPhaseFadesByFourAFrame) {
    ManRole& r = Striker(kLongSet);
    MonRole& e = Enemy(0, 5000, 0);
    ScriptRandom({});
    std::vector<int> blends;
    int result = 0;
    ASSERT_EQ(r.acting, 0u);
    for (int call = 0; call < 30 && result == 0; ++call) {
        result = r.ManRoleAttack(&e, 0);
        blends.push_back(r.blend[0]);
        if (call == 0) EXPECT_EQ(r.acting, 1u);
    }
    EXPECT_EQ(blends, (std::vector<int>{0, -4, -8, -12, -16, -20, -24, -28, -32, -32, -32, 0}));
    EXPECT_EQ(e.shownCursor, 1);
}

// Each strike plays the act's three frames and lands one hit.
TEST_F(StrikeAgainTest, OnlySkill21sBitWithAStrikeLeftStrikesAgain) {
    struct Case {
        const char* what;
        uint32_t skillBits;
        int16_t strikes;
        int calls;
        uint16_t hits;
        int16_t strikesAfter;
    };
    const Case cases[] = {
        {"the bit and a strike left", 0x1, 1, 6, 2, 0},
        {"the bit and two strikes left", 0x1, 2, 9, 3, 0},
        {"the bit, no strike left", 0x1, 0, 3, 1, 0},
        {"a strike left without the bit", 0x8, 1, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetManBattle();
        ManRole& r = Member(0, 0);
        r.spriteSet = kHitSet;
        r.command = 1;
        r.skillAmount = 50;
        r.skillBits = c.skillBits;
        r.extraStrike = c.strikes;
        MonRole& e = Enemy(0, 5000, 0);
        ScriptRandom({});
        int calls = 0;
        while (calls < 100 && r.ManRoleAttack(&e, 0) == 0) ++calls;
        EXPECT_EQ(calls + 1, c.calls);
        EXPECT_EQ(e.shownCursor, c.hits);
        EXPECT_EQ(r.extraStrike, c.strikesAfter);
        EXPECT_EQ(r.skillBits & 0x1, 0u);
    }
}

}  // namespace
