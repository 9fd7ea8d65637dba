// The enemy's turn choice at its bounds: which spells a unique enemy (or a
// guard) refuses, the mode a fired reaction gives, and the counters that
// stop short of their maximum.
#include "battle/turn/targeting.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

constexpr uint16_t kBeast = 330, kSpell = 411, kSpecial = 412;
constexpr uint16_t kPlainAction = 30, kSpellAction = 31, kSpecialAction = 32;

class ChoicePinsTest : public EnemyTest {
protected:
    // An enemy (unique or not) of life 1000 whose three spell slots hold
    // `spell` (5 uses each) with a spell chance of 10, and whose special
    // slots hold a striking special with a special chance of 10.
    MonRole& Beast(const ActionSpec& spell, bool unique, uint16_t reaction = 0, uint16_t attack = 100) {
        ResetBattleServices();
        ResetMemberStats();
        MonsterSpec m;
        m.typeBits = unique ? 0x20 : 0x800;
        m.level = 5;
        m.attack = attack;
        m.life = 1000;
        m.attackAction = kPlainAction;
        m.reaction = reaction;
        for (int s = 0; s < 3; ++s) {
            m.slotId[s] = kSpell;
            m.slotCount[s] = 5;
        }
        m.slotId[3] = m.slotId[4] = kSpecial;
        m.slotCount[3] = m.slotCount[4] = 5;
        m.spellChance = 10;
        m.specialChance = 10;
        ActionSpec special;
        special.value = 50;
        Table({{kBeast, MonsterRecordBytes("Beast", m)},
               {kSpell, Object("Hex", kSpellAction, 0, 5411)},
               {kSpecial, Object("Maul", kSpecialAction, 0, 5412)}},
              {{kPlainAction, Action(15)},
               {kSpellAction, ActionRecordBytes(spell)},
               {kSpecialAction, ActionRecordBytes(special)}});
        return SetUpEnemy(0, kBeast);
    }
    static int SpellUses(const MonRole& e) {
        return MonSlotCount(e.monRecord, 0) + MonSlotCount(e.monRecord, 1) + MonSlotCount(e.monRecord, 2);
    }
};

