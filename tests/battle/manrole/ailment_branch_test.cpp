// A party action that carries an ailment to an enemy: the element cycle on
// its value, which keeps the ailment off when it turns into a heal, and what
// a failed roll leaves of an action without value or power.
#include "tests/battle/manrole/resolve_fixture.h"

namespace {

// Every roll passes (threshold 10) and the attack rolls 1: power 50 hits
// for 51. A value of a non-magic action with an element 1..9 goes through
// the cycle of a target that is not element-neutral; when that turns it
// into a heal the ailment is not laid and the number shows as a heal. A
// magic (commands 2, 3) leaves the value to its own cycle later.
TEST_F(ResolvePinTest, AnAilmentsValueThroughTheElementCycle) {
    struct Case {
        const char* what;
        uint16_t command;
        uint32_t value;
        uint16_t element;
        Percents pct;
        bool neutral;
        int16_t hit;
        bool laid;
        bool healDigits;
    };
    const Case cases[] = {
        {"metal value on water: a heal, no ailment", 1, 40, 1, {0, 0, 50, 0, 0}, false, 51, false, true},
        {"water value on wood: a heal, no ailment", 1, 40, 3, {0, 50, 0, 0, 0}, false, 51, false, true},
        {"metal value on wood: the ailment", 1, 40, 1, {0, 50, 0, 0, 0}, false, 51, true, false},
        {"a neutral target: the ailment", 1, 40, 1, {0, 0, 50, 0, 0}, true, 51, true, false},
        {"no element: the ailment", 1, 40, 0, {0, 0, 50, 0, 0}, false, 51, true, false},
        {"element 10: the ailment", 1, 40, 10, {0, 0, 50, 0, 0}, false, 51, true, false},
        {"no value: the ailment, the hit heals", 1, 0, 1, {0, 0, 50, 0, 0}, false, -25, true, true},
        {"a magic (2): the ailment, the value heals", 2, 40, 1, {0, 0, 50, 0, 0}, false, -20, true, true},
        {"a magic (3): the ailment, the value heals", 3, 40, 1, {0, 0, 50, 0, 0}, false, -20, true, true},
        {"a magic (22): the ailment, the value heals", 22, 40, 1, {0, 0, 50, 0, 0}, false, -20, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(50, 0, c.command);
        m.action.ailment = kEffectSeal;
        m.action.duration = 3;
        m.action.value = c.value;
        m.action.element = c.element;
        m.action.flags = resolve::kFlagNoBonus;
        MonRole& e = EnemyTarget(0, c.pct);
        SetObjWordAt(e.objRecord, mon::kAilmentThreshold, 10);
        if (c.neutral) e.state |= kStateElementNeutral;
        ScriptRandom({});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
        EXPECT_EQ(e.HasRoleEffect(kEffectSeal), c.laid ? 1u : 0u);
        EXPECT_EQ(ShownSprite(e), c.healDigits ? resolve::kDigitsHeal : resolve::kDigitsDamage);
    }
}

// The roll fails (threshold 0): an action with a value or power hurts the
// target and goes on; a guard's attack (not a magic, no special mark) hurts
// it and goes on whatever it carries; anything else without value and power
// makes the target try its block (chance 10) and shows no number.
TEST_F(ResolvePinTest, AFailedAilmentRollWithoutValueOrPower) {
    struct Case {
        const char* what;
        bool guard;
        uint16_t command;
        uint32_t mark;
        uint16_t power;
        int16_t hit;
        bool blocked;
    };
    const Case cases[] = {
        {"a member, no power: the block", false, 1, 0, 0, -1, true},
        {"a member with power: the hit", false, 1, 0, 50, 51, false},
        {"a guard's attack, no power: its roll alone", true, 1, 0, 0, 1, false},
        {"a guard's magic: the block", true, 2, 0, 0, -1, true},
        {"a guard's special: the block", true, 1, 1, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(c.power, 0, c.command);
        m.guard = c.guard ? 1 : 0;
        m.specialMark = c.mark;
        m.action.ailment = kEffectSeal;
        m.action.duration = 3;
        MonRole& e = EnemyTarget(0);
        SetObjWordAt(e.objRecord, mon::kAilmentThreshold, 0);
        e.blockChance = 5;
        ScriptRandom({});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
        EXPECT_EQ(gBattle.justBlocked, c.blocked ? 1 : 0);
        EXPECT_EQ(e.state & kStateHurt, c.blocked ? 0u : kStateHurt);
        EXPECT_EQ(e.effects, nullptr);
    }
}

}  // namespace

namespace {

// An attack of power 100 (rolls 1) with metal on an enemy of defence 20
// and wood 50: a guard, a role with the spare flag or the spirit without an
// action value takes its attack (200) as the value, and with spirit event
// 0x2 hits with 70 % of it as its power; only a guard's value goes through
// the cycle (200 + 100) and is added to the hit. A member's hit of no value
// goes through the cycle itself.
TEST_F(ResolvePinTest, TheGuardTheSpareRoleAndTheSpiritTakeTheirAttack) {
    enum Kind { kMember, kGuard, kSpare, kSpirit };
    struct Case {
        const char* what;
        Kind kind;
        uint32_t value;
        uint16_t events;
        int16_t hit;
    };
    const Case cases[] = {
        {"a member: 81 + 40", kMember, 0, 0, 121},
        {"a member's events change nothing", kMember, 0, 0x2, 121},
        {"a guard: 81 + 300", kGuard, 0, 0, 381},
        {"a guard at 70 %: 121 + 300", kGuard, 0, 0x2, 421},
        {"a guard's own value 1: 81 + 1", kGuard, 1, 0x2, 82},
        {"the spare role: 81", kSpare, 0, 0, 81},
        {"the spare role at 70 %: 121", kSpare, 0, 0x2, 121},
        {"the spirit: 81", kSpirit, 0, 0, 81},
        {"the spirit at 70 %: 121", kSpirit, 0, 0x2, 121},
        {"the spirit with a value keeps its power", kSpirit, 5, 0x2, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(100);
        m.stats->bonus[0] = 200;
        m.guard = c.kind == kGuard ? 1 : 0;
        m.spareFlag = c.kind == kSpare ? 1 : 0;
        m.spirit = c.kind == kSpirit ? 1 : 0;
        m.spiritEvents = c.events;
        m.action.value = c.value;
        m.action.element = 1;
        MonRole& e = EnemyTarget(20, {0, 50, 0, 0, 0});
        ScriptRandom({});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
    }
}

}  // namespace

namespace {

// A forced hit of kind 2 on an ally: at least the ally's life and defence,
// and the ally's gauges are left as they are (a 0 leaves a party gauge
// alone).
TEST_F(ResolvePinTest, AForcedWholeLifeHitOnAnAllyLeavesItsGauges) {
    ManRole& m = Attacker(50);
    m.slot.hitKind = 2;
    ManRole& ally = PartyTarget(30);
    gMemberStats[1].gauge[1] = 60;
    gMemberStats[1].gauge[2] = 70;
    gForceEnd = 1;
    ScriptRandom({});
    EXPECT_EQ(m.ResolveManRoleAction(&ally, nullptr, nullptr), 500);
    gForceEnd = 0;
    EXPECT_EQ(ally.defeatEffect, 8);
    const int16_t gauges[3] = {gMemberStats[1].gauge[0], gMemberStats[1].gauge[1], gMemberStats[1].gauge[2]};
    const int16_t maxima[3] = {gMemberStats[1].gaugeMax[0], gMemberStats[1].gaugeMax[1],
                               gMemberStats[1].gaugeMax[2]};
    EXPECT_EQ(gauges[0], 500);
    EXPECT_EQ(gauges[1], 60);
    EXPECT_EQ(gauges[2], 70);
    EXPECT_EQ(maxima[0], 500);
    EXPECT_EQ(maxima[1], 100);
    EXPECT_EQ(maxima[2], 100);
}

}  // namespace
