// The guard's place chosen on the place panel: a guard standing there is
// sent back (its item to the bag, the battle told), and the new guard's
// slot record, the member's command and the place's item word are set.
#include "battle/action/action_perform.h"
#include "battle/battle_start.h"
#include "battle/manrole/man_battle.h"
#include "battle/turn/bookkeeping.h"
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

// Both ids get object records in SetUp, so the one already in the slot and the one being placed
// can be looked up.
constexpr uint16_t kOldGuard = 600;
constexpr uint16_t kNewGuard = 601;

class GuardPlacePinTest : public BattleInputTest {
protected:
    void SetUp() override {
        BattleInputTest::SetUp();
        Table({{kOldGuard, ObjectRecordBytes("OldIdol", 0x4, {})}, {kNewGuard, ObjectRecordBytes("Idol", 0x4, {})}});
        // Party slots are emptied so that no case sees a sprite set or home position left by an
        // earlier one.
        for (BattleSlot& b : gBattleStart.partySlots) b = BattleSlot{};
        gBattleStart.guardCount = 1;  // place 1 is slot 2, place 2 slot 3
        gBattleOptions = 0;
    }
    void TearDown() override {
        gBattleStart.guardCount = 0;
        gGuardItems[0] = gGuardItems[1] = 0;
        gBattleOptions = 0;
        BattleInputTest::TearDown();
    }
    // Adds the count and the new count of the first bag entry with this id; an id not in the bag
    // gives 0.
    static int InBag(uint16_t id) {
        for (ItemRecord* n = gInventory; n != nullptr; n = n->next)
            if (n->id == id) return n->count + n->newCount;
        return 0;
    }
};

TEST_F(GuardPlacePinTest, AGuardStandingThereIsSentBack) {
    struct Case {
        const char* what;
        int place, roles, guardAt, oldSprite;
        bool fromList;
        int returned;
    };
    const Case cases[] = {
        {"a guard at place 1", 1, 3, 2, kOldGuard, false, 1},
        {"no picture in the record", 1, 3, 2, 0, false, 0},
        {"no guard role there", 1, 3, -1, kOldGuard, false, 0},
        {"the record past the roles", 2, 3, -1, kOldGuard, false, 0},
        {"a guard at place 2", 2, 4, 3, kOldGuard, false, 1},
        {"summoned from the list", 1, 3, 2, kOldGuard, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs TearDown and SetUp again, so guard items, options and the bag begin from
        // the fixture's state.
        TearDown();
        SetUp();
        // Roles 2 up to `roles` minus 1 belong to member 0, and only role `guardAt` carries the
        // guard flag; -1 leaves every one unflagged.
        for (int s = 2; s < c.roles; ++s) {
            ManRole& g = Member(s, s);
            g.member = 0;
            g.SetGuardFlag(s == c.guardAt ? 1 : 0);
        }
        gBattleManCount = uint32_t(c.roles);
        // Place 1 uses party slot 2 and place 2 uses slot 3.
        const int slot = c.place + 1;
        gBattleStart.partySlots[slot].spriteSet = uint16_t(c.oldSprite);
        gManRoles[0].selectedItemId = kNewGuard;
        gManRoles[0].guardSlot = -1;
        SEL = 20;
        // The list path calls SummonGuard directly, and its cases expect nothing back in the bag.
        if (c.fromList) {
            SummonGuard(c.place, true);
        } else {
            fMenu = kMenuGuardPlace;
            gPlaceChoice = c.place;
            DoMenuChoice();
        }
        EXPECT_EQ(InBag(kOldGuard), c.returned);
        EXPECT_EQ(gBattleOptions & kOptionGuardReturned, c.returned ? uint32_t(kOptionGuardReturned) : 0u);
        const BattleSlot& b = gBattleStart.partySlots[slot];
        EXPECT_EQ(b.spriteSet, kNewGuard);
        // Each place has its own home position: (375, 200) for place 1 and (400, 350) for place 2.
        EXPECT_EQ(b.homeX, c.place == 1 ? 375 : 400);
        EXPECT_EQ(b.homeY, c.place == 1 ? 200 : 350);
        EXPECT_EQ(b.side, 1);
        EXPECT_EQ(gManRoles[0].guardSlot, slot);
        EXPECT_EQ(gManRoles[0].selectedItemId, 0);
        EXPECT_EQ(GetItemUseCount(kNewGuard), 1);
        EXPECT_EQ(gGuardItems[c.place - 1], kNewGuard);
        // The other place's word stays 0; for place 2 that is index 0.
        EXPECT_EQ(gGuardItems[2 - c.place], 0);
        EXPECT_EQ(gChosenCommand[0], 15);
        EXPECT_EQ(gLastCommand, 15);
        EXPECT_EQ(MS, 1);
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(fMenu, kMenuNone);
    }
}

}  // namespace
