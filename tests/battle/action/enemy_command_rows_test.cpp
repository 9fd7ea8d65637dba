// The enemy's command rows at their bounds, with fake performers: the two
// halves of the teleport (12 vanishes, 11 appears), the call for more
// enemies, leaving, a member's defeat display, the swallow, the follow-up
// hit, the control mark, the magic's target count and the codes that only
// pass the turn on.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/action/action_texts.h"
#include "battle/battle_frame.h"
#include "battle/effects/effect_layers.h"
#include "battle/role/effect_node.h"
#include "base/memory.h"
#include "base/settings.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/battle/role/carried_effect.h"

namespace {

// The object id the fixture gives a record in SetUp; the call test names it as the enemy to call
// and expects it back as the reinforcement and the sprite set.
constexpr uint16_t kMonster = 1000;

// Each test drives an enemy's command frame by frame through EnemyFrame, with the performers
// replaced by fakes whose frame counts and amounts the test sets.
class EnemyCommandPinsTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}});
    }
    // Returns the number of frames FramesUntilDone counts until EnemyFrame reports done; limit
    // bounds the loop and is raised to 3000 only where the frame cap must be reached first.
    int Run(int id, int target, int limit = 100) {
        return FramesUntilDone([&] { return EnemyFrame(id, target); }, limit);
    }
    // Puts the carried effect 0x400 on a role; the control-mark test gives it to the target before
    // the enemy attacks.
    static void Control(Role& r) { CarryEffect(r, 0x400, false, 3); }
};

// 12 vanishes at home: marked as target and faded out; 11 appears and
// clears both. Each ends when its performer does, with act slot 8.
TEST_F(EnemyCommandPinsTest, TheTeleportsTwoHalves) {
    struct Case {
        uint16_t code;
        int frames;
    };
    // Each code once with a one-frame performer and once with a longer one, so the end is seen to
    // follow the fake: {11, 4} takes 4 frames and 4 appear calls.
    const Case cases[] = {{12, 1}, {12, 3}, {11, 1}, {11, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " frames " << c.frames);
        NewCase();
        Party(0, 0);
        MonRole& e = Enemy(0);
        Enemy(1);
        // For 11 the enemy starts vanished, with its target flag and bit 0x1000 set, so the test
        // sees 11 clear them; for 12 it starts with neither.
        if (c.code == 11) {
            e.SetRoleTargetFlag(1);
            e.SetRoleStatusBits(0x1000);
        }
        // Starts at 0 so the 8 expected afterwards can only come from the command.
        e.actNumberSlot = 0;
        // Set so the test sees it left at 1 while another enemy still stands.
        gAutoAttack = 1;
        Turn(0);
        e.SetCommand(c.code);
        const FakeId fake = c.code == 12 ? kFakeVanish : kFakeAppear;
        gFakes[fake].frames = c.frames;
        EXPECT_EQ(Run(0, 0), c.frames);
        EXPECT_EQ(gFakes[fake].calls, c.frames);
        EXPECT_EQ(gFakes[c.code == 12 ? kFakeAppear : kFakeVanish].calls, 0);
        EXPECT_EQ(e.targetFlag, c.code == 12 ? 1u : 0u);
        EXPECT_EQ(e.status & 0x1000, c.code == 12 ? 0x1000 : 0);
        EXPECT_EQ(e.actNumberSlot, 8);
        EXPECT_EQ(e.GetCommand(), 0);
        EXPECT_EQ(UM, -1);
        EXPECT_EQ(fMenu, 0) << "another enemy stands";
        EXPECT_EQ(gAutoAttack, 1);
    }
}

