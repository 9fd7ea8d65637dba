// The enemy's own choices with every roll scripted: escape by the level gap,
// the special ability, low life, the prepared attacks and magic, rewards,
// drops and the record's queries, at their bounds.
#include <cstring>
#include <string>

#include "battle/role/mon_texts.h"
#include "tests/battle/role/enemy_fixture.h"
#include "tests/battle/role/mon_role_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

// kOgre is the monster record; kGust and kHerb are two more object records that the tests place in
// the enemy's slots.
constexpr uint16_t kOgre = kMonsterId, kBite = kBiteObject, kSalve = kSalveObject, kGust = 404, kHerb = 405;

// The level-ten monster with trigger 19, which the escape cases expect to fire on a failed escape
// roll, and reaction 1013.
MonsterSpec Ogre() {
    MonsterSpec m = LevelTenMonster();
    m.trigger = 19;
    m.reaction = 1013;
    return m;
}

class MonRolePinsTest : public MonKitTest {
protected:
    // Loads the kit around the Ogre: "Spark" as the first magic on the spell action (act word
    // 6101), that action worth 30 with kind 0x2, follow-up 555 and a second word of 5, "Gust" as
    // record 404 and "Herb" as an extra object on the salve action. Returns the enemy set up in
    // slot 0.
    MonRole& Load(const MonsterSpec& m) {
        LoadKit(kOgre, "Ogre", m, Object("Spark", kSpellAction, 0, 6101), Action(30, 0x2, 555, 5), kGust,
                {{kHerb, Object("Herb", kSalveAction)}});
        return SetUpEnemy(0, kOgre);
    }
};

// The escape roll: Random(12) is drawn first and not used; then the level
// gap (the party leader's level byte less the enemy's) decides.
TEST_F(MonRolePinsTest, EscapeFollowsTheLevelGapAtEachBound) {
    struct Case {
        uint16_t level;
        int roll;        // the second draw
        int result;
        int draws;       // Random calls made
        bool triggered;  // trigger 19: a failed roll
    };
    // The enemy is level 10, so the gap is the leader's low byte less 10. A gap of 11 or more
    // escapes below 80, and a gap of 6 to 10 escapes below 50. A gap of 5 escapes below the escape
    // chance of 4. A smaller gap fails after one draw. For example, 0x114 reads as 20, a gap of
    // 10, so a roll of 49 escapes and 50 fails.
    const Case cases[] = {
        {21, 79, 1, 2, false},  {21, 80, -1, 2, true}, {99, 0, 1, 2, false},   {20, 79, -1, 2, true},
        {20, 49, 1, 2, false},  {20, 50, -1, 2, true}, {16, 49, 1, 2, false},  {16, 50, -1, 2, true},
        {15, 3, 1, 2, false},   {15, 4, -1, 2, true},  {15, 0, 1, 2, false},   {14, 0, -1, 1, false},
        {10, 0, -1, 1, false},  {5, 0, -1, 1, false},  {0x10F, 3, 1, 2, false}, {0x114, 50, -1, 2, true},
        {0x114, 49, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " roll " << c.roll);
        MonRole& e = Load(Ogre());
        ScriptRandom({0, c.roll});
        EXPECT_EQ(e.MonTryEscape(c.level), c.result);
        // Each scripted draw moves gRandomIndex by two, so this counts the Random calls made.
        EXPECT_EQ(gRandomIndex, 2 * c.draws);
        EXPECT_EQ((e.state & kStateTriggerFired) != 0, c.triggered);
    }
}

