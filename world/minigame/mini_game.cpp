/*
 * Runs a vertical course game kept in one heap MiniGameState at gMiniGame. StartMiniGame builds
 * it, ending any earlier one; SetMiniGameObject fills the obstacle kinds; MiniGameFrame then runs
 * input, movement and drawing once per frame, and deletes the state when the ending fade runs out.
 * The player climbs toward y 0 against a random drift, spending energy on vertical pushes and
 * regaining it while holding or idle. Obstacles spawn at random above the view, push the player
 * away and vanish below it. MiniGameInput, MiniGameMove, DrawMiniGame and their helpers use
 * gMiniGame unchecked, so they must run only while a game exists.
 */
#include "world/minigame/mini_game.h"

#include <algorithm>
#include <cmath>

#include "base/game_state.h"
#include "base/random.h"
#include "draw/colour_ops.h"
#include "draw/display.h"
#include "draw/surface.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"

MiniGameState* gMiniGame = nullptr;

namespace {

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kGaugeTop = 128, kGaugeRows = 200, kGaugeCap = 12;
constexpr int kCourseGaugeX = 32, kEnergyGaugeX = 56;
constexpr uint16_t kMarkerSheet = 9007;
constexpr uint32_t kGoalAct = 9010, kGoalQq = 11;
constexpr int kSpawnChance = 750;
constexpr int kKeyCancel = 0;

// Clears and resets the act record before setting act and qq. Act 0 is used for empty obstacle
// slots.
void SetAct(MiniGameObject* o, uint32_t act, uint32_t qq) {
    o->act = ActRecord{};
    ResetActRecord(&o->act);
    o->act.act = int32_t(act);
    o->act.qq = int32_t(qq);
}

// Placing an object also stops its motion.
void Place(MiniGameObject* o, int32_t x, int32_t y) {
    o->x = x;
    o->y = y;
    o->vx = o->vy = 0;
}

void StartEnding(MiniGameState* g) {
    g->flags |= kMiniGameEnding;
    g->endTimer = kMiniGameEndFrames;
}

// Applies one unit of friction per call toward zero.
int32_t TowardZero(int32_t v) { return v > 0 ? v - 1 : v < 0 ? v + 1 : 0; }

// Adds a to v and keeps v no further than a in a's direction.
int32_t AddLimited(int32_t v, int32_t a) {
    // Examples: v 5 with a 3 gives 3; v -2 with a 3 gives 1; v -5 with a -3 gives -3.
    v += a;
    return a > 0 ? std::min(v, a) : std::max(v, a);
}

// Energy always stays within 0..100.
void AddEnergy(int32_t delta) { gMiniGame->energy = std::clamp(gMiniGame->energy + delta, 0, 100); }

// One gauge row: red edges, the inner part tinted by the given steps.
void GaugeRow(uint16_t* row, int x, const int (*inner)[3], const int* widths, int parts) {
    // A row is 4 pixels plus the sum of the part widths. With zero parts, only the two red edges
    // are drawn, side by side.
    AddRgbToPixels(row + x, 2, 8, -8, -8);
    int at = x + 2;
    for (int i = 0; i < parts; ++i) {
        AddRgbToPixels(row + at, widths[i], inner[i][0], inner[i][1], inner[i][2]);
        at += widths[i];
    }
    AddRgbToPixels(row + at, 2, 8, -8, -8);
}

void DrawMiniGameEnergy(uint16_t* pixels, int pitchPixels) {
    static constexpr int kCourse[3][3] = {{4, 4, 4}, {12, 12, 12}, {4, 4, 4}};
    static constexpr int kCourseWidths[3] = {2, 6, 2};
    static constexpr int kFull[2][3] = {{-4, -8, 16}, {-4, -4, 24}};
    static constexpr int kFullWidths[2] = {2, 8};
    static constexpr int kEmpty[1][3] = {{-4, -8, 16}};
    static constexpr int kEmptyWidths[1] = {10};
    // Rows at or below filledFrom are drawn full. Example: energy 40 gives 120, so rows 120..199
    // (the lower 80 of 200) are full; energy 100 fills all rows.
    const int filledFrom = (100 - gMiniGame->energy) * 2;
    // The loop also draws 12 cap rows above and below the 200 gauge rows. Cap rows carry only the
    // red edges.
    for (int i = -kGaugeCap; i < kGaugeRows + kGaugeCap; ++i) {
        uint16_t* row = pixels + size_t(kGaugeTop + i) * size_t(pitchPixels);
        const bool cap = i < 0 || i >= kGaugeRows;
        GaugeRow(row, kCourseGaugeX, kCourse, kCourseWidths, cap ? 0 : 3);
        if (cap)
            GaugeRow(row, kEnergyGaugeX, kEmpty, kEmptyWidths, 0);
        else if (i >= filledFrom)
            GaugeRow(row, kEnergyGaugeX, kFull, kFullWidths, 2);
        else
            GaugeRow(row, kEnergyGaugeX, kEmpty, kEmptyWidths, 1);
    }
    // The marker's height follows the player's y scaled onto the 200 gauge rows, plus 50.
    DrawActFrame(kMarkerSheet, 0, kCourseGaugeX - 10, gMiniGame->player.y * kGaugeRows / kMiniGameCourse + 50);
}

// Objects are drawn at their course y minus the camera top.
void DrawObject(MiniGameObject* o) { DrawActData(&o->act, o->x, o->y - gMiniGame->cameraTop); }

// The active obstacles, the two goal objects and the player, in that order.
void DrawMiniGameLayers() {
    MiniGameState* g = gMiniGame;
    for (MiniGameObject& o : g->obstacles)
        if (o.y != kMiniGameEmpty) DrawObject(&o);
    for (MiniGameObject& goal : g->goals) DrawObject(&goal);
    DrawObject(&g->player);
}

// The course scrolls with the player: 240 pixels of it above the player.
void SetMiniGameCamera() { gMiniGame->cameraTop = gMiniGame->player.y - 240; }

void DrawMiniGameBackground() {
    MiniGameState* g = gMiniGame;
    // Stepping the background act here animates it once per drawn frame.
    TakeActData(&g->background);
    // Both offsets fall between -127 and -1, so the 64-pixel tiling always starts at or before the
    // screen's edge. Example: backX 70 gives 6 - 64 = -58.
    const int x0 = g->backX % 64 - 64;
    const int y0 = (g->backY - g->player.y) % 64 - 64;
    for (int y = y0; y < kScreenH; y += 64)
        for (int x = x0; x < kScreenW; x += 64) DrawActFrame(g->background.picNumber, g->background.picFrame, x, y);
}

} // namespace

