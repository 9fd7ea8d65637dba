// The start and the end of a battle.
#include "battle/battle_start.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/errorbox.h"
#include "base/input.h"
#include "base/memory.h"
#include "base/nick_names.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/action/action_perform.h"
#include "battle/battle_frame.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/turn/turn_state.h"
#include "battle/effects/effect_layers.h"
#include "battle/results/battle_results.h"
#include "battle/hud/accumulator.h"
#include "battle/manrole/man_battle.h"
#include "battle/role/mon_battle.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_messages.h"
#include "battle/screen/battle_tint.h"
#include "battle/script/fight_script.h"
#include "draw/act_pack.h"
#include "draw/colour_ops.h"
#include "draw/display.h"
#include "draw/draw_kernel.h"
#include "draw/rle.h"
#include "draw/surface.h"
#include "draw/tsw_pack.h"
#include "draw/zoom_render.h"
#include "draw/frame_scroll.h"
#include "media/music.h"
#include "media/sound_bank.h"
#include "world/map/map_effects.h"
#include "world/org/count_list.h"
#include "world/org/obj_tables.h"
#include "world/party/item_list.h"
#include "world/party/member_stats.h"
#include "world/role/dialog_setup.h"
#include "world/spirit/spirit.h"
#include "world/story_flags.h"
#include "world/talk_state.h"

// Start-of-battle state: the slots, background, sprites, the opening's snapshots and counters, the
// wipe, the fade and the scroll. LoadBattleScene fills it and ReleaseFight empties it.
BattleStartState gBattleStart;
// The scene record read from battle.ffd for the current battle number; an enemy count of 0 stops
// the load before any combatant is set up.
BattleSceneRecord gBattleScene;

