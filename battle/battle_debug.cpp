/*
 * Reads the battle screen's developer keys once per frame and draws its debug overlay.
 * BattleDebugKeys acts only while gBattle.battleDebug is 1. It hands over to CtrlKeys while either
 * Ctrl key is held, then handles the pan keys. The snapshot key is read in every battle. CtrlKeys
 * flips fields of gBattleDebugKeys and other battle globals, changes both sides' gauges, stats and
 * life, and can clear the running action or end the battle; a 0 from it stops the remaining key
 * handling. DrawBattleDebugInfo draws nothing while gBackPixels is null.
 */
#include "battle/battle_debug.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "base/input.h"
#include "world/story_flags.h"
#include "battle/action/action_state.h"
#include "battle/battle_frame.h"
#include "battle/battle_services.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_messages.h"
#include "battle/screen/battle_tint.h"
#include "battle/hud/hud_draw.h"
#include "battle/turn/turn_state.h"
#include "draw/draw_kernel.h"
#include "draw/game_fonts.h"
#include "draw/pixel_format.h"
#include "draw/text_font.h"
#include "media/music.h"
#include "platform/plat_clock.h"
#include "world/dialog/dlg_message.h"

// ResetBattleDebug zeroes all four switches, but the frame interval that slow mode set is left as
// it is.
BattleDebugState gBattleDebugKeys;

