// Set-up shared by the tests of an enemy's own choices: the tenth-level
// monster they start from, record 301 in the object table, whose plain
// attack is action 10 and whose first magic, record 401, is action 11; and
// the kit of records its choices read beside it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/battle/role/enemy_fixture.h"
#include "tools/mon_writer.h"

constexpr uint16_t kMonsterId = 301, kSpell = 401;
constexpr uint16_t kPlainAction = 10, kSpellAction = 11;
// The special ability "Bite" (record 402), the item "Salve" (403) and the
// magic special "Gust", with their actions.
constexpr uint16_t kBiteObject = 402, kSalveObject = 403;
constexpr uint16_t kBiteAction = 12, kSalveAction = 13, kGustAction = 14;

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

class MonKitTest : public EnemyTest {
protected:
    using Records = std::map<uint32_t, std::vector<uint8_t>>;
    // The monster `name` as record `id` beside its kit: its first magic
    // `spell` (kSpell) on the action `spellAction`, "Bite", "Salve", "Gust"
    // as record `gust`, the objects of `more`, and the plain attack of
    // value 20 (kind 0x10).
    void LoadKit(uint16_t id, const std::string& name, const MonsterSpec& m, std::vector<uint8_t> spell,
                 std::vector<uint8_t> spellAction, uint16_t gust, Records more = {}) {
        Records objects = {{id, MonsterRecordBytes(name, m)},
                           {kSpell, std::move(spell)},
                           {kBiteObject, Object("Bite", kBiteAction)},
                           {kSalveObject, Object("Salve", kSalveAction)},
                           {gust, Object("Gust", kGustAction)}};
        objects.merge(more);
        Table(objects, {{kPlainAction, Action(20, 0x10)},
                        {kSpellAction, std::move(spellAction)},
                        {kBiteAction, Action(45, 0, 0, 9)},
                        {kSalveAction, Action(60)},
                        {kGustAction, Action(25, 0x2, 777, 3)}});
    }
};