namespace {

constexpr int kFlagFirstMember = 30;  // story flags 30..33: members 0..3 present
constexpr int kFlagDebug = 82;
constexpr int kFlagSpirit = 90;
constexpr int kSfxOpening = 192;
// The y at which DrawBattleOnce draws the HUD pack's first frame.
constexpr int kHudTop = 384;
constexpr uint16_t kHudBase = 9077;
constexpr uint32_t kBackgroundFirst = 15000;
// Frame counts of the opening's first phase and of kind 1's closing zoom.
constexpr int kOpeningFrames = 30;
constexpr int kClosingFrames = 33;
constexpr int32_t kPointerAct = 9001, kPointerQq = 12;
// StepBattleTransition reports done once more row completions than this have been counted.
constexpr int32_t kWipeRows = 480;
constexpr int32_t kScrollAmount = 420;  // the field's scroll: 420 pixels, halved a frame

// Presents only when the display is open and a back buffer exists; otherwise the frame is drawn
// but not shown.
void PresentBack() {
    if (gDisplay.IsOpen() && gBackBuffer) gDisplay.Blt(gBackBuffer);
}

// Locks and at once unlocks the back buffer to test it; false makes the opening end early through
// FinishOpening.
bool LockBack() {
    gBackPixels = LockBackBuffer(gBackBuffer);
    if (gBackPixels) UnlockBackBuffer(gBackBuffer, gBackPixels);
    return gBackPixels != nullptr;
}

// Zeroes pitch × height bytes, the whole buffer with any row padding, before kinds 1 and 2 draw
// their split copies.
void ClearBack() {
    if (!gBackBuffer || !gBackBuffer->pixels) return;
    std::memset(gBackBuffer->pixels, 0, size_t(gBackBuffer->pitch) * size_t(gBackBuffer->height));
}

// Only a surface of two bytes per pixel with no row padding is packed; otherwise it returns null
// with size 0, and StepBattleOpening then ends the opening on its first call.
uint8_t* Snapshot(const Surface* s, int* size) {
    *size = 0;
    if (!s || !s->pixels || s->pitch != s->width * 2) return nullptr;
    return EncodeRleSnapshot(s->pixels, size, s->width, s->height);
}

// Draws a packed full-screen picture with a zoom blit of the given flags.
void DrawPacked(const uint8_t* pic, int x, int y, uint32_t flags, int alpha) {
    if (!pic) return;
    // DrawPic reads the picture and the alpha from these globals, so both must be set before each
    // call.
    gCurPic = pic;
    gAlphaLevel = alpha;
    DrawPic(x, y, 640, 480, flags | kFlagRle);
}

// The pointers and sizes are cleared as well as freed, so the opening's null checks see the
// pictures gone.
void FreeOpeningPictures() {
    FreeMem(gBattleStart.oldPicture);
    FreeMem(gBattleStart.newPicture);
    gBattleStart.oldPicture = gBattleStart.newPicture = nullptr;
    gBattleStart.oldPictureSize = gBattleStart.newPictureSize = 0;
}

// The members' names, from the nick-name table (its first 10 bytes).
void CopyMemberNames() {
    // Zero bytes are skipped rather than ending the copy; at most 10 characters come from the
    // table, so the last of the 12 bytes stays 0.
    for (int m = 0; m < 4; ++m) {
        char* name = gBattleStart.names[m];
        std::memset(name, 0, sizeof gBattleStart.names[m]);
        int k = 0;
        for (int i = 0; i < 10 && k < int(sizeof gBattleStart.names[m]) - 1; ++i)
            if (gNickNames[m][i] != 0) name[k++] = char(gNickNames[m][i]);
    }
}

// Builds one full battle frame in the back buffer (scene at the current pan, draw order, actor
// steps, HUD, party status) for the opening to snapshot and wipe to.
void DrawBattleOnce() {
    DrawBattleScene(gPanStep);
    SortDrawOrder();
    RunActorSteps();
    DrawPackFirstFrame(kHudBase, 0, kHudTop);
    DrawPartyStatus();
}

// Ends the opening from any phase: frees both snapshots, clears Stop (set by StartBattle) so the
// battle's time runs again, and restores the full-screen clip.
void FinishOpening() {
    BattleStartState& b = gBattleStart;
    FreeOpeningPictures();
    b.openingPhase = 0;
    Stop = 0;
    SetClip(0, 0, 640, 480);
    // The default battle music plays only when the script did not set its own; the bit is then
    // cleared so the next battle does not inherit it.
    if (!(gBattleOptions & kOptionMusicSet)) {
        char path[512];
        std::snprintf(path, sizeof path, "%smusic\\Battle01.mp3", gInstallPath);
        gMusic.QueueTrack(path, 1, 0, 3);
        gMusic.PlayMusic(3, 1, 0);
        // The volume setting is scaled by 127 / 11: a setting of 11 gives 127, and 5 gives 635 /
        // 11 = 57.
        gMusic.SetMusicVolume(int(gMusicVolume) * 127 / 11);
    }
    gBattleOptions &= ~kOptionMusicSet;
    // The scene's visit count rises only while repeats are on, the scene number is in range and
    // the count has not passed gSceneRepeat, and it never passes 255.
    if (gSceneRepeat != 0 && gSceneNo < kSceneCount && gSceneVisits[gSceneNo] <= gSceneRepeat &&
        gSceneVisits[gSceneNo] < 255)
        ++gSceneVisits[gSceneNo];
    // Every ordered pair of enemies with the same monster id sends event 29 to both, so two alike
    // enemies each receive it twice, once from each order.
    for (uint32_t i = 0; i < gBattleMonCount; ++i)
        for (uint32_t j = 0; j < gBattleMonCount; ++j)
            if (i != j && gBattleScene.monsterId[i] == gBattleScene.monsterId[j]) {
                gMonRoles[i].CheckMonTrigger(29, 0);
                gMonRoles[j].CheckMonTrigger(29, 0);
            }
    // Sends the event only to enemies that are not out.
    const auto eventOnStanding = [](uint16_t e) {
        for (uint32_t i = 0; i < gBattleMonCount; ++i)
            if (!gMonRoles[i].IsOut()) gMonRoles[i].CheckMonTrigger(e, 0);
    };
    // Members 1 and 2 together (flags 31 and 32) send event 8; members 0 and 3 (flags 30 and 33)
    // send event 9.
    if (IsFlag(31) && IsFlag(32)) eventOnStanding(8);
    if (IsFlag(30) && IsFlag(33)) eventOnStanding(9);
}

}  // namespace

// ---- Party layout ----

