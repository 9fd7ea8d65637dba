// The summoned guard's set-up: whatever side its battle slot record holds,
// it stands on the party's side, turned toward the enemies unless the
// layout is mirrored; it is a guard from the item the member chose.
#include "battle/battle_start.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

using SummonPinsTest = NoGuardsTest<ActionTest>;

TEST_F(SummonPinsTest, TheGuardStandsOnThePartysSide) {
    for (const uint32_t mirrored : {0u, 1u}) {
        SCOPED_TRACE(mirrored);
        NewCase();
        Table({{300, ObjectRecordBytes("herb", 0, {})}});
        ManRole& m = SummonerWithItem();
        gBattleStart.partySlots[2] = BattleSlot{};
        gBattleStart.partySlots[2].side = 0;
        gBattleMirrored = mirrored;
        Turn(20);
        m.SetCommand(15);
        EXPECT_EQ(FramesUntilDone([] { return PartyFrame(0, 0); }), 2);
        const ManRole& g = gManRoles[2];
        EXPECT_EQ(g.side, 1u);
        EXPECT_EQ(g.slot.side, 1u);
        EXPECT_EQ(g.IsGuardRole(), 1u);
        EXPECT_EQ(g.slot.spriteSet, 300);
        EXPECT_EQ(gBattleManCount, 3u);
        if (mirrored == 0) EXPECT_EQ(g.facing, 0u);
        gBattleMirrored = 0;
    }
}

}  // namespace
