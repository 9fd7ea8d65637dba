// The rules of the party's roles at their edges: the damage of a plain
// attack, the chance rolls of retreat, capture, the sudden-death skill and
// theft, the equipment slots that only add bonuses, the amount of skill 31
// and the strong attack's roll. A scripted Random decides every roll.
#include "base/memory.h"
#include "battle/role/effect_node.h"
#include "battle/role/mon_record.h"
#include "battle/role/role_resolve.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/role/carried_effect.h"

namespace {

class ManRulesTest : public ManRoleTest {
protected:
    // A member whose plain attack has `power`, at level 0 (its roll is
    // Random(3)), with attack 200 in its battle copy.
    ManRole& Hero(uint16_t power) {
        ManRole& m = Member(0, 0);
        m.command = 1;
        m.skillAmount = power;
        m.stats->bonus[0] = 200;
        m.stats->level = 0;
        return m;
    }
    static void Carry(Role& r, uint32_t kind) { CarryEffect(r, kind); }
    // A capturable enemy of level `level` with `life` of 1000 left.
    MonRole& Prey(uint16_t level, uint32_t life = 1000) {
        MonRole& e = Enemy(1, 1000, 0);
        e.objRecord->typeBits = kObjCapturable;
        SetObjWordAt(e.objRecord, mon::kClass, 3);
        SetObjWordAt(e.objRecord, mon::kLevel, level);
        SetMonLifeOf(e.objRecord, life);
        return e;
    }
    // A treasure of skill `kind` worn by `m` whose skill value is `value`.
    static void Skill(ManRole& m, uint16_t kind, int value) {
        m.treasureId[0] = 700;
        m.treasure[0].w[kObjAltWord] = kind;
        m.treasure[0].w[kObjGrowthMax] = 100;
        SetCountPercent(&gFameList3, 700, 100, value);
    }
};

// ---- The damage of a plain attack ----

// A plain attack: power + Random(level / 3 + 3) + 1, raised by 30 % with the
// element attack-up of its element and by the attack amount under attack-up,
// lowered by it under attack-down (not with weapon-skill bit 0x100); then
// less the defence, 1 at least; a weapon skill keeps 60 % plus 40 % scaled
// by the skill value; special 53 counts two and a half times; a frozen
// target takes double.
TEST_F(ManRulesTest, ThePartysPlainAttackDamage) {
    const struct {
        const char* what;
        uint16_t power;
        uint16_t defence;
        uint32_t skillBits;
        uint16_t skillValue;
        uint32_t statusDword;
        uint32_t effectBits;
        int16_t attackAmount;
        uint32_t actorNode, targetNode;
        uint16_t element;
        int16_t stacks;
        int16_t damage;
    } cases[] = {
        {"plain: 100 + 2 - 20", 100, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 82},
        {"below the defence", 10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"equal to the defence", 18, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"two above it", 20, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
        {"weapon skill: the attack, 60 % + 40 % x 50 %", 100, 20, 0x1, 50, 0, 0, 0, 0, 0, 0, 0, 145},
        {"weapon skill bit 0x8 the same", 100, 20, 0x8, 50, 0, 0, 0, 0, 0, 0, 0, 145},
        {"weapon skill at 100 %", 100, 20, 0x1, 100, 0, 0, 0, 0, 0, 0, 0, 181},
        {"frozen target x 2", 100, 20, 0, 0, 0, 0, 0, 0, 0x2, 0, 0, 164},
        {"element attack-up + 30 %", 100, 20, 0, 0, 0, 0, 0, 0x1000000, 0, 1, 0, 112},
        {"attack-up of another element", 100, 20, 0, 0, 0, 0, 0, 0x800000, 0, 1, 0, 82},
        {"special 53 x 2.5", 100, 20, 0, 0, 0x4, 0, 0, 0, 0, 0, 0, 205},
        {"attack up by 50 %", 100, 20, 0, 0, 0, 0x10000000, 50, 0, 0, 0, 0, 133},
        {"attack down by 50 %", 100, 20, 0, 0, 0, 0x1000000, 50, 0, 0, 0, 0, 31},
        {"attack down kept off by skill bit 0x100", 100, 20, 0x100, 0, 0, 0x1000000, 50, 0, 0, 0, 0, 82},
        {"two stacks: three times the power", 100, 20, 0, 0, 0, 0, 0, 0, 0, 0, 2, 282},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ManRole& m = Hero(c.power);
        m.skillBits = c.skillBits;
        m.skillValue = c.skillValue;
        m.statusDword = c.statusDword;
        m.effectBits = c.effectBits;
        m.attackAmount = c.attackAmount;
        m.action.element = c.element;
        m.stackCount = c.stacks;
        if (c.actorNode != 0) Carry(m, c.actorNode);
        MonRole& t = Enemy(1, 5000, c.defence);
        if (c.targetNode != 0) Carry(t, c.targetNode);
        ScriptRandom({1});  // Random(3): + 2
        EXPECT_EQ(m.ResolveManRoleAction(&t, nullptr, nullptr), c.damage);
        EXPECT_EQ(m.stackCount, 0);  // the stacks are spent
    }
}

// ---- Chance rolls ----

// The retreat roll against the highest enemy level: at or above it by 0..7
// Random(100) < 71, by 8..12 < 91, by 13 or more sure; below it < 36; a
// level of 0 never.
TEST_F(ManRulesTest, TheRetreatRollByTheLevelGap) {
    const struct {
        uint8_t own;
        uint16_t level;
        int roll;
        uint32_t result;
    } cases[] = {
        {20, 20, 70, 1}, {20, 20, 71, 0}, {27, 20, 70, 1}, {27, 20, 71, 0},
        {28, 20, 90, 1}, {28, 20, 91, 0}, {32, 20, 90, 1}, {32, 20, 91, 0},
        {33, 20, 99, 1}, {19, 20, 35, 1}, {19, 20, 36, 0}, {20, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.own) << " vs " << c.level << " roll " << c.roll);
        ManRole& m = Member(0, 0);
        m.stats->level = c.own;
        ScriptRandom({c.roll});
        EXPECT_EQ(m.RollLevelChance(c.level), c.result);
    }
}

// The capture roll by the level gap: more than 11 levels above the member
// never; 10 or more below it always; 7..11 above only at a quarter of its
// life or less; 5..9 below at a third or less, else Random(100) < 81; 1..6
// above at a third or less, else Random(100) <= 20 - 5 x gap; 0..4 below at
// a third or less, else Random(100) <= 10 x gap + 20.
TEST_F(ManRulesTest, TheCaptureRollByTheLevelGap) {
    const struct {
        uint8_t own;
        uint16_t level;
        uint32_t life;  // of 1000
        int roll;
        uint32_t result;
    } cases[] = {
        {20, 32, 1, 0, 0},      // 12 above: never
        {20, 31, 250, 99, 1},   // 11 above: a quarter left
        {20, 31, 251, 0, 0},
        {20, 27, 250, 99, 1},   // 7 above: the same
        {20, 27, 251, 0, 0},
        {20, 26, 333, 99, 1},   // 6 above: a third left
        {20, 26, 334, 0, 0},    // 20 - 30: no roll passes
        {20, 21, 334, 15, 1},   // 1 above: <= 15
        {20, 21, 334, 16, 0},
        {20, 20, 334, 20, 1},   // level: <= 20
        {20, 20, 334, 21, 0},
        {24, 20, 334, 60, 1},   // 4 below: <= 60
        {24, 20, 334, 61, 0},
        {25, 20, 334, 80, 1},   // 5 below: < 81
        {25, 20, 334, 81, 0},
        {29, 20, 334, 80, 1},   // 9 below
        {29, 20, 334, 81, 0},
        {30, 20, 1000, 99, 1},  // 10 below: always
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.own) << " vs " << c.level << " life " << c.life << " roll "
                                        << c.roll);
        ResetBattleServices();
        ManRole& m = Member(0, 0);
        m.stats->level = c.own;
        MonRole& e = Prey(c.level, c.life);
        ScriptRandom({c.roll});
        EXPECT_EQ(m.RollCaptureChance(&e), c.result);
    }
}

