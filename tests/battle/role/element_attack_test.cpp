// Damage at its edges: the five-element relations of every element, the
// enemy's attack against a defence, and the bonus a magic adds on either
// side.
#include "battle/role/role_damage.h"
#include "battle/role/role_resolve.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

using battle_rules::Ailment;
using battle_rules::Assist;

// The relations by attack element (1 metal, 2 wood, 3 water, 4 fire,
// 5 earth): 50 % in the element that overcomes it takes half a hit of 100
// off, 50 % in the element it overcomes adds half, 50 % in the element it
// generates turns the hit into a heal of half; its own element and the one
// that generates it change nothing.
TEST(ElementCycleTest, EachElementHasOneFoeOnePreyAndOneChild) {
    struct Case {
        int16_t element;
        int16_t by[5];  // the value with 50 % in metal, wood, water, fire, earth
    };
    const Case cases[] = {
        {1, {100, 150, -50, 50, 100}},  // fire overcomes metal, metal wood, metal generates water
        {2, {50, 100, 100, -50, 150}},  // metal, earth, fire
        {3, {100, -50, 100, 150, 50}},  // earth, fire, wood
        {4, {150, 100, 50, 100, -50}},  // water, metal, earth
        {5, {-50, 50, 150, 100, 100}},  // wood, water, metal
    };
    for (const Case& c : cases) {
        for (int e = 0; e < 5; ++e) {
            SCOPED_TRACE(testing::Message() << "attack " << c.element << ", 50 % in element " << e + 1);
            int8_t pct[5] = {0, 0, 0, 0, 0};
            pct[e] = 50;
            uint16_t value = 100;
            EXPECT_EQ(ApplyElementCycle(pct, c.element, &value), c.by[e] < 0 ? 1u : 0u);
            EXPECT_EQ(int16_t(value), c.by[e]);
        }
    }
}