bool PartyHomePositions(uint32_t mask, int16_t x[4], int16_t y[4], uint32_t pick[4]) {
    struct Layout {
        uint32_t mask;
        int16_t pos[4][2];
        uint32_t pick[4];
    };
    // Layouts by the members present. A party the scene designs did not
    // cover (four members, or two or three without the first) takes the
    // layout of its size, so every role stands on the field.
    static const Layout kLayouts[] = {
        {0x3, {{515, 233}, {550, 319}}, {2, 1, 0, 3}},
        {0x5, {{498, 227}, {515, 328}}, {2, 1, 0, 3}},
        {0x9, {{515, 318}, {525, 212}}, {2, 1, 0, 3}},
        {0x7, {{482, 265}, {541, 184}, {519, 341}}, {1, 0, 2, 3}},
        {0xB, {{526, 270}, {503, 340}, {511, 181}}, {2, 0, 1, 3}},
        {0xD, {{469, 265}, {524, 339}, {533, 186}}, {2, 0, 1, 3}},
        {0xF, {{545, 295}, {500, 235}, {540, 175}, {505, 355}}, {2, 1, 0, 3}},
    };
    // Only bits 0..3 count: mask 0x16 is taken as 0x6, size 2.
    const int size = __builtin_popcount(mask & 0xF);
    if (size == 0) return false;
    static const uint32_t kDefaultPick[4] = {2, 1, 0, 3};
    std::memcpy(pick, kDefaultPick, sizeof kDefaultPick);
    // A lone member stands at (527, 287) in slot 0 whichever member it is, with the default pick
    // order.
    if (size == 1) {
        x[0] = 527;
        y[0] = 287;
        return true;
    }
    // Exact match on the members present; the table's masks are distinct, so at most one matches.
    const Layout* chosen = nullptr;
    for (const Layout& l : kLayouts)
        if (l.mask == (mask & 0xF)) chosen = &l;
    // Example: mask 0x6 (members 1 and 2) has no entry and takes the 0x3 layout, (515, 233) and
    // (550, 319); mask 0xE takes 0x7.
    if (!chosen) {
        const uint32_t bySize = size == 2 ? 0x3 : 0x7;
        for (const Layout& l : kLayouts)
            if (l.mask == bySize) chosen = &l;
    }
    // Positions are by party slot, not member: slot s is the s-th member present, as
    // LoadBattleScene packs gSlotMember.
    for (int s = 0; s < size; ++s) {
        x[s] = chosen->pos[s][0];
        y[s] = chosen->pos[s][1];
    }
    for (int i = 0; i < 4; ++i) pick[i] = chosen->pick[i];
    return true;
}

// Counts bits 0..3 of partyMask, set from story flags at the load; the spirit and guards are never
// in the mask.
int BattlePartyCount() {
    int n = 0;
    for (int m = 0; m < 4; ++m) n += (gBattle.partyMask >> m) & 1;
    return n;
}

// Bit 0 of spiritFlags, set by LoadBattleScene when the spirit joins.
int SpiritFights() { return (gBattleStart.spiritFlags & 1) ? 1 : 0; }

// ---- Load ----

void LoadBattleBackground(uint32_t id, int variant) {
    // The old background and every scene sprite are freed first, so a call replaces whatever the
    // last load left.
    BattleStartState& b = gBattleStart;
    FreeMem(b.background.data);
    b.background = PicFrame{};
    // Picture ids are offset by kBackgroundFirst, so background 3 reads picture 15003; a failed
    // read clears the frame again so no partial data remains.
    if (GetTswPictureDirect(&b.background, uint16_t(kBackgroundFirst + id), 0) == nullptr) b.background = PicFrame{};
    // A positive variant reworks the RLE picture with a step of 640 / variant: variant 4 gives
    // 160.
    if (b.background.data && variant > 0) ConvertRlePic(b.background.data, b.background.size, kScrollRight, 640 / variant);
    for (SceneSprite& s : b.sprites) FreeSceneSprite(&s);
    // The count comes from the scene record, so gBattleScene must be loaded before this call.
    b.spriteCount = gBattleScene.spriteCount;
    for (uint32_t i = 0; i < b.spriteCount; ++i)
        LoadSceneSprite(&b.sprites[i], gBattleScene.spriteX[i], gBattleScene.spriteY[i], gBattleScene.spriteAct[i],
                        variant);
}

