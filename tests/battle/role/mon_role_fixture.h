// Set-up shared by the tests of an enemy's own choices: the tenth-level
// monster they start from, record 301 in the object table, whose plain
// attack is action 10 and whose first magic, record 401, is action 11.
#pragma once

#include <cstdint>

#include "tools/mon_writer.h"

constexpr uint16_t kMonsterId = 301, kSpell = 401;
constexpr uint16_t kPlainAction = 10, kSpellAction = 11;

// Level 10, attack 40, defence 12, 900 life, escape chance 4, 100 experience
// and 55 silver; its plain attack action kPlainAction.
inline MonsterSpec LevelTenMonster() {
    MonsterSpec m;
    m.level = 10;
    m.attack = 40;
    m.defence = 12;
    m.life = 900;
    m.attackAction = kPlainAction;
    m.experience = 100;
    m.silver = 55;
    m.escapeChance = 4;
    return m;
}
