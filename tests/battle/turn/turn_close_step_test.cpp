// What the turn steps leave when a turn closes or a combatant falls: time
// given back only when nobody holds or waits for a turn, the hunt a unique
// enemy starts, the item a held member loses, and the marks of a fallen
// combatant cleared, for slot 0 and the last slot.
#include <vector>

#include "base/memory.h"
#include "battle/action/action_state.h"
#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/scripted_random.h"
#include "tests/battle/turn/turn_step_fixture.h"

namespace {

class TurnCloseStepTest : public OpeningOverTest<TickingRoleTest> {
protected:
    // Enemy `id`'s performing turn, whose command (100) is over at once.
    static void PerformingTurn(MonRole& e, int id) {
        e.BeginRoleAction(0);
        e.SetCommand(100);
        gMonTimerRunning[id] = 0;
        HandTurnToEnemy(id);
        Stop = mStop = 1;
    }
};

// Time runs again only when no turn is held, nobody is queued or waits in a
// party slot, no menu or page is up and no retreat is under way.
TEST_F(TurnCloseStepTest, IdleTimeIsReleasedOnlyWhenNothingHoldsIt) {
    struct Case {
        const char* what;
        int32_t current, queued, sel, menu;
        uint16_t retreat;
        int waitingSlot;  // gAllyQueued set for this slot, -1 none
        bool released;
    };
    const Case cases[] = {
        {"nothing", -1, -1, 0, 0, 0, -1, true},
        {"a turn held by enemy 0", 0, -1, 0, 0, 0, -1, false},
        {"enemy 0 queued", -1, 0, 0, 0, 0, -1, false},
        {"member 0 queued", -1, 20, 0, 0, 0, -1, false},
        {"menus open", -1, -1, 20, 0, 0, -1, false},
        {"a page up", -1, -1, 0, 1, 0, -1, false},
        {"a retreat asked", -1, -1, 0, 0, 1, -1, false},
        {"slot 0 waits", -1, -1, 0, 0, 0, 0, false},
        {"the last slot waits", -1, -1, 0, 0, 0, 3, false},
        {"a slot past the party waits", -1, -1, 0, 0, 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        for (int s = 0; s < 4; ++s) Member(s, s);
        Enemy(0);
        gCurRole = EmptyOrderEntry();
        gCurRole.id = c.current;
        if (c.queued >= 0) AddToAttackOrder(1, c.queued);
        SEL = c.sel;
        fMenu = c.menu;
        gRetreatState = c.retreat;
        if (c.waitingSlot >= 0) gAllyQueued[c.waitingSlot] = 1;
        Stop = mStop = 1;
        GetCom = 1;
        ReleaseIdleTime();
        EXPECT_EQ(Stop, c.released ? 0 : 1);
        EXPECT_EQ(mStop, c.released ? 0 : 1);
        EXPECT_EQ(GetCom, c.released ? 0 : 1);
        SEL = 0;
        fMenu = 0;
        gRetreatState = 0;
    }
}

// A unique enemy that closes its turn with no hunt under way hunts the first
// standing member at a fifth of its life or below, for two turns.
TEST_F(TurnCloseStepTest, AUniqueEnemysCloseStartsAHuntOnTheFirstWeakMember) {
    struct Case {
        const char* what;
        int16_t life[4];  // of 500
        int outSlot;      // -1 none
        bool unique;
        int32_t huntBefore;
        int32_t hunt, turns, enemy;
    };
    const Case cases[] = {
        {"slot 0 weak", {100, 500, 500, 100}, -1, true, 0, 1, 2, 1},
        {"only the last slot weak", {500, 500, 500, 100}, -1, true, 0, 4, 2, 1},
        {"slot 0 out", {100, 500, 100, 500}, 0, true, 0, 3, 2, 1},
        {"one above a fifth", {101, 500, 500, 101}, -1, true, 0, 0, 7, 9},
        {"a hunt under way", {100, 500, 500, 500}, -1, true, 2, 2, 7, 9},
        {"not unique", {100, 500, 500, 500}, -1, false, 0, 0, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        for (int s = 0; s < 4; ++s) {
            ManRole& m = Member(s, s, 500);
            gMemberStats[s].gauge[0] = c.life[s];
            if (s == c.outSlot) m.SetOut(1);
        }
        Enemy(0);
        MonRole& e = Enemy(1);
        if (c.unique) e.objRecord->typeBits |= kObjUnique;
        gHuntTarget = c.huntBefore;
        gHuntTurns = 7;
        gHuntEnemy = 9;
        PerformingTurn(e, 1);
        RunEnemyStep(1);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(gHuntTarget, c.hunt);
        EXPECT_EQ(gHuntTurns, c.turns);
        EXPECT_EQ(gHuntEnemy, c.enemy);
        EXPECT_EQ((e.state & kStateHunting) != 0, c.enemy == 1);
    }
}

// At the close of an enemy's turn a member held by an ailment loses the
// item it was about to use and its gauge is full again; a free member, or a
// held one without an item, keeps what it has.
TEST_F(TurnCloseStepTest, AHeldMemberLosesItsItemAtAnEnemysClose) {
    struct Held {
        bool held;
        uint16_t item;
        uint16_t itemAfter;
        int gaugeAfter;
    };
    const Held members[4] = {
        {true, 5, 0, 14},
        {false, 7, 7, 3},
        {true, 0, 0, 3},
        {true, 6, 0, 14},
    };
    for (int s = 0; s < 4; ++s) {
        ManRole& m = Member(s, s);
        if (members[s].held) m.status |= kStatusHeld;
        m.selectedItemId = members[s].item;
        m.gauge = 3;
    }
    MonRole& e = Enemy(0);
    PerformingTurn(e, 0);
    RunEnemyStep(0);
    EXPECT_EQ(gCurRole.id, -1);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(gManRoles[s].GetSelectedItemId(), members[s].itemAfter);
        EXPECT_EQ(int(gManRoles[s].gauge), members[s].gaugeAfter);
    }
}

// A fallen enemy's booked defeat clears its dying mark, the last downed
// enemy and the lure marks that name it (others stay), and gives time back.
TEST_F(TurnCloseStepTest, AnEnemysBookedDefeatClearsItsMarks) {
    for (const int id : {0, 2}) {
        SCOPED_TRACE(id);
        Again();
        for (int s = 0; s < 4; ++s) Member(s, s);
        for (int i = 0; i < 3; ++i) Enemy(i);
        const int other = id == 0 ? 1 : 0;
        gManRoles[0].SetLureMark(uint16_t(id));
        gManRoles[1].SetLureMark(uint16_t(other));
        gManRoles[3].SetLureMark(uint16_t(id));
        MonRole& e = gMonRoles[id];
        ASSERT_EQ(e.DamageRole(100000, 0, 0), 1u);
        gDyingMark[id] = id;
        gLastDowned = int16_t(id);
        int frames = 0;
        for (; frames < 1000 && gTurn.downBooked[id] == 0; ++frames) {
            Stop = mStop = 1;
            GetCom = 1;
            RunEnemyStep(id);
        }
        ASSERT_LT(frames, 1000);
        EXPECT_EQ(gDyingMark[id], -1);
        EXPECT_EQ(gLastDowned, -1);
        EXPECT_EQ(gManRoles[0].GetLureMark(), kNoLureMark);
        EXPECT_EQ(gManRoles[1].GetLureMark(), other);
        EXPECT_EQ(gManRoles[3].GetLureMark(), kNoLureMark);
        EXPECT_EQ(Stop, 0);
        EXPECT_EQ(mStop, 0);
        EXPECT_EQ(GetCom, 0);
    }
}

// A fallen member's booked defeat clears the pending down, its dying mark
// and the last downed member, and gives time back.
TEST_F(TurnCloseStepTest, AMembersBookedDefeatClearsItsMarks) {
    for (const int slot : {0, 3}) {
        SCOPED_TRACE(slot);
        ManRole& m = AgainWithParty(slot);
        ASSERT_EQ(m.DamageRole(100000, 0, 0), 1u);
        gPendingDown = 1;
        gManDyingMark[slot] = slot;
        gLastDownedMan = int16_t(slot);
        Stop = mStop = 1;
        GetCom = 1;
        RunPartyMemberStep(slot);
        EXPECT_EQ(gTurn.downBooked[20 + slot], 1);
        EXPECT_EQ(gPendingDown, 0);
        EXPECT_EQ(gManDyingMark[slot], -1);
        EXPECT_EQ(gLastDownedMan, -1);
        EXPECT_EQ(gDownedMen, 1);
        EXPECT_EQ(Stop, 0);
        EXPECT_EQ(mStop, 0);
        EXPECT_EQ(GetCom, 0);
    }
}


// The close of a member's turn gives time and the turn back, unless the
// transfer overlay is showing (it gives them back when it ends); the party's
// own stop goes either way. Under repeat mode 1 a closed turn raises the
// follow-up. Everything the turn prepared for the slot goes.
TEST_F(TurnCloseStepTest, AMembersCloseGivesTimeBackUnlessTheTransferShows) {
    struct Case {
        uint32_t overlay;
        uint8_t repeat;
        int slot;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 3}, {0, 2, 0}, {1, 1, 3}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "overlay " << c.overlay << " repeat " << int(c.repeat) << " slot "
                                        << c.slot);
        ManRole& m = AgainWithParty(c.slot);
        gAllyQueued[c.slot == 0 ? 3 : 0] = 1;
        gManCommands[c.slot] = StoredCommand{1, 0, 1, 5, 4};
        MemberTurn(m, c.slot, 5);
        m.selectedItemId = 9;
        m.acting = 1;
        gManActing = 1;
        gTurn.spiritHealPending = 1;
        gTransferOverlay = c.overlay;
        gRepeatMode = c.repeat;
        gRepeatFollowUp = 0;
        Stop = mStop = 1;
        GetCom = 1;
        RunPartyMemberStep(c.slot);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(Stop, c.overlay ? 1 : 0);
        EXPECT_EQ(GetCom, c.overlay ? 1 : 0);
        EXPECT_EQ(mStop, 0);
        EXPECT_EQ(gRepeatFollowUp, c.overlay == 0 && c.repeat == 1 ? 1u : 0u);
        EXPECT_EQ(gManActing, 0);
        EXPECT_EQ(m.acting, 0u);
        EXPECT_EQ(gAllyQueued[c.slot], 0);
        EXPECT_EQ(gAllyQueued[c.slot == 0 ? 3 : 0], 1);
        const StoredCommand& sc = gManCommands[c.slot];
        EXPECT_EQ(sc.commandSet, 0);
        EXPECT_EQ(sc.sideFlag, 0);
        EXPECT_EQ(sc.extra, 0);
        EXPECT_EQ(sc.targetCount, 0);
        EXPECT_EQ(m.GetSelectedItemId(), 0);
        // Only the spirit's close ends a pending heal.
        EXPECT_EQ(gTurn.spiritHealPending, 1u);
        gTransferOverlay = 0;
        gRepeatMode = 0;
    }
}

