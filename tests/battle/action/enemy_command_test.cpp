// The enemies' command application with fake performers (and one real
// attacker on generated acts).
#include <cstdio>
#include <string>

#include "base/memory.h"
#include "base/settings.h"
#include "battle/action/action_texts.h"
#include "battle/input/input_common.h"
#include "battle/turn/bookkeeping.h"
#include "battle/role/effect_node.h"
#include "draw/act_pack.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"

namespace {

constexpr uint16_t kMonster = 1000;

class EnemyCommandTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        ObjFixedFields stealable;
        stealable.kind = 12;
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})},
               {300, ObjectRecordBytes("herb", 0, {})},
               {310, ObjectRecordBytes("coin", 0, {}, stealable)}});
    }
    // The control effect (kind 0x400) on a role, as an ailment node.
    static void Control(Role& r) { CarryEffect(r, 0x400, false, 3); }
    int Run(int id, int target, int limit = 100) {
        return FramesUntilDone([&] { return EnemyFrame(id, target); }, limit);
    }
};

TEST_F(EnemyCommandTest, AnAttackOnThePartyBooksItsAmountThenWalksBack) {
    ManRole& m = Party(0, 0, 500);
    MonRole& e = Enemy(0);
    Turn(0);
    e.SetCommand(1);
    gFakes[kFakeMonAttack] = FakeKind{3, 70};
    gFakes[kFakeWalkBack].frames = 2;
    EXPECT_EQ(Run(0, 0), 5);
    EXPECT_EQ(Life(m), 430);
    EXPECT_EQ(gActionLife, 0);
    EXPECT_EQ(UM, -1);
    EXPECT_EQ(e.GetCommand(), 0);
}

// An attack whose act starts the action performance (a screen tint) on its
// second frame; the performance's hit gathers 40.
int AttackStartingTheAction(Role*, Role*, int) {
    if (++gFakes[kFakeMonAttack].calls < 2) return 0;
    gActionFlags |= kActionRunning;
    return 1;
}
int HitOf40(Role*, Role*, int, int slot) {
    if (++gFakes[kFakeSkill].calls < 3) return 0;
    gHitLife[slot] += 40;
    gActionLife = gHitLife[slot];
    return 1;
}

TEST_F(EnemyCommandTest, AnAttackWaitsForTheActionItStartedAndBooksNothingTwice) {
    ManRole& m = Party(0, 0, 500);
    MonRole& e = Enemy(0);
    Turn(0);
    e.BeginRoleAction(0);
    e.SetCommand(1);
    gPerformers.monAttack = AttackStartingTheAction;
    gPerformers.targetHit = HitOf40;
    EXPECT_GT(Run(0, 0), 0);
    EXPECT_EQ(gFakes[kFakeMonAttack].calls, 2);  // never started again while it waited
    EXPECT_EQ(Life(m), 460);
    EXPECT_EQ(gActionFlags & (kActionRunning | kActionOver), 0u);
}

// A real attacker on acts generated for the test: act 40 of sprite set 1
// hits on its second frame; set 2's first frame flashes the screen (event
// 0x8 with 0x400) before the same hit. The flash is the attack's tint and
// hit phase, as the party's attack has it; it starts no action performance,
// which would begin by clearing the hit gathered so far: the member kept
// its life while the number showed.
TEST_F(EnemyCommandTest, AnAttackWhoseActFlashesBooksItsHitAsWithoutTheFlash) {
    TempFolder install{"enemyflash"};
    ResetActPacks();
    auto attack = [](const char* words) {
        std::vector<ActStreamData> slots(41, ActStreamData{false, {}});
        slots[40] = ActStreamData{true, ActWords(words)};
        return BuildActData(slots);
    };
    ASSERT_TRUE(WriteBytesToFile((install / "all_char.act").c_str(),
                                 BuildActPack({{1, attack("SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2")},
                                               {2, attack("SD 0 PA 0 AT 0x408 ED PA 1 AT 1 ED PA 2 O2")}})));
    std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install.Path().c_str());
    for (const uint16_t set : {uint16_t(1), uint16_t(2)}) {
        SCOPED_TRACE(set);
        ResetActPacks();
        ResetBattleServices();
        UseDefaultPerformers();
        gPerformers.walkBack = Fake<kFakeWalkBack>;
        InitRandom(5);
        ManRole& m = Party(0, 0, 500);
        MonRole& e = Enemy(0);
        e.spriteSet = set;
        e.skillAmount = 80;
        Turn(0);
        e.BeginRoleAction(0);
        e.SetCommand(1);
        ASSERT_GT(Run(0, 0), 0);
        ASSERT_EQ(m.shownCursor, 1) << "one hit shown";
        const int32_t shown = m.shown[0].Amount();
        EXPECT_GT(shown, 0);
        EXPECT_EQ(Life(m), 500 - shown) << "the hit it showed is the hit it booked";
        EXPECT_EQ(gActionFlags & (kActionRunning | kActionOver), 0u);
    }
    ResetActPacks();
}

