// A sleeping target wakes when a hit resolves on it, unless the action lays
// sleep itself or the actor heals.
#include "tests/battle/manrole/resolve_fixture.h"

namespace {

// Sleep laid by a sure roll (threshold 10).
void PutToSleep(Role& r) {
    ActionRecord sleep = battle_rules::Ailment(kEffectSleep, 5);
    ScriptRandom({0});
    ASSERT_EQ(r.ApplyAilment(&sleep), 1u);
    ASSERT_EQ(r.HasRoleEffect(kEffectSleep), 1u);
}

// An enemy's action on a sleeping party member (threshold 10, so every
// ailment holds): a plain hit or another ailment wakes it; sleep or a heal
// (the enemy's life regeneration) leaves it asleep.
TEST_F(ResolvePinTest, AnEnemysHitWakesASleeper) {
    struct Case {
        const char* what;
        uint16_t ailment;
        int16_t regen;
        bool asleep;
    };
    const Case cases[] = {
        {"a plain hit", 0, 0, false},
        {"poison", kEffectPoison, 0, false},
        {"sleep again", kEffectSleep, 0, true},
        {"a heal", 0, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Striker(50);
        e.action.ailment = c.ailment;
        e.action.duration = 3;
        e.regenAmount[0] = c.regen;
        gMemberStats[1].stat[5] = 10;
        ManRole& m = PartyTarget(0);
        PutToSleep(m);
        ScriptRandom({});
        e.ResolveMonRoleAction(&m);
        EXPECT_EQ(m.HasRoleEffect(kEffectSleep), c.asleep ? 1u : 0u);
    }
}

// A party role's action on a sleeping enemy (threshold 10): a plain hit or
// another ailment wakes it; sleep, or an actor with any regeneration amount
// (life, spirit or stamina), leaves it asleep.
TEST_F(ResolvePinTest, APartyHitWakesASleeper) {
    struct Case {
        const char* what;
        uint16_t ailment;
        int16_t regen[3];
        bool asleep;
    };
    const Case cases[] = {
        {"a plain hit", 0, {0, 0, 0}, false},
        {"poison", kEffectPoison, {0, 0, 0}, false},
        {"sleep again", kEffectSleep, {0, 0, 0}, true},
        {"a life amount", 0, {30, 0, 0}, true},
        {"a spirit amount", 0, {0, 30, 0}, true},
        {"a stamina amount", 0, {0, 0, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(50);
        m.action.ailment = c.ailment;
        m.action.duration = 3;
        for (int g = 0; g < 3; ++g) m.regenAmount[g] = c.regen[g];
        MonRole& e = Foe(10);
        PutToSleep(e);
        ScriptRandom({});
        m.ResolveManRoleAction(&e, nullptr, nullptr);
        EXPECT_EQ(e.HasRoleEffect(kEffectSleep), c.asleep ? 1u : 0u);
    }
}

}  // namespace

namespace {

// The hits a resolution counts on an enemy for its reaction (trigger code
// 4 counts the party's attacks of commands 1, 24 and 26; code 6 an enemy's
// magic; code 7 marks a magic cast as an item), and the damage-transfer
// flag an enemy's magic sets on a party target.
TEST_F(ResolvePinTest, TheResolutionCountsTheHitsForTheReaction) {
    enum Actor { kMember, kMemberItem, kEnemy };
    struct Case {
        const char* what;
        Actor actor;
        uint16_t command;
        uint16_t trigger;
        uint16_t hits, magicHits;
    };
    const Case cases[] = {
        {"an attack, code 4", kMember, 1, 4, 1, 0},
        {"command 24, code 4", kMember, 24, 4, 1, 0},
        {"command 26, code 4", kMember, 26, 4, 1, 0},
        {"a magic, code 4", kMember, 2, 4, 0, 0},
        {"an attack, code 6", kMember, 1, 6, 0, 0},
        {"a magic as an item, code 7", kMemberItem, 2, 7, 0, kTrigMarked},
        {"a magic, code 7", kMember, 2, 7, 0, 0},
        {"an enemy's magic, code 6", kEnemy, 2, 6, 0, 1},
        {"an enemy's magic, code 7", kEnemy, 2, 7, 0, 0},
        {"an enemy's attack, code 4", kEnemy, 1, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& t = EnemyTarget(0);
        SetObjWordAt(t.objRecord, mon::kTrigger, c.trigger);
        ScriptRandom({});
        if (c.actor == kEnemy) {
            MonRole& e = Striker(50, 0, c.command);
            e.action.value = 10;
            e.ResolveMonRoleAction(&t);
        } else {
            ManRole& m = Attacker(50, 0, c.command);
            m.action.value = 10;
            if (c.actor == kMemberItem) m.actionFlags = resolve::kMagicAsItem;
            m.ResolveManRoleAction(&t, nullptr, nullptr);
        }
        EXPECT_EQ(t.triggerCounter[kTrigHits], c.hits);
        EXPECT_EQ(t.triggerCounter[kTrigMagicHits], c.magicHits);
    }
    // On a party target an enemy's magic sets the damage-transfer flag; its
    // attack does not.
    for (uint16_t command : {1, 2}) {
        SCOPED_TRACE(command);
        Fresh();
        MonRole& e = Striker(50, 0, command);
        ManRole& m = PartyTarget(0);
        ScriptRandom({});
        e.ResolveMonRoleAction(&m);
        EXPECT_EQ(m.transferFlag, command == 2 ? 1 : 0);
    }
}

}  // namespace

namespace {

// An element outside 1..5 leaves the value as it is and reads no
// percentage, not even the bytes beside the five.
TEST(ElementCyclePinTest, AnElementOutsideTheFiveReadsNothing) {
    for (int16_t element : {0, -1, 6, 9}) {
        SCOPED_TRACE(element);
        const int8_t around[7] = {77, 0, 0, 0, 0, 0, 77};
        uint16_t value = 100;
        EXPECT_EQ(ApplyElementCycle(around + 1, element, &value), 0u);
        EXPECT_EQ(value, 100);
    }
}

}  // namespace