namespace {

// Keyboard scan codes as passed to gInput.IsKeyDown.
enum : uint8_t {
    kScanCtrlLeft = 0x1D, kScanCtrlRight = 0x9D,
    kScanF1 = 0x3B, kScanF2 = 0x3C, kScanF3 = 0x3D, kScanF4 = 0x3E, kScanF5 = 0x3F, kScanF9 = 0x43,
    kScanX = 0x2D, kScanK = 0x25, kScanZ = 0x2C, kScanT = 0x14, kScanD = 0x20, kScanR = 0x13,
    kScanV = 0x2F, kScanE = 0x12, kScanC = 0x2E, kScanW = 0x11, kScanH = 0x23, kScanJ = 0x24,
    kScanY = 0x15, kScanSnap = 0x19,
};

// Keys are read as they stand: a held key acts on every frame. The toggles
// and the heavier commands wait a moment after acting, so that one press
// acts once.
bool Down(uint8_t c) { return gInput.IsKeyDown(c) != 0; }
// The sleep stalls the whole frame, so a key still held after the wait acts again on the next
// frame; holding F1 for half a second can flip the overlay more than once.
bool DownThenWait(uint8_t c, uint32_t ms) {
    if (!Down(c)) return false;
    PlatSleep(ms);
    return true;
}

// Only these members take the D and R debug damage; guard roles and roles with flag E set are
// skipped.
bool PartyProper(const Role& r) { return r.IsGuardRole() == 0 && r.GetRoleFlagE() == 0; }

// The callback is a plain function pointer, so every lambda passed here and to ForEachEnemy must
// capture nothing.
void ForEachParty(void (*f)(Role&)) {
    for (uint32_t s = 0; s < gBattleManCount; ++s) f(gManRoles[s]);
}
void ForEachEnemy(void (*f)(Role&)) {
    for (uint32_t i = 0; i < gBattleMonCount; ++i) f(gMonRoles[i]);
}

void Message(const char* text) { AddBattleMessage(520, 10, 30, text, 2); }

// The current action is marked over, the fetched command and current order entry are cleared, both
// stops are released, and each role still acting ends its turn. Each side's roles are scanned only
// if that side's acting flag was 1.
void CancelAction() {
    gActionFlags |= kActionOver;
    GetCom = 0;
    gCurRole = EmptyOrderEntry();
    Stop = mStop = 0;
    if (gManActing) {
        gManActing = 0;
        for (uint32_t s = 0; s < gBattleManCount; ++s)
            if (gManRoles[s].IsActing()) gManRoles[s].EndRoleTurn();
    }
    if (gMonActing) {
        gMonActing = 0;
        for (uint32_t i = 0; i < gBattleMonCount; ++i)
            if (gMonRoles[i].IsActing()) gMonRoles[i].EndRoleTurn();
    }
}

// Only enemies not yet out are damaged, and each records its own slot in gPendingDefeat. Entries
// of enemies already out are left unchanged.
void WinNow() {
    for (uint32_t i = 0; i < gBattleMonCount; ++i) {
        MonRole& e = gMonRoles[i];
        if (e.IsOut()) continue;
        gPendingDefeat[i] = int32_t(i);
        e.defeatEffect = 0;
        e.DamageRole(30000, 0, 0);
    }
    // The running action counts every enemy as hit and none yet finished;
    // the enemies are going out, so the turns wait for their removal.
    gCurRole.ALk = int32_t(gBattleMonCount);
    // Emptying the wait, chosen and attack orders keeps a new turn from starting. Unlike
    // CancelAction, Stop and mStop are set to 1 here.
    std::memset(gWaitOrder, 0, sizeof gWaitOrder);
    for (int32_t& c : gChosenCommand) c = 0;
    for (AttackOrderEntry& e : gAttackOrder) e = EmptyOrderEntry();
    gLastDowned = -1;
    gTurn.enemyGoingOut = 1;
    AllHit = 0;
    gManActing = 0;
    Stop = mStop = 1;
    gBattleEnding = 0;
    gLastSel = 0;
    SEL = 0;
    gCurRole.id = -1;
    fMenu = 0;
}

// Keys are tested in a fixed order and several held keys all act in one frame. Only E returns
// early, with 0, after ReleaseBattle, so C, F5, F2 and W are skipped on that frame.
int CtrlKeys() {
    if (Down(kScanF3)) gMusic.PlayMusic(4, 1, 0);
    if (DownThenWait(kScanF4, 100)) gBattleDebugKeys.memberPages ^= 1;
    if (DownThenWait(kScanF1, 200)) gDebugOverlay ^= 1;
    if (DownThenWait(kScanX, 200)) gInvincible ^= 1;
    // While K is held, the flag is set and the message is posted on every frame; nothing here
    // clears the flag.
    if (Down(kScanK)) {
        gStrongAttack = 1;
        Message("\xB1\x6A\xA7\xF0\xC0\xBB");
    }
    // Both passes cover every party slot, guard roles included, unlike D and R.
    if (DownThenWait(kScanZ, 200)) {
        ForEachParty([](Role& r) {
            r.SetRoleGauges(-1, -1, -1);
            r.AddChargeGauge(-1);
        });
        ForEachParty([](Role& r) { r.SetRoleBattleStats(6500, 155, 100); });
    }
    if (DownThenWait(kScanT, 200)) ForEachEnemy([](Role& r) { r.InitGauge(1); });
    if (DownThenWait(kScanD, 200)) ForEachParty([](Role& r) {
        if (PartyProper(r)) r.DamageRole(50, 0, 0);
    });
    // R waits only 100 ms, so a held R repeats its damage faster than D.
    if (DownThenWait(kScanR, 100)) ForEachParty([](Role& r) {
        if (PartyProper(r)) r.DamageRole(500, -5, -5);
    });
    if (DownThenWait(kScanV, 200)) ForEachEnemy([](Role& r) { r.DamageRole(10, 0, 0); });
    if (DownThenWait(kScanF9, 200)) gDialogFastForward ^= 1;
    if (Down(kScanE)) {
        // The fight ends as it is; the game frame takes the music back.
        gMusic.PlayMusic(4, 1, 0);
        ReleaseBattle();
        return 0;
    }
    if (Down(kScanC)) CancelAction();
    // F5 has no wait, so while it is held slow mode flips every frame. The frame interval
    // alternates between 100 and 35.
    if (Down(kScanF5)) {
        gBattleDebugKeys.slow ^= 1;
        gFrameInterval = gBattleDebugKeys.slow ? 100 : 35;
    }
    // gSureCapture and the kOptionSureCapture bit of gBattleOptions are flipped together, so they
    // always agree after this key.
    if (DownThenWait(kScanF2, 200)) {
        gSureCapture ^= 1;
        if (gSureCapture) {
            gBattleOptions |= kOptionSureCapture;
            Message("\xB5\xB4\xB9\xEF\xC6\x46\xAB\xB4");
        } else {
            gBattleOptions &= ~kOptionSureCapture;
            Message("\xA5\xBF\xB1\x60\xC6\x46\xAB\xB4");
        }
    }
    if (Down(kScanW)) WinNow();
    return 1;
}

// Every role moves by dx and gPanStep carries the same step to the background scroll. With H and J
// both held, the roles move +10 then -10, a net 0, but gPanStep ends at -10.
void MoveAll(int dx) {
    for (uint32_t i = 0; i < gBattleMonCount; ++i) gMonRoles[i].MoveRole(int16_t(dx), 0);
    for (uint32_t s = 0; s < gBattleManCount; ++s) gManRoles[s].MoveRole(int16_t(dx), 0);
    gPanStep = dx;
}

}  // namespace

