// The chance of a party ailment by the wisdom gap, the roll a party target
// makes against an ally's ailment, and the amounts a heal returns: the
// regeneration as stored or as percentages, within the shown cap.
#include "tests/battle/manrole/resolve_fixture.h"

namespace {

// A party role's ailment on an enemy holds when Random(10) < the enemy's
// threshold + (the actor's wisdom - the enemy's) / 20, the bonus counted
// only for a wiser actor and a threshold above 0. On a unique enemy an
// ailment of bit 0x4 is never laid: the passed roll makes it try its block
// (chance 10, sure with a block chance); elsewhere the enemy's own roll
// (Random(10) + 1 <= threshold) lets it hold.
TEST_F(ResolvePinTest, TheAilmentChanceGrowsByTheWisdomGap) {
    struct Case {
        const char* what;
        uint16_t threshold, actorWisdom, targetWisdom;
        bool unique;
        int draw;
        bool passes;
    };
    const Case cases[] = {
        {"threshold 3, no gap: 2 passes", 3, 100, 100, true, 2, true},
        {"threshold 3, no gap: 3 fails", 3, 100, 100, true, 3, false},
        {"gap 19: no bonus, 3 fails", 3, 119, 100, true, 3, false},
        {"gap 20: 1 more, 3 passes", 3, 120, 100, true, 3, true},
        {"gap 20: 4 fails", 3, 120, 100, true, 4, false},
        {"gap 39: 4 fails", 3, 139, 100, true, 4, false},
        {"gap 40: 2 more, 4 passes", 3, 140, 100, true, 4, true},
        {"gap 40: 5 fails", 3, 140, 100, true, 5, false},
        {"a wiser target: no malus, 2 passes", 3, 60, 100, true, 2, true},
        {"a wiser target: 3 fails", 3, 60, 100, true, 3, false},
        {"threshold 0 takes no bonus: 0 fails at gap 200", 0, 300, 100, true, 0, false},
        {"threshold 1 takes it: 9 passes at gap 180", 1, 280, 100, true, 9, true},
        {"threshold 9, no gap: 8 passes", 9, 100, 100, true, 8, true},
        {"threshold 9, no gap: 9 fails", 9, 100, 100, true, 9, false},
        {"threshold 10: 9 passes", 10, 100, 100, true, 9, true},
        {"a plain enemy, gap 20: 3 lays it", 3, 120, 100, false, 3, true},
        {"a plain enemy, gap 19: 3 does not", 3, 119, 100, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        gMemberStats[0].stat[2] = c.actorWisdom;
        ManRole& m = Attacker(0, 0, 2);
        m.action.flags = resolve::kFlagNoBonus;  // the hit is the value
        m.action.ailment = c.unique ? 0x4 : 0x80;
        m.action.value = 5;
        m.action.duration = 3;
        MonRole& e = Foe(c.threshold);
        SetObjWordAt(e.objRecord, mon::kWisdom, c.targetWisdom);
        if (c.unique) e.objRecord->typeBits = kObjUnique;
        e.blockChance = 5;
        ScriptRandom({c.draw, 0});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), 5);
        if (c.unique) {
            EXPECT_EQ(e.effects, nullptr);
            EXPECT_EQ(gBattle.justBlocked, c.passes ? 1 : 0);
            EXPECT_EQ((e.state & kStateBlocking) != 0, c.passes);
        } else {
            EXPECT_EQ(e.effects != nullptr, c.passes);
            EXPECT_EQ(gBattle.justBlocked, 0);
        }
    }
}

