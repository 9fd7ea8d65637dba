// The enemy's turn choice at its edges: the mode, the slot each draw
// takes, the chance with its counter and the bonus of a weak unique enemy,
// the counters that force the last slot, and what each choice counts.
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

constexpr uint16_t kBeast = 320;
constexpr uint16_t kSpell1 = 401, kSpell2 = 402, kSpell3 = 403, kSpecial1 = 404, kSpecial2 = 405;
constexpr uint16_t kReactionSpell = 6001;
constexpr uint16_t kItem1 = 406, kItem2 = 407;
constexpr uint16_t kPlain = 20, kSpellAction = 21, kSpecialAction = 22, kSalveAction = 23, kTonicAction = 24;

enum Choice { kPlainAttack, kFirst, kSecond, kThird };

// The act each object's hit plays (its id word): what the choice hands out.
constexpr uint32_t ActOf(uint16_t object) { return 5000u + object; }

class ChoiceEdgeTest : public EnemyTest {
protected:
    // An enemy of life 1000 (the life it has left given) with three spells
    // and two specials (two uses each unless said), their chances given.
    MonRole& Beast(uint8_t spellChance, uint8_t specialChance, bool unique = false, uint32_t life = 1000,
                   uint16_t thirdSpells = 2, uint16_t secondSpecials = 2, uint16_t reaction = 0,
                   const ActionSpec& special = SpecialStrike()) {
        ResetBattleServices();  // a clean battle for each case
        MonsterSpec m;
        m.typeBits = unique ? 0x20 : 0x800;
        m.level = 5;
        m.attack = 100;
        m.wisdom = 40;
        m.life = 1000;
        m.attackAction = kPlain;
        m.reaction = reaction;
        const uint16_t ids[5] = {kSpell1, kSpell2, kSpell3, kSpecial1, kSpecial2};
        for (int s = 0; s < 5; ++s) {
            m.slotId[s] = ids[s];
            m.slotCount[s] = 2;
        }
        m.slotId[5] = kItem1;
        m.slotCount[5] = 1;
        m.slotId[6] = kItem2;
        m.slotCount[6] = 1;
        m.slotCount[2] = thirdSpells;
        m.slotCount[4] = secondSpecials;
        m.spellChance = spellChance;
        m.specialChance = specialChance;
        Table({{kBeast, MonsterRecordBytes("Beast", m)},
               {kSpell1, Object("Fire", kSpellAction, 0, ActOf(kSpell1))},
               {kSpell2, Object("Ice", kSpellAction, 0, ActOf(kSpell2))},
               {kSpell3, Object("Bolt", kSpellAction, 0, ActOf(kSpell3))},
               {kSpecial1, Object("Maul", kSpecialAction, 0, ActOf(kSpecial1))},
               {kSpecial2, Object("Bite", kSpecialAction, 0, ActOf(kSpecial2))},
               {kItem1, Object("Salve", kSalveAction, 0, ActOf(kItem1))},
               {kItem2, Object("Tonic", kTonicAction, 0, ActOf(kItem2))},
               {kReactionSpell - 5100, Object("Doom", kSpellAction, 0, ActOf(kReactionSpell))}},  // ids from 6001 are stored 5100 lower
              {{kPlain, Action(15)},
               {kSpellAction, Action(30)},
               {kSpecialAction, ActionRecordBytes(special)},
               {kSalveAction, Action(80)},
               {kTonicAction, Action(90)}});
        MonRole& e = SetUpEnemy(0, kBeast);
        SetMonLifeOf(e.objRecord, life);
        return e;
    }
    // A special of value 50 that strikes (no magic kind, no approach).
    static ActionSpec SpecialStrike() {
        ActionSpec a;
        a.value = 50;
        return a;
    }
    static void Counters(MonRole& e, uint8_t since, uint8_t spells, uint8_t specials) {
        e.choiceCounter[kChoiceSinceLast] = since;
        e.choiceCounter[kChoiceSpells] = spells;
        e.choiceCounter[kChoiceSpecials] = specials;
    }
};

