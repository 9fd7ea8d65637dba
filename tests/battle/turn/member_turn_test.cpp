// A party member's turn at its bounds: when a member whose timer ran out is
// queued, how its performing turn opens on a target that went out, and what
// the close of its turn leaves (the facing locks, the fight word, the view,
// the events of a member low on spirit or stamina).
#include <vector>

#include "base/memory.h"
#include "battle/action/performers.h"
#include "battle/role/effect_node.h"
#include "battle/battle_start.h"
#include "battle/screen/battle_tint.h"
#include "battle/turn/attack_order.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/carried_effect.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/turn/turn_step_fixture.h"
#include "tests/battle/turn/turn_frame.h"

namespace {

class MemberTurnPinsTest : public TurnTest<RoleTest> {
protected:
    static void Listens(MonRole& e, uint16_t event) {
        SetObjWordAt(e.objRecord, mon::kTrigger, event);
        SetObjWordAt(e.objRecord, mon::kReaction, 1014);
    }
    static bool Fired(const MonRole& e) { return (e.state & kStateTriggerFired) != 0; }
    // Member 0's open turn whose command (5) finishes on its first frame.
    static void OpenTurn(ManRole& m, int target) {
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 20;
        gAllyQueued[0] = 1;
        gTurnOpened = 1;
        m.BeginRoleAction(int16_t(target));
        m.SetCommand(5);
    }
};

TEST_F(MemberTurnPinsTest, ARunOutTimerQueuesTheMemberOnlyWhileNothingElseHoldsTheFight) {
    struct Case {
        const char* what;
        int32_t current, menu, sel;
        uint32_t live;
        bool held, acted;
        bool queued;
    };
    const Case cases[] = {
        {"free", -1, 0, 0, 1, false, true, true},      {"a turn held", 3, 0, 0, 1, false, true, false},
        {"a page up", -1, 99, 0, 1, false, true, false}, {"menus open", -1, 0, 21, 1, false, true, false},
        {"not live", -1, 0, 0, 0, false, true, false},  {"held", -1, 0, 0, 1, true, true, false},
        {"not acted", -1, 0, 0, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        Member(1, 1);
        Enemy(0);
        ArrangeCombatants();
        gChosenCommand[0] = 1;
        if (c.acted) {
            m.SetCommand(1);
            m.BeginRoleAction(0);
        }
        m.actionTimer = 0;
        m.action.word24 = 100;
        if (c.held) m.status |= kStatusHeld;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = c.current;
        fMenu = c.menu;
        SEL = c.sel;
        gBattleLive = c.live;
        Stop = mStop = 0;
        RunPartyMemberStep(0);
        EXPECT_EQ(IsInAttackOrder(20), c.queued);
        EXPECT_EQ(gAllyQueued[0], c.queued ? 1 : 0);
        if (c.queued) {
            EXPECT_EQ(Stop, 1);
            EXPECT_EQ(mStop, 1);
        }
        fMenu = 0;
        SEL = 0;
    }
}

// A turn that opens on an enemy that went out moves to the first standing
// enemy; with none it closes unopened. A turn begun on a whole side it
// marked opens where it began while any enemy stands, and closes unopened
// when none does.
TEST_F(MemberTurnPinsTest, ATurnOnAnEnemyThatWentOutMovesToTheFirstStanding) {
    struct Case {
        std::vector<bool> out;  // enemies 0..3
        int target;
        int opensOn;  // -1: closed unopened
        bool sideMarked = false;
    };
    const Case cases[] = {
        {{true, false, false, false}, 0, 1},
        {{true, true, true, false}, 1, 3},
        {{false, true, false, false}, 1, 0},
        {{false, false, false, false}, 2, 2},
        {{true, true, true, true}, 0, -1},
        {{true, false, false, false}, 0, 0, true},
        {{true, true, true, true}, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " opens on " << c.opensOn);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        for (int i = 0; i < 4; ++i) Enemy(i).out = c.out[size_t(i)] ? 1 : 0;
        gCurRole = EmptyOrderEntry();
        gCurRole.id = 20;
        gAllyQueued[0] = 1;
        gTurnOpened = 0;
        m.BeginRoleAction(int16_t(c.target));
        if (c.sideMarked) {
            m.MarkTurnStarted();
            gCurRole.wholeSide = 1;
        }
        m.SetCommand(200);  // a run-up that never arrives: the turn stays open
        gPerformers.approach = [](Role*, Role*, int) { return 0; };
        RunPartyMemberStep(0);
        if (c.opensOn < 0) {
            EXPECT_EQ(gCurRole.id, -1);
            EXPECT_EQ(gAllyQueued[0], 0);
            EXPECT_EQ(gTurnOpened, 0);
        } else {
            EXPECT_EQ(gCurRole.id, 20);
            EXPECT_EQ(m.GetActionTarget(), c.opensOn);
            EXPECT_EQ(gTurnOpened, 1);
            EXPECT_EQ(UM, 20);
        }
    }
}

// A turn with a target, on the enemies or on the party, gives the enemies'
// facing back under the option.
TEST_F(MemberTurnPinsTest, TheCloseReleasesTheFacingLocksOnlyUnderTheOption) {
    for (const int onParty : {0, 1})
    for (const bool option : {false, true}) {
        SCOPED_TRACE(testing::Message() << "option " << option << ", on the party " << onParty);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        MonRole& a = Enemy(0);
        MonRole& gone = Enemy(1);
        a.facingLock = 1;
        gone.facingLock = 1;
        gone.SetOut(1);
        gBattleOptions = option ? 0x80 | 0x4 : 0x4;
        OpenTurn(m, 0);
        gCurRole.manCommandSet = onParty;
        RunPartyMemberStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(a.facingLock, option ? 0u : 1u);
        EXPECT_EQ(gone.facingLock, 1u);
        EXPECT_EQ(gBattleOptions, 0x4u);
    }
}

TEST_F(MemberTurnPinsTest, TheCloseCountsTheFightWordDownAndClearsTheTurnsRecords) {
    struct Case {
        uint32_t before, after;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {9, 8}, {0x8000, 0x8000}, {0x8001, 0x8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        Enemy(0);
        gFightWord = c.before;
        gOrder.targetsMarked = 1;
        gPanMode = kPanFollow;
        gPanSide = 1;
        gPanRoleId = 22;
        gScriptActionDone = 0;
        OpenTurn(m, 0);
        Stop = mStop = 1;
        GetCom = 1;
        RunPartyMemberStep(0);
        EXPECT_EQ(gFightWord, c.after);
        EXPECT_EQ(gOrder.targetsMarked, 0);
        EXPECT_EQ(gTurnOpened, 0);
        EXPECT_EQ(gPanMode, kPanOff);
        EXPECT_EQ(gPanSide, 0);
        EXPECT_EQ(gPanRoleId, 0);
        EXPECT_EQ(gScriptActionDone, 1u);
        EXPECT_EQ(gManActing, 0);
        EXPECT_EQ(Stop, 0);
        EXPECT_EQ(mStop, 0);
        EXPECT_EQ(GetCom, 0);
        EXPECT_EQ(m.GetActionTarget(), -1);
        EXPECT_EQ(m.HasActed(), 0u);
    }
}

// A member that closes its turn below a quarter of its spirit (or stamina)
// tells every live enemy: event 25 (or 26).
TEST_F(MemberTurnPinsTest, AClosingMemberLowOnSpiritOrStaminaRaisesItsEvent) {
    struct Case {
        int16_t spirit, stamina;  // of 100
        bool spiritEvent, staminaEvent;
    };
    const Case cases[] = {{24, 100, true, false}, {25, 100, false, false}, {100, 24, false, true},
                          {100, 25, false, false}, {0, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spirit " << c.spirit << " stamina " << c.stamina);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        m.baseStats->gauge[1] = c.spirit;
        m.baseStats->gauge[2] = c.stamina;
        MonRole& hears25 = Enemy(0);
        MonRole& hears26 = Enemy(1);
        Listens(hears25, 25);
        Listens(hears26, 26);
        OpenTurn(m, 0);
        RunPartyMemberStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(Fired(hears25), c.spiritEvent);
        EXPECT_EQ(Fired(hears26), c.staminaEvent);
    }
}

// A turn that closes on an enemy that is down with no enemy left standing
// ends the timed effects of every party role; with one standing they stay.
TEST_F(MemberTurnPinsTest, TheLastEnemysFallEndsThePartysTimedEffects) {
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        ManRole& m = Member(0, 0);
        ManRole& other = Member(1, 1);
        for (ManRole* r : {&m, &other}) {
            CarryEffect(*r, 0x20000, false, 4);
        }
        MonRole& target = Enemy(0);
        target.out = 1;
        Enemy(1).out = another ? 0 : 1;
        OpenTurn(m, 0);
        RunPartyMemberStep(0);
        EXPECT_EQ(gCurRole.id, -1);
        EXPECT_EQ(m.effects == nullptr, !another);
        EXPECT_EQ(other.effects == nullptr, !another);
        if (another) {
            EXPECT_EQ(m.effects->turnsLeft, 4);
            EXPECT_EQ(other.effects->turnsLeft, 4);
        }
    }
}

}  // namespace
