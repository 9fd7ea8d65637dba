// Only the fall of the member in slot 0 takes the spirit out of the queue
// and fades it (status 0x5008, its clean-up pending), and only a spirit in
// a party slot after slot 0 that the party has.
#include "battle/battle_start.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/turn/bookkeeping_fixture.h"
#include "tests/battle/turn/spirit_slot.h"

namespace {

class SpiritFallLinkTest : public BookkeepingFixture {};

TEST_F(SpiritFallLinkTest, OnlySlotZerosFallTakesAPartySpiritWithIt) {
    struct Case {
        const char* what;
        int fallen;
        int spiritSlot;
        int roles;  // party roles counted
        bool taken;
    };
    const Case cases[] = {
        {"slot 0 falls, the spirit in slot 1", 0, 1, 3, true},
        {"slot 0 falls, the spirit in slot 2", 0, 2, 3, true},
        {"slot 0 falls, the spirit in the last slot", 0, 3, 4, true},
        {"slot 1 falls", 1, 3, 4, false},
        {"the spirit past the party", 0, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        for (int s = 0; s < 4; ++s) Party(s, s);
        gBattleManCount = uint32_t(c.roles);
        ManRole& spirit = SpiritInSlot(c.spiritSlot);
        spirit.status = 0;
        AddToAttackOrder(1, 20 + c.spiritSlot);
        Down(gManRoles[c.fallen]);
        EXPECT_EQ(BookDefeat(c.fallen, 1), 1);
        EXPECT_EQ(IsInAttackOrder(20 + c.spiritSlot), !c.taken);
        EXPECT_EQ(spirit.status & 0x5008, c.taken ? 0x5008u : 0u);
        EXPECT_EQ(gTurn.pendingCleanup[c.spiritSlot], c.taken ? 1 : 0);
    }
}

}  // namespace