// The close of an enemy's turn gives time and the turn back unless the
// transfer overlay is showing; the party's own stop goes either way.
TEST_F(TurnCloseStepTest, AnEnemysCloseGivesTimeBackUnlessTheTransferShows) {
    for (const uint32_t overlay : {0u, 1u}) {
        SCOPED_TRACE(overlay);
        Again();
        Member(0, 0);
        MonRole& e = Enemy(0);
        PerformingTurn(e, 0);
        gMonActing = 1;
        gTransferOverlay = overlay;
        RunEnemyStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(Stop, overlay ? 1 : 0);
        EXPECT_EQ(GetCom, overlay ? 1 : 0);
        EXPECT_EQ(mStop, 0);
        EXPECT_EQ(gMonActing, 0);
        gTransferOverlay = 0;
    }
}

// An enemy under the lure effect (kind 0x20000) passes the lure damage its
// command left to a drawn standing enemy at the end of its turn, at most
// 9999: shown as damage, taken, and a down booked on that enemy (last
// downed, dying mark) when it falls. An enemy without the lure effect, or
// with no damage left, passes nothing on.
TEST_F(TurnCloseStepTest, ALuredEnemyPassesItsLureDamageOnAtMost9999) {
    struct Case {
        int32_t lure;
        bool lured;
        uint32_t lifeAfter;  // enemy 2's
        int32_t shown;       // 0: nothing shown
        uint32_t lifeBefore = 30000;
        bool down = false;
    };
    const Case cases[] = {
        {9998, true, 30000 - 9998, 9998},
        {9999, true, 30000 - 9999, 9999},
        {10000, true, 30000 - 9999, 9999},
        {25000, true, 30000 - 9999, 9999},
        {1, true, 29999, 1},
        {5000, false, 30000, 0},
        {300, true, 600, 300, 900},
        {300, true, 0, 300, 300, true},  // a downing hit
        {0, true, 900, 0, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lure << (c.lured ? " lured" : " free") << " on " << c.lifeBefore);
        Again();
        Member(0, 0);
        MonRole& e = Enemy(0);
        Enemy(1).out = 1;
        MonRole& t = Enemy(2, c.lifeBefore);
        if (c.lured) {
            CarryEffect(e, kEffectTransfer, true, 3);
        }
        gActionLife = c.lure;  // what the enemy's command left of its action
        PerformingTurn(e, 0);
        gAction.commandActor = 0;  // its command has run since an earlier frame
        ScriptRandom({2, 2, 2});
        RunEnemyStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(t.MonLife(), c.lifeAfter);
        EXPECT_EQ(e.MonLife(), 300u);
        if (c.shown > 0) {
            ASSERT_EQ(t.shownCursor, 1);
            EXPECT_EQ(t.shown[0].sprite, 9097);
            EXPECT_EQ(t.shown[0].Amount(), c.shown);
        } else {
            EXPECT_EQ(t.shownCursor, 0);
        }
        EXPECT_EQ(gDyingMark[2], c.down ? 2 : -1);
        EXPECT_EQ(gLastDowned, c.down ? 2 : -1);
    }
}

