// The spirit in party slot 4 and the objects it may carry, in a battle
// whose tables hold them.
#pragma once
#include <cstring>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/manrole/man_battle.h"
#include "tests/battle/manrole/spirit_record.h"
#include "tests/battle/role/enemy_fixture.h"
#include "world/party/item_list.h"
#include "world/spirit/spirit.h"

// Objects by type bits: on an enemy (0x8), on an enemy by the second bit
// (0x10), on an ally (0x4), on a weak ally (0x1000), none (0). Their costs
// are 20, 25, 30, 40 and 10 spirit; object 699 is not in the table.
constexpr uint16_t kStrike = 651, kSweep = 652, kWard = 653, kMend = 654, kPlain = 655, kMissing = 699;
constexpr uint16_t kStrikeAction = 41, kSweepAction = 42, kWardAction = 43, kMendAction = 44, kPlainAction = 45;

class SpiritObjectsTest : public SpiritBattleTest {
protected:
    void SetUp() override {
        SpiritBattleTest::SetUp();
        Table({{kStrike, ObjectRecordBytes("Strike", 0x8, {{13, kStrikeAction}, {14, 0x8000 | 20}, {17, 501}})},
               {kSweep, ObjectRecordBytes("Sweep", 0x10, {{13, kSweepAction}, {14, 0x4000 | 25}, {17, 502}})},
               {kWard, ObjectRecordBytes("Ward", 0x4, {{13, kWardAction}, {14, 0x8000 | 30}, {17, 503}})},
               {kMend, ObjectRecordBytes("Mend", 0x1000, {{13, kMendAction}, {14, 0x8000 | 40}, {17, 504}})},
               {kPlain, ObjectRecordBytes("Plain", 0, {{13, kPlainAction}, {14, 0x8000 | 10}, {17, 505}})}},
              {{kStrikeAction, Action(11)},
               {kSweepAction, Action(12)},
               {kWardAction, Action(13)},
               {kMendAction, Action(14)},
               {kPlainAction, Action(15)},
               {173, Action(33)}});
    }
    void TearDown() override {
        gBattleStart.spiritFlags = 0;
        SpiritBattleTest::TearDown();
    }

    // The spirit in party slot 4 (spirit 200 of 200) with the given four
    // objects, order and affinity.
    ManRole& Spirit(uint16_t o0, uint16_t o1, uint16_t o2, uint16_t o3, uint16_t order = 1,
                    int32_t affinity = 60) {
        SpiritRecord& s = WispRecord(affinity, 12, o0, o1, o2, o3);
        gManRoles[4].ResetRoleForBattle();
        ManRole& r = SpiritInSlot4(s);
        r.SetGhostOrder(order);
        r.spiritEvents = 0;
        return r;
    }
};
