// What a hit leaves on its target at the edges of the resolution: the hurt
// mark of an ailment that does not take hold, the timed skill on a target
// that takes no damage, and a member's weapon skill 55 that turns an
// enemy's hit into spirit.
#include "battle/hud/accumulator.h"
#include "tests/battle/role/rules_fixture.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"

namespace {

// A party-side role's ailment on an enemy of threshold 5 whose roll fails
// (Random(10) = 5): a guard with a command other than magic and no special
// mark hurts the enemy even with no value and no power; anyone else hurts
// it only with a value or a power, and without them the enemy tries its
// block and no number is shown.
TEST_F(EdgeTest, AFailedAilmentRollOfAGuardStillHurts) {
    struct Case {
        const char* what;
        bool guard;
        uint16_t command;
        uint32_t value;
        bool hurt;
    };
    const Case cases[] = {
        {"a guard's attack, nothing to deal", true, 1, 0, true},
        {"a guard's magic, nothing to deal", true, 2, 0, false},
        {"a member's attack, nothing to deal", false, 1, 0, false},
        {"a member's magic with a value", false, 2, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Member(0, 0);
        if (c.guard) {
            m.member = 0;
            m.guard = 1;
        }
        m.command = c.command;
        m.action.flags = 0x40;  // no bonus
        m.action.ailment = 0x80;
        m.action.value = c.value;
        m.action.duration = 3;
        MonRole& e = Foe(5);
        e.blockChance = 0;
        ScriptRandom({5, 9, 9, 9, 9, 9});
        m.ResolveManRoleAction(&e, nullptr, nullptr);
        EXPECT_EQ(e.IsHurtMarked(), c.hurt ? 1u : 0u);
        EXPECT_EQ(e.effects, nullptr);
    }
}

// An enemy's ailment that a member's own roll refuses (threshold 0): the
// member is hurt unless the enemy casts magic (or uses its special) with
// no value and no power, which the member tries to block instead.
TEST_F(EdgeTest, ARefusedEnemyAilmentStillHurtsTheMember) {
    struct Case {
        const char* what;
        uint16_t command;
        uint16_t power;
        int16_t hit;  // -1: no number
        bool hurt;
    };
    const Case cases[] = {
        {"an attack with power", 1, 50, 1, true},
        {"an attack with nothing", 1, 0, -1, true},
        {"magic with nothing", 2, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Enemy(0);
        e.command = c.command;
        e.skillAmount = c.power;
        e.action.ailment = 0x80;
        e.action.duration = 3;
        ManRole& m = Hero(0);
        ScriptRandom({0, 0, 0, 0, 0, 0});
        const int16_t hit = e.ResolveMonRoleAction(&m);
        EXPECT_EQ(hit == -1, c.hit == -1) << hit;
        EXPECT_EQ(m.IsHurtMarked(), c.hurt ? 1u : 0u);
        EXPECT_EQ(m.effects, nullptr);
    }
}

// The timed skill (command 31) deals the action's power, and nothing to a
// target that takes no damage (status 0x8000).
TEST_F(EdgeTest, TheTimedSkillDealsNothingToATargetThatTakesNoDamage) {
    for (const bool noDamage : {false, true}) {
        SCOPED_TRACE(noDamage);
        Fresh();
        ManRole& m = Member(0, 0);
        m.command = 31;
        m.skillAmount = 120;
        MonRole& e = Foe();
        if (noDamage) e.status |= kStatusNoDamage;
        ScriptRandom({0, 0, 0, 0});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), noDamage ? 0 : 120);
    }
}

// Weapon skill 55 (status dword bit 0x10) scales an enemy's hit on the
// member: the skill value is halved and the amount becomes value x amount /
// 100 + 1; the skill's entries grow by 12. Without the bit nothing changes.
TEST_F(EdgeTest, WeaponSkill55ScalesTheHitItTakes) {
    struct Case {
        const char* what;
        bool bit;
        uint16_t growth;
        uint16_t amount;
        uint32_t result;
        uint16_t amountAfter;
        uint16_t growthAfter;
        uint16_t skillValueAfter;
    };
    const Case cases[] = {
        {"no special: nothing", false, 80, 200, 0, 200, 80, 0},
        {"80 halved: 40 % of 200 + 1", true, 80, 200, 1, 81, 92, 40},
        {"81 halved: still 40 %", true, 81, 200, 1, 81, 93, 40},
        {"no growth: 1", true, 0, 200, 1, 1, 12, 0},
        {"nothing taken: 1", true, 80, 0, 1, 1, 92, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        FreeFameLists();
        ManRole& m = Member(0, 0);
        m.treasureId[0] = 700;
        m.treasure[0].w[kObjAltWord] = 55;
        m.treasure[0].w[kObjGrowthMax] = 100;
        if (c.growth != 0) SetCountPercent(&gFameList3, 700, 100, c.growth);
        m.statusDword = c.bit ? 0x10 : 0;
        m.skillValue = 0;
        uint16_t amount = c.amount;
        EXPECT_EQ(m.ApplySkillDamageScale(&amount), c.result);
        EXPECT_EQ(amount, c.amountAfter);
        EXPECT_EQ(GetListValue(&gFameList3, 700), c.growthAfter);
        EXPECT_EQ(m.skillValue, c.skillValueAfter);
    }
}

// Weapon skill 40's strike deals the banked value, empties the bank and the
// running total of shown damage.
TEST_F(EdgeTest, TheBankedStrikeDealsTheBankAndEmptiesTheTotal) {
    ManRole& m = Member(0, 0);
    m.command = 40;
    m.bankedTotal = 500;
    MonRole& e = Foe();
    SetAccumulatorCap(20000);
    AddToAccumulator(300);
    ScriptRandom({0, 0, 0, 0});
    EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), 500);
    EXPECT_EQ(m.bankedTotal, 0);
    EXPECT_EQ(gAccumTotal, 0);
}