// Returns true every time. Energy above 100 is capped at 100.
bool StartMiniGame(uint32_t stored, uint32_t backAct, uint32_t backQq, uint32_t playerAct, uint32_t playerQq,
                   uint32_t layerAct, uint32_t layerQq, uint32_t energy) {
    EndMiniGame();
    auto* g = new MiniGameState{};
    gMiniGame = g;
    g->stored = stored;
    g->driftX = Random(3) - 1;
    g->driftY = Random(8);
    g->flags = kMiniGameStarted;
    g->energy = int32_t(std::min<uint32_t>(energy, 100));
    g->background = ActRecord{};
    ResetActRecord(&g->background);
    g->background.act = int32_t(backAct);
    g->background.qq = int32_t(backQq);
    Place(&g->player, 320, kMiniGameStartY);
    SetAct(&g->player, playerAct, playerQq);
    // The two goal objects start just above the top of the course.
    Place(&g->goals[0], 320, -72);
    SetAct(&g->goals[0], layerAct, layerQq);
    Place(&g->goals[1], 320, -60);
    SetAct(&g->goals[1], kGoalAct, kGoalQq);
    for (MiniGameObject& o : g->obstacles) {
        // kMiniGameEmpty as y marks an obstacle slot free for spawning.
        Place(&o, kMiniGameEmpty, kMiniGameEmpty);
        SetAct(&o, 0, 0);
    }
    // Clearing key states keeps keys held from before the game from counting as input.
    ClearKeyStates();
    SetMiniGameCamera();
    return true;
}

