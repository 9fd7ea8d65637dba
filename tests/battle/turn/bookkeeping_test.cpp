// Defeats booked once: rewards, stolen items, the counts, the guards, and
// the end by the roles' ailments.
#include "base/memory.h"
#include "battle/action/action_state.h"
#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "battle/screen/battle_messages.h"
#include "battle/script/fight_script.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/targeting.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/turn/bookkeeping_fixture.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/turn/spirit_slot.h"

namespace {

constexpr uint16_t kLoot = 4100;
constexpr uint16_t kGuardItem = 4101;

class BookkeepingTest : public BookkeepingFixture {
protected:
    void SetUp() override {
        BookkeepingFixture::SetUp();
        Table({{kLoot, ObjectRecordBytes("Loot", 0x1, {})}, {kGuardItem, ObjectRecordBytes("Bell", 0x1, {})}});
    }
    // An ailment of `kind` in force on the role (freed with the role).
    static void Under(Role& r, uint32_t kind) { CarryEffect(r, kind, true); }
    static int Messages() {
        int n = 0;
        for (BattleMessage* m = gBattleMsgs; m; m = m->next) ++n;
        return n;
    }
    static int BagCount(uint16_t id) {
        for (ItemRecord* n = gInventory; n; n = n->next)
            if (n->id == id) return n->count + n->newCount;
        return 0;
    }
};

TEST_F(BookkeepingTest, AnEnemyIsBookedOnceWithThirtyTwoBitSums) {
    Foe(0, 40000, 40000);
    Foe(1, 40000, 40000);
    Foe(2, 10, 10);
    for (int i = 0; i < 2; ++i) Down(gMonRoles[i]);
    for (int frame = 0; frame < 5; ++frame)
        for (int i = 0; i < 2; ++i) BookDefeat(i, 0);
    EXPECT_EQ(MsDCount, 2);
    EXPECT_EQ(gRewardExp, 80000u);     // past 16 bits, nothing lost
    EXPECT_EQ(gRewardSilver, 80000u);
    EXPECT_EQ(gRewardTreasure, 6u);
    EXPECT_EQ(GetCount(&gFameList2, 300), 1);
    EXPECT_NE(fMenu, 99);              // one enemy still stands
}

TEST_F(BookkeepingTest, TheLastEnemyBooksTheVictoryAndStopsTime) {
    Foe(0, 5, 5);
    Down(gMonRoles[0]);
    EXPECT_EQ(BookDefeat(0, 0), 1);
    EXPECT_EQ(BookDefeat(0, 0), 0);  // once
    EXPECT_EQ(fMenu, 99);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(gTurn.victoryBooked, 1u);
}

TEST_F(BookkeepingTest, ACapturedEnemyPaysNothingButCountsAsDowned) {
    Foe(0, 50, 60);
    Foe(1, 1, 1);
    gCaptured[0] = 1;
    Down(gMonRoles[0]);
    EXPECT_EQ(BookDefeat(0, 0), 1);
    EXPECT_EQ(gRewardExp, 0u);
    EXPECT_EQ(gRewardSilver, 0u);
    EXPECT_EQ(gRewardTreasure, 0u);
    EXPECT_EQ(GetCount(&gFameList2, 300), 0);
    EXPECT_EQ(MsDCount, 1);
    EXPECT_EQ(gCaptured[0], 0);
}

// What an enemy stole comes back when its defeat is booked, once, with one
// message however many items; not from an enemy captured or fled (marked
// captured), nor from one that gives no experience.
TEST_F(BookkeepingTest, StolenItemsComeBackOnlyFromAnEnemyBeatenForExperience) {
    const struct {
        bool captured, noExperience;
        int back;
    } cases[] = {{false, false, 2}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.captured << c.noExperience);
        ClearBattleMessages();
        FreeItemLists();
        gTurn.downBooked[0] = 0;
        gMonRoles[0].defeated = 0;
        gMonRoles[0].out = 0;
        Foe(0, 50, 60);
        Foe(1, 1, 1);
        gCaptured[0] = c.captured ? 1 : 0;
        gTurn.noExperience = c.noExperience ? 1 : 0;
        gStolenItems[0][0] = kLoot;
        gStolenItems[0][31] = kLoot;
        Down(gMonRoles[0]);
        EXPECT_EQ(BookDefeat(0, 0), 1);
        EXPECT_EQ(BookDefeat(0, 0), 0);
        EXPECT_EQ(BagCount(kLoot), c.back);
        EXPECT_EQ(Messages(), c.back > 0 ? 1 : 0);
        EXPECT_EQ(gTurn.noExperience, 0u);
    }
}

