// The roles' life cycle: a party role cleared for a new battle keeps nothing
// of the last one's choices, costs or attack; a role starts with the values
// the design gives it.
#include <cstring>

#include "tests/battle/role/role_fixture.h"

namespace {

using RoleLifePins = RoleTest;

// Every word the clear covers, from a battle that left each of them set.
TEST_F(RoleLifePins, AClearedPartyRoleKeepsNothingOfTheLastBattle) {
    for (int slot = 0; slot < kMaxManRoles; ++slot) {
        SCOPED_TRACE(slot);
        ManRole& m = Member(slot, slot % 4);
        for (uint16_t& p : m.regenPercent3) p = 7;
        m.stackCount = 3;
        m.actToggle = 1;
        m.pendingCost[0] = 11;
        m.pendingCost[1] = 12;
        m.itemAct = 13;
        m.magicId = 14;
        m.storedCommand = 15;
        m.weaponId = 16;
        m.spareWord = 17;
        m.actCounter = 18;
        m.selectedItemId = 19;
        m.selectionReserved = 1;
        m.extraStrike = 2;
        m.runPrepared = 1;
        m.regenPercent = 1;
        m.guardSlot = 2;
        m.strongAttack = 1;
        m.attackFrames = 40;
        m.attackStarted = m.attackHitPhase = m.attackAppeared = 1;
        for (ActBlock& b : m.captureActs) b.rec.act = 5;
        m.acts[kActBegin].rec.act = 6;
        m.acts[kActBeginPartner].rec.act = 7;
        m.acts[kActPerform].rec.act = 8;  // not one of the clear's blocks
        m.scratchObj.w[0] = 21;
        m.ClearManRole();
        for (const uint16_t p : m.regenPercent3) EXPECT_EQ(p, 0);
        EXPECT_EQ(m.stackCount, 0);
        EXPECT_EQ(m.actToggle, 0);
        EXPECT_EQ(m.pendingCost[0], 0);
        EXPECT_EQ(m.pendingCost[1], 0);
        EXPECT_EQ(m.itemAct, 0);
        EXPECT_EQ(m.magicId, 0);
        EXPECT_EQ(m.storedCommand, 0);
        EXPECT_EQ(m.weaponId, 0);
        EXPECT_EQ(m.spareWord, 0);
        EXPECT_EQ(m.actCounter, 0);
        EXPECT_EQ(m.member, 0);
        EXPECT_EQ(m.selectedItemId, 0);
        EXPECT_EQ(m.selectionReserved, 0);
        EXPECT_EQ(m.extraStrike, 0);
        EXPECT_EQ(m.runPrepared, 0);
        EXPECT_EQ(m.regenPercent, 0u);
        EXPECT_EQ(m.guardSlot, -1);
        EXPECT_EQ(m.strongAttack, 0);
        EXPECT_EQ(m.attackFrames, 0);
        EXPECT_EQ(m.attackStarted, 0);
        EXPECT_EQ(m.attackHitPhase, 0);
        EXPECT_EQ(m.attackAppeared, 0);
        for (const ActBlock& b : m.captureActs) EXPECT_TRUE(b.Empty());
        EXPECT_TRUE(m.acts[kActBegin].Empty());
        EXPECT_TRUE(m.acts[kActBeginPartner].Empty());
        EXPECT_EQ(m.acts[kActPerform].rec.act, 8);
        EXPECT_EQ(m.scratchObj.w[0], 0);
        m.acts[kActPerform].Clear();
    }
}

// A role as built: its hit slots empty (-1), no target, the teleport's and
// fades' counters at their starts, the pulse at 2 rising to 24, the pair of
// colours, no effects; an enemy's record its own, a member's stats its copy.
TEST_F(RoleLifePins, ARoleStartsWithTheDesignsValues) {
    // A battle's roles, left as it ended.
    Member(1, 1).target = 3;
    Enemy(2).fadeCounter = 0;
    gMonRoles[0].pulse[1] = 20;
    ASSERT_EQ(gBattleMonCount, 3u);
    ASSERT_EQ(gBattleManCount, 2u);
    InitBattleRoles();
    for (int id : {0, 1, kMaxMonRoles - 1, kFirstManId, kFirstManId + kMaxManRoles - 1}) {
        SCOPED_TRACE(id);
        Role& r = *RoleById(id);
        for (const int32_t s : r.hitSlots) EXPECT_EQ(s, -1);
        EXPECT_EQ(r.target, -1);
        EXPECT_EQ(r.fadeCounter, 15);
        EXPECT_EQ(r.fadeInLevel, 1);
        EXPECT_EQ(r.appearCounter, 1);
        EXPECT_EQ(r.actNumberSlot, 4);
        EXPECT_EQ(r.pulse[0], 0);
        EXPECT_EQ(r.pulse[1], 2);
        EXPECT_EQ(r.pulse[2], 24);
        EXPECT_EQ(r.command, 0);
        EXPECT_EQ(r.defeatEffect, 0);
        EXPECT_EQ(r.colourPair, 0x062B062Bu);
        EXPECT_EQ(r.effects, nullptr);
        EXPECT_EQ(r.Id(), id);
        if (id < kMaxMonRoles) {
            EXPECT_EQ(r.objRecord, &gMonRoles[id].monRecord);
        } else {
            ManRole& m = gManRoles[id - kFirstManId];
            EXPECT_EQ(m.stats, &m.statsCopy);
        }
    }
    EXPECT_EQ(gBattleMonCount, 0u);
    EXPECT_EQ(gBattleManCount, 0u);
    EXPECT_EQ(RoleById(-1), nullptr);
    EXPECT_EQ(RoleById(kMaxMonRoles), kMaxMonRoles < kFirstManId ? nullptr : RoleById(kMaxMonRoles));
    EXPECT_EQ(RoleById(kFirstManId + kMaxManRoles), nullptr);
}

}  // namespace