// The sudden-death skill: Random(100) <= v x 70 / 100 + 10.
TEST_F(ManRulesTest, TheSuddenDeathRoll) {
    const struct {
        uint16_t value;
        int roll;
        uint32_t result;
    } cases[] = {{100, 80, 1}, {100, 81, 0}, {0, 10, 1}, {0, 11, 0}, {50, 45, 1}, {50, 46, 0}};
    for (const auto& c : cases) {
        ManRole& m = Member(0, 0);
        ScriptRandom({c.roll});
        EXPECT_EQ(m.RollSkillChance(c.value), c.result) << c.value << " roll " << c.roll;
    }
}

// A theft at skill value 100 always succeeds while the target carries
// something; below it Random(10) - value / 25 (0 at least) must be below the
// target's steal chance; a target that carries nothing gives nothing to
// steal.
TEST_F(ManRulesTest, TheTheftRoll) {
    const struct {
        int skill;
        uint16_t carried;
        uint8_t chance;
        int roll;
        uint32_t result;
    } cases[] = {
        {100, 55, 0, 9, 55}, {99, 55, 3, 5, 55}, {99, 55, 3, 6, 0}, {0, 55, 3, 2, 55},
        {0, 55, 3, 3, 0},    {75, 55, 1, 3, 55}, {75, 55, 1, 4, 0}, {100, 0, 9, 0, kStealNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " roll " << c.roll);
        ResetBattleServices();
        FreeFameLists();
        ManRole& m = Member(0, 0);
        Skill(m, 23, c.skill);
        MonRole& e = Enemy(1);
        SetObjWordAt(e.objRecord, mon::kStealObject, c.carried);
        SetObjByteAt(e.objRecord, mon::kStealChance, c.chance);
        ScriptRandom({c.roll});
        EXPECT_EQ(m.TryStealItem(&e), c.result);
        EXPECT_EQ(ObjWordAt(*e.objRecord, mon::kStealObject), c.result == 55 ? 0 : c.carried);
    }
}

