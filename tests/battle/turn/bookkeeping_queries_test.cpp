// The bookkeeping's small answers at their bounds: the party slot of a
// guard place, whether every standing member carries an effect, whether
// any carries an assist, and the dying marks by slot.
#include "base/memory.h"
#include "battle/battle_start.h"
#include "battle/role/effect_node.h"
#include "battle/turn/bookkeeping.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/carried_effect.h"

namespace {

// Each test runs without guards on the role fixture; Carry gives a role an effect of the given
// kind.
class BookkeepingQueriesPinsTest : public NoGuardsTest<RoleTest> {
protected:
    static void Carry(Role& r, uint32_t kind) { CarryEffect(r, kind); }
};

// Guard place 1 or 2 sits behind the party, the spirit and the guards.
TEST_F(BookkeepingQueriesPinsTest, AGuardPlacesSlotFollowsThePartyTheSpiritAndTheGuards) {
    struct Case {
        uint32_t mask;
        uint32_t spirit;
        uint32_t guards;
        int place;
        int slot;
    };
    // The slot is the number of bits set in the party mask, plus the spirit flag, plus place minus
    // 1. For example, mask 0xF with spirit 1 and place 2 gives 4 + 1 + 1 = 6. Only places 1 and 2
    // are accepted (0 and 3 give -1), and place 2 is accepted even with one guard.
    const Case cases[] = {
        {0x1, 0, 1, 1, 1},  {0x3, 0, 1, 1, 2},  {0xF, 0, 1, 1, 4},  {0xF, 1, 1, 1, 5}, {0x3, 0, 2, 1, 2},
        {0x3, 0, 2, 2, 3},  {0x3, 0, 1, 2, 3},  {0x3, 0, 1, 0, -1}, {0x3, 0, 1, 3, -1}, {0x1, 0, 0, 1, 1},
        {0xF, 1, 2, 2, 6},  {0x0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " spirit " << c.spirit << " guards " << c.guards
                                        << " place " << c.place);
        gBattle.partyMask = c.mask;
        gBattleStart.spiritFlags = c.spirit;
        gBattleStart.guardCount = c.guards;
        EXPECT_EQ(GuardPlaceSlot(c.place), c.slot);
    }
    // The party mask is put back so later tests see no members from it.
    gBattle.partyMask = 0;
}

// An out member is skipped, so member 0 alone carrying 0x40 while member 1 is out still counts as
// every standing member carrying it.
TEST_F(BookkeepingQueriesPinsTest, EveryStandingMemberCarriesTheEffectOrNot) {
    struct Case {
        bool carry0, carry1, out1;
        int every;
    };
    const Case cases[] = {
        {true, true, false, 1}, {true, false, false, 0}, {false, true, false, 0},
        {true, false, true, 1}, {false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carry0 << c.carry1 << c.out1);
        ResetBattleServices();
        ManRole& a = Member(0, 0);
        ManRole& b = Member(1, 1);
        if (c.carry0) Carry(a, 0x40);
        if (c.carry1) Carry(b, 0x40);
        if (c.out1) b.out = 1;
        EXPECT_EQ(FindAllyWithStatus(0x40), c.every);
        // No member carries 0x80 in any case, so that kind answers 0 here.
        EXPECT_EQ(FindAllyWithStatus(0x80), 0);
    }
    ResetBattleServices();
    // With no members the answer is 1, since none stands without the effect.
    gBattleManCount = 0;
    EXPECT_EQ(FindAllyWithStatus(0x40), 1) << "nobody stands: nobody lacks it";
}

// FindAllyWithoutStatus answers 1 when some standing member carries an assist, here kind 0x4000;
// an out member's assist is ignored.
TEST_F(BookkeepingQueriesPinsTest, AnyStandingMemberWithAnAssist) {
    struct Case {
        bool assist0, assist1, out1;
        int any;
    };
    const Case cases[] = {
        {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 1}, {false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.assist0 << c.assist1 << c.out1);
        ResetBattleServices();
        ManRole& a = Member(0, 0);
        ManRole& b = Member(1, 1);
        if (c.assist0) Carry(a, 0x4000u);  // the lowest of the assist kinds
        if (c.assist1) Carry(b, 0x4000u);
        if (c.out1) b.out = 1;
        EXPECT_EQ(FindAllyWithoutStatus(), c.any);
    }
}

// Member marks take indices 0 to 9 and enemy marks 0 to 19. A taken index stores itself in its
// mark; an index outside the range changes nothing and adds one headless trace per call.
TEST_F(BookkeepingQueriesPinsTest, TheDyingMarksTakeOnlyTheSlotsThereAre) {
    struct Case {
        int index;
        bool taken;
    };
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.index);
        ResetBattleServices();
        for (int32_t& m : gManDyingMark) m = -1;
        gLastDownedMan = -1;
        const size_t traces = HeadlessTraces().size();
        // NoteDownedMember also records the index in gLastDownedMan, which stays -1 when the index
        // is refused.
        NoteDownedMember(c.index);
        EXPECT_EQ(gLastDownedMan, c.taken ? c.index : -1);
        if (c.taken) EXPECT_EQ(gManDyingMark[c.index], c.index);
        EXPECT_EQ(HeadlessTraces().size(), traces + (c.taken ? 0 : 1));
        for (int32_t& m : gManDyingMark) m = -1;
        MarkMemberDying(c.index);
        if (c.taken) EXPECT_EQ(gManDyingMark[c.index], c.index);
        // The trace count is measured from before both calls, so a refused index has added 2 by
        // now.
        EXPECT_EQ(HeadlessTraces().size(), traces + (c.taken ? 0 : 2));
    }
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{19, true}, Case{20, false}}) {
        SCOPED_TRACE(c.index);
        for (int32_t& m : gDyingMark) m = -1;
        const size_t traces = HeadlessTraces().size();
        MarkEnemyDying(c.index);
        if (c.taken) EXPECT_EQ(gDyingMark[c.index], c.index);
        EXPECT_EQ(HeadlessTraces().size(), traces + (c.taken ? 0 : 1));
    }
}

}  // namespace