// A member's turn that closes on the enemy downed last moves the other
// members aimed at it to the next standing enemy; a turn on the party, or on
// another enemy, moves nobody.
TEST_F(TurnCloseStepTest, AClosedTurnOnTheDownedEnemyMovesTheOthersOn) {
    struct Case {
        const char* what;
        int32_t onParty;
        int16_t lastDowned;
        int allyTarget;
    };
    const Case cases[] = {
        {"on the downed enemy", 0, 0, 1},
        {"on the party", 1, 0, 0},
        {"another enemy downed last", 0, 2, 0},
        {"none downed", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        ManRole& m = Member(0, 0);
        ManRole& ally = Member(1, 1);
        Enemy(0).SetOut(1);
        Enemy(1);
        Enemy(2);
        ally.BeginRoleAction(0);
        gLastDowned = c.lastDowned;
        MemberTurn(m, 0, 5, c.onParty);
        RunPartyMemberStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(ally.HasActed(), 1u);
        EXPECT_EQ(ally.GetActionTarget(), c.allyTarget);
    }
}

// A fallen member whose revert runs gets up in its step (its act cannot
// play here, so at once): it stands with 40 % of its life and its booked
// fall is cleared; without a revert it stays down.
TEST_F(TurnCloseStepTest, AStepRunsTheRevertOfAFallenMember) {
    for (const int slot : {0, 3}) {
        for (const bool revert : {false, true}) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << (revert ? " revert" : " none"));
            Again();
            for (int s = 0; s < 4; ++s) Member(s, s, 500);
            Enemy(0);
            ManRole& m = gManRoles[slot];
            m.out = 1;
            m.defeated = 1;
            gMemberStats[slot].gauge[0] = 0;
            gTurn.downBooked[20 + slot] = 1;
            m.revertAct = revert ? 1 : 0;
            RunPartyMemberStep(slot);
            EXPECT_EQ(m.out, revert ? 0u : 1u);
            EXPECT_EQ(m.defeated, revert ? 0u : 1u);
            EXPECT_EQ(gMemberStats[slot].gauge[0], revert ? 200 : 0);
            EXPECT_EQ(m.revertAct, 0u);
            EXPECT_EQ(gTurn.downBooked[20 + slot], revert ? 0 : 1);
        }
    }
}

