// The first member's flight takes only the spirit along, the other members
// stay; one hit's spirit and stamina shown each as its own number, with its
// delay, and gathered.
#include "battle/battle_start.h"
#include "battle/role/mon_record.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/action/action_fixture.h"

namespace {

class FlightNumbersPins : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Table({{1000, ObjectRecordBytes("beast", 0, {})}});
    }
};

TEST_F(FlightNumbersPins, TheFirstMembersFlightLeavesTheOtherMembers) {
    ManRole& m = Party(0, 0);
    ManRole& other = Party(1, 1);
    ManRole& sp = Party(2, 2);
    sp.member = 0;
    sp.spirit = 1;
    gBattleStart.spiritFlags = 1 | (2u << 16);
    m.stats->level = 30;
    MonRole& e = Enemy(0);
    SetObjWordAt(e.objRecord, mon::kLevel, 5);
    AddToAttackOrder(1, kFirstManId + 1);
    AddToAttackOrder(1, kFirstManId + 2);
    Turn(kFirstManId);
    m.SetCommand(17);
    EXPECT_EQ(FramesUntilDone([] { return PartyFrame(0, 0); }), 2);
    EXPECT_EQ(sp.status & 0x5008, 0x5008);
    EXPECT_EQ(other.status & 0x5008, 0);
    EXPECT_EQ(gTurn.pendingCleanup[1], 0u);
    EXPECT_EQ(gTurn.pendingCleanup[2], 1u);
    EXPECT_TRUE(IsInAttackOrder(kFirstManId + 1));
    EXPECT_FALSE(IsInAttackOrder(kFirstManId + 2));
    EXPECT_EQ(other.IsOut(), 0u);
}

// A cure that gives spirit and stamina but no life: no life number; the
// spirit shown as 9086 after 8 frames, the stamina as 9087 after 16, both
// gathered on the slot and in the action's totals.
TEST_F(FlightNumbersPins, OneHitsSpiritAndStaminaAreShownAndGathered) {
    ManRole& m = Member(0, 0);
    ManRole& t = Member(1, 1);
    m.action.flags = 0x80;  // a cure
    m.regenAmount[1] = 30;
    m.regenAmount[2] = 40;
    ResolveTargetHit(&t, &m, 3, 1);
    ASSERT_EQ(t.shownCursor, 2);
    EXPECT_EQ(t.shown[0].sprite, 9086);
    EXPECT_EQ(t.shown[0].Amount(), 30);
    EXPECT_EQ(t.shown[0].delay, 8);
    EXPECT_EQ(t.shown[1].sprite, 9087);
    EXPECT_EQ(t.shown[1].Amount(), 40);
    EXPECT_EQ(t.shown[1].delay, 16);
    EXPECT_EQ(gHitLife[3], 0);
    EXPECT_EQ(gHitSpirit[3], 30);
    EXPECT_EQ(gHitStamina[3], 40);
    EXPECT_EQ(gActionSpirit, 30);
    EXPECT_EQ(gActionStamina, 40);
    EXPECT_EQ(gLastDamage, 0);
    EXPECT_EQ(t.IsHurtMarked(), 1u);
    // A second such hit adds up on the slot.
    ResolveTargetHit(&t, &m, 3, 0);
    EXPECT_EQ(t.shownCursor, 4);
    EXPECT_EQ(gHitSpirit[3], 60);
    EXPECT_EQ(gHitStamina[3], 80);
}

}  // namespace