// A party cure (flags 0x80) ends the ailment of its word on the target, even
// on a stone target; with no life amount it shows no number, with one it
// heals (shown as 9085).
TEST_F(EdgeTest, ACureEndsItsAilment) {
    struct Case {
        const char* what;
        uint16_t ailment;
        int16_t life;
        int16_t hit;
    };
    const Case cases[] = {
        {"poison cured, no amount", 0x40, 0, -1},
        {"poison cured with 50 life", 0x40, 50, -50},
        {"stone cured", 0x4, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& healer = Member(1, 1);
        ManRole& m = Hero();
        ActionRecord sick = battle_rules::Ailment(c.ailment, 5);
        ASSERT_EQ(m.ApplyAilment(&sick), 1u);
        healer.command = 3;
        healer.action.flags = 0x80;
        healer.action.ailment = c.ailment;
        healer.regenAmount[0] = c.life;
        ScriptRandom({0, 0, 0, 0});
        uint16_t spirit = 7, stamina = 7;
        EXPECT_EQ(healer.ResolveManRoleAction(&m, &spirit, &stamina), c.hit);
        EXPECT_EQ(m.HasRoleEffect(c.ailment), 0u);
        EXPECT_EQ(m.effectBits & c.ailment, 0u);
        if (c.life != 0) {
            EXPECT_EQ(m.shown[m.shownCursor].sprite, 9085);
        }
    }
}

// A member's hit adds what it deals to the running total of shown damage,
// down to a hit of 1; a hit that deals nothing adds nothing.
TEST_F(EdgeTest, EveryDamagingHitCountsInTheRunningTotal) {
    struct Case {
        uint16_t power;  // against defence 20, a roll of 1
        int32_t total;
    };
    for (const Case& c : {Case{10, 1}, Case{100, 82}}) {
        SCOPED_TRACE(c.power);
        Fresh();
        ManRole& m = Member(0, 0);
        m.command = 1;
        m.skillAmount = c.power;
        MonRole& e = Enemy(1, 5000, 20);
        SetAccumulatorCap(20000);
        AddToAccumulator(-1);
        ScriptRandom({1, 1, 1, 1});
        m.ApplyHit(&e, 0);
        EXPECT_EQ(gAccumTotal, c.total);
        EXPECT_EQ(e.IsHurtMarked(), 1u);
    }
}

// Only an enemy's record can make it capturable: a target without one
// (a party role) is never caught.
TEST_F(EdgeTest, NoCaptureWithoutAMonsterRecord) {
    ManRole& m = Hero();
    ManRole& other = Member(1, 1);
    ScriptRandom({0, 0, 0});
    EXPECT_EQ(m.RollCaptureChance(&other), 0u);
    EXPECT_EQ(m.RollCaptureChance(nullptr), 0u);
}

}  // namespace