bool SetMiniGameObject(int32_t kind, uint32_t act, uint32_t qq) {
    if (!gMiniGame || kind < 0 || kind >= kMiniGameKinds) return false;
    gMiniGame->kinds[kind][0] = act;
    gMiniGame->kinds[kind][1] = qq;
    return true;
}

void MiniGameInput(int32_t* dx, int32_t* dy) {
    *dx = *dy = 0;
    const KeyState& up = gKeyState[kKeyUp];
    const KeyState& down = gKeyState[kKeyDown];
    // For the first two frames up is held, it pushes -4, but only with energy above 5. From the
    // third frame on, it asks for a hold.
    if (up.framesHeld > 0) {
        if (up.framesHeld < 3 && gMiniGame->energy > 5)
            *dy = -4;
        else if (up.framesHeld >= 3)
            *dy = kMiniGameHold;
    }
    // Down acts only on the frame it is first pressed, and only while energy is above 0.
    if (down.framesHeld == 1 && gMiniGame->energy > 0) *dy = 2;
    if (gKeyState[kKeyLeft].framesHeld > 0) *dx = -3;
    // When left and right are both held, right wins.
    if (gKeyState[kKeyRight].framesHeld > 0) *dx = 3;
    const KeyState& cancel = gKeyState[kKeyCancel];
    // Cancel starts the ending on its first pressed frame, ignoring the consumed bit, and only
    // once.
    if ((cancel.state & ~kKeyConsumedBit) == 1 && cancel.framesHeld == 1 && !(gMiniGame->flags & kMiniGameEnding))
        StartEnding(gMiniGame);
}

void ApplyMiniGameVelocity(MiniGameObject* o, int32_t ax, int32_t ay, bool energyRule) {
    // Friction is applied before the new push. Example: vy -3 with ay -4 becomes -2, then -6
    // capped to -4.
    o->vx = TowardZero(o->vx);
    o->vy = TowardZero(o->vy);
    if (ax != 0) o->vx = AddLimited(o->vx, ax);
    // A hold stops vertical motion and regains one energy. A vertical push costs 4 energy, and no
    // vertical input regains 1, but only when energyRule is set.
    if (ay == kMiniGameHold) {
        o->vy = 0;
        if (energyRule) AddEnergy(1);
    } else if (ay != 0) {
        o->vy = AddLimited(o->vy, ay);
        if (energyRule) AddEnergy(-4);
    } else if (energyRule) {
        AddEnergy(1);
    }
}

void RepelMiniGamePlayer(MiniGameObject* player, const MiniGameObject* obstacle) {
    const double dx = double(player->x) - obstacle->x, dy = double(player->y) - obstacle->y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Within range, the player moves 1 pixel sideways away from the obstacle (right when level).
    // It also moves vertically by the range minus the distance: up when at or above the obstacle,
    // down otherwise.
    if (d > kMiniGameRepelRange) return;
    player->x += player->x >= obstacle->x ? 1 : -1;
    const int32_t push = int32_t(kMiniGameRepelRange - d);
    player->y += player->y <= obstacle->y ? -push : push;
}