// The last enemy out as it vanishes: the fight is won.
TEST_F(EnemyCommandPinsTest, AVanishThatLeavesNoEnemyStandingWinsTheFight) {
    // The other enemy is already out, so the one acting is the last; the performers below put it
    // out on their only frame.
    for (const uint16_t code : {uint16_t(12), uint16_t(11)}) {
        SCOPED_TRACE(code);
        NewCase();
        Party(0, 0);
        MonRole& e = Enemy(0);
        MonRole& other = Enemy(1);
        other.SetOut(1);
        gAutoAttack = 1;
        Turn(0);
        e.SetCommand(code);
        // Marks the actor out and finishes at once; only code 12 then ends the fight (fMenu 99,
        // gAutoAttack 0), while 11 leaves both alone although its enemy is out too.
        auto outAtTheEnd = [](Role* a, Role*, int) {
            a->out = 1;
            return 1;
        };
        gPerformers.vanish = outAtTheEnd;
        gPerformers.appear = outAtTheEnd;
        EXPECT_EQ(EnemyFrame(0, 0), 1);
        EXPECT_EQ(fMenu, code == 12 ? 99 : 0);
        EXPECT_EQ(gAutoAttack, code == 12 ? 0 : 1);
    }
}

TEST_F(EnemyCommandPinsTest, CalledEnemiesStandAtTheirPlacesAndTheCallTakes26Frames) {
    struct Case {
        uint8_t count;
        bool mirrored;
        uint32_t enemies;
    };
    // count goes into action.duration and is the number of enemies called: 0, 1 and 2 leave 1, 2
    // and 3 enemies; mirroring moves homeX from 240 to 400 and turns the new enemies round.
    const Case cases[] = {{0, false, 1}, {1, false, 2}, {2, false, 3}, {2, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << int(c.count) << " mirrored " << c.mirrored);
        NewCase();
        Party(0, 0);
        MonRole& caller = Enemy(0);
        caller.action.value = kMonster;
        caller.action.duration = c.count;
        gBattleMirrored = c.mirrored ? 1 : 0;
        Turn(0);
        caller.SetCommand(15);
        // 26 frames for every count, even 0, where nobody is added.
        EXPECT_EQ(Run(0, 0), 26);
        EXPECT_EQ(gBattleMonCount, c.enemies);
        EXPECT_EQ(gTurn.reinforcement, kMonster);
        EXPECT_EQ(gAction.reinforceStage, 0);
        EXPECT_EQ(UM, -1);
        // The called enemies take the indices after the caller; index 1 stands at y 200, index 2
        // at y 340.
        for (uint32_t i = 1; i < c.enemies; ++i) {
            SCOPED_TRACE(i);
            const MonRole& n = gMonRoles[i];
            EXPECT_EQ(n.slot.homeX, c.mirrored ? 400 : 240);
            EXPECT_EQ(n.slot.homeY, i == 1 ? 200 : 340);
            EXPECT_EQ(n.slot.side, 0u);
            EXPECT_EQ(n.slot.spriteSet, kMonster);
            EXPECT_EQ(n.status & 0x400, 0x400);
            EXPECT_EQ(n.facing, c.mirrored ? 1u : 0u);
        }
        // Put back so the mirroring set for this case does not carry into the next.
        gBattleMirrored = 0;
    }
}

// After frame 1 the stage is 0x8000 + 25 and after frame 2 it is 0x8000 + 24, one less a frame;
// the enemy count reaches 2 on the first frame and stays there.
TEST_F(EnemyCommandPinsTest, TheCallCountsDownOneAFrameFrom25) {
    Party(0, 0);
    MonRole& caller = Enemy(0);
    caller.action.value = kMonster;
    caller.action.duration = 1;
    Turn(0);
    caller.SetCommand(15);
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(gAction.reinforceStage, 0x8000 + 25);
    EXPECT_EQ(gBattleMonCount, 2u);
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(gAction.reinforceStage, 0x8000 + 24);
    EXPECT_EQ(gBattleMonCount, 2u) << "called once";
}