// Order matters: ReleaseFight and ResetBattleFlow empty the last fight before the new number is
// stored, and ResetBattleFlow keeps only the scene number, the gauge-full value and mirroring.
void LoadBattleScene(uint32_t number) {
    BattleStartState& b = gBattleStart;
    ReleaseFight();
    ResetBattleFlow();
    gSceneNo = uint16_t(number);
    gBattle.battleDebug = IsFlag(kFlagDebug) ? 1 : 0;
    ClearBattleMessages();
    ResetManBattle();
    ResetMonBattle();
    // Recomputes gGaugeFull as (20 - wait) × 100 after the clamp to kBattleWaitMax.
    SetBattleWaitTime(gBattleWait);
    // The pointer's act record starts again: act 9001, stream 12 (the
    // plain arrow), as the shell set it up.
    ResetActRecord(&gMapCursor.act);
    gMapCursor.act.act = kPointerAct;
    gMapCursor.act.qq = kPointerQq;
    gMapCursor.shownAct = kPointerQq;
    gBattleColourKey = gColourKey;
    // Dialogs in battle stand on the screen: the battle has no camera.
    gDialogScene.cameraLeft = gDialogScene.cameraTop = 0;
    CopyMemberNames();

    // Slots are packed in member order: with flags 31 and 33 set, partyMask is 0xA, slot 0 holds
    // member 1, slot 1 member 3, and the count is 2. ResetBattleFlow zeroed the mask before the
    // ORs.
    gBattleManCount = 0;
    int slot = 0;
    for (int m = 0; m < 4; ++m) {
        if (!IsFlag(kFlagFirstMember + m)) continue;
        gBattle.partyMask |= 1u << m;
        gSlotMember[slot++] = uint32_t(m);
        ++gBattleManCount;
    }
    // The mouse starts in the middle of the field.
    gInput.SetMousePos(320, 200);
    // Released before creation because CreateBattleSurfaces only fills empty slots and would keep
    // the last fight's surfaces.
    ReleaseBattleSurfaces();
    CreateBattleSurfaces();

    // Loaded before the scene record, so the no-enemy path below can end this script at once.
    LoadFightScript(number);

    char path[512];
    std::snprintf(path, sizeof path, "%sbattle.ffd", gInstallPath);
    gBattleScene = BattleSceneRecord{};
    gSceneFile.LoadSceneIndex(path);
    // A missing or unreadable record leaves an empty one, whose enemy count of 0 takes the error
    // path.
    if (!gSceneFile.LoadSceneRecord(path, &gBattleScene, uint16_t(number), 0)) gBattleScene = BattleSceneRecord{};
    gBattleMonCount = gBattleScene.enemyCount;
    if (gBattleMonCount == 0) {
        // No scene or one without enemies: no fight. One report, and the
        // script is not run.
        ErrorBox("Battle Err(LoadBattleScene)", "battle %u has no enemies", number);
        EndFightScriptAtOnce();
        return;
    }
    // In a fight every act that zooms ("SC") draws zoomed, not only the
    // records that ask for it; the end of the fight (ReleaseBattle)
    // switches it back.
    SetActZoomAll(1);

    LoadBattleBackground(gBattleScene.background, Random(4) + 1);

    // Enemies take slots in scene order; mirroring turns each to face the other way and reflects
    // its x, so 120 becomes 520.
    for (uint32_t i = 0; i < gBattleMonCount; ++i) {
        MonRole& e = gMonRoles[i];
        e.ResetRoleForBattle();
        BattleSlot& s = b.enemySlots[i];
        s = BattleSlot{};
        s.spriteSet = gBattleScene.monsterId[i];
        s.homeX = int16_t(gBattleScene.homeX[i]);
        s.homeY = int16_t(gBattleScene.homeY[i]);
        s.side = 0;
        if (gBattleMirrored == 1) {
            e.SetRoleFacing(1);
            s.homeX = int16_t(640 - s.homeX);
        }
        e.SetupMonRole(&s, gBattleScene.monsterId[i]);
        if (gBattleScene.targetMark[i] == 1) e.SetRoleTargetFlag(1);
        // A fight offers captures when one of its enemies can be captured.
        if (e.IsCapturable()) gCaptureAllowed = 1;
    }

    int16_t hx[4] = {}, hy[4] = {};
    // The default pick order stays if PartyHomePositions returns false for an empty mask.
    uint32_t pick[4] = {2, 1, 0, 3};
    PartyHomePositions(gBattle.partyMask, hx, hy, pick);
    std::memcpy(gPartyPickOrder, pick, sizeof pick);
    for (uint32_t s = 0; s < gBattleManCount; ++s) {
        const uint32_t m = gSlotMember[s];
        BattleSlot& rec = b.partySlots[s];
        rec = BattleSlot{};
        // Sprite sets 1..4 belong to members 0..3, whichever slot they hold.
        rec.spriteSet = uint16_t(m + 1);
        rec.side = 1;
        rec.homeX = hx[s];
        rec.homeY = hy[s];
        ManRole& r = gManRoles[s];
        r.ResetRoleForBattle();
        if (gBattleMirrored == 1) {
            // Mirroring flips each member's current facing rather than setting one side.
            r.SetRoleFacing(r.facing ? 0 : 1);
            rec.homeX = int16_t(640 - rec.homeX);
        }
        r.SetupManRole(&gMemberStats[m], &gMemberBattle[m], &rec);
        // Members already out at setup are counted, and the opening slot below must avoid them.
        if (r.IsOut()) ++gDownedMen;
    }
    // The inventory and magic lists are sorted before the roles are given pointers to them.
    SortInventoryById();
    SortMagicListsById();
    for (uint32_t s = 0; s < gBattleManCount; ++s) {
        const uint32_t m = gSlotMember[s];
        ManRole& r = gManRoles[s];
        r.ApplyEquipment(gMemberEquip[m]);
        r.SetManMagicList(&gMagicLists[m]);
        r.SetManItemList(&gInventory);
        // Names are indexed by member, not by slot.
        r.SetRoleName(b.names[m]);
    }

    const int party = int(gBattleManCount);
    // Up to 64 random draws look for a standing member; if all hit downed ones, the forward scan
    // from the last draw finds a standing slot whenever one exists.
    if (gDownedMen < party) {
        if (party == 1) {
            gOpeningSlot = 0;
        } else {
            // A standing member is drawn; the count bounds the draws.
            int s = Random(party);
            for (int tries = 0; tries < 64 && gManRoles[s].IsOut(); ++tries) s = Random(party);
            for (int k = 0; k < party && gManRoles[s].IsOut(); ++k) s = (s + 1) % party;
            gOpeningSlot = uint8_t(s);
        }
    } else {
        // Nobody stands: bit 0x80 marks the opening as over (openingSlot was zeroed by
        // ResetBattleFlow), so no member's gauge starts full.
        gOpeningSlot |= 0x80;
    }

    b.spiritFlags = 0;
    // The spirit takes the first slot after the members, only while that slot is below
    // kMaxManRoles.
    if (IsFlag(kFlagSpirit) && gBattleManCount < kMaxManRoles) {
        const uint32_t s = gBattleManCount;
        BattleSlot& rec = b.partySlots[s];
        rec = BattleSlot{};
        rec.spriteSet = uint16_t(90 + gSpiritSlot);
        rec.side = 1;
        // x 450, or 190 when mirrored.
        rec.homeX = gBattleMirrored == 1 ? int16_t(640 - 450) : int16_t(450);
        rec.homeY = 170;
        ManRole& r = gManRoles[s];
        r.ResetRoleForBattle();
        r.SetupGhostRole(&rec, &gSpirit);
        r.SetRoleName(gSpirit.name);
        // The spirit in slot 2 gives 0x20001: bit 0 for SpiritFights, the slot in the high half.
        // The count rises so every later party loop includes the spirit.
        b.spiritFlags = 1 | (s << 16);
        ++gBattleManCount;
        if (r.IsOut()) r.SetRoleStatusBits(0x5000);
    }

    // Positions, draw order and enemy order are built only after every role, the spirit included,
    // has its place.
    CollectActorPositions();
    SortDrawOrder();
    BuildEnemyOrder();

    // One draw decides for all enemies: below 7 every gauge starts at 0; otherwise each enemy
    // takes its own number of gauge steps.
    const int r = Random(10);
    for (uint32_t i = 0; i < gBattleMonCount; ++i) {
        if (r < 7) {
            gMonRoles[i].InitGauge(0);
        } else {
            const int k = Random(10);
            for (int n = 0; n < k; ++n) gMonRoles[i].StepMonGauge(0);
        }
    }
    // Every party slot in use, the spirit's too (it was added after the members).
    for (int s = 0; s < int(gBattleManCount); ++s)
        gManRoles[s].InitGauge(s == (gOpeningSlot & 0x7F) && !(gOpeningSlot & 0x80) ? 1 : 0);

    if (gDownedMen >= party - int(b.guardCount)) fMenu = 103;
}

