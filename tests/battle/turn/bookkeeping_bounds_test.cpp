// The booking of defeats at its bounds: the rewards of each enemy (halved
// for a repeated scene, treasure by uniqueness, sums that saturate), the
// victory by the downed count less the held enemies, the event when one
// enemy is left, and a member's fall against the fighting party's size.
#include <cstdint>

#include "battle/battle_start.h"
#include "battle/scene/scene_file.h"
#include "battle/script/fight_script.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/turn/bookkeeping_fixture.h"

namespace {

// Each test starts on scene 0 and ends with every scene's visit count cleared. The halving of
// rewards for a repeated scene therefore only applies where a case sets the visits itself.
class BookkeepingPinsTest : public BookkeepingFixture {
protected:
    void SetUp() override {
        BookkeepingFixture::SetUp();
        gSceneNo = 0;
    }
    void TearDown() override {
        gSceneNo = 0;
        for (auto& v : gSceneVisits) v = 0;
        BookkeepingFixture::TearDown();
    }
    // A trigger that fires on `event` (its reaction a plain one).
    static void Listens(MonRole& e, uint16_t event) {
        // The trigger word names the event the enemy waits for; Fired reports whether booking set
        // kStateTriggerFired in its state.
        SetObjWordAt(e.objRecord, mon::kTrigger, event);
        SetObjWordAt(e.objRecord, mon::kReaction, 1014);
    }
    static bool Fired(const MonRole& e) { return (e.state & kStateTriggerFired) != 0; }
};

// Rewards of 101 experience and 57 silver are halved with integer division, to 50 and 28, only
// when the scene's visits exceed a nonzero repeat limit. 3 visits with limit 3, and 9 visits with
// limit 0, keep the full amounts.
TEST_F(BookkeepingPinsTest, EachEnemysRewardsAddToTheSums) {
    struct Case {
        const char* what;
        uint16_t exp, silver;
        bool unique;
        uint8_t visits, repeat;
        bool noExperience, noSilver;
        uint32_t gotExp, gotSilver, gotTreasure;
    };
    const Case cases[] = {
        {"plain", 101, 57, false, 0, 0, false, false, 101, 57, 3},
        {"unique", 101, 57, true, 0, 0, false, false, 101, 57, 20},
        {"visits at the limit", 101, 57, false, 3, 3, false, false, 101, 57, 3},
        {"visits past the limit", 101, 57, false, 4, 3, false, false, 50, 28, 3},
        {"no limit", 101, 57, false, 9, 0, false, false, 101, 57, 3},
        {"limit one", 101, 57, false, 2, 1, false, false, 50, 28, 3},
        {"no experience", 101, 57, false, 0, 0, true, false, 0, 57, 3},
        {"no silver", 101, 57, false, 0, 0, false, true, 101, 0, 3},
        {"halved, no experience", 101, 57, true, 4, 3, true, false, 0, 28, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Party(0, 0);
        MonRole& e = Foe(0, c.exp, c.silver);
        // A second standing enemy keeps the single downed one from completing the victory, so only
        // the rewards are checked.
        Foe(1, 1, 1);
        // Bit 0x20 of the type bits marks the unique case, which raises the treasure from 3 to 20.
        if (c.unique) e.monRecord.typeBits |= 0x20;
        gSceneNo = 7;
        gSceneVisits[7] = c.visits;
        gSceneRepeat = c.repeat;
        gTurn.noExperience = c.noExperience ? 1 : 0;
        gTurn.noSilver = c.noSilver ? 1 : 0;
        gRewardExp = 1000;
        gRewardSilver = 2000;
        gRewardTreasure = 3000;
        // The fame list's count for sprite set 300, which Foe gives enemy 0, must rise by exactly
        // one per booking.
        const int fame = GetCount(&gFameList2, 300);
        Down(e);
        EXPECT_EQ(BookDefeat(0, 0), 1);
        EXPECT_EQ(gRewardExp, 1000 + c.gotExp);
        EXPECT_EQ(gRewardSilver, 2000 + c.gotSilver);
        EXPECT_EQ(gRewardTreasure, 3000 + c.gotTreasure);
        EXPECT_EQ(GetCount(&gFameList2, 300), fame + 1);
        // The no-experience switch is spent by one booking, while no-silver lasts the whole
        // battle.
        EXPECT_EQ(gTurn.noExperience, 0u);
        EXPECT_EQ(gTurn.noSilver, c.noSilver ? 1u : 0u) << "silver stays off for the battle";
        EXPECT_EQ(MsDCount, 1);
    }
}

TEST_F(BookkeepingPinsTest, ASceneNumberPastTheTableCountsNoVisits) {
    Party(0, 0);
    MonRole& e = Foe(0, 101, 57);
    Foe(1, 1, 1);
    // A scene number past the visit table reads no visit count, so the limit of 1 halves nothing
    // and the full 101 and 57 arrive.
    gSceneNo = kSceneCount;
    gSceneRepeat = 1;
    Down(e);
    BookDefeat(0, 0);
    EXPECT_EQ(gRewardExp, 101u);
    EXPECT_EQ(gRewardSilver, 57u);
}

// Each sum adds 10 and clamps at UINT32_MAX instead of wrapping. UINT32_MAX - 9 plus 10 would pass
// the top by one and yields UINT32_MAX.
TEST_F(BookkeepingPinsTest, TheSumsStopAtTheTopOfThirtyTwoBits) {
    struct Case {
        uint32_t before;
        uint32_t after;  // with 10 added
    };
    const Case cases[] = {{UINT32_MAX - 11, UINT32_MAX - 1}, {UINT32_MAX - 10, UINT32_MAX},
                          {UINT32_MAX - 9, UINT32_MAX},      {UINT32_MAX, UINT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ResetBattleServices();
        Party(0, 0);
        MonRole& e = Foe(0, 10, 10);
        Foe(1, 1, 1);
        gRewardExp = gRewardSilver = c.before;
        gRewardTreasure = c.before + 7;  // treasure adds 3
        Down(e);
        BookDefeat(0, 0);
        EXPECT_EQ(gRewardExp, c.after);
        EXPECT_EQ(gRewardSilver, c.after);
        // The expectation uses the same unsigned arithmetic. For before = UINT32_MAX, before + 7
        // wraps to 6, which is not above UINT32_MAX - 3, so the treasure goes from 6 to 9 with no
        // clamp.
        EXPECT_EQ(gRewardTreasure, c.before + 7 > UINT32_MAX - 3 ? UINT32_MAX : c.before + 10);
    }
}

// The victory comes when the downed count less the held enemies reaches the
// enemy count; a page already up (96 and above) is kept.
TEST_F(BookkeepingPinsTest, TheVictoryByTheDownedCountLessTheHeldEnemies) {
    struct Case {
        uint8_t downedBefore, held;
        int32_t menu;
        bool victory;
        int32_t menuAfter;
    };
    // With three enemies, victory needs the downed count after booking, minus the held enemies, to
    // be at least 3. 2 before gives 3 - 0 = 3 and wins; 3 before with 1 held gives 4 - 1 = 3 and
    // wins; 2 before with 1 held gives 2 and does not. A win sets page 99 only below 96, clears
    // auto attack and sets Stop.
    const Case cases[] = {
        {2, 0, 0, true, 99},   {1, 0, 0, false, 0},   {3, 1, 0, true, 99},  {2, 1, 0, false, 0},
        {5, 0, 0, true, 99},   {2, 0, 95, true, 99},  {2, 0, 96, true, 96}, {2, 0, 103, true, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "downed " << int(c.downedBefore) << " held " << int(c.held) << " menu "
                                        << c.menu);
        ResetBattleServices();
        Party(0, 0);
        Foe(0, 1, 1);
        Foe(1, 1, 1);
        MonRole& e = Foe(2, 1, 1);
        MsDCount = c.downedBefore;
        gHeldEnemies = c.held;
        fMenu = c.menu;
        gAutoAttack = 1;
        Stop = 0;
        Down(e);
        EXPECT_EQ(BookDefeat(2, 0), 1);
        EXPECT_EQ(MsDCount, c.downedBefore + 1);
        EXPECT_EQ(gTurn.victoryBooked, c.victory ? 1u : 0u);
        EXPECT_EQ(fMenu, c.menuAfter);
        EXPECT_EQ(gAutoAttack, c.victory ? 0 : 1);
        EXPECT_EQ(Stop, c.victory ? 1 : 0);
    }
}

TEST_F(BookkeepingPinsTest, ABookedVictoryIsNotBookedAgainAndTheCountStopsAt255) {
    Party(0, 0);
    MonRole& e = Foe(0, 1, 1);
    // At 255 the downed count is not raised further. With victoryBooked already set, the single
    // downed enemy brings no second victory page.
    MsDCount = 255;
    gTurn.victoryBooked = 1;
    fMenu = 0;
    Down(e);
    EXPECT_EQ(BookDefeat(0, 0), 1);
    EXPECT_EQ(MsDCount, 255);
    EXPECT_EQ(fMenu, 0);
}

TEST_F(BookkeepingPinsTest, WhileTheResultsArePlayedADefeatIsBookedWithoutRewards) {
    Party(0, 0);
    MonRole& e = Foe(0, 50, 60);
    Foe(1, 1, 1);
    AddToAttackOrder(2, 0);
    gMonTimerRunning[0] = 1;
    gTurn.enemyGoingOut = 1;
    // With the page at 100, the defeat is booked once without rewards or a downed count, and the
    // enemy's entry stays in the attack order. A second call finds nothing left to book.
    fMenu = 100;
    Down(e);
    EXPECT_EQ(BookDefeat(0, 0), 1);
    EXPECT_EQ(BookDefeat(0, 0), 0);
    EXPECT_EQ(gRewardExp, 0u);
    EXPECT_EQ(MsDCount, 0);
    EXPECT_EQ(gMonTimerRunning[0], 0);
    EXPECT_EQ(gTurn.enemyGoingOut, 0u);
    EXPECT_TRUE(IsInAttackOrder(0));
}

// Booking clears only the downed enemy's queue entry, score and timer; enemy 0's entry and score
// of 30 stay.
TEST_F(BookkeepingPinsTest, ABookedEnemyLeavesTheQueueAndItsScoreAndTimer) {
    Party(0, 0);
    MonRole& e = Foe(1, 1, 1);
    Foe(0, 1, 1);
    AddToAttackOrder(2, 0);
    AddToAttackOrder(2, 1);
    gEnemyScore[1] = 40;
    gEnemyScore[0] = 30;
    gMonTimerRunning[1] = 1;
    gTurn.enemyGoingOut = 1;
    EXPECT_EQ(BookDefeat(1, 0), 0) << "standing: nothing to book";
    Down(e);
    EXPECT_EQ(BookDefeat(1, 0), 1);
    EXPECT_FALSE(IsInAttackOrder(1));
    EXPECT_TRUE(IsInAttackOrder(0));
    EXPECT_EQ(gEnemyScore[1], 0);
    EXPECT_EQ(gEnemyScore[0], 30);
    EXPECT_EQ(gMonTimerRunning[1], 0);
    EXPECT_EQ(gTurn.enemyGoingOut, 0u);
    // Enemy index -1, and slot 2 where no foe was set up, both give 0.
    EXPECT_EQ(BookDefeat(-1, 0), 0);
    EXPECT_EQ(BookDefeat(2, 0), 0);
    EXPECT_EQ(BookDefeat(1, 1), 0) << "party slot 1 is not there";
}

// Trigger event 2 goes to every live enemy once exactly one enemy stands.
TEST_F(BookkeepingPinsTest, TheEventOfTheLastEnemyStandingComesAtOne) {
    // With 2 standing after booking, two live listeners hear no event. With 1, enemy 0 alone hears
    // event 2. With 0, no live enemy remains to hear it.
    for (const int standingAfter : {0, 1, 2}) {
        SCOPED_TRACE(standingAfter);
        ResetBattleServices();
        Party(0, 0);
        MonRole& a = Foe(0, 1, 1);
        MonRole& b = Foe(1, 1, 1);
        MonRole& c = Foe(2, 1, 1);
        Listens(a, 2);
        Listens(b, 2);
        if (standingAfter < 2) b.SetOut(1);
        if (standingAfter < 1) a.SetOut(1);
        Down(c);
        EXPECT_EQ(BookDefeat(2, 0), 1);
        EXPECT_EQ(Fired(a), standingAfter == 1);
        EXPECT_FALSE(Fired(b)) << "an enemy that is out hears nothing";
    }
}

// A fallen member: the fight is lost when the downs reach the fighting
// party; before that every live enemy hears event 23.
TEST_F(BookkeepingPinsTest, AMembersFallLosesTheFightOnlyWhenTheLastFighterFalls) {
    struct Case {
        int members;
        uint8_t downedBefore;
        int32_t menu;
        int32_t menuAfter;
        bool event;
    };
    // The loss needs downs after the fall to reach the member count. 2 members with 1 down before
    // reach 2, setting page 103 with no event, while 3 members with 1 down reach only 2 and send
    // event 23. A page of 96 or above is kept; 95 is replaced.
    const Case cases[] = {
        {2, 0, 0, 0, true},   {2, 1, 0, 103, false}, {3, 1, 0, 0, true},
        {1, 0, 0, 103, false}, {2, 1, 95, 103, false}, {2, 1, 96, 96, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, " << int(c.downedBefore) << " down, menu "
                                        << c.menu);
        ResetBattleServices();
        for (int s = 0; s < c.members; ++s) Party(s, s);
        MonRole& e = Foe(0, 1, 1);
        Listens(e, 23);
        gDownedMen = c.downedBefore;
        fMenu = c.menu;
        Down(gManRoles[0]);
        EXPECT_EQ(BookDefeat(0, 1), 1);
        EXPECT_EQ(gDownedMen, c.downedBefore + 1);
        EXPECT_EQ(fMenu, c.menuAfter);
        EXPECT_EQ(Fired(e), c.event);
        EXPECT_EQ(gManRoles[0].IsOut(), 1u);
    }
}

// 255 downs plus one stays 255 rather than wrapping to 0.
TEST_F(BookkeepingPinsTest, TheDownedCountStopsAt255) {
    Party(0, 0);
    Party(1, 1);
    gDownedMen = 255;
    Down(gManRoles[1]);
    EXPECT_EQ(BookDefeat(1, 1), 1);
    EXPECT_EQ(gDownedMen, 255);
}

// Member slot 1 is queued as id 21. Its fall removes that entry, clears its queued flag and shifts
// the waiting list so 22 moves to the front. Slot 2's entries and the open menus of member 22 are
// left as they were.
TEST_F(BookkeepingPinsTest, AFallenMemberLeavesTheQueueAndTheWaitingList) {
    Party(0, 0);
    Party(1, 1);
    Party(2, 2);
    AddToAttackOrder(1, 21);
    AddToAttackOrder(1, 22);
    gAllyQueued[1] = 1;
    gAllyQueued[2] = 1;
    gWaitOrder[0] = 21;
    gWaitOrder[1] = 22;
    SEL = 22;  // another member's menus stay open
    fMenu = 1;
    Stop = mStop = 1;
    gCurRole.id = 20;
    Down(gManRoles[1]);
    EXPECT_EQ(BookDefeat(1, 1), 1);
    EXPECT_FALSE(IsInAttackOrder(21));
    EXPECT_TRUE(IsInAttackOrder(22));
    EXPECT_EQ(gAllyQueued[1], 0);
    EXPECT_EQ(gAllyQueued[2], 1);
    EXPECT_EQ(gWaitOrder[0], 22);
    EXPECT_EQ(SEL, 22);
    EXPECT_EQ(fMenu, 1);
    EXPECT_EQ(Stop, 1);
    EXPECT_EQ(mStop, 1);
    EXPECT_EQ(gCurRole.id, 20);
}

// A member falling with its menus open takes every role's highlight and the
// menu state with it.
TEST_F(BookkeepingPinsTest, AFallWithTheMenusOpenClearsEveryHighlight) {
    for (const int fallen : {0, 2}) {
        SCOPED_TRACE(fallen);
        ResetBattleServices();
        for (int s = 0; s < 3; ++s) Party(s, s);
        Foe(0, 1, 1);
        Foe(1, 1, 1);
        for (int s = 0; s < 3; ++s) gManRoles[s].SetHighlight(1);
        for (int i = 0; i < 2; ++i) gMonRoles[i].SetHighlight(1);
        // With the fallen member's own menus open (SEL 20 + slot), the fall clears every member's
        // and enemy's highlight and resets SEL, MS, Stop, mStop and GetCom.
        SEL = 20 + fallen;
        MS = 3;
        fMenu = 97;
        Stop = mStop = 1;
        GetCom = 1;
        Down(gManRoles[fallen]);
        EXPECT_EQ(BookDefeat(fallen, 1), 1);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(gManRoles[s].highlight, 0u) << s;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(gMonRoles[i].highlight, 0u) << i;
        EXPECT_EQ(SEL, 0);
        EXPECT_EQ(MS, 1);
        EXPECT_EQ(fMenu, 97) << "a result page stays";
        EXPECT_EQ(Stop, 0);
        EXPECT_EQ(mStop, 0);
        EXPECT_EQ(GetCom, 0);
    }
}

// What the party's spent objects leave comes back at the end, one each, and
// never more than the bag holds of one item.
TEST_F(BookkeepingPinsTest, TheSpentObjectsComeBackUpToNinetyNine) {
    struct Case {
        uint32_t spent;
        int back;
    };
    // Spent objects come back as item 768, counting both count and newCount in the bag; 100 and
    // 5000 are clamped to 99.
    const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {98, 98}, {99, 99}, {100, 99}, {5000, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spent);
        FreeItemLists();
        Table({{768, ObjectRecordBytes("Shell", 0x1, {})}});
        gTurn.spentObjects = c.spent;
        gTurn.guardsGone = 2;
        gBattleStart.guardCount = 1;
        ClearWaitSlots();
        int got = 0;
        for (ItemRecord* n = gInventory; n != nullptr; n = n->next)
            if (n->id == 768) got += n->count + n->newCount;
        EXPECT_EQ(got, c.back);
        // ClearWaitSlots also zeroes the spent count, the guards gone and the start's guard count.
        EXPECT_EQ(gTurn.spentObjects, 0u);
        EXPECT_EQ(gTurn.guardsGone, 0u);
        EXPECT_EQ(gBattleStart.guardCount, 0u);
    }
}

}  // namespace