namespace {

// Roles here are turned to stone rather than downed; the check counts stone together with the
// downed counts.
class BattleEndPinsTest : public NoGuardsTest<RoleTest> {
protected:
    static void Stone(Role& r) { CarryEffect(r, kEffectStone, true); }
};

// Stone members count with the downed ones against the fighting party; a
// guard, the spirit or a spare role turned to stone counts for nothing.
TEST_F(BattleEndPinsTest, StoneMembersLoseTheFightWithTheDownedOnes) {
    struct Case {
        const char* what;
        int stoned;        // members 0.. turned to stone
        uint8_t downed;    // gDownedMen before
        bool stoneSpare;   // slot 2 is a spare role, turned to stone
        int32_t current, menu;
        int result;
        uint8_t downedAfter;
    };
    // With 2 fighting members, the loss needs stone members plus gDownedMen to reach 2; then
    // gDownedMen is raised to 2 and the page set to 103. No stone at all reports nothing even with
    // both down. A current role id of 3, or a page at 96, blocks the check, while 95 is replaced.
    const Case cases[] = {
        {"both stone", 2, 0, false, -1, 0, 1, 2},
        {"one stone, one down", 1, 1, false, -1, 0, 1, 2},
        {"one stone, none down", 1, 0, false, -1, 0, 0, 0},
        {"none stone, both down", 0, 2, false, -1, 0, 0, 2},
        {"a spare role's stone", 1, 0, true, -1, 0, 0, 0},
        {"a turn held", 2, 0, false, 3, 0, 0, 0},
        {"a page up", 2, 0, false, -1, 96, 0, 0},
        {"a page about to come", 2, 0, false, -1, 95, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Member(0, 0);
        Member(1, 1);
        if (c.stoneSpare) {
            ManRole& spare = Member(2, 2);
            spare.spareFlag = 1;
            gBattleStart.guardCount = 1;  // it does not fight
            Stone(spare);
        }
        Enemy(0);
        for (int s = 0; s < c.stoned; ++s) Stone(gManRoles[s]);
        gDownedMen = c.downed;
        gCurRole.id = c.current;
        fMenu = c.menu;
        EXPECT_EQ(CheckBattleEndByStatus(), c.result);
        EXPECT_EQ(gDownedMen, c.downedAfter);
        EXPECT_EQ(fMenu, c.result == 1 ? 103 : c.menu);
        // These are put back by hand so the next case starts with no held turn, no page and no
        // guards.
        gCurRole.id = -1;
        fMenu = 0;
        gBattleStart.guardCount = 0;
    }
}

// Stone enemies win the fight with the downed ones, once.
TEST_F(BattleEndPinsTest, StoneEnemiesWinTheFightWithTheDownedOnes) {
    struct Case {
        const char* what;
        int stoned;
        uint8_t downed;
        uint32_t booked;
        int result;
        uint8_t downedAfter;
    };
    // With three enemies, stone enemies plus MsDCount reaching 3 wins: MsDCount is raised to 3,
    // the page set to 99 and auto attack cleared. Two stone with none down falls short, and a
    // victory already booked reports 0.
    const Case cases[] = {
        {"all three stone", 3, 0, 0, 1, 3},  {"two stone, one down", 2, 1, 0, 1, 3},
        {"two stone", 2, 0, 0, 0, 0},        {"already won", 3, 0, 1, 0, 0},
        {"one stone, two down", 1, 2, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        Member(0, 0);
        for (int i = 0; i < 3; ++i) Enemy(i);
        for (int i = 0; i < c.stoned; ++i) Stone(gMonRoles[i]);
        MsDCount = c.downed;
        gTurn.victoryBooked = c.booked;
        gAutoAttack = 1;
        EXPECT_EQ(CheckBattleEndByStatus(), c.result);
        EXPECT_EQ(MsDCount, c.downedAfter);
        EXPECT_EQ(fMenu, c.result == 1 ? 99 : 0);
        EXPECT_EQ(gAutoAttack, c.result == 1 ? 0 : 1);
        fMenu = 0;
    }
}

}  // namespace
