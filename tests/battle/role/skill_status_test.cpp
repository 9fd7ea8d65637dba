// Weapon skills and treasure growth; the status accessors and the reset.
#include "tests/battle/role/role_fixture.h"

namespace {

// Fixture whose only helper builds member 0 with two treasures, so each growth, skill and cost
// check starts from the same carried set.
class SkillTest : public RoleTest {
protected:
    // Member 0 with 500, 100 and 40 in its three gauges; for each slot, w[17] is the treasure's
    // kind and w[16] its growth maximum. Slot 0 gets a cost word of 0x4000 | 30 and slot 1 a plain
    // 50, so the cost tests can tell which slot a kind was found in.
    ManRole& Carrier(uint16_t id0, uint16_t kind0, uint16_t id1, uint16_t kind1, uint16_t max = 200) {
        ManRole& m = Member(0, 0, 500, 100, 40);
        m.treasureId[0] = id0;
        m.treasure[0].w[17] = kind0;
        m.treasure[0].w[16] = max;
        m.treasure[0].w[14] = 0x4000 | 30;
        m.treasureId[1] = id1;
        m.treasure[1].w[17] = kind1;
        m.treasure[1].w[16] = max;
        m.treasure[1].w[14] = 50;
        return m;
    }
};

TEST_F(SkillTest, GrowthIsCountedPerTreasureAndNeverPastItsMaximum) {
    ManRole& m = Carrier(700, 30, 701, 30);
    // Adding 50 to kind 30 returns 1, and each treasure of that kind gets its own count node.
    EXPECT_EQ(m.AddWeaponExperience(&gFameList3, 30, 50), 1u);
    EXPECT_EQ(FindCount(&gFameList3, 700)->count, 50);
    EXPECT_EQ(FindCount(&gFameList3, 701)->count, 50);  // both treasures of the kind grow
    // The percent is count x 100 / maximum: 50 x 100 / 200 = 25.
    EXPECT_EQ(FindCount(&gFameList3, 700)->percent, 25);
    // Adding 500 more would give 550, but the count is clamped at the maximum of 200, which gives
    // 100 per cent.
    m.AddWeaponExperience(&gFameList3, 30, 500);
    EXPECT_EQ(FindCount(&gFameList3, 700)->count, 200);
    EXPECT_EQ(FindCount(&gFameList3, 700)->percent, 100);
    // No treasure is of kind 31, so the call returns 0 and the list still holds the two nodes.
    EXPECT_EQ(m.AddWeaponExperience(&gFameList3, 31, 5), 0u);
    EXPECT_EQ(gFameList3.id, 2);
}

// One item worn in both treasure slots is two treasures of the kind: its
// one growth takes the amount for each.
TEST_F(SkillTest, OneItemWornTwiceGrowsForEachSlot) {
    ManRole& m = Carrier(700, 30, 700, 30);
    m.AddWeaponExperience(&gFameList3, 30, 20);
    // One node for id 700 takes 20 for each of the two slots, giving 40.
    EXPECT_EQ(FindCount(&gFameList3, 700)->count, 40);
    EXPECT_EQ(gFameList3.id, 1);
}

TEST_F(SkillTest, ATreasureWithoutAMaximumIsCompleteAtOnce) {
    // With a maximum of 0, the first growth makes a node that is already complete, and its count
    // stays at 0.
    ManRole& m = Carrier(700, 30, 0, 0, 0);
    m.AddWeaponExperience(&gFameList3, 30, 20);
    CountNode* n = FindCount(&gFameList3, 700);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->count, 0);
    EXPECT_EQ(n->percent, 100);
    EXPECT_EQ(n->complete, 1);
    m.AddWeaponExperience(&gFameList3, 30, 20);
    EXPECT_EQ(n->count, 0);  // complete: unchanged
}