// A party role's ailment on a party target is laid when Random(10) is above
// the target's threshold, and holds by the target's own roll.
TEST_F(ResolvePinTest, AnAllysAilmentRollsAboveTheThreshold) {
    struct Case {
        uint16_t threshold;
        std::vector<int> draws;  // the resolver's roll, the target's own roll
        bool holds;
    };
    const Case cases[] = {
        {4, {5, 0}, true}, {4, {4, 0}, false}, {4, {9, 3}, true}, {4, {9, 4}, false}, {0, {1, 0}, false},
        {8, {9, 7}, true}, {8, {8, 0}, false}, {9, {9, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << ", draws " << c.draws[0] << ", "
                                        << c.draws[1]);
        Fresh();
        ManRole& m = Attacker(0, 0, 2);
        m.action.flags = resolve::kFlagNoBonus;
        m.action.ailment = 0x80;
        m.action.value = 5;
        m.action.duration = 3;
        gMemberStats[1].stat[5] = c.threshold;
        ManRole& ally = PartyTarget(0);
        ScriptRandom(c.draws);
        EXPECT_EQ(m.ResolveManRoleAction(&ally, nullptr, nullptr), 5);
        EXPECT_EQ(ally.effects != nullptr, c.holds);
    }
}

// A heal of a party role: the regeneration amounts as stored, or with the
// percentage flag on a party target the stored percentages of its maxima
// (life 500, spirit 100, stamina 100 here). The life amount is returned as a
// negative amount, at most 9999; the spirit and stamina amounts go out as
// they are, at most 65535. A cure returns the same; a magic without a life
// amount but with spirit or stamina gives -1.
TEST_F(ResolvePinTest, TheRegenerationAsStoredOrAsPercentages) {
    struct Case {
        const char* what;
        bool cure, percent, onEnemy;
        int16_t life, spirit, stamina;
        int16_t amount;
        uint16_t spiritOut, staminaOut;
    };
    const Case cases[] = {
        {"as stored", false, false, false, 50, 20, 10, -50, 20, 10},
        {"as percentages of a member's maxima", false, true, false, 50, 20, 10, -250, 20, 10},
        {"percentages of 100 %", false, true, false, 100, 100, 100, -500, 100, 100},
        {"1 % of 500, 3 % and 1 % of 100", false, true, false, 1, 3, 1, -5, 3, 1},
        {"on an enemy the percentages are amounts", false, true, true, 50, 20, 10, -50, 20, 10},
        {"a heal of 9999", false, false, false, 9999, 0, 0, -9999, 0, 0},
        {"a heal of 10000 shows 9999", false, false, false, 10000, 0, 0, -9999, 0, 0},
        {"a heal of 32767 shows 9999", false, false, false, 32767, 0, 0, -9999, 0, 0},
        {"spirit only: no number", false, false, false, 0, 20, 0, -1, 20, 0},
        {"stamina only: no number", false, false, false, 0, 0, 7, -1, 0, 7},
        {"a cure as stored", true, false, false, 50, 20, 10, -50, 20, 10},
        {"a cure as percentages", true, true, false, 50, 20, 10, -250, 20, 10},
        {"a cure of 12000 shows 9999", true, false, false, 12000, 0, 0, -9999, 0, 0},
        {"a cure without life: no number", true, false, false, 0, 20, 10, -1, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(0, 0, 2);
        m.action.flags = c.cure ? resolve::kFlagCure : 0;
        m.regenAmount[0] = c.life;
        m.regenAmount[1] = c.spirit;
        m.regenAmount[2] = c.stamina;
        m.regenPercent = c.percent ? 1 : 0;
        Role* t = c.onEnemy ? static_cast<Role*>(&EnemyTarget(0)) : &PartyTarget(0);
        uint16_t spiritOut = 0xABCD, staminaOut = 0xABCD;
        ScriptRandom({});
        EXPECT_EQ(m.ResolveManRoleAction(t, &spiritOut, &staminaOut), c.amount);
        EXPECT_EQ(spiritOut, c.spiritOut);
        EXPECT_EQ(staminaOut, c.staminaOut);
        EXPECT_EQ(ShownSprite(*t), c.amount < -1 ? resolve::kDigitsHeal : resolve::kDigitsDamage);
    }
}

}  // namespace