// A unique enemy refuses a dispel while no standing member has an assist,
// a fall while every standing member already has it, an assist or an
// ailment it carries itself, and any assist while it hunts; a guard
// refuses invisibility and supportive actions. A refused spell is the plain
// attack and uses nothing.
TEST_F(ChoicePinsTest, TheSpellsARoleRefuses) {
    enum Party { kNoAssists, kOneAssist, kAllDown, kOneDown };
    struct Case {
        const char* what;
        uint32_t mask;
        uint16_t ailment;
        uint32_t flags;
        bool unique;
        Party party;
        uint32_t ownEffect;  // an assist or ailment on the enemy (0 none)
        bool hunting, guard;
        bool taken;
    };
    const Case cases[] = {
        {"dispel, no member has an assist", 0x10000, 0, 0, true, kNoAssists, 0, false, false, false},
        {"dispel, a member has an assist", 0x10000, 0, 0, true, kOneAssist, 0, false, false, true},
        {"dispel by a common enemy", 0x10000, 0, 0, false, kNoAssists, 0, false, false, true},
        {"defence down, every member has it", 0x80000, 0, 0, true, kAllDown, 0, false, false, false},
        {"defence down, one member lacks it", 0x80000, 0, 0, true, kOneDown, 0, false, false, true},
        {"defence down by a common enemy", 0x80000, 0, 0, false, kAllDown, 0, false, false, true},
        {"an assist it carries", 0x20000000, 0, 0, true, kNoAssists, 0x20000000, false, false, false},
        {"an assist it lacks", 0x20000000, 0, 0, true, kNoAssists, 0x40000000, false, false, true},
        {"an ailment it carries", 0, 0x40, 0, true, kNoAssists, 0x40, false, false, false},
        {"an ailment it lacks", 0, 0x40, 0, true, kNoAssists, 0x80, false, false, true},
        {"an assist while hunting", 0x20000000, 0, 0, true, kNoAssists, 0, true, false, false},
        {"an ailment while hunting", 0, 0x40, 0, true, kNoAssists, 0, true, false, true},
        {"a guard: invisibility", 0x10000000, 0, 0, false, kNoAssists, 0, false, true, false},
        {"a guard: a supportive action", 0, 0, 0x1000 | 0, false, kNoAssists, 0, false, true, false},
        {"a guard: an ailment", 0, 0x40, 0, false, kNoAssists, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionSpec spell;
        spell.value = 30;
        spell.mask = c.mask;
        spell.ailment = c.ailment;
        spell.flags = c.flags;
        MonRole& e = Beast(spell, c.unique);
        for (int s = 0; s < 2; ++s) {
            ManRole& m = Member(s, s);
            ActionRecord a{};
            a.duration = 5;
            if (c.party == kOneAssist && s == 1) a.mask = 0x80000000u;
            if (c.party == kAllDown || (c.party == kOneDown && s == 0)) a.mask = 0x80000;
            if (a.mask != 0) {
                ASSERT_EQ(m.ApplyAssistEffect(&a), 1u);
            }
        }
        if (c.ownEffect >= 0x4000) {
            ActionRecord a{};
            a.mask = c.ownEffect;
            a.duration = 5;
            ASSERT_EQ(e.ApplyAssistEffect(&a), 1u);
        } else if (c.ownEffect != 0) {
            ActionRecord a{};
            a.ailment = uint16_t(c.ownEffect);
            a.duration = 5;
            SetObjWordAt(e.objRecord, mon::kAilmentThreshold, 10);
            ScriptRandom({0});
            ASSERT_EQ(e.ApplyAilment(&a), 1u);
        }
        if (c.hunting) e.state |= kStateHunting;
        if (c.guard) e.guard = 1;
        e.choiceMode[kModeByte] = 2;  // spells
        e.choiceCounter[kChoiceSinceLast] = 1;
        ScriptRandom({0, 0});  // the first slot; the chance
        uint32_t id = 0;
        EXPECT_EQ(e.ChooseMonAction(&id), c.taken ? 1u : 0u);
        EXPECT_EQ(id, c.taken ? 5411u : 0u);
        EXPECT_EQ(SpellUses(e), c.taken ? 14 : 15);
        EXPECT_EQ(e.GetCommand(), c.taken ? 0 : 1);
        EXPECT_EQ(e.action.mask, c.taken ? c.mask : 0u);
        e.guard = 0;
    }
}

// A fired reaction chooses the mode: below 1001 specials, above 6000
// spells, from 1001 to 6000 Random(2) (1 specials, 0 spells).
TEST_F(ChoicePinsTest, TheModeOfAFiredReaction) {
    struct Case {
        uint16_t reaction;
        int modeDraw;  // -1: no draw
        bool special;
    };
    const Case cases[] = {
        {1000, -1, true}, {1001, 1, true}, {1001, 0, false}, {6000, 1, true},
        {6000, 0, false}, {6001, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reaction " << c.reaction << " draw " << c.modeDraw);
        ActionSpec spell;
        spell.value = 30;
        MonRole& e = Beast(spell, false, c.reaction);
        e.state |= kStateTriggerFired;
        e.choiceMode[kModeByte] = c.special ? 2 : 1;  // the fired reaction rules over the mode byte
        std::vector<int> draws;
        if (c.modeDraw >= 0) draws.push_back(c.modeDraw);
        draws.push_back(0);  // the slot
        if (c.reaction >= 6001) draws.push_back(9);  // not the reaction's own spell
        draws.push_back(0);  // the chance
        ScriptRandom(draws);
        uint32_t id = 0;
        e.ChooseMonAction(&id);
        EXPECT_EQ(e.specialMark, c.special ? 1 : 0);
        EXPECT_EQ(id, c.special ? 0u : 5411u);
        EXPECT_EQ(SpellUses(e), c.special ? 15 : 14);
    }
}

// The plain attack counts one more in each choice counter and in the
// attack count, each stopping at its maximum (255 for the counters, one
// below the mark for the count); the skill amount stops at 65535.
TEST_F(ChoicePinsTest, ThePlainAttacksCountersStopAtTheirMaximum) {
    struct Case {
        uint8_t counter;
        uint16_t attacks;
        uint16_t skill;
        uint8_t counterAfter;
        uint16_t attacksAfter;
        uint16_t skillAfter;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1, 100},
        {254, 0xFFFD, 65435, 255, 0xFFFE, 65535},
        {255, 0xFFFE, 65436, 255, 0xFFFE, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.counter) << " " << c.attacks << " " << c.skill);
        ActionSpec spell;
        MonRole& e = Beast(spell, false);
        e.effectBits |= kEffectConfuse;  // the plain attack whatever the draws
        for (int k = kChoiceSinceLast; k <= kChoiceSpecials; ++k) e.choiceCounter[k] = c.counter;
        e.triggerCounter[kTrigAttacks] = c.attacks;
        e.skillAmount = c.skill;
        ScriptRandom({});
        uint32_t id = 7;
        EXPECT_EQ(e.ChooseMonAction(&id), 0u);
        EXPECT_EQ(id, 7u);  // no hit act for the plain attack
        for (int k = kChoiceSinceLast; k <= kChoiceSpecials; ++k) EXPECT_EQ(e.choiceCounter[k], c.counterAfter) << k;
        EXPECT_EQ(e.triggerCounter[kTrigAttacks], c.attacksAfter);
        EXPECT_EQ(e.skillAmount, c.skillAfter);
        EXPECT_EQ(e.action.value, 15u);
    }
}

}  // namespace