// ---- Opening ----

void StartBattle(int kind) {
    BattleStartState& b = gBattleStart;
    // Stop holds the battle's time while the opening plays; FinishOpening clears it.
    PlaySfx(kSfxOpening, int(gSfxVolume));
    Stop = 1;
    // Only the low 16 bits name the kind; any value above 2 falls back to kind 0.
    b.openingKind = kind & 0xFFFF;
    if (b.openingKind > 2) b.openingKind = 0;
    FreeOpeningPictures();
    // Without a lockable back buffer the opening is skipped and the battle starts at once.
    if (!LockBack()) {
        FinishOpening();
        return;
    }
    // work[1] keeps the screen before the battle and work[0] the first battle frame; the wipe
    // later runs from one to the other.
    CopySurface(b.work[1], gBackBuffer);
    b.oldPicture = Snapshot(gBackBuffer, &b.oldPictureSize);
    DrawBattleOnce();
    CopySurface(b.work[0], gBackBuffer);
    // Kinds 1 and 2 snapshot the battle frame, but only kind 1's closing draws it.
    if (b.openingKind >= 1) b.newPicture = Snapshot(gBackBuffer, &b.newPictureSize);
    // The old picture drawn plainly once: kind 0's zoomed copies gather
    // over it frame by frame (kinds 1 and 2 clear each frame).
    DrawPacked(b.oldPicture, 0, 0, 0, 0);
    b.openingPhase = 1;
    b.openingFrame = 0;
}