// The three steps in their order, each product truncated toward zero on the
// signed value: less the foe's share, plus the prey's share of what is left,
// then the heal of the child's share.
TEST(ElementCycleTest, TheStepsTakeTheirSharesInTurn) {
    struct Case {
        const char* what;
        int16_t element;
        int8_t pct[5];
        int16_t value;
        int16_t out;
        uint32_t heals;
    };
    const Case cases[] = {
        {"metal: 77 - 25 = 52, + 23 = 75, heals 12", 1, {0, 45, 17, 33, 0}, 77, -12, 1},
        {"wood: 77 - 25 = 52, + 23 = 75, heals 12", 2, {33, 0, 0, 17, 45}, 77, -12, 1},
        {"water: 77 - 25, + 23, heals 12", 3, {0, 17, 0, 45, 33}, 77, -12, 1},
        {"fire: 77 - 25, + 23, heals 12", 4, {45, 0, 33, 0, 17}, 77, -12, 1},
        {"earth: 77 - 25, + 23, heals 12", 5, {17, 33, 45, 0, 0}, 77, -12, 1},
        {"water: a negative foe adds, a negative prey takes", 3, {0, 0, 0, -30, -20}, 100, 84, 0},
        {"fire: a negative child heals a negative amount", 4, {0, 0, 0, 0, -50}, 100, 50, 1},
        {"earth: all five at 100", 5, {100, 100, 100, 100, 100}, 100, 0, 1},
        {"wood: a negative value", 2, {50, 0, 0, 0, 0}, -20, -10, 0},
        {"metal: the own element alone", 1, {90, 0, 0, 0, 0}, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t value = uint16_t(c.value);
        EXPECT_EQ(ApplyElementCycle(c.pct, c.element, &value), c.heals);
        EXPECT_EQ(int16_t(value), c.out);
    }
}

class AttackEdgeTest : public EdgeTest {
protected:
    // Party slot 0 at level 0 with a plain attack of power 100: its roll is
    // Random(3) + 1.
    ManRole& Attacker() {
        ManRole& m = Member(0, 0);
        m.command = 1;
        m.skillAmount = 100;
        return m;
    }
    // A party target of life 500 and the given defence.
    ManRole& Target(uint16_t defence) {
        gMemberStats[1].bonus[1] = defence;
        gMemberBattle[1].charge = 0;
        return Member(1, 1);
    }
};

// The enemy's attack: p = power + Random(level / 3 + 3) + 1, raised and
// lowered by the attack amount's share of p; above the defence it hits for
// the rest, else for 1 at least; a second Random(level / 3 + 3) + 1 follows
// unless a special is the action; a defending target takes 10..39 % off.
// The hit fills the target's charge gauge by hit / life maximum x 41.
TEST_F(AttackEdgeTest, TheEnemysAttackAgainstADefence) {
    struct Case {
        const char* what;
        uint16_t power, level, defence;
        uint32_t effects;
        int16_t amount;
        uint16_t mark;
        std::vector<int> draws;
        uint32_t turnOver;
        int16_t hit;
        uint32_t charge;
    };
    const uint32_t up = kEffectAttackUp, down = kEffectAttackDown;
    const Case cases[] = {
        {"102 against 50, then 3", 100, 0, 50, 0, 0, 0, {1, 2}, 0, 55, 4},
        {"against no defence", 100, 0, 0, 0, 0, 0, {0, 0}, 0, 102, 8},
        {"p equal to the defence: 1, then 1", 48, 0, 50, 0, 0, 0, {1, 0}, 0, 2, 0},
        {"p one above it: 1, then 1", 49, 0, 50, 0, 0, 0, {1, 0}, 0, 2, 0},
        {"p two above it: 2, then 3", 50, 0, 50, 0, 0, 0, {1, 2}, 0, 5, 0},
        {"attack up 50 %: 102 + 51", 100, 0, 50, up, 50, 0, {1, 0}, 0, 104, 8},
        {"attack down 50 %: 102 - 51", 100, 0, 40, down, 50, 0, {1, 2}, 0, 14, 1},
        {"attack down to the defence", 100, 0, 51, down, 50, 0, {1, 2}, 0, 4, 0},
        {"both: they cancel", 100, 0, 50, up | down, 50, 0, {1, 2}, 0, 55, 4},
        {"a special rolls once", 100, 0, 50, 0, 0, 1, {1, 2}, 0, 52, 4},
        {"level 9 rolls 1..6", 100, 9, 50, 0, 0, 0, {5, 5}, 0, 62, 5},
        {"level 8 rolls 1..5", 100, 8, 50, 0, 0, 0, {4, 4}, 0, 60, 4},
        {"a defender takes 10 % off", 100, 0, 50, 0, 0, 0, {1, 2, 0}, 1, 50, 4},
        {"a defender takes 39 % off", 100, 0, 50, 0, 0, 0, {1, 2, 29}, 1, 34, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Striker(c.power, c.level);
        e.effectBits = c.effects;
        e.attackAmount = c.amount;
        e.specialMark = c.mark;
        ManRole& m = Target(c.defence);
        m.turnOver = c.turnOver;
        ScriptRandom(c.draws);
        EXPECT_EQ(e.ResolveMonRoleAction(&m), c.hit);
        EXPECT_EQ(gMemberBattle[1].charge, c.charge);
    }
}

// The magic of an enemy: power + r + 1 with r = Random((wisdom + level) /
// (Random(5) + 5)) when the power is above 0, halved on a target under
// damage transfer; the magic counts as event 2 on the target.
TEST_F(AttackEdgeTest, TheEnemysMagicBonus) {
    struct Case {
        const char* what;
        uint16_t power, level;
        std::vector<int> draws;
        bool transfer;
        int16_t hit;
        int element;  // of the target's percentages set, -1 none
        int8_t percent;
    };
    const Case cases[] = {
        {"60 / 5: r up to 11", 100, 0, {0, 11}, false, 112, -1, 0},
        {"60 / 9: r up to 5", 100, 0, {4, 5}, false, 106, -1, 0},
        {"60 / 9: 6 is beyond it", 100, 0, {4, 6}, false, 101, -1, 0},
        {"the level counts: 65 / 5", 100, 5, {0, 12}, false, 113, -1, 0},
        {"no power, no bonus", 0, 0, {0, 11}, false, 0, -1, 0},
        {"halved under damage transfer", 100, 0, {0, 11}, true, 56, -1, 0},
        {"metal on wood 50: the total gains half", 100, 0, {0, 11}, false, 168, 1, 50},
        {"metal on water 50: the total heals half", 100, 0, {0, 11}, false, -56, 2, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Striker(c.power, c.level, 2);
        e.action.element = 1;
        ManRole& m = Target(0);
        if (c.transfer) m.effectBits = kEffectTransfer;
        if (c.element >= 0) m.stats->element[c.element] = c.percent;
        ScriptRandom(c.draws);
        EXPECT_EQ(e.ResolveMonRoleAction(&m), c.hit);
        EXPECT_EQ(m.transferFlag, 1);  // event 2 on a party role
    }
}

// The magic of a party role: the action's value, +30 % with the attack-up
// of its element, then a bonus unless the action's flag 0x40 forbids it:
// the spirit's value x (1 + wisdom x 0.005) - value, an item's Random(n/2)
// + n/2 (n the weapon's power), any other r + 1 with r = Random((level +
// wisdom) / (Random(5) + 5)), halved on an element-neutral target; the
// element cycle then works on the whole.
TEST_F(AttackEdgeTest, ThePartysMagicBonus) {
    enum Kind { kMember, kSpirit, kItem };
    struct Case {
        const char* what;
        Kind kind;
        uint16_t value, wisdom;
        uint8_t level;
        uint32_t flags;
        bool elementUp, neutral;
        uint16_t weaponPower;  // an item's n
        std::vector<int> draws;
        int16_t hit;
        int element;  // of the target's percentages set, -1 none
        int8_t percent;
    };
    const Case cases[] = {
        {"60 / 5: r up to 11", kMember, 100, 60, 0, 0, false, false, 0, {0, 11}, 112, -1, 0},
        {"45 / 9: r up to 4", kMember, 100, 40, 5, 0, false, false, 0, {4, 4}, 105, -1, 0},
        {"45 / 9: 5 is beyond it", kMember, 100, 40, 5, 0, false, false, 0, {4, 5}, 101, -1, 0},
        {"halved on a neutral target", kMember, 100, 60, 0, 0, false, true, 0, {0, 11}, 56, -1, 0},
        {"its element's attack-up: 130 + 12", kMember, 100, 60, 0, 0, true, false, 0, {0, 11}, 142, -1, 0},
        {"no bonus under flag 0x40", kMember, 100, 60, 0, 0x40, false, false, 0, {0, 11}, 100, -1, 0},
        {"the spirit at wisdom 60", kSpirit, 100, 60, 0, 0, false, false, 0, {}, 130, -1, 0},
        {"the spirit at wisdom 50", kSpirit, 200, 50, 0, 0, false, false, 0, {}, 250, -1, 0},
        {"an item of power 20: 10 + 7", kItem, 100, 60, 0, 0, false, false, 20, {7}, 117, -1, 0},
        {"an item of power 21: 10 + 10 is beyond it", kItem, 100, 60, 0, 0, false, false, 21, {10}, 110, -1, 0},
        {"metal on wood 50: the total gains half", kMember, 100, 60, 0, 0, false, false, 0, {0, 11}, 168, 1, 50},
        {"metal on fire 50: the total loses half", kMember, 100, 60, 0, 0, false, false, 0, {0, 11}, 56, 3, 50},
        {"metal on water 50: the total heals half", kMember, 100, 60, 0, 0, false, false, 0, {0, 11}, -56, 2, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        gMemberStats[0].stat[2] = c.wisdom;
        ManRole& m = Member(0, 0);
        m.stats->level = c.level;
        m.command = 2;
        m.action.value = c.value;
        m.action.flags = c.flags;
        m.action.element = 1;
        if (c.kind == kSpirit) m.spirit = 1;
        if (c.kind == kItem) {
            m.actionFlags = 0x2;  // magic cast as an item
            m.weapon.w[kObjStatBonus0] = c.weaponPower;
        }
        if (c.elementUp) {
            ActionRecord metalUp = Assist(0x1000000, 5);
            ASSERT_EQ(m.ApplyAssistEffect(&metalUp), 1u);
        }
        MonRole& e = Enemy(1, 5000, 0);
        if (c.neutral) e.state |= kStateElementNeutral;
        if (c.element >= 0) e.SetElementPercent(c.element, c.percent);
        ScriptRandom(c.draws);
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
    }
}

// A block with a chance: an invisible target blocks when Random(10) + 1 is
// at most 9, whatever its block chance; otherwise a target with a block
// chance blocks when Random(10) < the chance asked.
TEST_F(AttackEdgeTest, TheBlockByChance) {
    struct Case {
        bool invisible;
        uint8_t blockChance;
        uint16_t chance;
        int draw;
        uint32_t blocks;
    };
    const Case cases[] = {
        {true, 0, 0, 8, 1}, {true, 0, 0, 9, 0}, {true, 5, 3, 9, 0}, {false, 5, 3, 2, 1},
        {false, 5, 3, 3, 0}, {false, 5, 10, 9, 1}, {false, 0, 10, 0, 0}, {false, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.invisible ? "invisible, " : "") << "block chance " << int(c.blockChance)
                                        << ", chance " << c.chance << ", draw " << c.draw);
        Fresh();
        ManRole& m = Target(0);
        m.blockChance = c.blockChance;
        if (c.invisible) m.effectBits = kEffectInvisible;
        gBattle.manBlockCounter = 7;
        ScriptRandom({c.draw, 9});
        EXPECT_EQ(m.TryBlockHit(c.chance), c.blocks);
        EXPECT_EQ(gBattle.justBlocked, c.blocks);
        EXPECT_EQ(gBattle.manBlockCounter, c.blocks == 1 ? 0 : 7);
        EXPECT_EQ(m.status & kStatusBanner, c.blocks == 1 ? kStatusBanner : 0);
    }
}

// A party role's attack of an element: without an action value the element
// cycle works on the hit after the defence (unless the target is
// element-neutral); a guard's action value goes through the cycle and is
// added to the hit; a frozen target takes double after it all.
TEST_F(AttackEdgeTest, ThePartysAttackThroughTheElementCycle) {
    struct Case {
        const char* what;
        uint16_t element;
        uint32_t value;
        bool guard, neutral, frozen;
        int pctIndex;  // the target's percentage of 50, -1 none
        int16_t hit;
    };
    const Case cases[] = {
        {"metal, no percentages: 102 - 20", 1, 0, false, false, false, -1, 82},
        {"metal on wood: + half", 1, 0, false, false, false, 1, 123},
        {"metal on fire: - half", 1, 0, false, false, false, 3, 41},
        {"metal on water: heals half", 1, 0, false, false, false, 2, -41},
        {"a neutral target", 1, 0, false, true, false, 1, 82},
        {"no element", 0, 0, false, false, false, 1, 82},
        {"element 6 has no relations", 6, 0, false, false, false, 1, 82},
        {"a value without a guard", 1, 40, false, false, false, 1, 82},
        {"a guard's value: 40 + 20", 1, 40, true, false, false, 1, 142},
        {"frozen: twice the whole", 1, 0, false, false, true, 1, 246},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker();
        m.action.element = c.element;
        m.action.value = c.value;
        m.guard = c.guard ? 1 : 0;
        MonRole& e = Enemy(1, 5000, 20);
        SetObjWordAt(e.objRecord, mon::kAilmentThreshold, 10);
        if (c.pctIndex >= 0) e.SetElementPercent(c.pctIndex, 50);
        if (c.neutral) e.state |= kStateElementNeutral;
        if (c.frozen) {
            ActionRecord freeze = Ailment(0x2, 5);
            ASSERT_EQ(e.ApplyAilment(&freeze), 1u);
        }
        ScriptRandom({1});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
    }
}

// While the battle script forces the hits, a member's hit follows the hit
// kind of its battle slot: 1 the defeat display 7; 2 (not on a unique
// target) at least the target's life and defence, the target's life and
// maximum 0, display 8; 3 85 % of the power, display 13; 4 twice the power,
// display 1. The forced hit counts as event 1 on the target.
TEST_F(AttackEdgeTest, TheForcedHitKinds) {
    struct Case {
        const char* what;
        uint32_t forced;
        uint16_t kind;
        bool unique;
        int16_t hit;
        uint8_t display;
        uint32_t lifeAfter;
    };
    const Case cases[] = {
        {"no forced hit", 0, 4, false, 82, 0, 5000},
        {"forced, kind 0", 1, 0, false, 82, 0, 5000},
        {"kind 1", 1, 1, false, 82, 7, 5000},
        {"kind 2: the whole life", 1, 2, false, 5000, 8, 0},
        {"kind 2 on a unique target", 1, 2, true, 82, 0, 5000},
        {"kind 3: 85 %", 1, 3, false, 66, 13, 5000},
        {"kind 4: twice", 1, 4, false, 184, 1, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker();
        m.slot.hitKind = c.kind;
        MonRole& e = Enemy(1, 5000, 20);
        SetObjWordAt(e.objRecord, mon::kTrigger, 5);
        if (c.unique) e.objRecord->typeBits = 0x20;
        gForceEnd = c.forced;
        ScriptRandom({1});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
        EXPECT_EQ(e.defeatEffect, c.display);
        EXPECT_EQ(e.MonLife(), c.lifeAfter);
        EXPECT_EQ(e.MonLifeMax(), c.lifeAfter);
        EXPECT_EQ(e.triggerCounter[kTrigHits], c.forced == 1 ? kTrigMarked : 0);
        gForceEnd = 0;
    }
}

}  // namespace
