// The hit's resolution pinned at its bounds: a clean battle (EdgeTest) with
// an enemy striker, a party attacker and targets of a given defence and
// element percentages, so each table names only what its case changes.
#pragma once
#include <array>

#include "battle/role/role_damage.h"
#include "battle/role/role_resolve.h"
#include "tests/battle/role/rules_fixture.h"

// The five element percentages of a target: metal, wood, water, fire, earth.
using Percents = std::array<int8_t, 5>;

class ResolvePinTest : public EdgeTest {
protected:
    // Party slot 1 (member 1): life 500, the given defence in its battle
    // copy and the given element percentages, its charge gauge empty.
    ManRole& PartyTarget(uint16_t defence, const Percents& pct = {}) {
        gMemberStats[1].bonus[1] = defence;
        gMemberBattle[1].charge = 0;
        ManRole& m = Member(1, 1);
        for (int e = 0; e < 5; ++e) m.stats->element[e] = pct[e];
        return m;
    }
    // Party slot 0 (member 0) at `level` with a plain attack of `power`.
    ManRole& Attacker(uint16_t power, uint8_t level = 0, uint16_t command = 1) {
        ManRole& m = Member(0, 0);
        m.command = command;
        m.skillAmount = power;
        m.stats->level = level;
        return m;
    }
    // Enemy 1 of life 5000 with the given defence and element percentages.
    MonRole& EnemyTarget(uint16_t defence, const Percents& pct = {}) {
        MonRole& e = Enemy(1, 5000, defence);
        for (int i = 0; i < 5; ++i) e.SetElementPercent(i, pct[i]);
        return e;
    }
    // The digit set of the number the role shows next.
    static uint16_t ShownSprite(const Role& r) { return r.shown[r.shownCursor].sprite; }
};