TEST_F(SkillTest, TheSkillValueIsTheTreasuresGrowthOrTheLastOneSelected) {
    ManRole& m = Carrier(700, 39, 0, 0);
    // A count of 70 against a maximum of 200 is 35 per cent, and that becomes the skill value.
    SetCountPercent(&gFameList3, 700, 200, 70);  // 35 per cent
    EXPECT_EQ(m.SelectRoleWeaponSkill(39), 35);
    for (int16_t stacks : {0, 1, 2}) {
        m.stackCount = stacks;
        // The stack count may be raised while it is 0, 1 or 2, and not once it reaches 3.
        EXPECT_EQ(m.CanRaiseStackCount(), 1u) << stacks;
    }
    m.stackCount = 3;
    EXPECT_EQ(m.CanRaiseStackCount(), 0u);
    // The count read back is one more than the stored 3.
    EXPECT_EQ(m.GetRoleStackCount(), 4);
    // No treasure of the kind: the value selected last is given and kept.
    EXPECT_EQ(m.SelectRoleWeaponSkill(25), 35);
    EXPECT_EQ(m.skillValue, 35);
}

TEST_F(SkillTest, CostsAndUsability) {
    ManRole& m = Carrier(700, 40, 701, 25);
    // Each cost comes from the cost word of the slot holding that kind: 30 from slot 0 (under its
    // 0x4000 bit) and 50 from slot 1. A kind in neither slot costs 0.
    EXPECT_EQ(m.GetWeaponSkillCost(40), 30);
    EXPECT_EQ(m.GetWeaponSkillCost(25), 50);
    EXPECT_EQ(m.GetWeaponSkillCost(33), 0);
    EXPECT_EQ(m.CanUseWeaponSkill(40), 1u);
    EXPECT_EQ(m.CanUseWeaponSkill(25), 0u);  // 50 stamina asked, 40 held
    m.statusDword = 0x100;                   // banking: kind 40 is free
    EXPECT_EQ(m.GetWeaponSkillCost(40), 0);
    // With 60 now in gauge[2], the 50 asked by kind 25 is covered.
    gMemberStats[0].gauge[2] = 60;
    EXPECT_EQ(m.skillBits & 0x10, 0u);
    EXPECT_EQ(m.CanUseWeaponSkill(25), 1u);
    EXPECT_EQ(m.skillBits & 0x10, 0x10u);  // the control skill marks the role
    m.effectBits = kEffectShield;
    // While the shield effect is on, kinds 32 and 57 are refused; status bit 0x40 lets 57 through
    // again.
    EXPECT_EQ(m.CanUseWeaponSkill(32), 0u);
    EXPECT_EQ(m.CanUseWeaponSkill(57), 0u);
    m.statusDword |= 0x40;
    EXPECT_EQ(m.CanUseWeaponSkill(57), 1u);
}

using StatusTest = RoleTest;

TEST_F(StatusTest, SetRoleGaugesByTheSide) {
    ManRole& m = Member(0, 0, 300, 50, 60);
    // A zero life leaves the member's life and its maximum at 300.
    m.SetRoleGauges(0, 0, 0);
    EXPECT_EQ(gMemberStats[0].gauge[0], 300);
    EXPECT_EQ(gMemberStats[0].gaugeMax[0], 300);
    gMemberStats[0].gauge[1] = 10;
    // A life of 700 sets both life and maximum. The -1 brings gauge[1] back from 10 to 50, and the
    // -5 leaves gauge[2] at 60.
    m.SetRoleGauges(700, -1, -5);
    EXPECT_EQ(gMemberStats[0].gauge[0], 700);
    EXPECT_EQ(gMemberStats[0].gaugeMax[0], 700);
    EXPECT_EQ(gMemberStats[0].gauge[1], 50);
    EXPECT_EQ(gMemberStats[0].gauge[2], 60);
    MonRole& e = Enemy(0, 400);
    e.SetRoleGauges(0, 0, 0);
    EXPECT_EQ(e.MonLife(), 0u);
    EXPECT_EQ(e.MonLifeMax(), 0u);
    e.SetRoleGauges(-3, 0, 0);  // never a huge unsigned life
    EXPECT_EQ(e.MonLife(), 0u);
    e.SetRoleGauges(900, 0, 0);
    EXPECT_EQ(e.MonLife(), 900u);
    EXPECT_EQ(e.MonLifeMax(), 900u);
}