int IsBattleOpeningRunning() { return gBattleStart.openingPhase != 0 ? 1 : 0; }

// Called once a frame: 1 when no opening runs or it has just ended, 0 while frames remain. Phase 1
// plays 30 frames of the old picture, phase 2 kind 1's or kind 2's closing zoom, phase 3 the wipe.
int StepBattleOpening() {
    BattleStartState& b = gBattleStart;
    if (b.openingPhase == 0) return 1;
    // Losing the back buffer or the old snapshot ends the opening on this call.
    if (!LockBack() || !b.oldPicture) {
        FinishOpening();
        return 1;
    }
    const int i = b.openingFrame;
    if (b.openingPhase == 1) {
        // The zoom shrinks frame by frame: frame 0 gives t 9 and z 1024; frame 29 gives t 531 and
        // z (64 - 53) × 16 = 176.
        const int t = 9 + 18 * i;
        const int z = (64 - t / 10) * 16;
        switch (b.openingKind) {
        case 0: {
            // Kind 0 draws over the previous frame without clearing, so the zoomed copies gather
            // at alpha 10.
            const int c = 320 + 2 * i;
            SetZoomFactor(c, 240, c + 704, (512 - i) * 2, i * 64);
            DrawPacked(b.oldPicture, 0, 0, 0x84, 10);
            break;
        }
        case 1: {
            ClearBack();
            SetZoomFactor(320, 240, z, z, 0);
            // The two copies part sideways: d is 0 at frame 0 and about 255 at frame 16 (sin
            // 1.52).
            const int d = int(256 * std::sin(i * 3.14 / 33));
            DrawPacked(b.oldPicture, d, 0, 0x80, 0);
            DrawPacked(b.oldPicture, -d, 0, 0x80, 0);
            break;
        }
        default: {
            ClearBack();
            SetZoomSource(320, 200, z, z);
            // Kind 2 parts the copies vertically over a period of 30 frames instead of 33.
            const int d = int(256 * std::sin(i * 3.14 / 30));
            DrawPacked(b.oldPicture, 0, -d, 0x80, 0);
            DrawPacked(b.oldPicture, 0, d, 0x80, 0);
            break;
        }
        }
        PresentBack();
        if (++b.openingFrame >= kOpeningFrames) {
            b.openingPhase = 2;
            b.openingFrame = 0;
        }
        return 0;
    }
    if (b.openingPhase == 2) {
        if (b.openingKind == 1) {
            // The new picture grows back: frame 0 gives t 549 and z 160; frame 32 gives t -27, t /
            // 10 = -2 by truncation, and z 1056.
            const int t = 549 - 18 * i;
            const int z = (64 - t / 10) * 16;
            ClearBack();
            SetZoomFactor(320, 240, z, z, 0);
            const int d = int(256 * std::sin(i * 3.14 / 33));
            DrawPacked(b.newPicture, -d, 0, 0x80, 0);
            DrawPacked(b.newPicture, d, 0, 0x80, 0);
            PresentBack();
            if (++b.openingFrame >= kClosingFrames) FinishOpening();
            // Returns 1 on the call that finished, since FinishOpening set the phase to 0.
            return b.openingPhase == 0 ? 1 : 0;
        }
        // Kind 2 zooms the old picture out for 33 more frames (source 0 to 1600) before its wipe;
        // kind 0 goes straight to the wipe.
        if (b.openingKind == 2 && i * 50 < 1650) {
            SetZoomSource(320, 200, i * 50, i * 50);
            DrawPacked(b.oldPicture, 0, 0, 0x84, 0);
            PresentBack();
            ++b.openingFrame;
            return 0;
        }
        // The closing of kinds 0 and 2: the picture on screen becomes the
        // old one, the battle is drawn as the new one, and the wipe begins.
        CopySurface(b.work[1], gBackBuffer);
        DrawBattleOnce();
        CopySurface(b.work[0], gBackBuffer);
        // Every row starts at width 0 and the counter at 0, and the back buffer goes back to the
        // old screen so the wipe starts from it.
        std::memset(b.wipeWidth, 0, sizeof b.wipeWidth);
        b.wipeTotal = 0;
        CopySurface(gBackBuffer, b.work[1]);
        b.openingPhase = 3;
        return 0;
    }
    // Once the wipe reports done, the whole new picture is copied in so no row is left short.
    if (StepBattleTransition(b.work[0])) {
        CopySurface(gBackBuffer, b.work[0]);
        FinishOpening();
        return 1;
    }
    return 0;
}