// ---- Equipment, skills and the strong attack ----

// Equipment slots 9 and 10 add their bonuses but neither the element nor the
// recovery that other slots add.
TEST_F(ManRulesTest, Slots9And10AddOnlyTheirBonuses) {
    Table({{30, ObjectRecordBytes("Amulet", 0x100, {{0, 5}, {8, 4}}, ObjFixedFields{{0, 0, 0, 30, 0}})}});
    for (const int slot : {9, 10, 6}) {
        SCOPED_TRACE(slot);
        ManRole& r = Party(0, 0);
        r.stats->bonus[0] = 20;
        r.stats->elementIndex = 3;
        r.stats->element[3] = 10;
        r.regenPercent3[0] = 0;
        std::vector<ItemRecord*> slots = Slots({{slot, 30}});
        r.ApplyEquipment(slots.data());
        const bool full = slot == 6;
        EXPECT_EQ(r.stats->bonus[0], 25);
        EXPECT_EQ(r.stats->element[3], full ? 40 : 10);
        EXPECT_EQ(r.regenPercent3[0], full ? 4 : 0);
    }
}

// Skill 31 strikes value x 11 / 100 + 1 times.
TEST_F(ManRulesTest, TheAmountOfSkill31) {
    for (const auto& [value, amount] : {std::pair{0, 1}, std::pair{9, 1}, std::pair{10, 2}, std::pair{100, 12}}) {
        FreeFameLists();
        ManRole& r = Party(0, 0);
        Skill(r, 31, value);
        r.command = 31;
        r.StartWeaponSkill(31);
        EXPECT_EQ(r.skillAmount, amount) << value;
        EXPECT_EQ(r.GetSubCommand(), 31);
    }
}

// The strong attack after plain attacks: from the party count + 8 sure;
// from 8 when Random(10) >= 6; below 8 never.
TEST_F(ManRulesTest, TheStrongAttacksRoll) {
    const struct {
        uint32_t attacks;
        int roll;
        uint8_t strong;
    } cases[] = {{8, 6, 1}, {8, 5, 0}, {10, 9, 1}, {10, 5, 0}, {7, 9, 0}, {11, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attacks << " roll " << c.roll);
        ResetManBattle();
        ManRole& r = Party(0, 0);
        Party(1, 1);
        Party(2, 2);  // three roles: sure from 11
        r.strongAttack = 0;
        gManBattle.plainAttacks = c.attacks;
        ScriptRandom({c.roll});
        r.CheckStrongAttack();
        EXPECT_EQ(r.strongAttack, c.strong);
    }
}

}  // namespace