// Spells: Random(10) 0..4 takes the first slot, 5..7 the second, 8 and 9
// the third; the spell counter at 7 or more takes the third (when it has
// uses) and starts again. The choice needs Random(10) < the counter since
// the last spell or special + the spell chance, + 3 for a unique enemy at
// or below half its life. A chosen spell names the action, sets the
// counter since the last to 0 and adds one to the spell and special
// counters; the plain attack adds one to all three and to the attack count.
TEST_F(ChoiceEdgeTest, TheSpellSlotAndItsChance) {
    struct Case {
        const char* what;
        uint8_t since, spells;
        bool unique;
        uint32_t life;
        uint16_t thirdUses;
        std::vector<int> draws;  // slot, chance
        Choice choice;
        uint8_t spellsAfter;
    };
    const Case cases[] = {
        {"4: the first", 0, 0, false, 1000, 2, {4, 2}, kFirst, 1},
        {"5: the second", 0, 0, false, 1000, 2, {5, 2}, kSecond, 1},
        {"7: the second", 0, 0, false, 1000, 2, {7, 2}, kSecond, 1},
        {"8: the third", 0, 0, false, 1000, 2, {8, 2}, kThird, 1},
        {"9: the third", 0, 0, false, 1000, 2, {9, 2}, kThird, 1},
        {"a chance roll of 3 against 3 fails", 0, 0, false, 1000, 2, {4, 3}, kPlainAttack, 1},
        {"one turn since the last adds 1", 1, 1, false, 1000, 2, {4, 3}, kFirst, 2},
        {"but not 3", 1, 1, false, 1000, 2, {4, 4}, kPlainAttack, 2},
        {"a unique enemy at half its life adds 3", 0, 0, true, 500, 2, {4, 5}, kFirst, 1},
        {"but not 4", 0, 0, true, 500, 2, {4, 6}, kPlainAttack, 1},
        {"a unique enemy above half its life adds nothing", 0, 0, true, 501, 2, {4, 3}, kPlainAttack, 1},
        {"any other enemy at half its life adds nothing", 0, 0, false, 500, 2, {4, 3}, kPlainAttack, 1},
        {"the spell counter at 7 takes the third", 1, 7, false, 1000, 2, {0, 0}, kThird, 1},
        {"at 6 it does not", 1, 6, false, 1000, 2, {0, 0}, kFirst, 7},
        {"nor without uses of the third", 1, 7, false, 1000, 0, {0, 0}, kFirst, 8},
        {"an empty third slot is no spell", 0, 0, false, 1000, 0, {8, 0}, kPlainAttack, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonRole& e = Beast(3, 0, c.unique, c.life, c.thirdUses);
        e.choiceMode[kModeByte] = 2;  // spells
        Counters(e, c.since, c.spells, c.spells);
        ScriptRandom(c.draws);
        uint32_t id = 0;
        EXPECT_EQ(e.ChooseMonAction(&id), c.choice == kPlainAttack ? 0u : 1u);
        if (c.choice == kPlainAttack) {
            EXPECT_EQ(e.GetCommand(), 1);
            EXPECT_EQ(e.skillAmount, 100);
            EXPECT_EQ(e.choiceCounter[kChoiceSinceLast], c.since + 1);
            EXPECT_EQ(e.choiceCounter[kChoiceSpecials], c.spells + 1);
            EXPECT_EQ(e.triggerCounter[kTrigAttacks], 1);
        } else {
            const int slot = c.choice - kFirst;
            EXPECT_EQ(id, ActOf(uint16_t(kSpell1 + slot)));
            EXPECT_STREQ(e.actionName, slot == 0 ? "Fire" : slot == 1 ? "Ice" : "Bolt");
            EXPECT_EQ(e.actParam, slot == 0 ? 44 : slot == 1 ? 46 : 47);
            EXPECT_EQ(MonSlotCount(e.monRecord, slot), (slot == 2 ? c.thirdUses : 2) - 1);
            EXPECT_EQ(e.GetSubCommand(), 2);
            EXPECT_EQ(e.actionFlags & 0x80, 0x80);
            EXPECT_EQ(e.skillAmount, 30);
            EXPECT_EQ(e.choiceCounter[kChoiceSinceLast], 0);
            EXPECT_EQ(e.choiceCounter[kChoiceSpecials], c.spells + 1);
            EXPECT_EQ(e.triggerCounter[kTrigAttacks], 0);
        }
        EXPECT_EQ(e.choiceCounter[kChoiceSpells], c.spellsAfter);
    }
}

// Specials: Random(10) up to 6 takes the first, 7..9 the second; the
// special counter at 5 or more takes the second (when it has uses) and
// starts again; a fired reaction code below 1001 always takes the first.
// The chance is Random(10) < the counter since the last + the special
// chance (+ 3 for a weak unique enemy). A special that strikes marks its
// slot (1 or 2) and is a plain command 1; it leaves the counters.
TEST_F(ChoiceEdgeTest, TheSpecialSlotAndItsChance) {
    struct Case {
        const char* what;
        uint8_t since, specials;
        bool unique;
        uint32_t life;
        uint16_t secondUses;
        uint16_t reaction;  // fired with this code; 0 not fired
        std::vector<int> draws;  // slot, chance
        Choice choice;
        uint8_t specialsAfter;
    };
    const Case cases[] = {
        {"6: the first", 0, 0, false, 1000, 2, 0, {6, 2}, kFirst, 0},
        {"7: the second", 0, 0, false, 1000, 2, 0, {7, 2}, kSecond, 0},
        {"3 against 3 fails", 0, 0, false, 1000, 2, 0, {6, 3}, kPlainAttack, 1},
        {"one turn since the last adds 1", 1, 0, false, 1000, 2, 0, {6, 3}, kFirst, 0},
        {"a unique enemy at half its life", 0, 0, true, 500, 2, 0, {0, 5}, kFirst, 0},
        {"above half", 0, 0, true, 501, 2, 0, {0, 3}, kPlainAttack, 1},
        {"the counter at 5 takes the second", 0, 5, false, 1000, 2, 0, {0, 2}, kSecond, 0},
        {"at 4 it does not", 0, 4, false, 1000, 2, 0, {0, 2}, kFirst, 4},
        {"nor without uses of the second", 0, 5, false, 1000, 0, 0, {0, 2}, kFirst, 5},
        {"a fired reaction below 1001 takes the first", 0, 0, false, 1000, 2, 404, {9, 2}, kFirst, 0},
        {"a fired reaction of 1000", 0, 0, false, 1000, 2, 1000, {9, 2}, kFirst, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonRole& e = Beast(0, 3, c.unique, c.life, 2, c.secondUses, c.reaction);
        if (c.reaction != 0) e.state |= kStateTriggerFired;
        e.choiceMode[kModeByte] = 1;  // specials
        Counters(e, c.since, 0, c.specials);
        ScriptRandom(c.draws);
        uint32_t id = 0;
        EXPECT_EQ(e.ChooseMonAction(&id), 0u);
        EXPECT_EQ(e.GetCommand(), 1);
        if (c.choice == kPlainAttack) {
            EXPECT_EQ(e.specialMark, 0);
            EXPECT_EQ(e.skillAmount, 100);
        } else {
            EXPECT_EQ(e.specialMark, c.choice == kFirst ? 1 : 2);
            EXPECT_EQ(e.skillAmount, 50);
            EXPECT_EQ(MonSlotCount(e.monRecord, c.choice == kFirst ? 3 : 4),
                      (c.choice == kFirst ? 2 : c.secondUses) - 1);
        }
        EXPECT_EQ(e.choiceCounter[kChoiceSpecials], c.specialsAfter);
    }
}

// The mode: the mode byte 2 spells, 1 specials, 0 the two in turn. Once a
// spell or special has been used (either counter) a turn right after one
// (the counter since the last at 0) takes specials, until the trigger
// fires; a fired reaction above 6000 takes spells, and its code is the
// spell when Random(10) < 2.
TEST_F(ChoiceEdgeTest, TheModeOfTheTurn) {
    struct Case {
        const char* what;
        uint8_t modeByte, toggle;
        uint8_t since, spells, specials;
        uint16_t reaction;  // fired with this code; 0 not fired
        std::vector<int> draws;
        uint32_t chosen;  // the object chosen
    };
    const Case cases[] = {
        {"mode 2: spells", 2, 0, 0, 0, 0, 0, {0, 0}, kSpell1},
        {"mode 1: specials", 1, 0, 0, 0, 0, 0, {0, 0}, kSpecial1},
        {"mode 0 after specials: spells", 0, 0, 0, 0, 0, 0, {0, 0}, kSpell1},
        {"mode 0 after spells: specials", 0, 1, 0, 0, 0, 0, {0, 0}, kSpecial1},
        {"right after a spell: specials", 2, 0, 0, 1, 0, 0, {0, 0}, kSpecial1},
        {"right after a special: specials", 2, 0, 0, 0, 1, 0, {0, 0}, kSpecial1},
        {"a turn later: the mode", 2, 0, 1, 1, 1, 0, {0, 0}, kSpell1},
        {"fired above 6000: spells", 1, 0, 0, 1, 1, kReactionSpell, {0, 2, 0}, kSpell1},
        {"fired above 6000: its own spell", 1, 0, 0, 1, 1, kReactionSpell, {0, 1, 0}, kReactionSpell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonRole& e = Beast(10, 10, false, 1000, 2, 2, c.reaction);
        if (c.reaction != 0) e.state |= kStateTriggerFired;
        e.choiceMode[kModeByte] = c.modeByte;
        e.choiceCounter[kChoiceToggle] = c.toggle;
        Counters(e, c.since, c.spells, c.specials);
        ScriptRandom(c.draws);
        uint32_t id = 0;
        e.ChooseMonAction(&id);
        const bool special = c.chosen == kSpecial1;
        EXPECT_EQ(e.specialMark, special ? 1 : 0);
        if (!special) {
            EXPECT_EQ(id, ActOf(uint16_t(c.chosen)));
            EXPECT_EQ(e.actParam, 44);
            EXPECT_EQ(MonSlotCount(e.monRecord, 0), c.chosen == kSpell1 ? 1 : 2);  // the reaction's spell is not counted
        }
    }
}

// A pending item (1 or 2, the enemy's special actions) is the turn's magic:
// its value heals, it uses one of its count and counts as an item used; a
// slowed enemy or an empty slot attacks plainly. Either way the pending item
// is spent.
TEST_F(ChoiceEdgeTest, APendingItemIsTheTurnsMagic) {
    struct Case {
        const char* what;
        uint8_t pending;
        uint16_t status;
        bool empty;
        uint32_t id;  // 0: the plain attack
        int16_t heal;
    };
    const Case cases[] = {
        {"the first", 1, 0, false, kItem1, 80},
        {"the second", 2, 0, false, kItem2, 90},
        {"slowed", 1, kStatusSlowed, false, 0, 0},
        {"used up", 2, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonRole& e = Beast(10, 10);
        if (c.empty) SetMonSlotCount(e.objRecord, 6, 0);
        e.status = c.status;
        e.choiceMode[kModePendingItem] = c.pending;
        ScriptRandom({});
        uint32_t id = 0;
        EXPECT_EQ(e.ChooseMonAction(&id), c.id != 0 ? 1u : 0u);
        EXPECT_EQ(e.choiceMode[kModePendingItem], 0);
        EXPECT_EQ(id, c.id != 0 ? ActOf(uint16_t(c.id)) : 0u);
        EXPECT_EQ(e.regenAmount[0], c.heal);
        if (c.id != 0) {
            EXPECT_EQ(e.actionFlags & 0x80, 0x80);
            EXPECT_EQ(e.GetSubCommand(), 2);
            EXPECT_EQ(MonSlotCount(e.monRecord, c.pending == 1 ? 5 : 6), 0);
            EXPECT_EQ(e.triggerCounter[kTrigItems], 1);
            EXPECT_EQ(e.triggerCounter[kTrigAttacks], 0);
        } else {
            EXPECT_EQ(e.GetCommand(), 1);
            EXPECT_EQ(e.triggerCounter[kTrigItems], 0);
            EXPECT_EQ(e.triggerCounter[kTrigAttacks], 1);
        }
    }
}

// A special whose action has the magic kind bit (0x2) is the turn's magic:
// the action's effect id goes out, action flag 0x80, second command 2, act
// 48 for the first slot and 49 for the second. A summoning special (flags
// 0x1000) is command 15, refused while the battle blocks summons.
TEST_F(ChoiceEdgeTest, ASpecialThatIsMagicOrASummon) {
    struct Case {
        const char* what;
        uint16_t kind;
        uint32_t flags;
        uint16_t block;
        int draw;  // the slot's
        uint32_t result, id;
        uint16_t sub, act;
        uint8_t actionFlags;
    };
    const Case cases[] = {
        {"magic from the first slot", 0x2, 0, 0, 0, 1, 77, 2, 48, 0x80},
        {"magic from the second slot", 0x2, 0, 0, 7, 1, 77, 2, 49, 0x80},
        {"a summon", 0, 0x1000, 0, 0, 1, ActOf(kSpecial1), 15, 0, 0x40},
        {"a summon while summons are blocked", 0, 0x1000, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionSpec special = SpecialStrike();
        special.kind = c.kind;
        special.flags = c.flags;
        special.effectId = 77;
        MonRole& e = Beast(0, 10, false, 1000, 2, 2, 0, special);
        gMonBattle.summonBlock = c.block;
        e.choiceMode[kModeByte] = 1;
        ScriptRandom({c.draw, 0});
        uint32_t id = 0;
        EXPECT_EQ(e.ChooseMonAction(&id), c.result);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(e.GetSubCommand(), c.sub);
        EXPECT_EQ(e.specialMark, 0);
        EXPECT_EQ(e.actionFlags, c.actionFlags);
        if (c.result == 1) {
            EXPECT_EQ(e.GetCommand(), 0);
            EXPECT_EQ(e.skillAmount, 50);
            EXPECT_EQ(e.actParam, c.act);
            EXPECT_EQ(MonSlotCount(e.monRecord, c.draw <= 6 ? 3 : 4), 1);
        } else {
            EXPECT_EQ(e.GetCommand(), 1);
        }
        gMonBattle.summonBlock = 0;
    }
}

}  // namespace