TEST_F(MonRolePinsTest, AConfusedOrFleeingEnemysEscapeRolls) {
    struct Case {
        bool confused, fleeOnce;
        std::vector<int> rolls;
        int result;
        int messages;
        bool fleeKept;
    };
    // When confused, a second draw of 0 means no escape. Otherwise a third draw decides: 2
    // escapes, while 3 or 9 gives 0 and one failed-escape message. When not confused, the
    // flee-once mark flees on a second draw of 7 or 0 and clears the mark; on 8 it keeps the mark
    // and stays.
    const Case cases[] = {
        {true, false, {0, 0}, -1, 0, false},   {true, false, {0, 1, 2}, 1, 0, false},
        {true, false, {0, 1, 3}, 0, 1, false}, {true, false, {0, 1, 9}, 0, 1, false},
        {true, true, {0, 1, 2}, 1, 0, true},   {false, true, {0, 7}, 1, 0, false},
        {false, true, {0, 8}, -1, 0, true},    {false, true, {0, 0}, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "confused " << c.confused << " flee " << c.fleeOnce << " result "
                                        << c.result);
        ClearBattleMessages();
        MonRole& e = Load(Ogre());
        if (c.confused) e.effectBits |= kEffectConfuse;
        if (c.fleeOnce) e.state |= kStateFleeOnce;
        ScriptRandom(c.rolls);
        EXPECT_EQ(e.MonTryEscape(1), c.result);  // a level far below: the gap alone would never flee
        EXPECT_EQ(gRandomIndex, 2 * int(c.rolls.size()));
        int n = 0;
        // Counts the messages queued on the battle's message list.
        for (BattleMessage* m = gBattleMsgs; m != nullptr; m = m->next) ++n;
        EXPECT_EQ(n, c.messages);
        if (c.messages == 1) {
            // The failed escape writes the enemy's name followed by kEscapeFailedText.
            EXPECT_EQ(std::string(e.messageText), std::string("Ogre") + kEscapeFailedText);
        }
        EXPECT_EQ((e.state & kStateFleeOnce) != 0, c.fleeKept);
        EXPECT_EQ(e.state & kStateTriggerFired, 0u);
    }
}

// With an escape chance of 0, or under kStatusNoRetreat, escape fails at once, even at level 99.
// No draw is made and the trigger is not fired.
TEST_F(MonRolePinsTest, NoEscapeRollWithoutAChanceOrUnderTheNoRetreatMark) {
    MonsterSpec m = Ogre();
    m.escapeChance = 0;
    MonRole& e = Load(m);
    ScriptRandom({});
    EXPECT_EQ(e.MonTryEscape(99), -1);
    EXPECT_EQ(gRandomIndex, 0);
    MonRole& f = Load(Ogre());
    f.status |= kStatusNoRetreat;
    EXPECT_EQ(f.MonTryEscape(99), -1);
    EXPECT_EQ(gRandomIndex, 0);
    EXPECT_EQ(f.state & kStateTriggerFired, 0u);
}

