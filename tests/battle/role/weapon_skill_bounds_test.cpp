// The weapon skills at their bounds: the stack count a treasure of kind 39
// allows, and the stamina a skill's cost asks.
#include "tests/battle/role/role_fixture.h"

namespace {

using WeaponSkillPinsTest = RoleTest;

// A further stack needs the stack count below a tenth of the kind-39
// treasure's growth percentage, read afresh whatever was selected before.
TEST_F(WeaponSkillPinsTest, TheStackCountByTheTreasuresGrowth) {
    struct Case {
        uint16_t growth;  // of 200
        uint16_t stacks;
        uint32_t raises;
    };
    const Case cases[] = {
        {0, 0, 0},   {18, 0, 0},  {20, 0, 1},  {20, 1, 0},   {70, 2, 1},
        {70, 3, 0},  {78, 3, 0},  {80, 3, 1},  {200, 9, 1},  {200, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "growth " << c.growth << " stacks " << c.stacks);
        FreeFameLists();
        ManRole& m = Member(0, 0);
        m.treasureId[0] = 0;
        m.treasureId[1] = 720;
        m.treasure[1].w[17] = 39;
        m.treasure[1].w[16] = 200;
        if (c.growth > 0) SetCountPercent(&gFameList3, 720, 200, c.growth);
        m.skillValue = 90;  // selected for another kind before
        m.stackCount = c.stacks;
        EXPECT_EQ(m.CanRaiseStackCount(), c.raises);
        EXPECT_EQ(m.skillValue, c.growth / 2);
    }
}

// A skill may be used while its cost (the low 14 bits of the treasure's
// cost word) is at most the stamina left; kind 40 costs nothing while
// banking. Kinds 28, 29 and 32 are barred by invisibility, skill bit 0x100
// and the shield; kind 57 needs status dword bit 0x40.
TEST_F(WeaponSkillPinsTest, TheCostAgainstTheStaminaLeft) {
    struct Case {
        uint16_t kind;
        uint16_t costWord;
        int16_t stamina;
        uint32_t effects, skillBits, statusDword;
        uint32_t usable;
    };
    const Case cases[] = {
        {33, 0x4000 | 30, 30, 0, 0, 0, 1},       {33, 0x4000 | 30, 29, 0, 0, 0, 0},
        {33, 0xC000 | 30, 30, 0, 0, 0, 1},       {33, 0x3FFF, 16383, 0, 0, 0, 1},
        {40, 0x4000 | 30, 0, 0, 0, 0x100, 1},    {40, 0x4000 | 30, 29, 0, 0, 0, 0},
        {41, 0x4000 | 30, 0, 0, 0, 0x100, 0},    {28, 10, 10, kEffectInvisible, 0, 0, 0},
        {28, 10, 10, kEffectShield, 0, 0, 1},    {29, 10, 10, 0, 0x100, 0, 0},
        {29, 10, 10, 0, 0x80, 0, 1},             {32, 10, 10, kEffectShield, 0, 0, 0},
        {32, 10, 10, kEffectInvisible, 0, 0, 1}, {57, 10, 10, 0, 0, 0x40, 1},
        {57, 10, 10, 0, 0, 0x80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " cost 0x" << std::hex << c.costWord << std::dec
                                        << " stamina " << c.stamina);
        ManRole& m = Member(0, 0, 500, 100, 20000);
        m.treasureId[0] = 0;
        m.treasureId[1] = 730;
        m.treasure[1].w[17] = c.kind;
        m.treasure[1].w[14] = c.costWord;
        gMemberStats[0].gauge[2] = c.stamina;
        m.effectBits = c.effects;
        m.skillBits = c.skillBits;
        m.statusDword = c.statusDword;
        EXPECT_EQ(m.CanUseWeaponSkill(c.kind), c.usable);
    }
}

}  // namespace