// Enemy 1 leaves with code 17 over the fake's 3 frames and is then out, targeted and marked in
// gCaptured, with act slot 8, while enemy 0 is untouched.
TEST_F(EnemyCommandPinsTest, ALeavingEnemyIsOutWithoutRewardsOnceItsActEnds) {
    Party(0, 0);
    MonRole& e = Enemy(1);
    Enemy(0);
    // Both enemies are queued so the test sees only the leaving one taken out of the order.
    AddToAttackOrder(2, 1);
    AddToAttackOrder(2, 0);
    e.SetDefeatEffect(5);
    Turn(1);
    e.SetCommand(17);
    gFakes[kFakeMonLeave].frames = 3;
    EXPECT_EQ(Run(1, 0), 3);
    EXPECT_EQ(e.IsOut(), 1u);
    EXPECT_EQ(e.targetFlag, 1u);
    EXPECT_EQ(e.actNumberSlot, 8);
    EXPECT_EQ(gCaptured[1], 1);
    EXPECT_EQ(gCaptured[0], 0);
    EXPECT_FALSE(IsInAttackOrder(1));
    EXPECT_TRUE(IsInAttackOrder(0));
    EXPECT_EQ(e.GetCommand(), 0);
}

// A member's defeat display: the downs count only the four party places.
TEST_F(EnemyCommandPinsTest, AMembersDefeatDisplayCountsADownInTheFirstFourSlots) {
    struct Case {
        int target;
        uint8_t downs;
    };
    // Slots 0 and 3 lie in the first four and count a down; slot 4 does not.
    const Case cases[] = {{0, 1}, {3, 1}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        NewCase();
        // Five slots are filled, the fifth sharing a member record through the modulo.
        for (int s = 0; s <= 4; ++s) Party(s, s % kPartyMembers);
        MonRole& e = Enemy(0);
        ManRole& m = gManRoles[c.target];
        m.command = 1;
        // Party roles are queued as 20 plus their slot; the target and the next slot are both
        // queued, so only the target's entry is expected gone.
        AddToAttackOrder(1, 20 + c.target);
        AddToAttackOrder(1, 20 + (c.target + 1) % 5);
        // SEL holds the target's id, so the test sees the display reset it to 0.
        SEL = 20 + c.target;
        Turn(0);
        e.SetCommand(9);
        gFakes[kFakeDefeat].frames = 2;
        EXPECT_EQ(Run(0, c.target), 2);
        EXPECT_EQ(gDownedMen, c.downs);
        EXPECT_EQ(m.command, 0);
        EXPECT_FALSE(IsInAttackOrder(20 + c.target));
        EXPECT_TRUE(IsInAttackOrder(20 + (c.target + 1) % 5));
        EXPECT_EQ(SEL, 0);
    }
}

// SEL holds 21 and gCurRole.id 0 while the display is aimed at slot 0; both are expected
// unchanged, as only the target's own selection is released.
TEST_F(EnemyCommandPinsTest, ADefeatDisplayReleasesOnlyTheTurnAndMenusOfItsMember) {
    Party(0, 0);
    Party(1, 1);
    MonRole& e = Enemy(0);
    SEL = 21;
    Turn(0);
    gCurRole.id = 0;
    e.SetCommand(9);
    EXPECT_EQ(Run(0, 0), 1);
    EXPECT_EQ(SEL, 21);
    EXPECT_EQ(gCurRole.id, 0);
    // A defeat display aimed at its own side, or at nobody, ends at once.
    gFakes = {};
    e.SetCommand(9);
    // A second Turn argument of 1 aims the action at the enemy's own side, as in the other
    // own-side tests.
    Turn(0, 1);
    EXPECT_EQ(Run(0, 0), 1);
    e.SetCommand(9);
    Turn(0);
    // Slot 7 holds no role, so the display has nobody to show.
    EXPECT_EQ(Run(0, 7), 1);
    EXPECT_EQ(gFakes[kFakeDefeat].calls, 0);
    // Still the 1 from the first display; neither later run adds a down.
    EXPECT_EQ(gDownedMen, 1);
}