TEST_F(MonRolePinsTest, TheSpecialAbilityIsPickedByRandomTenAgainstFive) {
    struct Case {
        uint16_t first, second;  // special slots 5 and 6
        int roll;
        uint32_t chosen;
        uint8_t pending;
    };
    // A roll below 5 picks slot 5 and sets the pending byte to 1. A roll of 5 or more picks slot 6
    // and sets it to 2. If the picked slot is empty, the result is 0 and pending stays 0, even
    // when the other slot holds an object.
    const Case cases[] = {
        {kSalve, 0, 4, 1, 1}, {kSalve, 0, 5, 0, 0},     {kSalve, kHerb, 5, 1, 2},
        {0, kHerb, 4, 0, 0},  {kSalve, kHerb, 9, 1, 2}, {kSalve, kHerb, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slots " << c.first << "/" << c.second << " roll " << c.roll);
        MonsterSpec m = Ogre();
        m.slotId[5] = c.first;
        m.slotId[6] = c.second;
        m.specialSwitch = 1;
        MonRole& e = Load(m);
        EXPECT_EQ(e.HasMonSpecial(), 1u);
        // Pending is cleared first, so each case reads only what ChooseMonSpecial writes.
        e.choiceMode[kModePendingItem] = 0;
        ScriptRandom({c.roll});
        EXPECT_EQ(e.ChooseMonSpecial(), c.chosen);
        EXPECT_EQ(e.choiceMode[kModePendingItem], c.pending);
    }
    MonRole& none = Load(Ogre());
    EXPECT_EQ(none.HasMonSpecial(), 0u);
}

TEST_F(MonRolePinsTest, LowLifeIsBelowAThirdOfTheMaximum) {
    struct Case {
        uint32_t life;
        int32_t extra;
        uint32_t low;
    };
    // The cases hold when a nonzero extraLife stands in for the life against 300, a third of 900.
    // An extra of 299, -1 or -5 is low; an extra of 300 or 1000 is not. With no extra, life 299 or
    // 0 is low and 300 is not.
    const Case cases[] = {{299, 0, 1}, {300, 0, 0}, {0, 0, 1},    {900, 0, 0},  {900, 299, 1},
                          {0, 300, 0}, {0, -5, 1},  {900, -1, 1}, {299, 1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.life << " extra " << c.extra);
        MonRole& e = Load(Ogre());
        e.SetMonLife(c.life);
        e.extraLife = c.extra;
        EXPECT_EQ(e.IsMonLifeLow(), c.low);
        // Once the trigger has fired, the same life no longer reads as low.
        e.state |= kStateTriggerFired;
        EXPECT_EQ(e.IsMonLifeLow(), 0u);
    }
}

TEST_F(MonRolePinsTest, ThePlainAttackOrTheAttackObjectsMagicIsPrepared) {
    // Attack kind 0: the plain attack, with the enemy's attack as its amount.
    MonRole& e = Load(Ogre());
    e.skillAmount = 3;
    e.actionFlags = 0;
    EXPECT_EQ(e.PrepareMonDefault(), 0);
    EXPECT_EQ(e.GetCommand(), 1);
    // Kind 0 replaces the given amount of 3 with the enemy's attack of 40 and takes its action of
    // value 20 from the plain attack.
    EXPECT_EQ(e.skillAmount, 40);
    EXPECT_EQ(ActionValue(e.action), 20u);
    EXPECT_EQ(e.actionFlags & 0x80, 0);

    // An attack object whose action is cast: magic, its follow-up act given.
    e.EndRoleTurn();
    e.specialMark = 1;
    e.action = ActionRecord{};
    e.action.word20 = 0x2;
    e.action.followUp = 321;
    // A cast action (word20 bit 0x2) returns its follow-up act as the act to play and sets
    // sub-command 2 and flag 0x80.
    EXPECT_EQ(e.PrepareMonDefault(), 321);
    EXPECT_EQ(e.GetCommand(), 0);
    EXPECT_EQ(e.GetSubCommand(), 2);
    EXPECT_NE(e.actionFlags & 0x80, 0);

    // One that is not cast keeps its action and sets no command.
    e.EndRoleTurn();
    e.specialMark = 1;
    e.actionFlags = 0;
    e.action.word20 = 0x10;
    e.skillAmount = 7;
    EXPECT_EQ(e.PrepareMonDefault(), 0);
    EXPECT_EQ(e.GetCommand(), 0);
    EXPECT_EQ(e.GetSubCommand(), 0);
    EXPECT_EQ(e.skillAmount, 7);
    EXPECT_EQ(e.actionFlags & 0x80, 0);
}

TEST_F(MonRolePinsTest, EachAttackObjectSlotIsPreparedByItsKind) {
    struct Case {
        uint16_t kind;
        uint32_t result;
        uint16_t command, sub, amount, out;
        uint16_t attackKind;
    };
    // Slot 3 the bite (an attack), slot 4 the gust (cast: magic with act 777).
    const Case cases[] = {
        {1, 1, 1, 0, 9, 0, 1},
        {2, 0, 0, 2, 3, 777, 0},
        {3, 0, 0, 2, 3, 777, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        MonsterSpec m = Ogre();
        m.slotId[3] = kBite;
        m.slotId[4] = kGust;
        MonRole& e = Load(m);
        e.actionFlags = 0;
        uint16_t out = 0;
        EXPECT_EQ(e.PrepareMonAttack(c.kind, &out), c.result);
        EXPECT_EQ(e.GetCommand(), c.command);
        EXPECT_EQ(e.GetSubCommand(), c.sub);
        EXPECT_EQ(e.skillAmount, c.amount);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(e.specialMark, c.attackKind);
        // Flag 0x80 is set only for the magic cases.
        EXPECT_EQ((e.actionFlags & 0x80) != 0, c.sub == 2);
    }
}

TEST_F(MonRolePinsTest, MagicAddsItsSecondWordToTheAmountUpToTheWordsTop) {
    struct Case {
        uint16_t before, after;
    };
    // The spell's second word of 5 is added and held at 65535. For example, 65531 + 5 would be
    // 65536, so it stays at 65535.
    const Case cases[] = {{0, 5}, {40, 45}, {65530, 65535}, {65531, 65535}, {65535, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        MonRole& e = Load(Ogre());
        e.skillAmount = c.before;
        e.actionFlags = 0;
        uint16_t out = 0;
        e.PrepareMonMagic(kSpell, &out);
        EXPECT_EQ(e.skillAmount, c.after);
        EXPECT_EQ(out, 6101);  // the object's id word: its act
        EXPECT_STREQ(e.actionName, "Spark");
        EXPECT_EQ(ActionValue(e.action), 30u);
        EXPECT_EQ(e.action.followUp, 555);
        EXPECT_EQ(e.GetSubCommand(), 2);
        EXPECT_NE(e.actionFlags & 0x80, 0);
    }
}

TEST_F(MonRolePinsTest, RewardsAndDropsAtTheirBounds) {
    struct Reward {
        uint16_t experience;
        bool fired;
        uint32_t exp;
    };
    // A fired trigger raises experience to thirteen tenths, rounded down: 100 gives 130, 10 gives
    // 13 and 9 gives 11.7, kept as 11. Silver stays 77 either way.
    const Reward rewards[] = {{100, false, 100}, {100, true, 130}, {9, true, 11}, {10, true, 13}, {0, true, 0}};
    for (const Reward& r : rewards) {
        SCOPED_TRACE(testing::Message() << "experience " << r.experience << " fired " << r.fired);
        MonsterSpec m = Ogre();
        m.experience = r.experience;
        m.silver = 77;
        MonRole& e = Load(m);
        if (r.fired) e.state |= kStateTriggerFired;
        uint32_t exp = 1, silver = 1;
        e.GetMonRewards(&exp, &silver);
        EXPECT_EQ(exp, r.exp);
        EXPECT_EQ(silver, r.fired ? 77u : 77u);
        // A null pointer for either output is accepted, and the other output is still written or
        // left as it was.
        e.GetMonRewards(nullptr, &silver);
        e.GetMonRewards(&exp, nullptr);
        EXPECT_EQ(exp, r.exp);
    }
    struct Drop {
        uint16_t object;
        uint8_t chance;
        int roll;
        uint16_t got;
    };
    // The drop is won when the roll is below the chance: with chance 5, a roll of 4 wins and 5
    // loses. A chance of 0 never drops. With no drop object, no draw is made.
    const Drop drops[] = {{7, 5, 4, 7}, {7, 5, 5, 0}, {7, 0, 0, 0}, {7, 20, 19, 7}, {7, 1, 0, 7}, {0, 20, 0, 0}};
    for (const Drop& d : drops) {
        SCOPED_TRACE(testing::Message() << "drop " << d.object << " chance " << d.chance << " roll " << d.roll);
        MonsterSpec m = Ogre();
        m.dropObject = d.object;
        m.dropChance = d.chance;
        MonRole& e = Load(m);
        ScriptRandom({d.roll});
        EXPECT_EQ(e.RollMonDrop(), d.got);
        EXPECT_EQ(gRandomIndex, d.object == 0 ? 0 : 2);
    }
}

TEST_F(MonRolePinsTest, TheElementIsTheFirstThatIsSet) {
    struct Case {
        int8_t element[5];
        uint16_t result;
    };
    // The result is the 1-based index of the first nonzero element byte, or 0 when none is set. A
    // negative byte counts as set, and a later set byte is ignored.
    const Case cases[] = {{{0, 0, 0, 0, 0}, 0},  {{5, 0, 0, 0, 0}, 1}, {{0, -3, 0, 0, 0}, 2},
                          {{0, 0, 0, 0, 9}, 5},  {{0, 0, 4, 8, 0}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        MonsterSpec m = Ogre();
        std::memcpy(m.element, c.element, sizeof m.element);
        EXPECT_EQ(Load(m).GetMonElement(), c.result);
    }
}

TEST_F(MonRolePinsTest, CapturableByTypeBitsAndClass) {
    struct Case {
        uint32_t typeBits;
        uint16_t monClass;
        uint32_t capturable;
    };
    // Type bit 0x800 makes the enemy capturable for class 0 to 10 but not 11. Bit 0x20, which
    // alone marks the enemy as unique, blocks capture even alongside 0x800.
    const Case cases[] = {{0x800, 10, 1}, {0x800, 11, 0}, {0x800, 0, 1},  {0, 1, 0},
                          {0x820, 1, 0},  {0x20, 1, 0},   {0x801, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typeBits << " class " << c.monClass);
        MonsterSpec m = Ogre();
        m.typeBits = c.typeBits;
        m.monClass = c.monClass;
        MonRole& e = Load(m);
        EXPECT_EQ(e.IsCapturable(), c.capturable);
        EXPECT_EQ(e.IsMonUnique(), (c.typeBits & 0x20) ? 1u : 0u);
    }
}

TEST_F(MonRolePinsTest, CarriedObjectsAndSkillNamesBySlot) {
    MonsterSpec m = Ogre();
    m.slotId[0] = kSpell;
    m.slotId[2] = kSalve;
    m.slotId[3] = kBite;
    m.slotId[4] = kGust;
    MonRole& e = Load(m);
    struct Carried {
        int slot;
        uint32_t found;
        const char* name;
        uint16_t id;
    };
    // Carried objects come from slots 0 to 2 only. Slot 3 holds the bite but reads as not carried,
    // an empty slot 1 finds nothing, and -1 is rejected with the outputs untouched.
    const Carried carried[] = {{-1, 0, "", 0},           {0, 1, "Spark", kSpell}, {1, 0, "", 0},
                               {2, 1, "Salve", kSalve}, {3, 0, "", 0}};
    for (const Carried& c : carried) {
        SCOPED_TRACE(c.slot);
        char name[16] = "";
        uint16_t id = 0;
        EXPECT_EQ(e.GetCarriedObject(c.slot, name, sizeof name, &id), c.found);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(id, c.id);
    }
    struct Skill {
        int slot;
        uint32_t found;
        const char* name;
    };
    // Skill index 0 reads slot 3 and index 1 reads slot 4. Index 2 and -1 find no name.
    const Skill skills[] = {{-1, 0, ""}, {0, 1, "Bite"}, {1, 1, "Gust"}, {2, 0, ""}};
    for (const Skill& s : skills) {
        SCOPED_TRACE(s.slot);
        char name[16] = "";
        EXPECT_EQ(e.GetMonSkillName(s.slot, name, sizeof name), s.found);
        EXPECT_STREQ(name, s.name);
    }
}

TEST_F(MonRolePinsTest, EmptyHandedByEachStealCheck) {
    struct Case {
        uint16_t carried, attack;  // counts in slot 0 and slot 3
        uint8_t check0, check1;
        uint32_t empty;
    };
    // A set steal check finds the enemy empty-handed when its slot holds nothing: check 0 looks at
    // slot 0 and check 1 at slot 3. With neither check set, the enemy is never empty-handed.
    const Case cases[] = {
        {0, 0, 0, 0, 0}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}, {1, 0, 1, 0, 0},
        {1, 0, 0, 1, 1}, {0, 1, 1, 0, 1}, {0, 1, 0, 1, 0}, {1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carried << c.attack << int(c.check0) << int(c.check1));
        MonsterSpec m = Ogre();
        m.slotCount[0] = c.carried;
        m.slotCount[3] = c.attack;
        MonRole& e = Load(m);
        e.stealCheck[0] = c.check0;
        e.stealCheck[1] = c.check1;
        EXPECT_EQ(e.IsMonEmptyHanded(), c.empty);
    }
}

TEST_F(MonRolePinsTest, TheChoiceByteAndTheSetUpAreFreshForEachEnemy) {
    struct Case {
        uint16_t carried, attack;  // a count in slot 2 and slot 4
        uint8_t choice;
    };
    // The choice byte starts at 2, drops to 1 when slot 4 holds a count, and drops to 0 when slot
    // 2 holds one as well. A count in slot 2 alone leaves it at 2.
    const Case cases[] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carried << c.attack);
        MonsterSpec m = Ogre();
        m.slotCount[2] = c.carried;
        m.slotCount[4] = c.attack;
        MonRole& e = Load(m);
        EXPECT_EQ(e.monChoice, c.choice);
        EXPECT_EQ(e.spriteSet, kOgre);  // no id word: the slot's sprite set
        EXPECT_EQ(e.MonLifeMax(), 900u);
        // These fields are dirtied after each load, so the final load below shows that setting up
        // an enemy resets them.
        e.stealCheck[0] = 1;
        e.specialMark = 2;
        e.skillAmount = 5;
        e.performFrames = 9;
    }
    MonsterSpec m = Ogre();
    // A sprite set given in the record overrides the default of the record id.
    m.spriteSet = 88;
    MonRole& e = Load(m);
    EXPECT_EQ(e.spriteSet, 88);
    EXPECT_EQ(e.stealCheck[0], 0);
    EXPECT_EQ(e.specialMark, 0);
    EXPECT_EQ(e.skillAmount, 0);
    EXPECT_EQ(e.performFrames, 0);
}

}  // namespace
