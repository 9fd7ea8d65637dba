// The special techniques' frozen time (404), role by role: who is frozen on
// its first frame (every combatant within its side's count but the actor
// and a targeted party role) with only the bits it lacked, and that exactly
// those bits are taken back at the end; 409 empties the charge gauge.
#include "tests/battle/action/perform_rows_fixture.h"

namespace {

class SpecialPins : public PerformPinsTest {};

TEST_F(SpecialPins, FrozenTimeFreezesEveryoneButTheActorAndTheTargetedMembers) {
    Member(0, 0);
    ManRole& m = Member(1, 1);
    ManRole& targeted = Member(2, 2);
    targeted.SetRoleTargetFlag(1);
    ManRole& beyondMen = gManRoles[3];  // past the party count
    for (int i = 0; i < 3; ++i) Enemy(i, 1000);
    MonRole& beyondMon = gMonRoles[3];  // past the enemy count
    gMonRoles[1].SetRoleTargetFlag(1);   // a targeted enemy is frozen all the same
    gMonRoles[2].status |= 0x4;          // holds one of the bits already
    beyondMen.status = 0;
    beyondMon.status = 0;
    Turn(21);
    m.BeginRoleAction(0);
    m.command = 404;
    gFakes[kFakeTechnique].frames = 3;
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
    EXPECT_EQ(gManRoles[0].status & 0x44, 0x44);
    EXPECT_EQ(m.status & 0x44, 0);
    EXPECT_EQ(targeted.status & 0x44, 0);
    EXPECT_EQ(beyondMen.status & 0x44, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gMonRoles[i].status & 0x44, 0x44) << i;
    EXPECT_EQ(beyondMon.status & 0x44, 0);
    EXPECT_EQ(gAction.frozenAdded[0], 0x44u);
    EXPECT_EQ(gAction.frozenAdded[2], 0x40u);
    EXPECT_EQ(gAction.frozenAdded[kFirstManId], 0x44u);
    EXPECT_EQ(gAction.frozenAdded[kFirstManId + 1], 0u);
    // The second frame freezes nothing more; the end takes back what was added.
    gManRoles[0].status &= ~0x44;
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
    EXPECT_EQ(gManRoles[0].status & 0x44, 0);
    gManRoles[0].status |= 0x44;
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);  // booked, the walk back next
    EXPECT_EQ(m.command, 300);
    EXPECT_EQ(gManRoles[0].status & 0x44, 0);
    EXPECT_EQ(gMonRoles[0].status & 0x44, 0);
    EXPECT_EQ(gMonRoles[1].status & 0x44, 0);
    EXPECT_EQ(gMonRoles[2].status & 0x44, 0x4);
    for (int id = 0; id < kCombatantIds; ++id) EXPECT_EQ(gAction.frozenAdded[id], 0u) << id;
}

// 409 empties the member's charge gauge when it is over; the other special
// techniques leave it.
TEST_F(SpecialPins, OnlyTheChargedTechniqueEmptiesTheChargeGauge) {
    for (uint16_t code : {uint16_t(400), uint16_t(402), uint16_t(405), uint16_t(406), uint16_t(409), uint16_t(500)}) {
        SCOPED_TRACE(code);
        ManRole& m = FreshRoleOn(code);
        m.battleRecord->charge = 48;
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(m.command, 300);
        EXPECT_EQ(m.battleRecord->charge, code == 409 ? 0u : 48u);
    }
}

}  // namespace
