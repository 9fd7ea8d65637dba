// More of the party's command rows, exactly: the plain attack's spirit and
// stamina on a member it hits, the escape an action's flag 11 asks for at
// the end of magic or an item, the parked command and the codes without a
// row, and the mark of a member acting on its own side.
#include "tests/battle/action/perform_rows_fixture.h"
#include "battle/turn/attack_order.h"

namespace {

class RowsMorePins : public BeastHerbRowsTest {
protected:
    static int16_t Gauge(Role& r, int i) { return r.baseStats->gauge[i]; }
};

// An attack whose act gathers spirit and stamina takes them off the member
// it hits, after the life; invincible, nothing; then the walk back with
// the performer armed again.
int SpiritAttack(Role*, Role*, int) {
    gActionLife = 50;
    gActionSpirit = -20;
    gActionStamina = -10;
    return 1;
}
int SpiritOnlyAttack(Role*, Role*, int) {
    gActionLife = 50;
    gActionSpirit = -20;
    return 1;
}
int StaminaOnlyAttack(Role*, Role*, int) {
    gActionLife = 50;
    gActionStamina = -10;
    return 1;
}

TEST_F(RowsMorePins, AnAttacksSpiritAndStaminaOnAMember) {
    struct Case {
        const char* what;
        int (*attack)(Role*, Role*, int);
        bool invincible;
        int16_t life, spirit, stamina;
    };
    const Case cases[] = {
        {"both", SpiritAttack, false, 450, 80, 90},
        {"spirit only", SpiritOnlyAttack, false, 450, 80, 100},
        {"stamina only", StaminaOnlyAttack, false, 450, 100, 90},
        {"invincible", SpiritAttack, true, 500, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = Party(0, 0);
        ManRole& t = Party(1, 1, 500, 100, 100);
        Enemy(0);
        Turn(20, 1);
        m.BeginRoleAction(1);
        m.command = 1;
        gPerformers.attack = c.attack;
        gInvincible = c.invincible ? 1 : 0;
        EXPECT_EQ(ApplyBattleCommand(0, 1), 0);
        EXPECT_EQ(Gauge(t, 0), c.life);
        EXPECT_EQ(Gauge(t, 1), c.spirit);
        EXPECT_EQ(Gauge(t, 2), c.stamina);
        EXPECT_EQ(m.command, 300);
        EXPECT_EQ(gAction.performerDone, 0u);
        EXPECT_EQ(gActionSpirit, 0);
        EXPECT_EQ(gActionStamina, 0);
        gInvincible = 0;
    }
}

// Magic or an item whose action carries flag 11 asks for the escape at its
// end: the battle is left (the member in slot 1 here).
TEST_F(RowsMorePins, AnActionWithFlagElevenEscapesAtItsEnd) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        ResetBattleServices();
        ResetActionState();
        Party(0, 0);
        ManRole& m = Party(1, 1);
        Enemy(0);
        Turn(21);
        m.BeginRoleAction(0);
        if (flag) m.action.flags |= 1u << 11;
        m.command = 2;
        gLeaveBattle = 0;
        gActionFlags = kActionRunning | kActionOver;
        gAction.commandActor = 21;
        gAction.firstFrameDone = 2;
        EXPECT_EQ(ApplyBattleCommand(1, 0), 0);
        EXPECT_EQ(gLeaveBattle, flag ? 1u : 0u);
        EXPECT_EQ(m.command, 300);
    }
}

// A parked command (command 0) runs the row of its parked code; with none
// parked the turn ends at once, the command left as it is.
TEST_F(RowsMorePins, AParkedCommandRunsItsOwnRow) {
    ManRole& m = MemberOn(0, 1000);
    m.subCommand = 4;  // the technique
    gFakes[kFakeTechnique].frames = 2;
    EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
    EXPECT_EQ(gFakes[kFakeTechnique].calls, 1);
    EXPECT_EQ(gAction.firstFrameDone, 4u);
    EXPECT_EQ(gAction.commandActor, 20);
    ResetActionState();
    m.subCommand = 0;
    EXPECT_EQ(ApplyBattleCommand(0, 0), 1);
    EXPECT_EQ(gAction.commandActor, -1);
    EXPECT_EQ(gFakes[kFakeTechnique].calls, 1);
}

// Codes without a row (0 is the parked word's, above 100 only the special
// techniques and the walks) end the turn with one trace and the command
// cleared.
TEST_F(RowsMorePins, ACodeWithoutARowEndsTheTurn) {
    for (uint16_t code : {uint16_t(101), uint16_t(199), uint16_t(301), uint16_t(403), uint16_t(407),
                          uint16_t(408), uint16_t(410), uint16_t(499), uint16_t(501)}) {
        SCOPED_TRACE(code);
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
        ManRole& m = MemberOn(code, 1000);
        m.subCommand = 3;
        const size_t traces = Traces();
        EXPECT_EQ(ApplyBattleCommand(0, 0), 1);
        EXPECT_EQ(Traces(), traces + 1);
        EXPECT_EQ(m.command, 0);
        EXPECT_EQ(m.subCommand, 0);
        EXPECT_EQ(gAction.commandActor, -1);
        for (const FakeKind& f : gFakes) EXPECT_EQ(f.calls, 0);
    }
}

// A member marked to act on its own side: its stored command's set word;
// a slot outside the party is told once and marks nothing.
TEST_F(RowsMorePins, AMemberIsMarkedToActOnItsOwnSide) {
    ResetAttackOrder();
    for (int slot : {0, kMaxManRoles - 1}) {
        MarkAllyOnAlly(slot);
        EXPECT_EQ(gManCommands[slot].commandSet, 1) << slot;
    }
    EXPECT_EQ(gManCommands[1].commandSet, 0);
    for (int slot : {-1, kMaxManRoles}) {
        const size_t traces = Traces();
        MarkAllyOnAlly(slot);
        EXPECT_EQ(Traces(), traces + 1) << slot;
    }
}

}  // namespace
