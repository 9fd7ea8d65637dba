// The weapon skills of the two treasures: which treasure answers for a kind
// (the first of the kind that is worn), its cost's 14 bits, the stamina it
// asks against the stamina held at the bounds, each kind's own condition,
// and the growth of each treasure of the kind; at their bounds, the stack
// count a treasure of kind 39 allows and the stamina a skill's cost asks.
#include "tests/battle/role/role_fixture.h"

namespace {

class TreasureSkillPinsTest : public RoleTest {
protected:
    struct Worn {
        uint16_t id, kind, cost, max;
    };
    ManRole& Carrier(const Worn& a, const Worn& b, int16_t stamina = 40) {
        ManRole& m = Member(0, 0, 500, 100, stamina);
        const Worn worn[2] = {a, b};
        for (int i = 0; i < 2; ++i) {
            m.treasureId[i] = worn[i].id;
            m.treasure[i].w[17] = worn[i].kind;
            m.treasure[i].w[14] = worn[i].cost;
            m.treasure[i].w[16] = worn[i].max;
        }
        return m;
    }
};

// Growth 700: 70 of 200 (35 %); 701: 150 of 200 (75 %).
TEST_F(TreasureSkillPinsTest, TheFirstWornTreasureOfTheKindAnswers) {
    struct Case {
        const char* what;
        Worn a, b;
        uint16_t kind;
        uint16_t value, cost;
    };
    const Case cases[] = {
        {"the first slot", {700, 39, 12, 200}, {701, 39, 34, 200}, 39, 35, 12},
        {"the second slot", {700, 38, 12, 200}, {701, 39, 34, 200}, 39, 75, 34},
        {"an empty first slot of the kind is passed", {0, 39, 12, 200}, {701, 39, 34, 200}, 39, 75, 34},
        {"an empty second slot of the kind is passed", {700, 38, 12, 200}, {0, 39, 34, 200}, 39, 9, 0},
        {"none of the kind: the last value, no cost", {700, 38, 12, 200}, {701, 37, 34, 200}, 39, 9, 0},
        {"the cost is the low 14 bits", {700, 39, 0xC000 | 123, 200}, {0, 0, 0, 0}, 39, 35, 123},
        {"the highest cost", {700, 39, 0xFFFF, 200}, {0, 0, 0, 0}, 39, 35, 0x3FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeFameLists();
        SetCountPercent(&gFameList3, 700, 200, 70);
        SetCountPercent(&gFameList3, 701, 200, 150);
        ManRole& m = Carrier(c.a, c.b);
        m.skillValue = 9;
        EXPECT_EQ(m.SelectRoleWeaponSkill(c.kind), c.value);
        EXPECT_EQ(m.skillValue, c.value);
        EXPECT_EQ(m.GetWeaponSkillCost(c.kind), c.cost);
    }
}

// Each kind's condition, and the cost against the stamina held: equal is
// enough, one more is not. Banking makes kind 40 free.
TEST_F(TreasureSkillPinsTest, EachKindsConditionAndTheStaminaBound) {
    struct Case {
        const char* what;
        uint16_t kind, cost;
        int16_t stamina;
        uint32_t effects, skillBits, statusDword;
        uint32_t usable, skillBitsAfter;
    };
    const Case cases[] = {
        {"control, cost one below", 25, 39, 40, 0, 0, 0, 1, 0x10},
        {"control, cost equal", 25, 40, 40, 0, 0, 0, 1, 0x10},
        {"control, cost one above: unmarked", 25, 41, 40, 0, 0, 0, 0, 0},
        {"no stamina, no cost", 33, 0, 0, 0, 0, 0, 1, 0},
        {"no stamina, cost 1", 33, 1, 0, 0, 0, 0, 0, 0},
        {"hiding, seen", 28, 0, 40, 0, 0, 0, 1, 0},
        {"hiding, already hidden", 28, 0, 40, kEffectInvisible, 0, 0, 0, 0},
        {"hiding, shielded only", 28, 0, 40, kEffectShield, 0, 0, 1, 0},
        {"kind 29, free", 29, 0, 40, 0, 0x80, 0, 1, 0x80},
        {"kind 29, skill bit 0x100", 29, 0, 40, 0, 0x100, 0, 0, 0x100},
        {"shield, none", 32, 0, 40, kEffectInvisible, 0, 0, 1, 0},
        {"shield, already", 32, 0, 40, kEffectShield, 0, 0, 0, 0},
        {"kind 57 without 0x40", 57, 0, 40, 0, 0, 0x20, 0, 0},
        {"kind 57 with 0x40", 57, 0, 40, 0, 0, 0x40, 1, 0},
        {"kind 40 costs", 40, 41, 40, 0, 0, 0, 0, 0},
        {"kind 40 banking is free", 40, 41, 40, 0, 0, 0x100, 1, 0},
        {"banking frees kind 40 only", 33, 41, 40, 0, 0, 0x100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManRole& m = Carrier({700, c.kind, c.cost, 200}, {0, 0, 0, 0}, c.stamina);
        m.effectBits = c.effects;
        m.skillBits = c.skillBits;
        m.statusDword = c.statusDword;
        EXPECT_EQ(m.CanUseWeaponSkill(c.kind), c.usable);
        EXPECT_EQ(m.skillBits, c.skillBitsAfter);
    }
}

// A complete treasure is passed over, and the other treasure of the kind
// still grows; a maximum of 1 is reached by any amount.
TEST_F(TreasureSkillPinsTest, ACompleteTreasureIsPassedAndTheOtherGrows) {
    ManRole& m = Carrier({700, 30, 0, 200}, {701, 30, 0, 1});
    SetCountPercent(&gFameList3, 700, 200, 120);
    FindCount(&gFameList3, 700)->complete = 1;
    EXPECT_EQ(m.AddWeaponExperience(&gFameList3, 30, 1), 1u);
    EXPECT_EQ(FindCount(&gFameList3, 700)->count, 120);
    CountNode* n = FindCount(&gFameList3, 701);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->count, 1);
    EXPECT_EQ(n->percent, 100);
    EXPECT_EQ(gFameList3.id, 2);
    // At its maximum the second stays there; the kind is still found.
    EXPECT_EQ(m.AddWeaponExperience(&gFameList3, 30, 5), 1u);
    EXPECT_EQ(n->count, 1);
    EXPECT_EQ(FindCount(&gFameList3, 700)->count, 120);
    EXPECT_EQ(gFameList3.id, 2);
}

}  // namespace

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
// and the shield; kind 57 needs status dword bit 0x40; any other kind can.
// The treasure of the kind is worn in the first slot or, the first empty,
// in the second.
TEST_F(WeaponSkillPinsTest, TheCostAgainstTheStaminaLeft) {
    struct Case {
        int slot;  // the treasure worn: 700 in slot 0, 730 in slot 1
        uint16_t kind;
        uint16_t costWord;
        int16_t stamina;
        uint32_t effects, skillBits, statusDword;
        uint32_t usable;
    };
    const Case cases[] = {
        {0, 33, 40, 40, 0, 0, 0, 1},          {0, 33, 40, 39, 0, 0, 0, 0},
        {0, 33, 0xC000 | 40, 40, 0, 0, 0, 1}, {0, 33, 0, 0, 0, 0, 0, 1},
        {0, 28, 0, 100, 0, 0, 0, 1},          {0, 28, 0, 100, kEffectInvisible, 0, 0, 0},
        {0, 29, 0, 100, 0, 0, 0, 1},          {0, 29, 0, 100, 0, 0x100, 0, 0},
        {0, 32, 0, 100, 0, 0, 0, 1},          {0, 32, 0, 100, kEffectShield, 0, 0, 0},
        {0, 57, 0, 100, 0, 0, 0x40, 1},       {0, 57, 0, 100, 0, 0, 0, 0},
        {0, 25, 0, 100, 0, 0, 0, 1},
        {1, 33, 0x4000 | 30, 30, 0, 0, 0, 1},       {1, 33, 0x4000 | 30, 29, 0, 0, 0, 0},
        {1, 33, 0xC000 | 30, 30, 0, 0, 0, 1},       {1, 33, 0x3FFF, 16383, 0, 0, 0, 1},
        {1, 40, 0x4000 | 30, 0, 0, 0, 0x100, 1},    {1, 40, 0x4000 | 30, 29, 0, 0, 0, 0},
        {1, 41, 0x4000 | 30, 0, 0, 0, 0x100, 0},    {1, 28, 10, 10, kEffectInvisible, 0, 0, 0},
        {1, 28, 10, 10, kEffectShield, 0, 0, 1},    {1, 29, 10, 10, 0, 0x100, 0, 0},
        {1, 29, 10, 10, 0, 0x80, 0, 1},             {1, 32, 10, 10, kEffectShield, 0, 0, 0},
        {1, 32, 10, 10, kEffectInvisible, 0, 0, 1}, {1, 57, 10, 10, 0, 0, 0x40, 1},
        {1, 57, 10, 10, 0, 0, 0x80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " kind " << c.kind << " cost 0x" << std::hex
                                        << c.costWord << std::dec << " stamina " << c.stamina);
        ManRole& m = Member(0, 0, 500, 100, 20000);
        m.treasureId[0] = 0;
        m.treasureId[c.slot] = c.slot == 0 ? 700 : 730;
        m.treasure[c.slot].w[17] = c.kind;
        m.treasure[c.slot].w[14] = c.costWord;
        gMemberStats[0].gauge[2] = c.stamina;
        m.effectBits = c.effects;
        m.skillBits = c.skillBits;
        m.statusDword = c.statusDword;
        EXPECT_EQ(m.CanUseWeaponSkill(c.kind), c.usable);
    }
}

}  // namespace