// Works on as many rows as both surfaces and 480 allow, copying no more per row than the smaller
// pitch; a missing surface reports done at once.
int StepBattleTransition(const Surface* to) {
    BattleStartState& b = gBattleStart;
    if (!to || !gBackBuffer || !gBackBuffer->pixels) return 1;
    const int rows = std::min({480, to->height, gBackBuffer->height});
    const int bytesPerRow = std::min(to->pitch, gBackBuffer->pitch);
    for (int y = 0; y < rows; ++y) {
        // Every row grows on every pass; a row that reaches the edge is held
        // there and counts one on each pass that finds it there.
        const int width = int(b.wipeWidth[y]) + Random(20) * 2 + 30;
        b.wipeWidth[y] = int16_t(std::min(640, width));
        if (width >= 640) ++b.wipeTotal;
        // Two bytes per pixel: a row at width 100 copies its first 200 bytes from the new picture.
        const int bytes = std::min(int(b.wipeWidth[y]) * 2, bytesPerRow);
        std::memcpy(reinterpret_cast<uint8_t*>(gBackBuffer->pixels) + y * gBackBuffer->pitch,
                    reinterpret_cast<const uint8_t*>(to->pixels) + y * to->pitch, size_t(bytes));
    }
    PresentBack();
    // The passes end after the one in which the total passes 480.
    return b.wipeTotal > kWipeRows ? 1 : 0;
}

// ---- Surfaces ----

void CreateBattleSurfaces() {
    // Only empty slots get a new 640×480 surface, so a second call keeps the ones already there.
    for (Surface*& s : gBattleStart.work)
        if (!s) s = CreateSurface(640, 480);
}

void ReleaseBattleSurfaces() {
    for (Surface*& s : gBattleStart.work) {
        FreeSurface(s);
        s = nullptr;
    }
}

// ---- End ----

