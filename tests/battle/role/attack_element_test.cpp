// The attack of either side through the element relations of water, fire
// and earth, at defences above 0 and at the levels where the roll grows:
// exact amounts, the digits shown and the charge the hit gives.
#include "tests/battle/manrole/resolve_fixture.h"

namespace {

// The enemy's attack on a party member: p = power + Random(level / 3 + 3)
// + 1; above the defence it hits for p - defence, else for 1; then a second
// Random(level / 3 + 3) + 1; then the element cycle of the target's
// percentages. Water (3) is lessened by earth, raised by fire and turned
// into a heal by wood; fire (4) by water, metal and earth; earth (5) by
// wood, water and metal. The charge gauge gains hit / 500 x 41.
TEST_F(ResolvePinTest, TheEnemysAttackThroughWaterFireAndEarth) {
    struct Case {
        const char* what;
        uint16_t power, level, defence;
        std::vector<int> draws;
        uint16_t element;
        Percents pct;
        int16_t hit;
        uint32_t charge;
    };
    const Case cases[] = {
        {"water, 153 - 37 + 2 = 118, earth 25 takes 29", 150, 0, 37, {2, 1}, 3, {0, 0, 0, 0, 25}, 89, 7},
        {"water, fire 40 adds 47", 150, 0, 37, {2, 1}, 3, {0, 0, 0, 40, 0}, 165, 13},
        {"water, wood 50 heals half", 150, 0, 37, {2, 1}, 3, {0, 50, 0, 0, 0}, -59, 0},
        {"water, its own and metal change nothing", 150, 0, 37, {2, 1}, 3, {90, 0, 90, 0, 0}, 118, 9},
        {"water, all three in turn: 89, 124, heals 37", 150, 0, 37, {2, 1}, 3, {0, 30, 0, 40, 25}, -37, 0},
        {"fire at level 9 rolls 6 twice: 212, water 25 takes 53", 300, 9, 100, {5, 5}, 4, {0, 0, 25, 0, 0}, 159, 13},
        {"fire, metal 40 adds 84", 300, 9, 100, {5, 5}, 4, {40, 0, 0, 0, 0}, 296, 24},
        {"fire, earth 50 heals half", 300, 9, 100, {5, 5}, 4, {0, 0, 0, 0, 50}, -106, 0},
        {"fire at level 8 rolls 1 for a draw of 5: 202 - 50", 300, 8, 100, {5, 5}, 4, {0, 0, 25, 0, 0}, 152, 12},
        {"fire, water at -20 adds 42", 300, 9, 100, {5, 5}, 4, {0, 0, -20, 0, 0}, 254, 20},
        {"earth below the defence: 1 + 4, wood 50 takes 2", 200, 3, 250, {3, 3}, 5, {0, 50, 0, 0, 0}, 3, 0},
        {"earth, water 50 adds 2", 200, 3, 250, {3, 3}, 5, {0, 0, 50, 0, 0}, 7, 0},
        {"earth, metal 50 heals 2", 200, 3, 250, {3, 3}, 5, {50, 0, 0, 0, 0}, -2, 0},
        {"earth at level 2 rolls 1 for a draw of 3: 1 + 1, water 100", 200, 2, 250, {3, 3}, 5, {0, 0, 100, 0, 0},
         4, 0},
        {"p equal to the defence: 1 + 1", 200, 0, 202, {1, 0}, 5, {}, 2, 0},
        {"p one above the defence: 1 + 1", 200, 0, 201, {1, 0}, 5, {}, 2, 0},
        {"p two above the defence: 2 + 1", 200, 0, 200, {1, 0}, 5, {}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Striker(c.power, c.level);
        e.action.element = c.element;
        ManRole& m = PartyTarget(c.defence, c.pct);
        ScriptRandom(c.draws);
        EXPECT_EQ(e.ResolveMonRoleAction(&m), c.hit);
        EXPECT_EQ(ShownSprite(m), c.hit < 0 ? resolve::kDigitsHeal : resolve::kDigitsDamage);
        EXPECT_EQ(gMemberBattle[1].charge, c.charge);
    }
}

// The defence the enemy's attack meets (power 150, p 153, a second roll of
// 2): a party member's with its effects (up and down by the defence amount's
// share, the shield's 70 %, a stack count's tenths); an enemy's as its record
// holds it, whatever its effects.
TEST_F(ResolvePinTest, TheDefenceTheEnemysAttackMeets) {
    struct Case {
        const char* what;
        bool enemy;
        uint16_t defence;
        uint32_t effects;
        int16_t amount;
        int16_t stacks;
        int16_t hit;
    };
    const uint32_t up = kEffectDefenceUp, down = kEffectDefenceDown, shield = kEffectShield;
    const Case cases[] = {
        {"37", false, 37, 0, 0, 0, 118},
        {"37 up by 50 %: 55", false, 37, up, 50, 0, 100},
        {"37 down by 50 %: 19", false, 37, down, 50, 0, 136},
        {"37 up and down: 37", false, 37, up | down, 50, 0, 118},
        {"37 shielded: 62", false, 37, shield, 0, 0, 93},
        {"37 shielded, up by 10 %: 65", false, 37, shield | up, 10, 0, 90},
        {"40 down by 100 %: 0", false, 40, down, 100, 0, 155},
        {"40 down by 150 %: never below 0", false, 40, down, 150, 0, 155},
        {"100 in 3 stacks: 30", false, 100, 0, 0, 3, 125},
        {"100 in 1 stack: 10", false, 100, 0, 0, 1, 145},
        {"100 shielded in 5 stacks: 85", false, 100, shield, 0, 5, 70},
        {"an enemy's 37", true, 37, 0, 0, 0, 118},
        {"an enemy's 37 up by 50 %: as its record holds it", true, 37, up, 50, 0, 118},
        {"an enemy's 37 shielded in 3 stacks: the same", true, 37, shield, 0, 3, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        MonRole& e = Striker(150);
        Role* t;
        if (c.enemy) {
            t = &EnemyTarget(c.defence);
        } else {
            t = &PartyTarget(c.defence);
        }
        t->effectBits = c.effects;
        t->defenceAmount = c.amount;
        t->stackCount = c.stacks;
        ScriptRandom({2, 1});
        EXPECT_EQ(e.ResolveMonRoleAction(t), c.hit);
    }
}

// A party member's plain attack on an enemy: power + Random(level / 3 + 3)
// + 1, less the defence (1 at least), through the element cycle unless the
// target is element-neutral; a target that defends (turn-over) takes a third
// off when the action has an element 1..9.
TEST_F(ResolvePinTest, ThePartysAttackThroughWaterFireAndEarth) {
    struct Case {
        const char* what;
        uint16_t power;
        uint8_t level;
        uint16_t defence;
        int draw;
        uint16_t element;
        Percents pct;
        uint32_t turnOver;
        int16_t hit;
    };
    const Case cases[] = {
        {"water: 153 - 37, earth 25 takes 29", 150, 0, 37, 2, 3, {0, 0, 0, 0, 25}, 0, 87},
        {"water, fire 40 adds 46", 150, 0, 37, 2, 3, {0, 0, 0, 40, 0}, 0, 162},
        {"water, wood 50 heals half", 150, 0, 37, 2, 3, {0, 50, 0, 0, 0}, 0, -58},
        {"water, all three: 87, 121, heals 36", 150, 0, 37, 2, 3, {0, 30, 0, 40, 25}, 0, -36},
        {"fire at level 9 rolls 6: 206, water 25 takes 51", 300, 9, 100, 5, 4, {0, 0, 25, 0, 0}, 0, 155},
        {"fire at level 8 rolls 1 for a draw of 5: 201 - 50", 300, 8, 100, 5, 4, {0, 0, 25, 0, 0}, 0, 151},
        {"fire, metal 40 adds 82", 300, 9, 100, 5, 4, {40, 0, 0, 0, 0}, 0, 288},
        {"fire, metal 40, defending: 288 - 96", 300, 9, 100, 5, 4, {40, 0, 0, 0, 0}, 1, 192},
        {"fire, earth 50 heals half", 300, 9, 100, 5, 4, {0, 0, 0, 0, 50}, 0, -103},
        {"earth at level 3 rolls 4: 204 - 150, wood 50 takes 27", 200, 3, 150, 3, 5, {0, 50, 0, 0, 0}, 0, 27},
        {"earth, water 50 adds 27", 200, 3, 150, 3, 5, {0, 0, 50, 0, 0}, 0, 81},
        {"earth, metal 50 heals 27", 200, 3, 150, 3, 5, {50, 0, 0, 0, 0}, 0, -27},
        {"earth at level 2 rolls 1 for a draw of 3", 200, 2, 150, 3, 5, {0, 0, 50, 0, 0}, 0, 76},
        {"earth p equal to the defence: 1, water 100: 2", 200, 0, 202, 1, 5, {0, 0, 100, 0, 0}, 0, 2},
        {"earth p one above the defence: 1, water 100: 2", 200, 0, 201, 1, 5, {0, 0, 100, 0, 0}, 0, 2},
        {"earth p two above the defence: 2, water 100: 4", 200, 0, 200, 1, 5, {0, 0, 100, 0, 0}, 0, 4},
        {"earth of 1 healed by metal 50: nothing, as a heal", 200, 0, 300, 1, 5, {50, 0, 0, 0, 0}, 0, 0},
        {"element 7 defending: 116 - 38", 150, 0, 37, 2, 7, {0, 0, 0, 0, 25}, 1, 78},
        {"element 9 defending: 116 - 38", 150, 0, 37, 2, 9, {0, 0, 0, 0, 25}, 1, 78},
        {"element 10 defending: no third off", 150, 0, 37, 2, 10, {0, 0, 0, 0, 25}, 1, 116},
        {"no element defending: no third off", 150, 0, 37, 2, 0, {0, 0, 0, 0, 25}, 1, 116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(c.power, c.level);
        m.action.element = c.element;
        MonRole& e = EnemyTarget(c.defence, c.pct);
        e.turnOver = c.turnOver;
        ScriptRandom({c.draw});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
        const bool heals = c.hit < 0 || (c.hit == 0 && c.pct[0] != 0);
        EXPECT_EQ(ShownSprite(e), heals ? resolve::kDigitsHeal : resolve::kDigitsDamage);
    }
}

}  // namespace