// A real attacker whose action steals (item theft, flag 0x100000, steal
// chance 10: always): its hit's theft takes one coin out of the bag into
// the enemy's first stolen-item slot and tells the party so.
TEST_F(EnemyCommandTest, AnAttackThatStealsTakesAnItemFromTheBag) {
    TempFolder install{"enemysteal"};
    ResetActPacks();
    std::vector<ActStreamData> slots(41, ActStreamData{false, {}});
    slots[40] = ActStreamData{true, ActWords("SD 0 PA 0 ED PA 1 AT 1 ED PA 2 O2")};
    ASSERT_TRUE(WriteBytesToFile((install / "all_char.act").c_str(), BuildActPack({{1, BuildActData(slots)}})));
    std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install.Path().c_str());
    ResetActPacks();
    UseDefaultPerformers();
    gPerformers.walkBack = Fake<kFakeWalkBack>;
    InitRandom(5);
    ManRole& m = Party(0, 0, 500);
    Bag(310, 2);
    MonRole& e = Enemy(0);
    e.spriteSet = 1;
    e.skillAmount = 80;
    Turn(0);
    e.BeginRoleAction(0);
    e.SetCommand(1);
    e.action.flags = 0x100000;
    e.action.word36 = 10;
    ASSERT_GT(Run(0, 0), 0);
    EXPECT_EQ(FindBagItem(310)->count, 1) << "one coin is gone";
    EXPECT_EQ(gStolenItems[0][0], 310);
    EXPECT_NE(LastMessage().find("coin"), std::string::npos) << LastMessage();
    EXPECT_EQ(gStealSuccess, 0u);
    EXPECT_EQ(Life(m), 500);
    ResetActPacks();
}

TEST_F(EnemyCommandTest, AnAttackOnItsOwnSideBooksTheDownAsPendingDefeat) {
    MonRole& e = Enemy(0);
    MonRole& other = Enemy(1, 50);
    Party(0, 0);
    Turn(0, 1);
    e.SetCommand(1);
    gFakes[kFakeMonAttack] = FakeKind{1, 80};
    EXPECT_EQ(Run(0, 1), 1);
    EXPECT_EQ(other.defeated, 1u);
    EXPECT_EQ(gPendingDefeat[1], 1);
}

TEST_F(EnemyCommandTest, AStealWithEveryStolenSlotUsedFailsSafely) {
    Party(0, 0);
    Bag(300, 5);
    MonRole& e = Enemy(0);
    for (int k = 0; k < kStolenPerEnemy; ++k) gStolenItems[0][k] = uint16_t(2000 + k);
    Turn(0);
    e.SetCommand(1);
    gStealSuccess = 1;
    EXPECT_GT(Run(0, 0), 0);
    EXPECT_EQ(FindBagItem(300)->count, 5);
    EXPECT_EQ(LastMessage(), std::string(kEnemyStealFailText));
    EXPECT_EQ(gStealSuccess, 0u);
}

TEST_F(EnemyCommandTest, AStealTakesOneItemIntoTheFirstFreeSlot) {
    Party(0, 0);
    Bag(310, 2);
    MonRole& e = Enemy(0);
    gStolenItems[0][0] = 300;
    Turn(0);
    e.SetCommand(1);
    gStealSuccess = 1;
    EXPECT_GT(Run(0, 0), 0);
    EXPECT_EQ(FindBagItem(310)->count, 1);
    EXPECT_EQ(gStolenItems[0][1], 310);
    const std::string said = LastMessage();
    EXPECT_NE(said.find("coin"), std::string::npos);
    // When it goes down or leaves, both come back once.
    EXPECT_EQ(ReturnStolenItems(0), 2);
    EXPECT_EQ(FindBagItem(310)->count + FindBagItem(310)->newCount, 2);
}

TEST_F(EnemyCommandTest, CodesWithoutRowsAndTheEndlessFadeEndAtOnce) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    Turn(0);
    for (uint16_t code : {uint16_t(3), uint16_t(5), uint16_t(10), uint16_t(16), uint16_t(150)}) {
        e.command = code;
        const size_t traces = Traces();
        EXPECT_EQ(EnemyFrame(0, 0), 1) << code;
        EXPECT_EQ(Traces(), traces + 1) << code;
        EXPECT_EQ(e.GetCommand(), 0) << code;
    }
}

TEST_F(EnemyCommandTest, ReinforcementsStopAtTwentyEnemies) {
    Party(0, 0);
    for (int i = 0; i < 19; ++i) Enemy(i);
    MonRole& caller = gMonRoles[0];
    caller.action.value = kMonster;
    caller.action.duration = 2;
    Turn(0);
    caller.SetCommand(15);
    const size_t traces = Traces();
    const int frames = Run(0, 0);
    EXPECT_EQ(frames, 26);
    EXPECT_EQ(gBattleMonCount, 20u);
    EXPECT_EQ(Traces(), traces + 1);
    EXPECT_EQ(gTurn.reinforcement, kMonster);
    EXPECT_EQ(gMonRoles[19].status & 0x400, 0x400);
}

