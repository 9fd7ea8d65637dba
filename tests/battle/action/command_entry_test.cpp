// The party's command application at its entry and its walks, exactly:
// the slot and target bounds, the command's owner and frame count, the
// run-up's hand-over to the parked command, the walk back's end, and the
// party slot a summon sets its guard up in.
#include <utility>
#include <vector>

#include "battle/battle_start.h"
#include "battle/turn/turn_state.h"
#include "tests/battle/action/party_command_fixture.h"

namespace {

class CommandEntryPins : public PartyCommandFixture {
protected:
    // A case of a table starts from a clean battle.
    void Fresh() {
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
    }
    // The second member (21) with its turn begun and the attack as its command.
    ManRole& SecondMemberAttacking() {
        Member(0, 0);
        ManRole& m = Member(1, 1);
        Enemy(0);
        Turn(21);
        m.BeginRoleAction(0);
        m.SetCommand(1);
        return m;
    }
    // The first member (20) with its turn begun and `command`, `sub` set.
    ManRole& FirstMemberOn(uint16_t command, uint16_t sub) {
        ManRole& m = Member(0, 0);
        Enemy(0);
        Turn(20);
        m.BeginRoleAction(0);
        m.command = command;
        m.subCommand = sub;
        return m;
    }
};

// A slot outside the party ends at once and touches nothing.
TEST_F(CommandEntryPins, ASlotOutsideThePartyEndsAtOnce) {
    ManRole& m = Member(0, 0);
    Enemy(0);
    Turn(20);
    m.SetCommand(1);
    for (int slot : {-1, kMaxManRoles}) {
        SCOPED_TRACE(slot);
        gAction.commandActor = 5;
        gAction.commandFrames = 7;
        const size_t traces = Traces();
        EXPECT_EQ(ApplyBattleCommand(slot, 0), 1);
        EXPECT_EQ(gAction.commandActor, 5);
        EXPECT_EQ(gAction.commandFrames, 7u);
        EXPECT_EQ(Traces(), traces);
        EXPECT_EQ(gFakes[kFakeAttack].calls, 0);
    }
    EXPECT_EQ(m.GetCommand(), 1);
}

// The second member's command is owned by its id (21): its frames are
// counted under it, its first frame is keyed by its code.
TEST_F(CommandEntryPins, TheCommandIsOwnedByTheMembersIdAndCountsItsFrames) {
    ManRole& m = SecondMemberAttacking();
    gFakes[kFakeAttack].frames = 5;
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
    EXPECT_EQ(gAction.commandActor, 21);
    EXPECT_EQ(gAction.commandFrames, 1u);
    EXPECT_EQ(gAction.firstFrameDone, 1u);
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
    EXPECT_EQ(gAction.commandActor, 21);
    EXPECT_EQ(gAction.commandFrames, 2u);
    EXPECT_EQ(gFakes[kFakeAttack].calls, 2);
    // Up to the bound the command runs; one frame past it ends, cleared.
    gAction.commandFrames = uint32_t(kCommandFrameCap) - 1;
    const size_t traces = Traces();
    EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
    EXPECT_EQ(gAction.commandFrames, uint32_t(kCommandFrameCap));
    EXPECT_EQ(Traces(), traces);
    EXPECT_EQ(ApplyBattleCommand(1, 0), 1);
    EXPECT_EQ(Traces(), traces + 1);
    EXPECT_EQ(m.command, 0);
    EXPECT_EQ(m.subCommand, 0);
    EXPECT_EQ(gAction.commandActor, -1);
    EXPECT_EQ(gAction.commandFrames, 0u);
    EXPECT_EQ(gFakes[kFakeAttack].calls, 3);
}

// A member that is out ends its turn at once; its command word stays.
TEST_F(CommandEntryPins, AMemberThatIsOutEndsItsTurnAtOnce) {
    ManRole& m = SecondMemberAttacking();
    m.SetOut(1);
    EXPECT_EQ(ApplyBattleCommand(1, 0), 1);
    EXPECT_EQ(gAction.commandActor, -1);
    EXPECT_EQ(gAction.commandFrames, 0u);
    EXPECT_EQ(gFakes[kFakeAttack].calls, 0);
    EXPECT_EQ(m.GetCommand(), 1);
}

// The target's index is checked against the side the command aims at: the
// last enemy or member is a target, one past it is none and ends a
// one-target command.
TEST_F(CommandEntryPins, TheTargetIsBoundByItsSidesCount) {
    struct Case {
        bool onParty;
        int target;
        int result;
        int calls;
    };
    const Case cases[] = {
        {false, 0, 0, 1}, {false, 1, 0, 1}, {false, 2, 1, 0}, {false, -1, 1, 0},
        {true, 1, 0, 1},  {true, 2, 1, 0},  {true, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.onParty ? "party " : "enemy ") << c.target);
        Fresh();
        ManRole& m = Member(0, 0);
        Member(1, 1);
        Enemy(0);
        Enemy(1);
        Turn(20, c.onParty ? 1 : 0);
        m.BeginRoleAction(0);
        m.SetCommand(1);
        gFakes[kFakeAttack].frames = 5;
        EXPECT_EQ(ApplyBattleCommand(0, c.target), c.result);
        EXPECT_EQ(gFakes[kFakeAttack].calls, c.calls);
        EXPECT_EQ(m.command, c.result == 1 ? 0 : 1);
        EXPECT_EQ(gAction.commandActor, c.result == 1 ? -1 : 20);
    }
}