TEST_F(BookkeepingTest, RepeatedScenesHalveTheRewardsAndSilverCanBeSwitchedOff) {
    Foe(0, 50, 60);
    Foe(1, 1, 1);
    gSceneNo = 12;
    gSceneVisits[12] = 4;
    gSceneRepeat = 3;
    gTurn.noSilver = 1;
    Down(gMonRoles[0]);
    BookDefeat(0, 0);
    EXPECT_EQ(gRewardExp, 25u);
    EXPECT_EQ(gRewardSilver, 0u);
    gSceneVisits[12] = 0;
}

TEST_F(BookkeepingTest, AMemberIsCountedOnceAndAgainAfterARevival) {
    Party(0, 0);
    Party(1, 1);
    Down(gManRoles[0]);
    for (int frame = 0; frame < 4; ++frame) BookDefeat(0, 1);
    EXPECT_EQ(gDownedMen, 1);
    EXPECT_EQ(gManRoles[0].IsOut(), 1u);
    EXPECT_NE(fMenu, 103);
    // Revived, then down again: counted again, once.
    gManRoles[0].out = 0;
    gManRoles[0].defeated = 0;
    gManRoles[0].baseStats->gauge[0] = 100;
    --gDownedMen;
    BookDefeat(0, 1);
    Down(gManRoles[0]);
    BookDefeat(0, 1);
    BookDefeat(0, 1);
    EXPECT_EQ(gDownedMen, 1);
    Down(gManRoles[1]);
    BookDefeat(1, 1);
    EXPECT_EQ(gDownedMen, 2);
    EXPECT_EQ(fMenu, 103);
}

// The spirit's fall is not counted among the party's downs: counted, a
// member with the spirit would lose the fight by the spirit's fall alone.
TEST_F(BookkeepingTest, TheSpiritsFallIsNoDownOfTheParty) {
    Party(0, 0);
    Party(1, 1);
    ManRole& g = SpiritInSlot(1);
    Down(g);
    BookDefeat(1, 1);
    EXPECT_EQ(gDownedMen, 0);
    EXPECT_EQ(FightingPartySize(), 1);
    EXPECT_NE(fMenu, 103);
}

TEST_F(BookkeepingTest, AMemberFallingWithItsMenusOpenClosesThemAndTimeRuns) {
    Party(0, 0);
    Party(1, 1);
    SEL = 20;
    fMenu = 1;
    Stop = mStop = 1;
    GetCom = 1;
    AddToAttackOrder(1, 20);
    gWaitOrder[0] = 20;
    gWaitOrder[1] = 21;
    Down(gManRoles[0]);
    EXPECT_EQ(BookDefeat(0, 1), 1);
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(fMenu, 0);  // no menu left open for nobody: the queue pops again
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
    EXPECT_EQ(GetCom, 0);
    EXPECT_FALSE(IsInAttackOrder(20));
    EXPECT_EQ(gWaitOrder[0], 21);
}

TEST_F(BookkeepingTest, AMemberFallingInItsOwnTurnGivesTheTurnBack) {
    Party(0, 0);
    Party(1, 1);
    gCurRole.id = 21;
    GetCom = 1;
    Stop = mStop = 1;
    gManActing = 1;
    Down(gManRoles[1]);
    BookDefeat(1, 1);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(GetCom, 0);
    EXPECT_EQ(gManActing, 0);
}

TEST_F(BookkeepingTest, AFallenGuardIsRemovedOnlyFromTheEnd) {
    Party(0, 0);
    ManRole& a = Party(1, 1);
    ManRole& b = Party(2, 2);
    for (ManRole* g : {&a, &b}) {
        g->member = 0;
        g->guard = 1;
    }
    gBattleStart.guardCount = 2;
    for (int s = 1; s <= 2; ++s) {
        gBattleStart.partySlots[s].spriteSet = kGuardItem;
        gBattleStart.partySlots[s].homeX = 500;
        gBattleStart.partySlots[s].side = 1;
    }
    SetAllyWaitMark(1, kGuardItem);
    SetAllyWaitMark(2, kGuardItem);
    // The first guard falls while the second stands: the second stays.
    Down(a);
    EXPECT_EQ(BookDefeat(1, 1), 1);
    EXPECT_EQ(gBattleManCount, 3u);
    EXPECT_EQ(gGuardItems[0], 0);
    EXPECT_EQ(gGuardItems[1], kGuardItem);
    EXPECT_EQ(gDownedMen, 0);
    // Then the second: both leave.
    Down(b);
    EXPECT_EQ(BookDefeat(2, 1), 1);
    EXPECT_EQ(gBattleManCount, 1u);
    EXPECT_EQ(gBattleStart.guardCount, 0u);
    EXPECT_EQ(gDownedMen, 0);
    // Their battle slot records are emptied whole.
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(gBattleStart.partySlots[s].spriteSet, 0) << s;
        EXPECT_EQ(gBattleStart.partySlots[s].homeX, 0) << s;
        EXPECT_EQ(gBattleStart.partySlots[s].side, 0u) << s;
    }
}