// An enemy that keeps calling help: each call's enemy, once fallen and its
// defeat booked, leaves the draw order and the enemies' target order, the
// enemies collapse back to the caller, and the next call brings help again
// (the enemy slots never run out).
TEST_F(EnemyCommandTest, AnEnemyThatKeepsCallingHelpLosesItsFallenHelpAndCallsAgain) {
    Party(0, 0);
    MonRole& caller = Enemy(0);
    auto inDrawOrder = [](int id) {
        for (int32_t a : gArrangeOrder)
            if (a == id) return true;
        return false;
    };
    auto pickable = [](int index) {
        for (int pick = 1; pick <= int(gBattleMonCount); ++pick)
            if (EnemyAtPick(pick) == index) return true;
        return false;
    };
    for (int call = 0; call < 25; ++call) {
        SCOPED_TRACE(call);
        caller.action.value = kMonster;
        caller.action.duration = 1;
        Turn(0);
        caller.SetCommand(15);
        ASSERT_GT(Run(0, 0), 0);
        ASSERT_EQ(gBattleMonCount, 2u) << "the call brings its enemy";
        MonRole& help = gMonRoles[1];
        EXPECT_EQ(help.spriteSet, kMonster);
        EXPECT_TRUE(inDrawOrder(1));
        EXPECT_TRUE(pickable(1)) << "the target cursor reaches the new enemy";
        help.DamageRole(30000, 0, 0);
        int booked = 0;
        for (int frame = 0; frame < 200 && booked == 0; ++frame) booked = BookDefeat(1, 0);
        ASSERT_EQ(booked, 1);
        EXPECT_EQ(gBattleMonCount, 1u) << "the fallen help is gone";
        EXPECT_FALSE(inDrawOrder(1));
        EXPECT_FALSE(pickable(1));
        EXPECT_TRUE(pickable(0));
        EXPECT_EQ(MsDCount, 0);
        EXPECT_EQ(fMenu, 0) << "the caller still stands: no victory";
    }
}

TEST_F(EnemyCommandTest, ReinforcementsOnTheMirroredLayoutStandAt400) {
    Party(0, 0);
    MonRole& caller = Enemy(0);
    caller.action.value = kMonster;
    caller.action.duration = 2;
    gBattleMirrored = 1;
    Turn(0);
    caller.SetCommand(15);
    EXPECT_GT(Run(0, 0), 0);
    ASSERT_EQ(gBattleMonCount, 3u);
    EXPECT_EQ(gMonRoles[1].slot.homeX, 400);
    EXPECT_EQ(gMonRoles[1].slot.homeY, 200);
    EXPECT_EQ(gMonRoles[2].slot.homeY, 340);
    gBattleMirrored = 0;
}

TEST_F(EnemyCommandTest, AnEnemyThatLeavesGivesNoRewardsAndTakesWhatItStole) {
    Party(0, 0);
    MonRole& e = Enemy(0);
    gStolenItems[0][0] = 300;
    gStolenItems[0][5] = 300;
    Turn(0);
    e.SetCommand(17);
    EXPECT_EQ(Run(0, 0), 1);
    EXPECT_EQ(e.IsOut(), 1u);
    EXPECT_EQ(gCaptured[0], 1);
    EXPECT_EQ(FindBagItem(300), nullptr);
    EXPECT_NE(LastMessage(), std::string(kStolenBackText));
}

TEST_F(EnemyCommandTest, MagicOnAnOutMemberTurnsToTheFirstStandingUntargetedOne) {
    ManRole& a = Party(0, 0);
    ManRole& b = Party(1, 1);
    ManRole& sp = Party(2, 2);
    Party(3, 3);
    a.SetOut(1);
    b.SetRoleTargetFlag(1);
    sp.spirit = 1;
    MonRole& e = Enemy(0);
    Turn(0);
    e.BeginRoleAction(0);
    e.SetCommand(2);
    gPerformers.targetHit = [](Role*, Role*, int, int) { return 1; };
    EXPECT_EQ(Run(0, 0), 2);
    EXPECT_EQ(e.GetActionTarget(), 3);
    EXPECT_TRUE(AllTargetsOpen());
    EXPECT_EQ(gActionFlags & (kActionRunning | kActionOver), 0u);
}

TEST_F(EnemyCommandTest, AControlledMembersMarkIsSetOnceAndNeverPastTheThirdSlot) {
    Party(0, 0);
    Party(1, 1);
    Party(2, 2);
    ManRole& fourth = Party(5, 3);
    MonRole& e = Enemy(4);
    Control(fourth);
    Turn(4);
    e.SetCommand(1);
    EXPECT_GT(Run(4, 5), 0);
    for (uint16_t mark : gControlMark) EXPECT_EQ(mark, 0);
    Control(gManRoles[1]);
    e.SetCommand(1);
    EXPECT_GT(Run(4, 1), 0);
    EXPECT_EQ(gControlMark[1], 5);
}

}  // namespace
