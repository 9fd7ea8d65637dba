// The talisman spirit's tests: a battle with the bag and the party's battle
// state cleared, the spirit's record as the tests write it, and party slot 4
// set up from it.
#pragma once
#include <cstdint>
#include <cstring>

#include "battle/battle_start.h"
#include "battle/manrole/man_battle.h"
#include "battle/role/roles.h"
#include "tests/battle/role/enemy_fixture.h"
#include "world/party/item_list.h"
#include "world/spirit/spirit.h"

// The spirit record (gSpirit) "Wisp" of the given affinity and form: element
// 2, spirit 200, the other gauges 100, 50 and 40, carrying objects o0..o3.
inline SpiritRecord& WispRecord(int32_t affinity, int32_t form, uint16_t o0, uint16_t o1, uint16_t o2, uint16_t o3) {
    SpiritRecord& s = gSpirit;
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.name, "Wisp");
    s.Field(4) = affinity;
    s.Field(kSpiritStageField) = form;
    s.Field(kSpiritElementField) = 2;
    s.Field(60) = 200;
    s.Field(61) = 100;
    s.Field(63) = 50;
    s.Field(64) = 40;
    s.Field(70) = o0;
    s.Field(71) = o1;
    s.Field(72) = o2;
    s.Field(73) = o3;
    return s;
}
// Party slot 4 (cleared for the battle already) set up as the spirit of
// `s`: sprite set 92, on the party's side; five slots at least in use.
inline ManRole& SpiritInSlot4(SpiritRecord& s) {
    ManRole& r = gManRoles[4];
    BattleSlot slotRecord{};
    slotRecord.spriteSet = 92;
    slotRecord.side = 1;
    r.SetupGhostRole(&slotRecord, &s);
    if (gBattleManCount < 5) gBattleManCount = 5;
    return r;
}

class SpiritBattleTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        FreeItemLists();
        ResetManBattle();
    }
    void TearDown() override {
        FreeItemLists();
        ResetSpirit();  // the record the tests wrote goes
        EnemyTest::TearDown();
    }
};