void MiniGameMove(int32_t dx, int32_t dy) {
    MiniGameState* g = gMiniGame;
    // Nothing moves during the ending.
    if (g->flags & kMiniGameEnding) return;
    g->driftX = std::clamp(g->driftX + Random(3) - 1, -16, 16);
    g->driftY = std::clamp(g->driftY + Random(4) - 1, 0, 16);
    // Drift is divided by 8 with truncation, so a drift below 8 in size gives no push.
    g->backX += g->driftX / 8;
    g->backY += g->driftY / 8;
    MiniGameObject& p = g->player;
    // Drift and input are applied in two separate calls, so the player gets friction twice per
    // frame.
    ApplyMiniGameVelocity(&p, g->driftX / 8, g->driftY / 8, false);
    ApplyMiniGameVelocity(&p, dx, dy, true);
    p.x += p.vx;
    p.y += p.vy;
    // The camera is set from the new player y before obstacles spawn or leave, so both use this
    // frame's view.
    SetMiniGameCamera();
    for (MiniGameObject& goal : g->goals) goal.x += goal.x < p.x ? 1 : goal.x > p.x ? -1 : 0;
    for (MiniGameObject& o : g->obstacles) {
        if (o.y != kMiniGameEmpty) {
            ApplyMiniGameVelocity(&o, g->driftX / 8, g->driftY / 8, false);
            o.x += o.vx;
            o.y += o.vy;
            RepelMiniGamePlayer(&p, &o);
            // An obstacle 560 pixels below the camera top, 80 below the 480-pixel screen, frees
            // its slot.
            if (o.y > g->cameraTop + 560) Place(&o, kMiniGameEmpty, kMiniGameEmpty);
        } else if (CRand() % kSpawnChance == 1 && g->cameraTop >= 60) {
            const int kind = Random(kMiniGameKinds);
            const int32_t x = Random(520) + 60;
            Place(&o, x, g->cameraTop - 60);
            SetAct(&o, g->kinds[kind][0], g->kinds[kind][1]);
        }
    }
    // The player stays on the field: sideways inside it, never below the start.
    if (p.x < kMiniGameFieldLeft || p.x > kMiniGameFieldRight) {
        p.x = std::clamp(p.x, kMiniGameFieldLeft, kMiniGameFieldRight);
        p.vx = 0;
    }
    if (p.y > kMiniGameStartY) {
        p.y = kMiniGameStartY;
        p.vy = 0;
    }
    SetMiniGameCamera();
    // Reaching y 0 or above ends the game.
    if (p.y <= 0) StartEnding(g);
}

void DrawMiniGame() {
    MiniGameState* g = gMiniGame;
    uint16_t* pixels = nullptr;
    int pitch = 0;
    const bool locked = gBackBuffer && LockSurface(gBackBuffer, &pixels, &pitch);
    // Pixels are 16-bit, so the pitch in pixels is half the pitch in bytes.
    const int pitchPixels = pitch / 2;
    if (g->flags & kMiniGameEnding) {
        if (locked)
            for (int y = 0; y < gBackBuffer->height; ++y)
                AddRgbToPixels(pixels + size_t(y) * size_t(pitchPixels), gBackBuffer->width, -1, -1, -1);
        // The end timer counts down even when the buffer cannot be locked.
        if (--g->endTimer <= 0) g->flags |= kMiniGameEnded;
    } else if (locked && gBackBuffer->width >= kScreenW && gBackBuffer->height >= kScreenH) {
        DrawMiniGameBackground();
        DrawMiniGameLayers();
        DrawMiniGameEnergy(pixels, pitchPixels);
    }
    if (locked) {
        UnlockSurface(gBackBuffer);
        gDisplay.Blt(gBackBuffer);
    }
}

bool MiniGameFrame() {
    if (!gMiniGame) return true;
    int32_t dx = 0, dy = 0;
    MiniGameInput(&dx, &dy);
    MiniGameMove(dx, dy);
    DrawMiniGame();
    if (gMiniGame->flags & kMiniGameEnded) EndMiniGame();
    // Returns true when no game runs or the game ended this frame, and false while it continues.
    return gMiniGame == nullptr;
}

void StartTestMiniGame() {
    constexpr uint32_t kTestAct = 9010;
    gGameMode |= kModeMiniGame;
    StartMiniGame(100, kTestAct, 0, kTestAct, 1, kTestAct, 2, 100);
    // Kinds cycle through qq 3..6 of the test act.
    for (int kind = 0; kind < kMiniGameKinds; ++kind) SetMiniGameObject(kind, kTestAct, uint32_t(3 + kind % 4));
}

void EndMiniGame() {
    // With no game running, the delete does nothing and gMiniGame stays null.
    delete gMiniGame;
    gMiniGame = nullptr;
}