TEST_F(StatusTest, LifeAndItsBar) {
    ManRole& m = Member(0, 0, 400);
    gMemberStats[0].gauge[0] = 100;
    // The bar is life x width / maximum: 100 x 48 / 400 = 12.
    EXPECT_EQ(m.GetRoleLifeBar(48), 12);
    gMemberStats[0].gaugeMax[0] = 0;
    EXPECT_EQ(m.GetRoleLifeBar(48), 0);  // no maximum: no bar, no division
    MonRole& e = Enemy(1, 200);
    e.extraLife = 50;
    int32_t life, max;
    // For an enemy, the life reported is its extraLife of 50, against the maximum of 200.
    e.GetRoleLife(&life, &max);
    EXPECT_EQ(life, 50);
    EXPECT_EQ(max, 200);
}

TEST_F(StatusTest, TargetedFollowsTheFlagAndTheStatusBit) {
    MonRole& e = Enemy(0);
    // Being targeted needs both the status bit and the flag; clearing the bit alone ends it.
    e.SetRoleStatusBits(kStatusTargeted);
    e.SetRoleTargetFlag(1);
    EXPECT_EQ(e.IsRoleTargeted(), 1u);
    e.ClearRoleStatusBits(kStatusTargeted);
    EXPECT_EQ(e.IsRoleTargeted(), 0u);
    // Setting the fading-in bit starts the fade level at -32.
    e.SetRoleStatusBits(kStatusFadingIn);
    EXPECT_EQ(e.fadeInLevel, -32);
}

TEST_F(StatusTest, AnOutPartyRoleKeepsItsFacing) {
    ManRole& m = Member(0, 0);
    m.out = 1;
    m.SetRoleFacingLock(1);
    EXPECT_EQ(m.facing, 0u);
    m.out = 0;
    m.SetRoleFacingLock(1);
    EXPECT_EQ(m.facing, 1u);
    EXPECT_EQ(m.facingLock, 1u);
}

TEST_F(StatusTest, SmallReadings) {
    MonRole& e = Enemy(0);
    // The preset word is the low bits, and only when bit 0x8000 is set.
    e.action.word32 = 0x8000 | 77;
    EXPECT_EQ(e.GetActionPresetWord(), 77);
    e.action.word32 = 77;
    EXPECT_EQ(e.GetActionPresetWord(), 0);
    e.action.flags = 0x100;
    EXPECT_EQ(e.GetActionTargetKind(), 1);
    // Status bit 0x20 turns target kind 1 into 8. Afterwards, flag 0x400 gives kind 4 even with
    // that bit still set.
    e.statusDword = 0x20;
    EXPECT_EQ(e.GetActionTargetKind(), 8);
    e.action.flags = 0x400;
    EXPECT_EQ(e.GetActionTargetKind(), 4);
    int16_t x = 0, y = 0;
    // No point is given until word20 is 1; then x is word38.
    EXPECT_EQ(e.GetActionTargetPoint(&x, &y), 0u);
    e.action.word20 = 1;
    e.action.word38 = 120;
    e.action.word40 = 80;
    EXPECT_EQ(e.GetActionTargetPoint(&x, &y), 1u);
    EXPECT_EQ(x, 120);
    e.status = kStatusHeld;
    // A held role does not report its turn as over, even with turnOver set.
    e.turnOver = 1;
    EXPECT_EQ(e.IsRoleTurnOver(), 0u);
    e.action.mask = 0x2000000;
    EXPECT_EQ(e.IsActionSupportive(), 1u);
    e.action.ailment = 0x8000;
    EXPECT_EQ(e.IsActionInstantKill(), 1u);
}

TEST_F(StatusTest, TheBattleResetClearsTheRoleAndFreesAGuardsRecord) {
    ManRole& g = Member(4, 1);
    g.guard = 1;
    g.objRecord = &g.guardRecord;
    // The guard's record owns a malloc'd description, which the reset frees before it clears the
    // pointer.
    g.guardRecord.description = static_cast<char*>(std::malloc(16));
    g.status = kStatusOut;
    g.effectBits = kEffectShield;
    g.command = 17;
    g.gauge = 300;
    g.ResetRoleForBattle();
    EXPECT_EQ(g.objRecord, nullptr);
    EXPECT_EQ(g.guardRecord.description, nullptr);
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.effectBits, 0u);
    EXPECT_EQ(g.command, 0);
    EXPECT_EQ(g.gauge, 0);
    EXPECT_EQ(g.guard, 0u);
    EXPECT_EQ(g.target, -1);
    EXPECT_EQ(g.effects, nullptr);
    EXPECT_EQ(g.quietFlag, 0u);
}

}  // namespace