// Returns CtrlKeys' result, or 1 when Ctrl is not held or debug is off. A 0 skips the pan keys and
// the snapshot key.
int BattleDebugKeys() {
    int result = 1;
    if (gBattle.battleDebug == 1) {
        if (Down(kScanCtrlLeft) || Down(kScanCtrlRight)) result = CtrlKeys();
        // With or without Ctrl: Ctrl+T refills the gauges and starts the
        // follow mode as well. Holding H or J pans the field 10 pixels a frame.
        if (result == 1) {
            if (Down(kScanH)) MoveAll(10);
            if (Down(kScanJ)) MoveAll(-10);
            // With T and Y both held, Y runs last, so the pan mode ends at 2.
            if (Down(kScanT)) gPanMode = 1;
            if (Down(kScanY)) gPanMode = 2;
        }
    }
    // In every battle: a held P asks for a snapshot on every other frame.
    if (result == 1 && Down(kScanSnap)) gSnapRequest ^= 1;
    return result;
}

void ResetBattleDebug() { gBattleDebugKeys = BattleDebugState{}; }

void DrawBattleDebugInfo() {
    if (!gBackPixels) return;
    char line[128];
    // Every row is formatted into the one shared buffer, so each snprintf must come just before
    // its own text call.
    const auto text = [&line](int x, int y) { gFontMedium.DrawTextStr(gBackPixels, x, y, line, 0xFFFF, 0x10); };
    const int E = int(gBattleMonCount), M = int(gBattleManCount);
    if (gDebugOverlay == 1) {
        // One row per enemy, 20 pixels apart from y 10; the order rows below start at 20 * E + 10,
        // so with 3 enemies the attack order sits at y 70.
        for (int i = 0; i < E; ++i) {
            const MonRole& e = gMonRoles[i];
            std::snprintf(line, sizeof line, "\xA5\xCD\xA9\x52:%-3u \xC2\xEA:%-1d \xA5\x4F:%-1d lv:%-2d", e.MonLife(),
                          e.GetRepeatCount(), e.GetCommand(), e.objRecord ? ObjLevel(*e.objRecord) : 0);
            text(10, 10 + 20 * i);
            int16_t x, y;
            e.GetHomePos(&x, &y);
            // The gauge bar is capped at 200 pixels and drawn as two rows from the home position.
            // Each pixel is tested against the screen bounds, so an enemy near an edge is clipped,
            // not written out of range.
            const int w = std::min(e.GaugeBarWidth(), 200);
            for (int r = 0; r < 2; ++r)
                for (int k = 0; k < w; ++k)
                    if (x + k >= 0 && x + k < gScreenWidth && y + r >= 0 && y + r < gScreenHeight) *BackPixel(x + k, y + r) = 0xEEEE;
            // The action timer, while it runs: a green panel at the same point.
            const int timer = e.ActionTimerBarWidth();
            if (timer != 0) DrawPanel(x, y, timer, 3, uint16_t(MakeColour(0, 24, 0)));
        }
        for (int j = 0; j < M; ++j) {
            std::snprintf(line, sizeof line, "\xC2\xEA\xA9\x77:%d \xA9\x52\xA5\x4F:%-3d", gManRoles[j].GetRepeatCount(),
                          gManRoles[j].GetCommand());
            text(520, 10 + 20 * j);
        }
        std::snprintf(line, sizeof line, "\xA7\xF0\xC0\xBB\xB6\xB6\xA7\xC7:");
        text(10, 20 * E + 10);
        // Each order row is bounded both by the combatant count and by its array size
        // (kAttackOrderSize, 10 and kCombatantIds), so a larger count cannot read past an array.
        for (int k = 0; k < E + M && k < kAttackOrderSize; ++k) {
            std::snprintf(line, sizeof line, "%d", gAttackOrder[k].id);
            text(100 + 20 * k, 20 * E + 10);
        }
        std::snprintf(line, sizeof line, "\xA7\xDA\xA4\xE8\xB5\xA5\xAB\xDD\xB6\xB6\xA7\xC7:");
        text(10, 20 * E + 30);
        for (int k = 0; k < M && k < 10; ++k) {
            std::snprintf(line, sizeof line, "%d", gWaitOrder[k]);
            text(120 + 20 * k, 20 * E + 30);
        }
        std::snprintf(line, sizeof line, "\xB1\xC6\xA6\x43\xB6\xB6\xA7\xC7:");
        text(10, 20 * E + 50);
        for (int k = 0; k < E + M && k < kCombatantIds; ++k) {
            std::snprintf(line, sizeof line, "%d", gArrangeOrder[k]);
            text(100 + 20 * k, 20 * E + 50);
        }
        std::snprintf(line, sizeof line, "\xA5\xD8\xAB\x65\xA8\xA4\xA6\xE2:%d SEL:%d", gCurRole.id, SEL);
        text(240, 70);
        std::snprintf(line, sizeof line, "\xB5\x4C\xBC\xC4:%u UM:%d \xBE\xD4\xB0\xAB:%u", gInvincible, UM, gBattleLive);
        text(240, 30);
        std::snprintf(line, sizeof line, "ALk:%d ALk1:%d", gCurRole.ALk, ALk1);
        text(400, 10);
        std::snprintf(line, sizeof line, "AllHit:%d ", AllHit);
        text(400, 30);
        // A frame time of 0 (two frames in one millisecond) shows 0, not a division.
        std::snprintf(line, sizeof line, "FRAME:%u", gFrameMs > 0 ? 1000 / gFrameMs : 0);
        text(240, 10);
        std::snprintf(line, sizeof line, "fMenu:%d mMove%d si:%d", fMenu, mMove, si);
        text(240, 50);
        std::snprintf(line, sizeof line, "GetCom:%d ver:11270430", GetCom);
        text(240, 90);
        std::snprintf(line, sizeof line, "MS:%d Stop:%d mStop%d", MS, Stop, mStop);
        text(240, 110);
        std::snprintf(line, sizeof line, "MsDCount:%d", MsDCount);
        text(420, 70);
        std::snprintf(line, sizeof line, "RN:%d Seld:%d", RN, Seld);
        text(420, 90);
        std::snprintf(line, sizeof line, "\xBD\x73\xB8\xB9:%d", gSceneNo);
        text(420, 50);
    }
    if (gBattleDebugKeys.memberPages == 1) {
        // Four member columns, 160 pixels apart at x 10, 170, 330 and 490, whatever the party
        // size.
        for (int k = 0; k < 4; ++k) {
            std::snprintf(line, sizeof line, "\xB8\x67\xC5\xE7:%u", gMemberBattle[k].techniquePoints);
            text(10 + 160 * k, 10);
            std::snprintf(line, sizeof line, "\xA4\x55\xA4\x40\xA9\xDB\xB8\x67\xC5\xE7:%u", gMemberBattle[k].pointsNeeded);
            text(10 + 160 * k, 30);
            std::snprintf(line, sizeof line, "\xA4\x55\xA4\x40\xA9\xDB\xB8\xB9\xBD\x58:%u",
                          gMemberBattle[k].nextTechnique & 0x7FFFFFFFu);
            text(10 + 160 * k, 50);
        }
    }
}
