// The branches of the hit's resolution at their edges: the party's attack
// raised and lowered by its amounts, an enemy's ailment on a party member
// (the value it takes, the instant kill), a party ailment that an enemy
// refuses, and the charge gauge's sound when it fills.
#include "tests/battle/role/rules_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

using battle_rules::Assist;
using battle_rules::NodeOf;

// A party role's plain attack of power 196 and a roll of 2 (198): the
// attack-up of its element adds 30 % of it, the attack amount's share is
// added under attack up and taken under attack down (not under skill bit
// 0x100).
TEST_F(EdgeTest, ThePartysAttackRaisedAndLowered) {
    struct Case {
        const char* what;
        uint32_t effects;
        bool elementUp;
        uint32_t skillBits;
        int16_t hit;
    };
    const Case cases[] = {
        {"plain", 0, false, 0, 198},
        {"attack up 50 %: + 99", kEffectAttackUp, false, 0, 297},
        {"attack down 50 %: - 99", kEffectAttackDown, false, 0, 99},
        {"the element's attack-up: + 59", 0, true, 0, 257},
        {"both rises", kEffectAttackUp, true, 0, 356},
        {"attack down under skill bit 0x100", kEffectAttackDown, false, 0x100, 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Member(0, 0);
        m.command = 1;
        m.skillAmount = 196;
        m.action.element = 1;
        if (c.elementUp) {
            ActionRecord metalUp = Assist(0x1000000, 5);
            ASSERT_EQ(m.ApplyAssistEffect(&metalUp), 1u);
        }
        m.effectBits |= c.effects;
        m.attackAmount = 50;
        m.skillBits = c.skillBits;
        MonRole& e = Enemy(1, 5000, 0);
        ScriptRandom({1});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
    }
}

// An enemy's ailment on a party member that takes hold: poison and burn of
// value 0 take the action's power as their value; an instant kill takes the
// member's whole life and is worth that life; a refused ailment leaves the
// plain hit.
TEST_F(EdgeTest, AnEnemysAilmentOnAMember) {
    struct Case {
        const char* what;
        uint16_t ailment;
        uint32_t value;
        uint16_t threshold;
        int16_t hit;
        uint16_t nodeValue;  // 0: no node
        bool killed;
    };
    const Case cases[] = {
        {"poison of no value takes the power", 0x40, 0, 10, 52, 50, false},
        {"burn of no value takes the power", 0x100, 0, 10, 52, 50, false},
        {"poison of its own value", 0x40, 7, 10, 52, 7, false},
        {"an instant kill", 0x8000, 0, 10, 500, 0, true},
        {"an instant kill refused", 0x8000, 0, 0, 52, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Enemy(0);
        e.command = 1;
        e.skillAmount = 50;
        e.action.ailment = c.ailment;
        e.action.value = c.value;
        e.action.duration = 3;
        ManRole& m = Hero(c.threshold);
        gMemberStats[0].bonus[1] = 0;
        m.stats->bonus[1] = 0;
        ScriptRandom({0, 0, 0});
        EXPECT_EQ(e.ResolveMonRoleAction(&m), c.hit);
        EffectNode* n = m.effects;
        EXPECT_EQ(n != nullptr, c.nodeValue != 0);
        if (n != nullptr) {
            EXPECT_EQ(n->value, c.nodeValue);
        }
        EXPECT_EQ(m.defeated, c.killed ? 1u : 0u);
    }
}

// A party role's ailment on an enemy of threshold 5: the resolver's roll
// passes with Random(10) < 5. When it passes but the enemy's own roll
// refuses the ailment, or when it fails, an action of no value and no power
// is tried against the enemy's block (chance 10) and shows no number; one
// with a value hurts it.
TEST_F(EdgeTest, APartyAilmentThatAnEnemyRefuses) {
    struct Case {
        const char* what;
        std::vector<int> draws;  // the resolver's roll, the enemy's roll, the block
        uint32_t value;
        int16_t hit;
        bool blocked;
    };
    const Case cases[] = {
        {"refused, no value: the block", {4, 9, 0}, 0, -1, true},
        {"refused, a value: a hurt", {4, 9, 0}, 5, 5, false},
        {"the roll fails, no value: the block", {5, 0}, 0, -1, true},
        {"the roll fails, a value: a hurt", {5, 0}, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Member(0, 0);
        m.command = 2;
        m.action.flags = 0x40;  // no bonus: the hit is the value
        m.action.ailment = 0x80;
        m.action.value = c.value;
        m.action.duration = 3;
        MonRole& e = Foe(5);
        e.blockChance = 3;
        ScriptRandom(c.draws);
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
        EXPECT_EQ(e.effects, nullptr);
        EXPECT_EQ(gBattle.justBlocked, c.blocked ? 1 : 0);
        EXPECT_EQ((e.state & kStateBlocking) != 0, c.blocked);
    }
}

// The charge gauge plays sound 765 when a hit fills it, once.
TEST_F(EdgeTest, TheChargeGaugeSoundsWhenItFills) {
    SoundRecorder heard;
    ManRole& m = Hero();
    gMemberBattle[0].charge = 0;
    m.AddChargeGauge(499);
    EXPECT_EQ(heard.Count(765), 0);
    m.AddChargeGauge(500);
    EXPECT_EQ(gMemberBattle[0].charge, 48u);
    EXPECT_EQ(heard.Count(765), 1);
    m.AddChargeGauge(500);
    EXPECT_EQ(heard.Count(765), 1);
}

// An enemy's item theft: Random(10) below the steal chance takes (sound
// 279, the enemy leaves with it), else it fails (sound 278 and the message
// that the theft failed).
TEST_F(EdgeTest, AnItemTheftSoundsAsItEnds) {
    struct Case {
        int draw;
        int sound;
        uint32_t success;
    };
    const Case cases[] = {{4, 279, 1}, {5, 278, 0}, {9, 278, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        Fresh();
        SoundRecorder heard;
        MonRole& e = Enemy(0);
        e.action.flags = 0x100000;
        e.action.word36 = 5;  // the steal chance
        ManRole& m = Hero();
        ScriptRandom({c.draw});
        EXPECT_EQ(e.ResolveMonRoleAction(&m), -1);
        EXPECT_EQ(gStealSuccess, c.success);
        ASSERT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(heard.sounds[0].id, c.sound);
        EXPECT_EQ(ObjByteAt(*e.objRecord, mon::kLeaveMark), c.success == 1 ? 8 : 0);
    }
}

}  // namespace
