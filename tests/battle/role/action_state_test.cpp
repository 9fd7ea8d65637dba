// The state of a party role's turn at its edges: what clearing its chosen
// action leaves, its hold timer, the weapon skills it can use and the
// recovery its equipment gives each turn.
#include <cstring>

#include "battle/manrole/manrole.h"
#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"

namespace {

// Clearing a member's chosen action leaves nothing of it: the action flags,
// record and name, both pending costs, the item act, the magic word, the
// stored command, the act parameter, the skill amount and the three regen
// amounts.
TEST_F(EdgeTest, ClearingTheActionLeavesNothingOfIt) {
    ManRole& r = Hero();
    r.actionFlags = 0x82;
    r.action.value = 70;
    r.action.mask = 0x80000000u;
    std::snprintf(r.actionName, sizeof r.actionName, "%s", "Fire");
    r.pendingCost[0] = 11;
    r.pendingCost[1] = 12;
    r.itemAct = 13;
    r.magicId = 14;
    r.storedCommand = 405;
    r.actParam = 74;
    r.skillAmount = 300;
    r.regenAmount[0] = 1;
    r.regenAmount[1] = 2;
    r.regenAmount[2] = 3;
    r.ClearManAction();
    EXPECT_EQ(r.actionFlags, 0);
    EXPECT_EQ(r.action.value, 0u);
    EXPECT_EQ(r.action.mask, 0u);
    EXPECT_EQ(r.actionName[0], 0);
    EXPECT_EQ(r.pendingCost[0], 0);
    EXPECT_EQ(r.pendingCost[1], 0);
    EXPECT_EQ(r.itemAct, 0);
    EXPECT_EQ(r.magicId, 0);
    EXPECT_EQ(r.storedCommand, 0);
    EXPECT_EQ(r.actParam, 0);
    EXPECT_EQ(r.skillAmount, 0);
    for (int16_t a : r.regenAmount) EXPECT_EQ(a, 0);
}

// The hold timer: two words, or with a second word of 1 the done flag and
// both words cleared.
TEST_F(EdgeTest, TheHoldTimerAndItsDoneFlag) {
    ManRole& r = Hero();
    r.SetRoleHoldTimer(5, 2);
    EXPECT_EQ(r.holdTimer[0], 5);
    EXPECT_EQ(r.holdTimer[1], 2);
    EXPECT_EQ(r.holdTimerDone, 0u);
    r.SetRoleHoldTimer(5, 1);
    EXPECT_EQ(r.holdTimer[0], 0);
    EXPECT_EQ(r.holdTimer[1], 0);
    EXPECT_EQ(r.holdTimerDone, 1u);
}

// The per-turn recovery of a member's equipment: for life, spirit and
// stamina in turn, p % of the maximum (at least 1) heals, each shown with
// its own digits, the shown ones 0, 6 and 12 frames apart; nothing for a
// member that is down. Its gauge filling in the party step brings it.
TEST_F(EdgeTest, TheEquipmentsRecoveryEachTurn) {
    struct Case {
        const char* what;
        int16_t percent[3];
        bool down, byStep;
        int16_t after[3];  // life, spirit, stamina from 100, 10, 10 of 500, 100, 100
        uint16_t sprites[3];
        uint16_t delays[3];
        int shown;
    };
    const Case cases[] = {
        {"life 10 %", {10, 0, 0}, false, false, {150, 10, 10}, {9085}, {0}, 1},
        {"spirit and stamina", {0, 5, 3}, false, false, {100, 15, 13}, {9086, 9087}, {0, 6}, 2},
        {"all three", {10, 5, 3}, false, false, {150, 15, 13}, {9085, 9086, 9087}, {0, 6, 12}, 3},
        {"no percentages: nothing", {0, 0, 0}, false, false, {100, 10, 10}, {}, {}, 0},
        {"a member that is down", {10, 5, 3}, true, false, {100, 10, 10}, {}, {}, 0},
        {"by the party step", {10, 0, 0}, false, true, {150, 10, 10}, {9085}, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        gOpeningSlot = 0x80;
        ManRole& r = Hero();
        gMemberStats[0].gauge[0] = 100;
        gMemberStats[0].gauge[1] = gMemberStats[0].gauge[2] = 10;
        gMemberStats[0].status = c.down ? kStatusDown : 0;
        for (int g = 0; g < 3; ++g) r.regenPercent3[g] = c.percent[g];
        if (c.byStep) {
            Enemy(0);
            gBattleLive = 1;
            gCurRole.id = -1;
            Stop = mStop = 0;
            r.gauge = uint16_t(gGaugeFull);
            RunPartyMemberStep(0);
        } else {
            r.ApplyEquipRegen();
        }
        for (int g = 0; g < 3; ++g) EXPECT_EQ(gMemberStats[0].gauge[g], c.after[g]) << g;
        ASSERT_EQ(r.shownCursor, c.shown);
        for (int i = 0; i < c.shown; ++i) {
            EXPECT_EQ(r.shown[i].sprite, c.sprites[i]) << i;
            EXPECT_EQ(r.shown[i].delay, c.delays[i]) << i;
        }
        for (int16_t a : r.regenAmount) EXPECT_EQ(a, 0);
    }
    // At least 1: 1 % of a maximum of 50.
    Fresh();
    ManRole& r = Member(0, 0, 50);
    gMemberStats[0].gauge[0] = 10;
    r.regenPercent3[0] = 1;
    r.ApplyEquipRegen();
    EXPECT_EQ(gMemberStats[0].gauge[0], 11);
}

// The reset for a battle starts every per-battle field of a role again:
// the hit slots and the target at -1, the fade counter at 15 and the
// fade-in level at 1, the pulse at 2 and 24, a party role's lure mark at
// none, and every other field at 0; it clears the enemies' shared block
// counter too.
TEST_F(EdgeTest, TheResetStartsEveryPerBattleFieldAgain) {
    ManRole& r = Hero();
    for (int32_t& h : r.hitSlots) h = 3;
    r.target = 2;
    r.fadeCounter = r.fadeInLevel = 7;
    r.pulse[1] = r.pulse[2] = 9;
    r.status = 0x1234;
    r.effectBits = 0x40;
    r.state = 0x200000;
    r.quietFlag = 1;
    r.fadeLevel = 4;
    r.scriptAct = 5;
    r.actionPower = 6;
    r.gauge = r.gauge2 = 8;
    r.command = r.subCommand = r.commandSpare = 9;
    r.repeatCount = r.altCount = 2;
    r.choiceCounter[0] = r.choiceMode[0] = 3;
    r.pendingDamage = 40;
    r.statusDword = r.skillBits = 0x100;
    r.actionTimer = 2400;
    r.triggerCounter[0] = 4;
    r.triggerPhase = 2;
    r.spreadCounter = r.spreadValue = r.spreadStage = 3;
    r.bankedTotal = 50;
    r.acting = r.acted = r.out = r.defeated = 1;
    r.holdFlag = r.secondHold = 1;
    r.turnOver = r.targetFlag = r.gaugeHold = 1;
    r.spiritEvents = 0x80;
    r.facing = r.facingLock = 1;
    r.silverShield = r.weakened = 1;
    r.attackAmount = r.defenceAmount = r.speedAmount = 30;
    r.stackCount = 2;
    r.hurtCounter = 5;
    r.idleStep = 6;
    r.blendLevel = 7;
    r.lureMark = 2;
    r.selectedItemId = 4;
    r.selectionReserved = 1;
    r.transferFrames = 12;
    gBattle.monBlockCounter = 7;
    r.ResetRoleForBattle();
    EXPECT_EQ(r.selectedItemId, 0);
    EXPECT_EQ(r.selectionReserved, 0u);
    EXPECT_EQ(r.transferFrames, 0);
    EXPECT_EQ(gBattle.monBlockCounter, 0);
    EXPECT_EQ(r.lureMark, kNoLureMark);
    for (int32_t h : r.hitSlots) EXPECT_EQ(h, -1);
    EXPECT_EQ(r.target, -1);
    EXPECT_EQ(r.fadeCounter, 15);
    EXPECT_EQ(r.fadeInLevel, 1);
    EXPECT_EQ(r.pulse[1], 2);
    EXPECT_EQ(r.pulse[2], 24);
    const int64_t zeros[] = {r.status, r.effectBits, r.state, r.quietFlag, r.fadeLevel, r.scriptAct, r.actionPower,
                             r.gauge, r.gauge2, r.command, r.subCommand, r.commandSpare, r.repeatCount, r.altCount,
                             r.choiceCounter[0], r.choiceMode[0], r.pendingDamage, r.statusDword, r.skillBits,
                             r.actionTimer, r.triggerCounter[0], r.triggerPhase, r.spreadCounter, r.spreadValue,
                             r.spreadStage, r.bankedTotal, r.side, r.member, r.acting, r.acted, r.out, r.defeated,
                             r.holdFlag, r.secondHold, r.turnOver, r.targetFlag, r.gaugeHold, r.spiritEvents,
                             r.facing, r.facingLock, r.silverShield, r.weakened, r.attackAmount, r.defenceAmount,
                             r.speedAmount, r.stackCount, r.hurtCounter, r.idleStep, r.blendLevel};
    for (size_t i = 0; i < sizeof zeros / sizeof zeros[0]; ++i) EXPECT_EQ(zeros[i], 0) << "field " << i;
}

// The end of a turn starts the turn's fields again: the gauge, the acting,
// ready, acted, turn-started and redraw flags, the act-player flags, the
// action flags, the commands, the pulse counter and the skill amount, the
// fade counter at 15, the fade-in level at 1 and the pulse at 2 and 24, the
// blend, the scripted act, the special act, the act state, the hit counter,
// the regen amounts, the skill bits, the turn-only state and the four hit
// slots at -1; with flag 0x8 of its action an acting role that stands is no
// longer a target. An enemy's gauge stays at 0.
TEST_F(EdgeTest, TheEndOfATurnStartsTheTurnsFieldsAgain) {
    MonRole& r = Foe();
    r.gauge = 300;
    r.acting = r.ready = r.acted = r.turnStarted = r.redraw = 1;
    for (uint32_t& f : r.actFlags) f = 1;
    r.actionFlags = 0x82;
    r.command = r.subCommand = r.commandSpare = 7;
    r.pulse[0] = 5;
    r.skillAmount = 90;
    r.fadeCounter = r.fadeInLevel = 3;
    r.pulse[1] = r.pulse[2] = 9;
    for (int16_t& b : r.blend) b = 4;
    r.scriptAct = r.specialAct = 6;
    r.actState = 2;
    r.hitCounter = 3;
    for (int16_t& a : r.regenAmount) a = 8;
    r.skillBits = 0x100;
    r.state = kStateTurnOnly | kStateHunting;
    for (int32_t& h : r.hitSlots) h = 1;
    r.targetFlag = 1;
    r.action.flags = 0x8;
    r.EndRoleTurn();
    EXPECT_EQ(r.fadeCounter, 15);
    EXPECT_EQ(r.fadeInLevel, 1);
    EXPECT_EQ(r.pulse[1], 2);
    EXPECT_EQ(r.pulse[2], 24);
    EXPECT_EQ(r.state, kStateHunting);
    for (int32_t h : r.hitSlots) EXPECT_EQ(h, -1);
    const int64_t zeros[] = {r.gauge, r.acting, r.ready, r.acted, r.turnStarted, r.redraw, r.actFlags[0],
                             r.actionFlags, r.command, r.subCommand, r.commandSpare, r.pulse[0], r.skillAmount,
                             r.blend[0], r.blend[2], r.scriptAct, r.specialAct, r.actState, r.hitCounter,
                             r.regenAmount[0], r.regenAmount[2], r.skillBits, r.targetFlag, r.action.flags};
    for (size_t i = 0; i < sizeof zeros / sizeof zeros[0]; ++i) EXPECT_EQ(zeros[i], 0) << "field " << i;
    // A held gauge keeps the target flag.
    r.targetFlag = 1;
    r.gaugeHold = 1;
    r.action.flags = 0x8;
    r.EndRoleTurn();
    EXPECT_EQ(r.targetFlag, 1u);
}

// The end of a turn empties act blocks [1] to [4] and [6] to [13] and keeps
// the wait act [0], block [5] and the blocks from [15] on.
TEST_F(EdgeTest, TheEndOfATurnEmptiesItsActBlocks) {
    ManRole& r = Hero();
    for (int i = 0; i < kRoleActBlocks; ++i) r.acts[i].rec.act = 100 + i;
    r.EndRoleTurn();
    for (int i = 0; i < kRoleActBlocks; ++i) {
        const bool emptied = (i >= 1 && i <= 4) || (i >= 6 && i <= 14);
        EXPECT_EQ(r.acts[i].rec.act, emptied ? 0 : 100 + i) << "block " << i;
    }
}

// The hit point of a role: its wait act's, act block [14]'s under action
// flag 0x2, the performer act's for an enemy whose command is 4; measured
// from the frame's right edge when the role faces the other way (not when
// it is 0).
TEST_F(EdgeTest, TheHitPointOfARole) {
    struct Case {
        const char* what;
        bool enemy;
        uint16_t command;
        uint8_t flags;
        uint32_t facing;
        int16_t waitX;
        int16_t x, y;
    };
    const Case cases[] = {
        {"the wait act", true, 1, 0, 0, 10, 10, 20},
        {"block 14 under flag 0x2", true, 4, 0x2, 0, 10, 30, 40},
        {"an enemy's special act", true, 4, 0, 0, 10, 50, 60},
        {"another enemy command", true, 3, 0, 0, 10, 10, 20},
        {"a member's command 4 (drawn unmirrored)", false, 4, 0, 1, 10, 10, 20},
        {"an enemy facing the other way", true, 1, 0, 1, 10, 90, 20},
        {"a hit x of 0 stays 0", true, 1, 0, 1, 0, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Role& r = c.enemy ? static_cast<Role&>(Foe()) : static_cast<Role&>(Hero());
        r.command = c.command;
        r.actionFlags = c.flags;
        r.facing = c.facing;
        r.picture = nullptr;
        r.acts[kActWaitDraw].rec.hitX = c.waitX;
        r.acts[kActWaitDraw].rec.hitY = 20;
        r.acts[kActWaitDraw].rec.width = 100;
        r.acts[kActBegin].rec.hitX = 30;
        r.acts[kActBegin].rec.hitY = 40;
        r.acts[kActPerform].rec.hitX = 50;
        r.acts[kActPerform].rec.hitY = 60;
        int16_t x = -1, y = -1;
        r.GetHitPoint(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// The action timer's running flag rises unless the action aims at act block
// [14]'s point (action flag 0x2); other flags do not matter.
TEST_F(EdgeTest, TheTimerFlagRisesUnlessTheActionAimsAtAnActPoint) {
    struct Case {
        uint8_t flags;
        uint16_t running;
    };
    for (const Case& c : {Case{0, 1}, Case{0x1, 1}, Case{0x4, 1}, Case{0x2, 0}, Case{0x3, 0}}) {
        SCOPED_TRACE(int(c.flags));
        ManRole& m = Hero();
        m.actionTimerRunning = 0;
        m.actionFlags = c.flags;
        m.SetActionTimerFlag();
        EXPECT_EQ(m.actionTimerRunning, c.running);
    }
}

}  // namespace