void ReleaseFight() {
    BattleStartState& b = gBattleStart;
    // Only the roles in use are reset, bounded by the role arrays' size.
    for (uint32_t i = 0; i < gBattleMonCount && i < kMaxMonRoles; ++i) gMonRoles[i].ResetRoleForBattle();
    for (uint32_t s = 0; s < gBattleManCount && s < kMaxManRoles; ++s) gManRoles[s].ResetRoleForBattle();
    ReleaseBattleSurfaces();
    for (SceneSprite& s : b.sprites) FreeSceneSprite(&s);
    FreeMem(b.background.data);
    b.background = PicFrame{};
    FreeOpeningPictures();
    ResetBattleCounters();
    ResetAccumulator();
    ResetManBattle();
    ResetMonBattle();
    gBattleScene = BattleSceneRecord{};
    // Options and mirroring belong to one fight; the next starts plain.
    ResetBattleFlow();
    ResetBattleTint();
    ResetEffectLayers();
    ResetBattleResults();
    ClearBattleMessages();
    b.fadeLevel = 0;
    b.scrollCounter = b.scrollAmount = 0;
    b.openingPhase = 0;
    b.spiritFlags = 0;
    b.guardCount = 0;
    gBattleMonCount = 0;
    gBattleManCount = 0;
    // Undoes SetActZoomAll(1) from the load, so acts outside a fight draw zoomed only when their
    // record asks.
    SetActZoomAll(0);
}

// Always returns 0.
int ReleaseBattle() {
    ReleaseFight();
    // The map gets its memory back, and no sound of the fight plays on over it.
    ClearTswCache();
    ReleaseActCache();
    StopAllSfx();
    CloseObjFiles();
    return 0;
}

// Resets every role in both arrays, not only those the last fight used, and empties the members'
// battle records.
void ResetBattleRecords() {
    FreeFameLists();
    for (MemberBattleRecord& r : gMemberBattle) r = MemberBattleRecord{};
    for (MonRole& r : gMonRoles) r.ResetRoleForBattle();
    for (ManRole& r : gManRoles) r.ResetRoleForBattle();
}

// Each call tints the back buffer by fadeLevel and lowers it by 2: the 16th call reaches -32,
// returns 1 and sets it back to 0, having drawn levels 0, -2 ... -30.
int FadeBattleScreen() {
    BattleStartState& b = gBattleStart;
    if (LockBack()) {
        for (int y = 0; y < gScreenHeight; ++y) AddRgbToPixels(BackPixel(0, y), gScreenWidth, b.fadeLevel, b.fadeLevel, b.fadeLevel);
    }
    b.fadeLevel -= 2;
    if (b.fadeLevel > -32) return 0;
    b.fadeLevel = 0;
    return 1;
}

// Returns 1 when there is no pan step to apply, 0 when the roles moved on this call.
int ScrollBattleRoles(int limit, int reload) {
    BattleStartState& b = gBattleStart;
    ++b.scrollCounter;
    // The whole field moves as one: the background by the frame's step when
    // the scene is drawn, every party and enemy role's place with it.
    const auto moveAll = [] {
        for (uint32_t i = 0; i < gBattleMonCount && i < kMaxMonRoles; ++i) {
            gMonRoles[i].MoveRole(int16_t(gPanStep), 0);
            int16_t x, y;
            gMonRoles[i].GetHomePos(&x, &y);
            gMonRoles[i].SetRolePos(x, y);
        }
        for (uint32_t s = 0; s < gBattleManCount && s < kMaxManRoles; ++s) {
            gManRoles[s].MoveRole(int16_t(gPanStep), 0);
            int16_t x, y;
            gManRoles[s].GetHomePos(&x, &y);
            gManRoles[s].SetRolePos(x, y);
        }
    };
    // A pending scroll halves before each use: 420 gives steps 210, 105, 52, 26, 13, 6, 3, 1, 0,
    // moving the view 416 pixels over nine calls; the pan step's sign follows mirroring.
    if (b.scrollAmount > 0) {
        b.scrollCounter = 0;
        b.scrollAmount /= 2;
        gViewOffsetX = int16_t(gViewOffsetX + b.scrollAmount);
        gPanStep = gBattleMirrored ? b.scrollAmount : -b.scrollAmount;
    }
    if (gPanStep == 0) {
        // With no pan step and gCurRole.extra under limit, the view eases back by at most 30
        // pixels a call: offset 45 drops to 15.
        if (int(gCurRole.extra) < limit) {
            if (gViewOffsetX > 0) {
                const int d = std::min<int>(30, gViewOffsetX);
                gViewOffsetX = int16_t(gViewOffsetX - d);
                gPanStep = gBattleMirrored ? -d : d;
                moveAll();
            }
            SkipBattleBackground();
        }
        // reload 1 arms a new 420-pixel scroll for the following calls.
        if (reload == 1) b.scrollAmount = kScrollAmount;
        return 1;
    }
    moveAll();
    return 0;
}
