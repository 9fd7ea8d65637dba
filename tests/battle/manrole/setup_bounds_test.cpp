// The member set-up's numbers at their bounds: the weapon skills the
// command table of the set-up tests leaves out, the healing skills' amounts
// by their gauges, and the recovery's numbers at the gauge's top.
#include "tests/battle/manrole/man_fixture.h"

namespace {

class SetupPinsTest : public ManRoleTest {
protected:
    // Member 0 wearing a treasure of skill kind `skill` grown `percent`.
    ManRole& Skilled(uint16_t skill, uint16_t percent, int16_t life = 500, int16_t spirit = 100,
                     int16_t stamina = 100) {
        FreeFameLists();
        ManRole& r = Party(0, 0, life, spirit, stamina);
        r.command = skill;
        r.subCommand = 0;
        r.actionFlags = 0;
        r.skillBits = 0;
        r.statusDword = 0;
        r.stackCount = 0;
        r.skillValue = 7;
        r.extraStrike = 0;
        for (int16_t& a : r.regenAmount) a = 0;
        r.pendingCost[1] = 0;
        r.treasureId[0] = 70;
        r.treasure[0].w[kObjAltWord] = skill;
        r.treasure[0].w[kObjGrowthMax] = 100;
        r.treasure[0].w[kObjCostWord] = 0x4000 | 9;
        if (percent != 0) SetCountPercent(&gFameList3, 70, 100, percent);
        return r;
    }
};

TEST_F(SetupPinsTest, TheOtherWeaponSkillsBecomeTheirCommands) {
    const struct {
        uint16_t skill;
        uint16_t command;
        uint32_t bits, status;
        uint16_t value;
        int16_t stack;
        uint8_t extra;
    } cases[] = {
        {21, 1, 0x1, 0, 40, 0, 1},    {24, 24, 0x8, 0, 40, 0, 0},     {27, 27, 0x40, 0, 40, 0, 0},
        {28, 28, 0, 0, 40, 0, 0},     {32, 32, 0, 0, 40, 0, 0},       {33, 33, 0, 0, 40, 0, 0},
        {39, 39, 0, 0, 7, 1, 0},      {40, 40, 0, 0x100, 40, 0, 0},   {34, 34, 0, 0, 16, 0, 0},
        {35, 35, 0, 0, 8, 0, 0},      {36, 36, 0, 0, 16, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        ManRole& r = Skilled(c.skill, 40);
        r.StartWeaponSkill(c.skill);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.subCommand, 0);
        EXPECT_EQ(r.skillBits, c.bits);
        EXPECT_EQ(r.statusDword, c.status);
        EXPECT_EQ(r.skillValue, c.value);
        EXPECT_EQ(r.stackCount, c.stack);
        EXPECT_EQ(r.extraStrike, c.extra);
        EXPECT_EQ(r.actionFlags, 0);
        EXPECT_EQ(r.pendingCost[1], 9);
        // Each of them grows its weapon entries by 5.
        EXPECT_EQ(GetListValue(&gFameList3, 70), 45);
    }
}

// A pending stamina cost is kept; a skill outside 21..41 takes its cost and
// nothing else.
TEST_F(SetupPinsTest, APendingCostIsKeptAndSkillsOutsideTheRangeDoNothingMore) {
    ManRole& r = Skilled(26, 40);
    r.pendingCost[1] = 3;
    r.StartWeaponSkill(26);
    EXPECT_EQ(r.pendingCost[1], 3);
    EXPECT_EQ(r.skillBits, 0x20u);
    for (const uint16_t skill : {uint16_t(0), uint16_t(20), uint16_t(42), uint16_t(400)}) {
        SCOPED_TRACE(skill);
        ManRole& o = Skilled(skill, 40);
        o.StartWeaponSkill(skill);
        EXPECT_EQ(o.command, skill);
        EXPECT_EQ(o.skillBits, 0u);
        EXPECT_EQ(o.skillValue, 7);
        EXPECT_EQ(o.pendingCost[1], 9);
        EXPECT_EQ(GetListValue(&gFameList3, 70), 40);
    }
}

// The healing skills: 34 a share of the life maximum, 35 of the spirit
// maximum, 36 of the stamina held now; each value from the skill's growth.
TEST_F(SetupPinsTest, TheHealingSkillsAmounts) {
    const struct {
        uint16_t skill, percent;
        int16_t life, spirit, stamina, staminaNow;
        int slot;
        uint16_t value;
        int16_t amount;
    } cases[] = {
        // 34: h = p / 2, value h - h / 5; amount value % of the life maximum + a tenth.
        {34, 100, 1000, 100, 100, 100, 0, 40, 500},
        {34, 80, 1000, 100, 100, 100, 0, 32, 420},
        {34, 9, 1000, 100, 100, 100, 0, 4, 140},
        {34, 0, 9999, 100, 100, 100, 0, 0, 999},
        {34, 100, 9999, 100, 100, 100, 0, 40, 4998},
        // 35: value p / 5 of the spirit maximum + a tenth.
        {35, 100, 500, 300, 100, 100, 1, 20, 90},
        {35, 4, 500, 300, 100, 100, 1, 0, 30},
        {35, 50, 500, 9999, 100, 100, 1, 10, 1998},
        // 36: as 34, of the stamina held now.
        {36, 50, 500, 100, 500, 200, 2, 20, 60},
        {36, 100, 500, 100, 500, 9, 2, 40, 3},
        {36, 100, 500, 100, 500, 500, 2, 40, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " at " << c.percent);
        ManRole& r = Skilled(c.skill, c.percent, c.life, c.spirit, c.stamina);
        gMemberStats[0].gauge[2] = c.staminaNow;
        gMemberStats[0].gauge[0] = 1;  // the life held now plays no part
        r.StartWeaponSkill(c.skill);
        EXPECT_EQ(r.skillValue, c.value);
        for (int g = 0; g < 3; ++g) EXPECT_EQ(r.regenAmount[g], g == c.slot ? c.amount : 0) << g;
    }
}

// The recovery at the top of a gauge: 100 % of 9999 heals 9999; a
// percentage over 100 is held to the gauge's cap.
TEST_F(SetupPinsTest, TheRecoveryAtTheTopOfAGauge) {
    const struct {
        int16_t max, now;
        uint16_t percent;
        int16_t after, shown;
    } cases[] = {
        {9999, 0, 100, 9999, 9999}, {9999, 0, 300, 9999, 9999}, {200, 100, 50, 200, 100},
        {200, 100, 99, 200, 198},   {99, 50, 1, 51, 1},          {100, 50, 1, 51, 1},
        {101, 50, 1, 51, 1},        {1000, 500, 2, 520, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " % of " << c.max);
        ManRole& r = Party(0, 0, 500, c.max, 100);
        gMemberStats[0].gauge[1] = c.now;
        for (uint16_t& p : r.regenPercent3) p = 0;
        r.shownCursor = 0;
        r.regenPercent3[1] = c.percent;
        r.ApplyEquipRegen();
        EXPECT_EQ(gMemberStats[0].gauge[1], c.after);
        ASSERT_EQ(r.shownCursor, 1);
        EXPECT_EQ(r.shown[0].sprite, 9086);
        EXPECT_EQ(r.shown[0].Amount(), c.shown);
        EXPECT_EQ(r.shown[0].delay, 0);
        EXPECT_EQ(gMemberStats[0].gauge[0], 500);
        EXPECT_EQ(gMemberStats[0].gauge[2], 100);
    }
}

}  // namespace