// The run-up (200) hands over to the parked command on the frame its
// performer ends, unless the arrival act holds it; the parked word is then
// empty.
TEST_F(CommandEntryPins, TheRunUpHandsOverToTheParkedCommand) {
    struct Case {
        const char* what;
        int frames;
        bool arrived;
        uint16_t command, sub;
    };
    const Case cases[] = {
        {"ended", 1, false, 1, 0},
        {"ended, the arrival act playing", 1, true, 200, 1},
        {"still running", 2, false, 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = FirstMemberOn(200, 1);
        if (c.arrived) m.state |= kStateArrived;
        gFakes[kFakeApproach].frames = c.frames;
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(gFakes[kFakeApproach].calls, 1);
        EXPECT_EQ(m.command, c.command);
        EXPECT_EQ(m.subCommand, c.sub);
        EXPECT_EQ(gAction.commandActor, 20);
    }
}

// The walk back (300) runs until its performer ends; then the command and
// its parked word are cleared, the display owner is none and the command
// has no owner.
TEST_F(CommandEntryPins, TheWalkBackEndsTheCommand) {
    ManRole& m = FirstMemberOn(300, 4);
    UM = 5;
    gFakes[kFakeWalkBack].frames = 2;
    EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
    EXPECT_EQ(m.command, 300);
    EXPECT_EQ(UM, 5);
    EXPECT_EQ(gAction.commandActor, 20);
    EXPECT_EQ(ApplyBattleCommand(0, 0), 1);
    EXPECT_EQ(m.command, 0);
    EXPECT_EQ(m.subCommand, 0);
    EXPECT_EQ(UM, -1);
    EXPECT_EQ(gAction.commandActor, -1);
    EXPECT_EQ(gFakes[kFakeWalkBack].calls, 2);
}

// The slot a summon's guard takes: the one the menus chose while it is a
// guard's or the next free one; else a downed guard's (the first), else the
// next free slot; none with two guards standing, with every slot taken, or
// when a guard was just sent back. A new slot adds a party slot and a
// guard; a downed guard's slot counts one guard fewer as gone.
TEST_F(CommandEntryPins, TheSlotASummonsGuardTakes) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> guards;  // slot, out
        uint32_t count;
        int chosen;
        bool returned;
        int slot;  // expected; -1 none
        uint32_t countAfter;
        uint32_t guardsAdded;
        uint32_t goneAfter;  // from 1 guard gone
    };
    const Case cases[] = {
        {"no guard: the next slot", {}, 2, -1, false, 2, 3, 1, 1},
        {"one standing: the next slot", {{2, false}}, 3, -1, false, 3, 4, 1, 1},
        {"two standing: none", {{2, false}, {3, false}}, 4, -1, false, -1, 4, 0, 1},
        {"a downed one: its slot", {{2, true}}, 3, -1, false, 2, 3, 0, 0},
        {"two downed: the first", {{2, true}, {3, true}}, 4, -1, false, 2, 4, 0, 0},
        {"standing then downed", {{2, false}, {3, true}}, 4, -1, false, 3, 4, 0, 0},
        {"downed then standing", {{2, true}, {3, false}}, 4, -1, false, 2, 4, 0, 0},
        {"two standing and a downed one: none", {{2, false}, {3, true}, {4, false}}, 5, -1, false, -1, 5, 0, 1},
        {"every slot taken", {}, kMaxManRoles, -1, false, -1, kMaxManRoles, 0, 1},
        {"the last slot free", {}, kMaxManRoles - 1, -1, false, kMaxManRoles - 1, kMaxManRoles, 1, 1},
        {"a guard sent back", {}, 2, -1, true, -1, 2, 0, 1},
        {"chosen: the next free slot", {}, 2, 2, false, 2, 3, 1, 1},
        {"chosen: the next free slot, a guard sent back", {}, 2, 2, true, 2, 3, 1, 1},
        {"chosen past the next free slot", {}, 2, 3, false, 2, 3, 1, 1},
        {"chosen: a standing guard's", {{2, false}}, 3, 2, false, 2, 3, 0, 1},
        {"chosen: a downed guard's", {{2, false}, {3, true}}, 4, 3, false, 3, 4, 0, 0},
        {"chosen: a member's slot", {}, 2, 1, false, 2, 3, 1, 1},
        {"chosen: the last slot", {}, kMaxManRoles - 1, kMaxManRoles - 1, false, kMaxManRoles - 1, kMaxManRoles, 1,
         1},
        {"chosen: past the last slot", {}, kMaxManRoles, kMaxManRoles, false, -1, kMaxManRoles, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Member(0, 0);
        Member(1, 1);
        Enemy(0);
        for (const auto& [s, out] : c.guards) {
            gManRoles[s].side = 1;
            gManRoles[s].SetGuardFlag(1);
            gManRoles[s].SetOut(out ? 1 : 0);
        }
        gBattleManCount = c.count;
        gBattleStart.guardCount = 0;
        gTurn.guardsGone = 1;
        if (c.returned) gBattleOptions |= kOptionGuardReturned;
        m.itemAct = 300;
        m.DropSelection();
        m.guardSlot = c.chosen;
        Turn(20);
        m.SetCommand(15);
        EXPECT_EQ(Run(0, 0), c.slot >= 0 ? 2 : 1);
        EXPECT_EQ(gFakes[kFakeSummon].calls, c.slot >= 0 ? 1 : 0);
        EXPECT_EQ(gBattleManCount, c.countAfter);
        EXPECT_EQ(gBattleStart.guardCount, c.guardsAdded);
        EXPECT_EQ(gTurn.guardsGone, c.goneAfter);
        EXPECT_EQ(m.guardSlot, -1);
        EXPECT_EQ(gAction.summonSlot, -1);
        if (c.slot >= 0) {
            const ManRole& g = gManRoles[c.slot];
            EXPECT_EQ(g.IsGuardRole(), 1u);
            EXPECT_EQ(g.IsOut(), 0u);
            EXPECT_EQ(g.slot.spriteSet, 300);
            EXPECT_EQ(gBattleOptions & kOptionGuardReturned, 0u);
        } else {
            EXPECT_EQ(gBattleOptions & kOptionGuardReturned, c.returned ? uint32_t(kOptionGuardReturned) : 0u);
        }
        // No other slot became a guard's.
        for (int s = 0; s < kMaxManRoles; ++s) {
            if (s == c.slot) continue;
            bool wasGuard = false;
            for (const auto& g : c.guards) wasGuard = wasGuard || g.first == s;
            EXPECT_EQ(gManRoles[s].IsGuardRole(), wasGuard ? 1u : 0u) << s;
        }
    }
}

// A downed guard's slot is taken whichever slot it is, the first one too.
TEST_F(CommandEntryPins, ADownedGuardsSlotIsTakenInTheFirstSlotToo) {
    ManRole& m = Member(1, 1);
    Enemy(0);
    ManRole& g = DownedGuard(0);
    gBattleManCount = 2;
    m.itemAct = 300;
    m.DropSelection();
    Turn(21);
    m.SetCommand(15);
    EXPECT_EQ(Run(1, 0), 2);
    EXPECT_EQ(gBattleManCount, 2u);
    EXPECT_EQ(g.IsGuardRole(), 1u);
    EXPECT_EQ(g.IsOut(), 0u);
    EXPECT_EQ(g.slot.spriteSet, 300);
    EXPECT_EQ(gManRoles[2].IsGuardRole(), 0u);
}

}  // namespace