// The first frame does the whole capture: member 1 out and targeted, id 21 out of the order, every
// colour target at -12, the background skipped and one retreat counted; the other frames only run
// the fake.
TEST_F(EnemyCommandPinsTest, ASwallowPutsTheMemberOutOnItsFirstFrame) {
    Party(0, 0);
    ManRole& m = Party(1, 1);
    MonRole& e = Enemy(0);
    AddToAttackOrder(1, 21);
    AddToAttackOrder(1, 20);
    // Both capture flags are set so the test sees them cleared when the third frame ends the
    // command.
    gCaptureOk = gCaptureSure = 1;
    gRetreatCount = 0;
    Turn(0);
    e.SetCommand(6);
    gFakes[kFakeSwallow].frames = 3;
    EXPECT_EQ(EnemyFrame(0, 1), 0);
    EXPECT_EQ(m.IsOut(), 1u);
    EXPECT_EQ(m.targetFlag, 1u);
    EXPECT_FALSE(IsInAttackOrder(21));
    EXPECT_TRUE(IsInAttackOrder(20));
    for (int32_t w : gEffects.colourTarget) EXPECT_EQ(w, -12);
    EXPECT_EQ(gFrame.skipBackground, 1u);
    EXPECT_EQ(gRetreatCount, 1);
    EXPECT_EQ(gCaptureOk, 1u);
    EXPECT_EQ(EnemyFrame(0, 1), 0);
    EXPECT_EQ(EnemyFrame(0, 1), 1);
    EXPECT_EQ(gFakes[kFakeSwallow].calls, 3);
    EXPECT_EQ(gCaptureOk, 0u);
    EXPECT_EQ(gCaptureSure, 0u);
    EXPECT_EQ(UM, -1);
}

// On its own side target 1 is enemy 1, which stays in; target 5 has no member. Each ends on its
// first frame without the fake or a retreat.
TEST_F(EnemyCommandPinsTest, NoSwallowOnItsOwnSideOrWithoutATarget) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    MonRole& other = Enemy(1);
    Turn(0, 1);
    e.SetCommand(6);
    EXPECT_EQ(EnemyFrame(0, 1), 1);
    EXPECT_EQ(other.IsOut(), 0u);
    Turn(0);
    e.SetCommand(6);
    EXPECT_EQ(EnemyFrame(0, 5), 1);
    EXPECT_EQ(gFakes[kFakeSwallow].calls, 0);
    EXPECT_EQ(gRetreatCount, 0);
}

// A pending follow-up hit lands at once, within the shown amount's bounds,
// and the command ends without the walk back.
TEST_F(EnemyCommandPinsTest, AFollowUpHitLandsAtOnceWithinItsBounds) {
    struct Case {
        int32_t amount;
        int32_t life;  // after the attack's 70 and the follow-up
        bool out;
        bool invincible;
    };
    // Worked from 500: the attack's 70 leaves 430, a follow-up of 100 leaves 330, -50 heals to
    // 480, 9999 and 12000 reach 0; with the target out only the 70 lands, and when invincible
    // nothing does.
    const Case cases[] = {
        {100, 330, false, false},   {9999, 0, false, false},    {12000, 0, false, false},
        {-50, 480, false, false},   {100, 430, true, false},    {100, 500, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << " out " << c.out << " invincible "
                                        << c.invincible);
        NewCase();
        // The cases count from a life of 500, written into both stat sets after the member is
        // made.
        ManRole& m = Party(0, 0, 10000);
        m.stats->gauge[0] = m.baseStats->gauge[0] = 500;
        MonRole& e = Enemy(0);
        Turn(0);
        e.SetCommand(1);
        gFakes[kFakeMonAttack] = FakeKind{1, 70};
        gPendingFollowUp = 1;
        gAction.followUpDamage = c.amount;
        gInvincible = c.invincible ? 1 : 0;
        if (c.out) {
            // This performer puts the target out as its hit lands and books 70 in one frame, so
            // the follow-up finds the target out; no shown amount is checked in that case.
            gPerformers.monAttack = [](Role*, Role* t, int) {
                t->status |= kStatusOut;
                gActionLife = 70;
                return 1;
            };
        }
        EXPECT_EQ(EnemyFrame(0, 0), 1);
        EXPECT_EQ(Life(m), c.life);
        EXPECT_EQ(gPendingFollowUp, 0u);
        EXPECT_EQ(gAction.followUpDamage, 0);
        EXPECT_EQ(gFakes[kFakeWalkBack].calls, 0);
        EXPECT_EQ(e.GetCommand(), 0);
        if (!c.out) {
            ASSERT_GE(m.shownCursor, 1);
            // The shown number is the amount clamped to ±9999 and made positive: 12000 shows 9999
            // and -50 shows 50.
            EXPECT_EQ(m.shown[m.shownCursor - 1].Amount(), std::abs(std::clamp(c.amount, -9999, 9999)));
        }
        // Clears gInvincible and restores the fake performers, as one case replaced monAttack.
        gInvincible = 0;
        UseDefaultPerformers();
        gPerformers.walkBack = Fake<kFakeWalkBack>;
        gPerformers.monAttack = Fake<kFakeMonAttack>;
    }
}