TEST_F(BookkeepingTest, TheGuardsItemsComeBackOnceAtTheEnd) {
    SetAllyWaitMark(1, kGuardItem);
    gTurn.spentObjects = 0;
    ClearWaitSlots();
    ClearWaitSlots();
    EXPECT_EQ(BagCount(kGuardItem), 1);
    EXPECT_EQ(gGuardItems[0], 0);
}

TEST_F(BookkeepingTest, StonedPartyEndsTheBattleOnceAndNoMore) {
    Party(0, 0);
    Party(1, 1);
    Foe(0, 1, 1);
    Under(gManRoles[0], kEffectStone);
    gManRoles[1].SetOut(1);
    gDownedMen = 1;
    EXPECT_EQ(CheckBattleEndByStatus(), 1);
    EXPECT_EQ(fMenu, 103);
    EXPECT_EQ(gDownedMen, 2);
    EXPECT_EQ(CheckBattleEndByStatus(), 0);  // the page is up: not counted again
    EXPECT_EQ(gDownedMen, 2);
}

// Stoned enemies end the battle when they and the downed ones make up the
// enemy count: the downed count takes them, the victory is booked, the
// automatic attack stops and the victory page comes (fMenu 99); a stoned
// enemy while others still stand does nothing, nor a battle being left.
TEST_F(BookkeepingTest, StonedEnemiesWinTheBattle) {
    struct Case {
        const char* what;
        bool secondStands;
        uint32_t leaving;
        int result;
    };
    const Case cases[] = {
        {"the other enemy is down", false, 0, 1},
        {"the other enemy stands", true, 0, 0},
        {"the battle is being left", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Party(0, 0);
        Foe(0, 1, 1);
        Foe(1, 1, 1);
        Under(gMonRoles[0], kEffectStone);
        if (!c.secondStands) {
            gMonRoles[1].SetOut(1);
            MsDCount = 1;
        }
        gAutoAttack = 1;
        gLeaveBattle = c.leaving;
        EXPECT_EQ(CheckBattleEndByStatus(), c.result);
        EXPECT_EQ(fMenu, c.result == 1 ? 99 : 0);
        EXPECT_EQ(MsDCount, c.secondStands ? 0 : 1 + c.result);
        EXPECT_EQ(gAutoAttack, c.result == 1 ? 0 : 1);
        gLeaveBattle = 0;
    }
}

TEST_F(BookkeepingTest, PendingDamageThatDownsAMemberMarksItsOwnSlot) {
    Party(0, 0, 50);
    Party(1, 1);
    AddToAttackOrder(1, 20);
    gArrangeOrder[0] = 20;
    gArrangeOrder[1] = 21;
    for (int i = 2; i < kCombatantIds; ++i) gArrangeOrder[i] = -1;
    gManRoles[0].pendingDamage = 80;
    UpdateBattleRoles();
    EXPECT_EQ(gManDyingMark[0], 0);
    EXPECT_EQ(gDyingMark[0], -1);  // the enemies' table is not touched
    EXPECT_FALSE(IsInAttackOrder(20));
}

// A hit booked on a member puts it on the action's reaction list; the list
// lets go of it on the frame its shown number has run out, and not before.
TEST_F(BookkeepingTest, AMemberLeavesTheReactionListWhenItsNumberHasShown) {
    Party(0, 0);
    ManRole& m = Party(1, 1);
    gArrangeOrder[0] = 20;
    gArrangeOrder[1] = 21;
    for (int i = 2; i < kCombatantIds; ++i) gArrangeOrder[i] = -1;
    gAction.reacted[0] = 1;
    gAction.reacted[1] = 1;
    m.PushShownNumber(9097);
    m.SetDamageDigits(50);
    m.CommitShownNumber(1);
    int frames = 0;
    while (m.numberPending != 0 && frames < 200) {
        EXPECT_EQ(gAction.reacted[1], 1u) << frames;
        UpdateBattleRoles();
        ++frames;
    }
    ASSERT_EQ(m.numberPending, 0u);
    EXPECT_EQ(gAction.reacted[1], 0u);
    EXPECT_EQ(gAction.reacted[0], 1u) << "member 0 shows no number";
    gAction.reacted[0] = 0;
}

// Pending damage that downs an enemy marks it dying and takes it out of
// the queue; while it goes out with at most one enemy left standing, a
// member whose action timer runs out has its prepared turn ended before it
// is queued.
TEST_F(BookkeepingTest, AnEnemyGoingOutEndsAMembersPreparedTurn) {
    for (const int standing : {1, 2}) {
        SCOPED_TRACE(standing);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Party(0, 0);
        Foe(0, 1, 1);
        MonRole& e = Foe(1, 1, 1);
        Foe(2, 1, 1);
        if (standing == 1) gMonRoles[2].SetOut(1);
        AddToAttackOrder(2, 1);
        for (int i = 0; i < kCombatantIds; ++i) gArrangeOrder[i] = i < 3 ? i : -1;
        e.pendingDamage = 5000;
        UpdateBattleRoles();
        EXPECT_EQ(gDyingMark[1], 1);
        EXPECT_FALSE(IsInAttackOrder(1));
        // The member has acted: command 1 on enemy 0, its timer at its end.
        m.SetCommand(1);
        m.BeginRoleAction(0);
        m.actionTimer = 0;
        gBattleLive = 1;
        gCurRole.id = -1;
        RunPartyMemberStep(0);
        EXPECT_EQ(gAllyQueued[0], 1);
        EXPECT_EQ(m.GetCommand(), standing == 1 ? 0 : 1);
    }
}

TEST_F(BookkeepingTest, TheSpiritComesToTheRescueOfTheFirstMember) {
    ManRole& g = RescueDue();
    gArrangeOrder[0] = 20;
    gArrangeOrder[1] = 21;
    for (int i = 2; i < kCombatantIds; ++i) gArrangeOrder[i] = -1;
    gPendingDown = 1;
    UpdateBattleRoles();
    EXPECT_EQ(gAttackOrder[0].id, 21);  // at the front
    EXPECT_EQ(g.GetActionTarget(), 0);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(gTurn.spiritHealPending, 1u);
    // Pending: not twice.
    gPendingDown = 1;
    UpdateBattleRoles();
    EXPECT_EQ(gAttackOrder[1].id, -1);
}

TEST_F(BookkeepingTest, ReinforcementsCollapseOnlyOnceEveryDefeatDisplayIsOver) {
    Foe(0, 1, 1);
    Foe(1, 1, 1);
    Foe(2, 1, 1);
    gTurn.reinforcement = 77;
    Down(gMonRoles[1]);
    Down(gMonRoles[2]);
    BookDefeat(1, 0);
    EXPECT_EQ(gBattleMonCount, 3u);  // enemy 2 is still in its display
    BookDefeat(2, 0);
    EXPECT_EQ(gBattleMonCount, 1u);
    EXPECT_EQ(MsDCount, 0);
    EXPECT_EQ(gTurn.reinforcement, 0);
}

// The collapse of the reinforcements starts the enemies' bookings anew (a
// later call's enemies are booked again), and nothing of the party's: a
// fallen member stays booked once.
TEST_F(BookkeepingTest, TheCollapseOfTheReinforcementsKeepsThePartysBookings) {
    ManRole& m = Party(0, 0);
    Party(1, 1);
    Down(m);
    EXPECT_EQ(BookDefeat(0, 1), 1);
    EXPECT_EQ(gDownedMen, 1);
    Foe(0, 1, 1);
    Foe(1, 1, 1);
    gTurn.reinforcement = 77;
    Down(gMonRoles[1]);
    EXPECT_EQ(BookDefeat(1, 0), 1);
    ASSERT_EQ(gBattleMonCount, 1u);
    EXPECT_EQ(BookDefeat(0, 1), 0);
    EXPECT_EQ(gDownedMen, 1);
    // A second call brings enemy 1 again; its fall is booked again.
    gBattleMonCount = 2;
    gMonRoles[1].ResetRoleForBattle();
    Foe(1, 1, 1);
    gTurn.reinforcement = 77;
    Down(gMonRoles[1]);
    EXPECT_EQ(BookDefeat(1, 0), 1);
    EXPECT_EQ(gBattleMonCount, 1u);
    EXPECT_EQ(gRewardExp, 2u);
}

// No collapse without the reinforcement word, or while enemy 0 is down.
TEST_F(BookkeepingTest, NoCollapseWithoutTheWordOrWithEnemyZeroDown) {
    for (const bool word : {false, true}) {
        SCOPED_TRACE(word);
        ResetBattleServices();
        Party(0, 0);
        Foe(0, 1, 1);
        Foe(1, 1, 1);
        Foe(2, 1, 1);
        gTurn.reinforcement = word ? 77 : 0;
        if (word) Down(gMonRoles[0]);
        Down(gMonRoles[1]);
        BookDefeat(1, 0);
        EXPECT_EQ(gBattleMonCount, 3u);
        EXPECT_EQ(gTurn.reinforcement, word ? 77 : 0);
    }
}

}  // namespace