// A member that is out when its turn comes closes it at once: its pending
// clean-up takes the status bits but does not fade it back in, and the turn,
// the queue slot and the time are given back.
TEST_F(TurnCloseStepTest, AnOutMembersTurnClosesWithoutFadingItIn) {
    Again();
    Member(0, 0);
    ManRole& m = Member(1, 1);
    Enemy(0);
    m.out = 1;
    m.status = 0x4000 | 0x8 | 0x1000;
    gTurn.pendingCleanup[1] = 1;
    gCurRole = EmptyOrderEntry();
    gCurRole.id = 21;
    gAllyQueued[1] = 1;
    gManActing = 1;
    Stop = mStop = 1;
    GetCom = 1;
    gScriptActionDone = 0;
    RunPartyMemberStep(1);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_EQ(m.status & (0x4000 | 0x8 | 0x1000 | 0x200), 0);
    EXPECT_EQ(gTurn.pendingCleanup[1], 0u);
    EXPECT_EQ(gAllyQueued[1], 0);
    EXPECT_EQ(gManActing, 0);
    EXPECT_EQ(gScriptActionDone, 1u);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(mStop, 0);
    EXPECT_EQ(GetCom, 0);
}

// When an enemy's turn closes the enemies' spreading effect runs: an enemy
// carrier past its third step passes it to the enemy drawn; the party's
// spread waits for a party turn.
TEST_F(TurnCloseStepTest, AnEnemysTurnEndsWithTheEnemiesSpread) {
    Again();
    Member(0, 0);
    ManRole& partyCarrier = Member(1, 1);
    ManRole& member = Member(2, 2);
    MonRole& e = Enemy(0);
    MonRole& carrier = Enemy(1);
    MonRole& other = Enemy(2);
    ASSERT_EQ(carrier.CatchSpreadingEffect(100, 1), 1u);
    carrier.spreadCounter = 3;
    ASSERT_EQ(partyCarrier.CatchSpreadingEffect(100, 1), 1u);
    partyCarrier.spreadCounter = 3;
    PerformingTurn(e, 0);
    ScriptRandom({2, 2, 2});
    RunEnemyStep(0);
    EXPECT_EQ(gCurRole.id, -1);
    EXPECT_NE(other.state & kStateCarrier, 0u);
    EXPECT_EQ(carrier.spreadCounter, 4);
    EXPECT_EQ(partyCarrier.spreadCounter, 3);
    EXPECT_EQ(member.state & kStateCarrier, 0u);
}

// Under the facing-lock option a member's close releases the locks after
// any turn with a target, on the enemies or on the party; the close of a
// member that is out (no target) keeps them.
TEST_F(TurnCloseStepTest, TheFacingLocksGoAfterATurnWithATarget) {
    struct Case {
        const char* what;
        int32_t onParty;
        bool out;
        bool released;
    };
    const Case cases[] = {
        {"on the enemies", 0, false, true},
        {"on the party", 1, false, true},
        {"the member out", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        Member(0, 0);
        ManRole& m = Member(1, 1);
        MonRole& locked = Enemy(0);
        Enemy(1);
        locked.facingLock = 1;
        gBattleOptions = 0x80;
        MemberTurn(m, 1, 5, c.onParty);
        if (c.out) m.out = 1;
        RunPartyMemberStep(1);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(locked.facingLock, c.released ? 0u : 1u);
        EXPECT_EQ(gBattleOptions, c.released ? 0u : 0x80u);
        gBattleOptions = 0;
    }
}

}  // namespace