// Without a follow-up the attack books its amount, turns to the walk back
// (300) and finishes with it.
TEST_F(EnemyCommandPinsTest, AnAttackBooksItsAmountThenWalksBackToFinish) {
    // The attack fake takes 2 frames and books 120 on the second, leaving 380 and turning the
    // command to 300; the 3 walk-back frames follow, so the fifth frame ends it.
    ManRole& m = Party(0, 0, 500);
    MonRole& e = Enemy(0);
    Turn(0);
    e.SetCommand(1);
    gFakes[kFakeMonAttack] = FakeKind{2, 120};
    gFakes[kFakeWalkBack].frames = 3;
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(Life(m), 500);
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(Life(m), 380);
    EXPECT_EQ(e.GetCommand(), 300);
    EXPECT_EQ(gHitApplied, 1u);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(EnemyFrame(0, 0), 1);
    EXPECT_EQ(gFakes[kFakeWalkBack].calls, 3);
    EXPECT_EQ(e.GetCommand(), 0);
    EXPECT_EQ(Life(m), 380);
}

TEST_F(EnemyCommandPinsTest, AControlMarkGoesToTheFirstThreeSlotsOnlyAndIsNotReplaced) {
    struct Case {
        int target;
        uint16_t before;
        uint16_t mark;  // the slot's mark after (slots 0..2)
    };
    // Slots 0 and 2 without a mark get 5; slot 1 already holding 3 keeps it; slot 3 lies past the
    // three marks, so all of them stay 0.
    const Case cases[] = {{0, 0, 5}, {2, 0, 5}, {1, 3, 3}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        NewCase();
        for (int s = 0; s <= 3; ++s) Party(s, s);
        MonRole& e = Enemy(4);
        Control(gManRoles[c.target]);
        // gControlMark is only set here for slots 0..2.
        if (c.target < 3) gControlMark[c.target] = c.before;
        Turn(4);
        e.SetCommand(1);
        EXPECT_GT(Run(4, c.target), 0);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(gControlMark[s], s == c.target ? c.mark : 0) << s;
    }
}

TEST_F(EnemyCommandPinsTest, AnAttackOnItsOwnSideBooksWithoutTheWalkBack) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    MonRole& other = Enemy(2, 500);
    // Aimed at its own side, target 2 is enemy 2: its 500 life falls by 80 to 420 over the fake's
    // 2 frames.
    Turn(0, 1);
    e.SetCommand(1);
    gFakes[kFakeMonAttack] = FakeKind{2, 80};
    gPendingDefeat[2] = -1;
    EXPECT_EQ(Run(0, 2), 2);
    EXPECT_EQ(other.MonLife(), 420u);
    EXPECT_EQ(gPendingDefeat[2], -1) << "it stands";
    EXPECT_EQ(gFakes[kFakeWalkBack].calls, 0);
    EXPECT_EQ(UM, -1);
    e.SetCommand(1);
    gFakes[kFakeMonAttack] = FakeKind{1, 80};
    // No enemy stands at 7, so the command ends in one frame without the attack fake.
    EXPECT_EQ(Run(0, 7), 1) << "no such enemy";
    EXPECT_EQ(gFakes[kFakeMonAttack].calls, 0);
}

// The magic counts what its whole side covers: the standing enemies on its
// own side, else the party roles that stand, are not targeted and are not
// the spirit; a one-target magic covers one.
TEST_F(EnemyCommandPinsTest, TheMagicCountsTheRolesItsSideCovers) {
    struct Case {
        int whole, own;
        int32_t count;
    };
    // With the set-up below the party side covers 2 (slots 0 and 3: slot 1 is targeted, slot 2 the
    // spirit, slot 4 out) and the enemies' side 3 (enemy 3 is out); a one-target magic counts 1 on
    // either side.
    const Case cases[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "whole " << c.whole << " own " << c.own);
        NewCase();
        Party(0, 0);
        ManRole& b = Party(1, 1);
        ManRole& sp = Party(2, 2);
        Party(3, 3);
        ManRole& gone = Party(4, 1);  // shares member 1's record
        b.SetRoleTargetFlag(1);
        sp.spirit = 1;
        gone.SetOut(1);
        MonRole& e = Enemy(0);
        Enemy(1);
        Enemy(2);
        Enemy(3).SetOut(1);
        Turn(0, c.own, c.whole);
        e.BeginRoleAction(0);
        e.SetCommand(2);
        // Every target hit is done at once; the count is read after the first frame.
        gPerformers.targetHit = [](Role*, Role*, int, int) { return 1; };
        EXPECT_EQ(EnemyFrame(0, 0), 0);
        EXPECT_EQ(ALk1, c.count);
    }
}

TEST_F(EnemyCommandPinsTest, CodesThatEndAtOnceOrWait) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    Turn(0);
    // 100: over at once.
    e.SetCommand(100);
    EXPECT_EQ(EnemyFrame(0, 0), 1);
    EXPECT_EQ(e.GetCommand(), 0);
    // No command and no second command: over at once.
    e.command = 0;
    e.subCommand = 0;
    EXPECT_EQ(EnemyFrame(0, 0), 1);
    // 200: the run-up, then the command it waited for.
    gFakes[kFakeApproach].frames = 2;
    e.command = 200;
    // 200 with 17 behind it: the 2-frame run-up, then 17 becomes the command and the second
    // command is cleared.
    e.subCommand = 17;
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(e.command, 200);
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(e.command, 17);
    EXPECT_EQ(e.subCommand, 0);
    // 300: the walk back, then over.
    gFakes[kFakeWalkBack].frames = 2;
    e.command = 300;
    // 300: the 2-frame walk back, then both commands are cleared.
    e.subCommand = 4;
    EXPECT_EQ(EnemyFrame(0, 0), 0);
    EXPECT_EQ(EnemyFrame(0, 0), 1);
    EXPECT_EQ(e.command, 0);
    EXPECT_EQ(e.subCommand, 0);
    EXPECT_EQ(UM, -1);
}

TEST_F(EnemyCommandPinsTest, ASecondCommandRunsWhenTheFirstIsZero) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    Turn(0);
    e.command = 0;
    // With no first command the second, 12, runs the vanish for its 2 frames and is then cleared.
    e.subCommand = 12;
    gFakes[kFakeVanish].frames = 2;
    EXPECT_EQ(Run(0, 0), 2);
    EXPECT_EQ(gFakes[kFakeVanish].calls, 2);
    EXPECT_EQ(e.subCommand, 0);
}

TEST_F(EnemyCommandPinsTest, ACommandEndsAtItsFrameCapAndAnOutEnemyAtOnce) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    Turn(0);
    e.SetCommand(1);
    // A fake that never finishes: it runs kCommandFrameCap times, the next frame ends the command
    // and clears it, and one trace is added.
    gFakes[kFakeMonAttack].frames = 100000;
    const size_t traces = Traces();
    EXPECT_EQ(Run(0, 0, 3000), kCommandFrameCap + 1);
    EXPECT_EQ(Traces(), traces + 1);
    EXPECT_EQ(e.command, 0);
    EXPECT_EQ(gFakes[kFakeMonAttack].calls, kCommandFrameCap);
    e.SetCommand(1);
    // An enemy that is out ends its command at once, without the attack fake.
    e.SetOut(1);
    gFakes = {};
    EXPECT_EQ(EnemyFrame(0, 0), 1);
    EXPECT_EQ(gFakes[kFakeMonAttack].calls, 0);
    // Ids below 0 or at kMaxMonRoles and above are reported done.
    EXPECT_EQ(ApplyEnemyCommand(-1, 0), 1);
    EXPECT_EQ(ApplyEnemyCommand(kMaxMonRoles, 0), 1);
}

}  // namespace
