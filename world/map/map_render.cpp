/*
 * Draws and steps one frame of the map screen. Render first moves the player, path roles, party,
 * camera scroll and shake, then calls RenderScene to paint map pictures, tiles, role objects in
 * draw-order buckets, effects and overlays, shows the back buffer, and finally settles the player
 * on its cell. The camera, the player's step, the tints, the follow trail and the hook table are
 * file-level globals that other modules share; ResetMapRender clears them together. Role drawing
 * sets global tint, alpha and zoom state around each DrawFrame call and sets it back afterwards,
 * so the next draw starts from defaults. Without a loaded map, Render only shows the existing back
 * buffer.
 */
#include "world/map/map_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/errorbox.h"
#include "base/game_state.h"
#include "base/settings.h"
#include "draw/act_pack.h"
#include "draw/colour_ops.h"
#include "draw/dialog_text.h"
#include "draw/display.h"
#include "draw/pic_number.h"
#include "draw/draw_kernel.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "draw/zoom_render.h"
#include "media/music.h"
#include "media/sound_bank.h"
#include "world/dialog/story_timer.h"
#include "world/map/debug_overlay.h"
#include "world/map/draw_order.h"
#include "world/map/floater.h"
#include "world/map/map.h"
#include "world/map/map_archive.h"
#include "world/map/map_effects.h"
#include "world/map/map_texts.h"
#include "world/map/role_moves.h"
#include "world/map/zone_table.h"
#include "world/role/role_record.h"
#include "world/story_flags.h"
#include "world/talk_state.h"

Camera gCamera;
CameraScroll gCameraScroll;
PlayerStep gPlayerStep;
ScreenTint gScreenTint;
MapTint gMapTint;
uint32_t gViewFlags = 0;
// StepTileAnimation treats a period of 0 as 1, so tiles never advance faster than one frame per
// call.
uint32_t gTileAnimPeriod = 1;
ActRecord gFreeActs[kFreeActs];
// Recent settled player positions and facings, newest at index 0. SettlePlayer shifts each array
// down one slot and drops the oldest whenever the player settles at a new point.
int32_t gFollowTrailX[kTrailLength], gFollowTrailY[kTrailLength], gFollowTrailFacing[kTrailLength];
MapFrameSeams gMapSeams;

namespace {

// Both tables are indexed by role flag bits 20 to 23 (0..15). The first darkens a role's shadow;
// the second adds to the map tint on a lit role. Entries 7 to 9 add nothing.
constexpr int kShadowDark[16] = {-8, -7, -6, -5, -4, -3, -2, 0, 0, 0, -14, -13, -12, -11, -10, -9};
constexpr int kLitTint[16] = {0, 2, 4, 6, 8, 10, 12, 0, 0, 0, -12, -10, -8, -6, -4, -2};
// Route codes 0..7: the facing each one gives, and its cell offset. For example, code 0 steps (+1,
// +1) and code 3 steps (-1, 0).
constexpr int kFacingOfCode[8] = {5, 1, 6, 2, 4, 0, 7, 3};
constexpr int kCodeDx[8] = {1, 0, -1, -1, -1, 0, 1, 1};
constexpr int kCodeDy[8] = {1, 1, 1, 0, -1, -1, -1, 0};
constexpr int kSoundRange = 512;
// A role is drawn only when its x relative to the camera's left edge lies strictly between these
// two values.
constexpr int kRoleDrawLeft = -400, kRoleDrawRight = 1040;
// Number of draw-order rows walked per plane, starting kDrawRowsAbove rows above the camera's top
// cell row.
constexpr int kBucketsDrawn = 70;
constexpr uint32_t kZoomMode = 128;
constexpr uint32_t kShadowMode = 0x90;
constexpr uint32_t kTintMode = 16;
constexpr uint32_t kKeyedRawMode = 4;
// A shadow leans a quarter pixel per row (in the zoom's 1/1024 units): to
// one side for odd shadow modes, to the other for even ones.
constexpr int32_t kShadowShear = 256;
constexpr int kRoleTextUnit = 11;  // pixels of a text byte
constexpr int kRoleTextRow = 22;
constexpr int32_t kStoryTimerX = 400, kStoryTimerY = 8;

// Returns null when gPlayerRole is kMaxRoles or beyond, so every caller checks before using the
// player.
RoleRecord* Player() { return gPlayerRole < kMaxRoles ? &gRole[gPlayerRole] : nullptr; }

// Shifts all four edges together, so the view keeps its size. Nothing is clamped here, so a scroll
// or a player step can carry the view past the map's edges.
void MoveCamera(int32_t dx, int32_t dy) {
    gCamera.left += dx;
    gCamera.right += dx;
    gCamera.top += dy;
    gCamera.bottom += dy;
}

// One axis of the camera rule: the view starts at `want`, at least 0, and
// stops at the map's far edge; a map no larger than the view starts at 0.
int32_t ClampView(int32_t want, uint32_t cells, int32_t view) {
    // Uses 64-bit arithmetic so a large cell count times kCellPixels cannot overflow. Example:
    // extent 800 and view 640 give a range of 0..160, so a want of 300 becomes 160 and a want of
    // -50 becomes 0.
    const int64_t extent = int64_t(cells) * kCellPixels;
    if (extent <= view) return 0;
    return int32_t(std::clamp<int64_t>(want, 0, extent - view));
}

void SetZoom(int32_t anchorX, int32_t anchorY, int32_t zoomX, int32_t zoomY) {
    // Zoom changes only through the gActZoomSource hook; with no hook set, the call does nothing.
    if (gActZoomSource) gActZoomSource(anchorX, anchorY, zoomX, zoomY);
}

// The flags a frame is drawn with: the run-length bit from the picture.
uint32_t FrameFlags(const PicFrame* pic, uint32_t flags) {
    // A frame with its own palette is never drawn run-length. For any other frame, IsRleFrame
    // decides, and the bit the caller passed is overridden either way.
    const bool runs = !pic->palette && IsRleFrame(pic->data, pic->size);
    return runs ? (flags | kFlagRle) : (flags & ~kFlagRle);
}

void DrawFrame(const PicFrame* pic, int32_t x, int32_t y, uint32_t flags) {
    const uint16_t* table = gColourTable;
    // The frame's own palette temporarily replaces the global colour table. The caller's table is
    // restored after drawing.
    if (pic->palette) gColourTable = pic->palette;
    gCurPic = pic->data;
    DrawPic(x, y, pic->width, pic->height, FrameFlags(pic, flags));
    gColourTable = table;
}

// The stepping failure of an act, reported once for each act, qq and dir in a row.
struct ActReport {
    // Every field holds -1 until the first report; ResetMapRender sets them back to -1.
    int32_t act = -1, qq = -1, dir = -1;
} gLastActReport;

} // namespace

// ---- Camera ------------------------------------------------------------------

void CenterView() {
    // Places the player 304 pixels from the view's left edge and 240 from its top, then clamps the
    // view to the map.
    const RoleRecord* p = Player();
    if (!p) return;
    gCamera.left = ClampView(p->x - 304, gMap.width, kViewWidth);
    gCamera.top = ClampView(p->y - 240, gMap.height, kViewHeight);
    gCamera.right = gCamera.left + kViewWidth;
    gCamera.bottom = gCamera.top + kViewHeight;
}

// Computes the same clamped view for any point (offset 320 across, 240 down) into rect, and leaves
// gCamera untouched.
void ViewRectAt(int32_t x, int32_t y, Camera* rect) {
    rect->left = ClampView(x - 320, gMap.width, kViewWidth);
    rect->top = ClampView(y - 240, gMap.height, kViewHeight);
    rect->right = rect->left + kViewWidth;
    rect->bottom = rect->top + kViewHeight;
}

namespace {
// One axis of a scroll: moves by the step toward the remaining distance and
// never past it; a step of 0 moves the whole distance at once.
int32_t ScrollAxis(int32_t* remain, int32_t step) {
    if (*remain == 0) return 0;
    int32_t mag = std::abs(step);
    // Examples: with remain -10 and step 4, the move is -4 and remain becomes -6. With remain 3
    // and step 4, the move is 3 and remain becomes 0, which ends the scroll on that axis.
    if (mag == 0 || mag > std::abs(*remain)) mag = std::abs(*remain);
    const int32_t move = *remain > 0 ? mag : -mag;
    *remain -= move;
    return move;
}
} // namespace

// The scroll moves gCamera directly, without ClampView, so a scroll target beyond the map is
// reached as given.
void StepCameraScroll() {
    const int32_t dx = ScrollAxis(&gCameraScroll.remainX, gCameraScroll.stepX);
    const int32_t dy = ScrollAxis(&gCameraScroll.remainY, gCameraScroll.stepY);
    MoveCamera(dx, dy);
}

// ---- Screen tint ---------------------------------------------------------------

void StepScreenTint(int count) {
    ScreenTint& t = gScreenTint;
    // While all three rates are zero the tint is left alone: there is no countdown, no change and
    // no paint.
    if (t.rate[0] == 0 && t.rate[1] == 0 && t.rate[2] == 0) return;
    // The counter drops only on calls with a nonzero count. Once below zero it stays there, and
    // each later call copies nextRate into rate without adding it. If nextRate is all zero, the
    // check above then stops the tint.
    if (count != 0 && t.counter >= 0) --t.counter;
    if (t.counter >= 0) {
        for (int c = 0; c < 3; ++c) t.value[c] += t.rate[c];
    } else {
        for (int c = 0; c < 3; ++c) t.rate[c] = t.nextRate[c];
    }
    if (!gBackPixels) return;
    // The accumulated value is added to each pixel of the view area every frame, limited to the
    // smaller of the view and the screen.
    for (int y = 0; y < kViewHeight && y < gScreenHeight; ++y)
        AddRgbToPixels(BackPixel(0, y), std::min(kViewWidth, int(gScreenWidth)), int(t.value[0]), int(t.value[1]),
                       int(t.value[2]));
}

// ---- Tiles -----------------------------------------------------------------------

void DrawTileLayer() {
    if (!gMap.pixel || gMap.tiles.empty() || !gBackPixels) return;
    // Deep (16-bit) tiles take 512 units of gMap.pixel each. Otherwise tiles take 256 units, start
    // two tile-sizes in, and are drawn through the map's palette, which replaces the colour table
    // until the end.
    const bool deep = gMap.depth == 16;
    const uint16_t* table = gColourTable;
    if (!deep) gColourTable = gMap.palette;
    const int32_t col0 = std::max(0, gCamera.left / kCellPixels);
    const int32_t row0 = std::max(0, gCamera.top / kCellPixels);
    // The +15 rounds the far edges up so a partly visible last column or row is drawn. Both ends
    // stay inside the map.
    const int32_t col1 = std::min<int32_t>(int32_t(gMap.width), (gCamera.right + 15) / kCellPixels);
    const int32_t row1 = std::min<int32_t>(int32_t(gMap.height), (gCamera.bottom + 15) / kCellPixels);
    // The fast tile routines are used only when the camera sits on a cell boundary and the tile
    // lies wholly inside the clip. Any other tile goes through DrawPic, which clips.
    const bool aligned = gCamera.left % kCellPixels == 0 && gCamera.top % kCellPixels == 0;
    const uint16_t* tiles = CurrentTiles();
    for (int32_t cy = row0; cy < row1; ++cy) {
        for (int32_t cx = col0; cx < col1; ++cx) {
            const size_t i = size_t(cy) * gMap.width + size_t(cx);
            const uint32_t cell = gMap.cells[i];
            if (cell & kCellNoTile) continue;
            // Every tile number was checked against the layer at load.
            const uint32_t n = tiles[i];
            gCurPic = deep ? gMap.pixel + size_t(n) * 512 : gMap.pixel + (size_t(n) + 2) * 256;
            const int32_t sx = cx * kCellPixels - gCamera.left, sy = cy * kCellPixels - gCamera.top;
            const bool keyed = cell & kCellKeyedTile;
            const bool whole = sx >= gClip.left && sy >= gClip.top && sx + 16 <= gClip.left + gClip.width &&
                               sy + 16 <= gClip.top + gClip.height;
            if (aligned && whole) {
                if (deep) keyed ? DrawTile16Keyed(sx, sy) : DrawTile16(sx, sy);
                else keyed ? DrawTile8Keyed(sx, sy) : DrawTile8(sx, sy);
            } else {
                DrawPic(sx, sy, 16, 16, keyed ? kKeyedRawMode : 0);
            }
        }
    }
    gColourTable = table;
}

void StepTileAnimation() {
    ++gMap.tileAnimTick;
    // Maps with one frame or none never advance, and the tick is not reset for them.
    if (gMap.tileAnimTick < std::max<uint32_t>(1, gTileAnimPeriod) || gMap.tileFrames <= 1) return;
    gMap.tileAnimTick = 0;
    int32_t frame = int32_t(gMap.tileFrame) + gMap.tileAnimDir;
    // The frame bounces between the ends. Example: with 3 frames at frame 2 moving +1, the next
    // value 3 is out of range, so the direction flips and the frame becomes 3 - 2 = 1.
    if (frame >= int32_t(gMap.tileFrames) || frame < 0) {
        gMap.tileAnimDir = -gMap.tileAnimDir;
        frame += 2 * gMap.tileAnimDir;
    }
    // The clamp keeps the stored frame in 0..tileFrames-1 even when the bounce still lands outside
    // that range.
    gMap.tileFrame = uint32_t(std::clamp<int32_t>(frame, 0, int32_t(gMap.tileFrames) - 1));
}

// ---- Roles -------------------------------------------------------------------------

void DrawZoomedFrame(const PicFrame* pic, int32_t x, int32_t y, uint32_t flags, int32_t scale, int32_t anchorX,
                     int32_t anchorY, uint32_t roleFlags) {
    const int mode = int(gShadowMode);
    // The shadow is the role's frame squashed vertically: to half height for shadow modes below 5,
    // to a quarter otherwise, never below 1. It leans by the shear, whose sign follows whether the
    // mode is odd.
    const int32_t zoomY = mode < 5 ? scale / 2 : scale / 4;
    SetZoomFactor(anchorX, anchorY, scale, std::max(1, zoomY), (mode & 1) ? kShadowShear : -kShadowShear);
    const int dark = kShadowDark[(roleFlags >> 20) & 15];
    gTintRed = gTintGreen = gTintBlue = dark;
    uint32_t f = kShadowMode | (flags & 3);
    // (mode - 1) % 4 is 2 or 3 for modes 3, 4, 7 and 8, so those modes draw the shadow flipped;
    // modes 1, 2, 5 and 6 do not.
    if ((mode - 1) % 4 >= 2) f |= kFlagFlip;
    DrawFrame(pic, x, y, f);
    gTintRed = gTintGreen = gTintBlue = 0;
}

namespace {
// A talk counts as running only when the hook is set and it returns true.
bool TalkRunsOnMap() { return gMapSeams.talkRuns && gMapSeams.talkRuns(); }

// A role's text (set by its path script) centred over the frame drawn at
// (x, y), one text row above its top, in the colour of its text kind.
void DrawRoleText(const RoleRecord& role, int32_t x, int32_t y, int32_t width) {
    if (!role.text || !role.text[0] || !gBackPixels || TalkRunsOnMap()) return;
    const int32_t length = int32_t(std::strlen(role.text));
    // Example: a 5-byte text over a 40-pixel frame at x 100 starts at 100 + 20 - 27 = 93, and 22
    // pixels above y.
    DrawColourText(gBackPixels, x + width / 2 - length * kRoleTextUnit / 2, y - kRoleTextRow, role.textKind,
                   role.textKind, role.text, kTextBoldShadowed);
}
} // namespace

// Returns 1 on every path, whether or not anything was drawn.
int DrawMapObject(RoleRecord* role) {
    if (!(role->flags & kRoleActive) || (role->flags & kRoleHidden)) return 1;
    const int32_t sx = role->x - gCamera.left;
    if (sx <= kRoleDrawLeft || sx >= kRoleDrawRight) return 1;
    // While flag 11 is set, roles with a nonzero act are not drawn.
    if (role->act.act != 0 && IsFlag(11)) return 1;
    // A pending sound is played once at the role's position and then cleared, so it does not
    // repeat next frame.
    if (role->act.soundId != 0) {
        PlaySfxAt(role->act.soundId, role->x, role->y);
        role->act.soundId = 0;
    }
    const PicFrame* pic = GetTswPicture(role->act.picNumber, role->act.picFrame);
    if (!pic || !pic->data) return 1;

    int32_t scale = 1024;
    // The scale is in 1/1024 units. Map objects and roles with kRoleNoZone keep 1024; any other
    // role takes the zone scale at its point and is drawn zoomed when that differs from 1024.
    if (role->guid != kGuidMapObject && !(role->flags & kRoleNoZone)) scale = int32_t(ZoneScaleAt(role->x, role->y));
    const bool zoomed = scale != 1024;
    // The screen position is the role's point plus its draw offset minus the act's hot spot. The
    // zoom anchor is the hot spot moved by (16, 8).
    const int32_t x = sx + role->drawOffsetX - int32_t(role->act.hotX);
    const int32_t y = role->y - gCamera.top + role->drawOffsetY - int32_t(role->act.hotY);
    const int32_t anchorX = int32_t(role->act.hotX) + 16, anchorY = int32_t(role->act.hotY) + 8;
    const uint32_t own = role->act.drawFlags & (kFlagMirror | kFlagFlip);

    // The shadow is drawn first so the role covers it. Only lit roles get one, and only while a
    // shadow mode is set.
    if (gShadowMode != 0 && (role->flags & kRoleLit)) DrawZoomedFrame(pic, x, y, own, scale, anchorX, anchorY, role->flags);

    gAlphaLevel = role->act.alpha;
    if (zoomed) {
        SetZoom(anchorX, anchorY, scale, scale);
        // A zoomed frame keeps only the act's mirror and flip bits. An unzoomed frame keeps the
        // act's other flags, with the run-length bit recomputed by FrameFlags.
        DrawFrame(pic, x, y, kZoomMode | own);
    } else {
        DrawFrame(pic, x, y, role->act.drawFlags & ~kFlagRle);
    }
    // A lit role gets a second pass tinted by the map tint plus its kLitTint step. The pass is
    // skipped when all three sums are zero.
    if (role->flags & kRoleLit) {
        const int lit = kLitTint[(role->flags >> 20) & 15];
        const int r = gMapTint.red + lit, g = gMapTint.green + lit, b = gMapTint.blue + lit;
        if (r != 0 || g != 0 || b != 0) {
            gTintRed = r;
            gTintGreen = g;
            gTintBlue = b;
            DrawFrame(pic, x, y, kTintMode | own);
            gTintRed = gTintGreen = gTintBlue = 0;
        }
    }
    if (role->extraAct) {
        const PicFrame* extra = GetTswPicture(role->extraAct->picNumber, role->extraAct->picFrame);
        // The extra act's hot spot is scaled with the role. Example: at scale 512, a hot spot of
        // (40, 20) places it at (x + 20 - 20, y - 10).
        if (extra && extra->data)
            DrawFrame(extra, x + 20 - int32_t(role->extraAct->hotX) * scale / 1024,
                      y - int32_t(role->extraAct->hotY) * scale / 1024, role->extraAct->drawFlags & ~kFlagRle);
    }
    // The zoom is set back to 1:1 only if this role changed it.
    if (zoomed) SetZoom(0, 0, 1024, 1024);
    gAlphaLevel = 0;
    // A chimney role spawns its near effect on each frame it is drawn, unless flag 72 is set.
    if ((role->flags & kRoleChimney) && !IsFlag(72)) SpawnNearEffect(role->x, role->y, role->guid);
    DrawRoleText(*role, x, y, int32_t(pic->width));
    return 1;
}

void PlayObjectSound(RoleRecord* role) {
    const RoleRecord* p = Player();
    // The sound id is the low 16 bits of soundId. There is no sound without a player or with id 0.
    const int id = int(role->soundId & 0xFFFF);
    if (!p || id == 0) return;
    // The squared distance is computed in 64 bits so far-apart points cannot overflow.
    const int64_t dx = int64_t(role->x) - p->x, dy = int64_t(role->y) - p->y;
    const int64_t d2 = dx * dx + dy * dy;
    const bool inRange = d2 < int64_t(kSoundRange) * kSoundRange && (role->flags & kRoleActive);
    // Leaving range, or becoming inactive, stops a sound marked playing and clears the mark, so it
    // starts again on return.
    if (!inRange) {
        if (role->flags & kRolePlaying) {
            StopSfx(id);
            role->flags &= ~kRolePlaying;
        }
        return;
    }
    // soundTimer packs the repeat interval in its high 16 bits and the countdown in its low 16
    // bits.
    const uint32_t interval = role->soundTimer >> 16;
    uint32_t countdown = role->soundTimer & 0xFFFF;
    const int d = int(std::sqrt(double(d2)));
    // Volume falls linearly with distance and pan follows the x offset. Example: a role 256 pixels
    // to the right plays at volume 64 and pan 32.
    const int volume = 128 - d * 128 / kSoundRange;
    const int pan = int(dx * 64 / kSoundRange);
    if (interval != 0 && interval != 0xFFFF) {
        // A repeated sound: played once every `interval` frames while in range.
        if (countdown > 0) --countdown;
        // Example: with interval 30, the sound plays when the countdown reaches zero and the
        // countdown reloads to 30.
        if (countdown == 0) {
            countdown = interval;
            gSoundBank.PlayBankSound(nullptr, id, ClampVolume(volume), ClampPan(pan), 1, 0);
        }
        role->soundTimer = (interval << 16) | countdown;
    } else if (!(role->flags & kRolePlaying)) {
        // Interval 0 loops, 0xFFFF plays once; either starts once per visit.
        gSoundBank.PlayBankSound(nullptr, id, ClampVolume(volume), ClampPan(pan), interval == 0 ? 0 : 1, 0);
        role->flags |= kRolePlaying;
    }
    // Volume and pan are refreshed for the id on every in-range frame, so a looping sound follows
    // the player.
    gSoundBank.SetSoundVolume(id, ClampVolume(volume));
    gSoundBank.SetSoundPan(id, ClampPan(pan));
}

namespace {
// Walks planes 2, 0, 1 in that order. Each plane walks bucket rows from above the camera for at
// most 70 rows, stopping past the map's last row plus kDrawRowsBelow. Every role in a bucket list
// is drawn, and its sound is serviced when it has one.
void DrawObjects() {
    static constexpr int kPlaneOrder[3] = {2, 0, 1};
    const int firstRow = gCamera.top / kCellPixels - kDrawRowsAbove;
    const int lastRow = int(gMap.height) + kDrawRowsBelow - 1;
    for (int plane : kPlaneOrder) {
        for (int row = firstRow; row < firstRow + kBucketsDrawn && row <= lastRow; ++row) {
            for (RoleRecord* r = DrawOrderBucket(plane, row); r; r = r->drawNext) {
                DrawMapObject(r);
                if (r->soundId & 0xFFFF) PlayObjectSound(r);
            }
        }
    }
}

void ClipToSpotSquare(bool roundUp) {
    int32_t cx = kViewWidth / 2, cy = kViewHeight / 2;
    if (roundUp) {
        // Rounds the centre up to a multiple of 16; for example, 300 becomes 304.
        cx = (cx + 15) / 16 * 16;
        cy = (cy + 15) / 16 * 16;
    }
    SetClip(cx - kSpotSquare / 2, cy - kSpotSquare / 2, cx + kSpotSquare / 2, cy + kSpotSquare / 2);
}

void ClearBack() {
    if (!gBackPixels) return;
    // Clears whole screen rows at 2 bytes per pixel.
    for (int y = 0; y < gScreenHeight; ++y) std::memset(BackPixel(0, y), 0, size_t(gScreenWidth) * 2);
}
} // namespace

bool DrawMoneyNumber() {
    const bool talk = TalkRunsOnMap();
    const int window = gMapSeams.talkWindow ? gMapSeams.talkWindow() : 0;
    // The money number is hidden while a talk runs with window 8 or above, or while flag 81 is
    // set.
    if ((talk && window >= 8) || IsFlag(81)) return false;
    // gTalkVar[0] is capped at INT32_MAX so it fits the signed parameter.
    DrawPicNumber(636, 460, int32_t(std::min<uint32_t>(gTalkVar[0], INT32_MAX)));
    return true;
}

void RenderScene() {
    SetClip(0, 0, kViewWidth, kViewHeight);
    if (gViewFlags & kViewSpotClip) ClipToSpotSquare(false);
    const bool sequence = FrameSequenceRuns();
    // A running frame sequence replaces all map drawing for this frame.
    if (sequence) {
        PlayFrameSequence();
    } else {
        if (IsFlag(15) || IsFlag(19)) ClearBack();
        // During a map change the back buffer is cleared and only act layer 1 plays.
        if (gViewFlags & kViewMapChange) {
            ClearBack();
            PlayAct(1);
        } else {
            DrawMapPictures();
            // With flag 19 set and flag 72 clear, tiles, objects, acts and effects are clipped to
            // the spot square until the full view is restored below.
            if (IsFlag(19) && !IsFlag(72)) ClipToSpotSquare(true);
            DrawTileLayer();
            DrawObjects();
            PlayAct(0);
            DrawTObj();
            if (!IsFlag(72)) {
                DrawDriftingObjects();
                DrawFlashPixels();
                DrawSparkleDots();
                DrawParticleWeather();
                DrawStreakDrops();
                StepEffectObjects();
            }
            SetClip(0, 0, kViewWidth, kViewHeight);
            if (!IsFlag(72)) DrawCentredOverlay();
            PlayAct(1);
        }
    }
    // Both branches end at the full view clip, so the tint, particles, dialogs and overlays below
    // always cover the whole view.
    SetClip(0, 0, kViewWidth, kViewHeight);
    // The tint's countdown drops once per rendered frame.
    StepScreenTint(1);
    DrawParticles();
    if (gMapSeams.drawDialogs) gMapSeams.drawDialogs();
    drawRoleHead();
    DrawMoneyNumber();
    DrawInputOverlay();
    if (!IsFlag(9) && !IsFlag(10) && !IsFlag(81)) RefrashCursor();
    DrawCaption();
}

// ---- Route steps ----------------------------------------------------------------------

int FacingOfRouteCode(int code) { return code >= 0 && code < 8 ? kFacingOfCode[code] : -1; }

bool RouteCodeOffset(int code, int* dx, int* dy) {
    if (code < 0 || code >= 8) return false;
    *dx = kCodeDx[code];
    *dy = kCodeDy[code];
    return true;
}

bool MoveRoleCell(RoleRecord* role, int code) {
    int dx = 0, dy = 0;
    if (!RouteCodeOffset(code, &dx, &dy) || role->cellIndex < 0 || gMap.width == 0) return false;
    // cellIndex is row-major. Example: with width 40, cell 85 is (5, 2); code 3 moves it to (4,
    // 2), which is cell 84.
    const int cx = role->cellIndex % int(gMap.width) + dx, cy = role->cellIndex / int(gMap.width) + dy;
    // A bad code, a role with no cell, a map without width or a target outside the map all return
    // false and leave cellIndex unchanged.
    if (!CellInMap(cx, cy)) return false;
    role->cellIndex = cy * int(gMap.width) + cx;
    return true;
}

bool PlayerListener(int* x, int* y) {
    const RoleRecord* p = Player();
    // There is no listener position without a player or while no roles exist.
    if (!p || TotalRole == 0) return false;
    *x = p->x;
    *y = p->y;
    return true;
}

// ---- The frame ----------------------------------------------------------------------

void ReportRoleActOnce(const char* caption, const RoleRecord& r) {
    // A failure with the same act, qq and dir as the last report stays silent, so an act that
    // fails every frame gives a single box.
    if (gLastActReport.act == r.act.act && gLastActReport.qq == r.act.qq && gLastActReport.dir == r.act.dir) return;
    gLastActReport = {r.act.act, r.act.qq, r.act.dir};
    ActErrorBox(r.act.act, caption, kTextActErrGuid, int(r.guid), r.act.act, r.act.qq, r.act.dir);
}

namespace {

void StepPlayer(RoleRecord* p) {
    const PlayerStep& s = gPlayerStep;
    // The player moves by its step plus any push, while the camera follows only the step. A push
    // therefore moves the player without scrolling the view.
    p->x += (s.dx + s.pushDx) * s.step;
    p->y += (s.dy + s.pushDy) * s.step;
    MoveCamera(s.dx * s.step, s.dy * s.step);
}

void SettlePlayer(RoleRecord* p) {
    // Settling waits until the player is cell-aligned on both axes and active. Until then the step
    // stays set, and StepPlayer keeps moving each frame.
    if (p->x % kCellPixels != 0 || p->y % kCellPixels != 0 || !(p->flags & kRoleActive)) return;
    RebucketRole(p);
    // The marks leave the cell the step started from (outside the map the
    // role has no cell, as everywhere else).
    const PlayerStep& s = gPlayerStep;
    if (s.dx + s.pushDx != 0 || s.dy + s.pushDy != 0) MoveRoleMarks(p, s.dx + s.pushDx, s.dy + s.pushDy);
    // Clearing the step stops the player until a new step is set.
    gPlayerStep.dx = gPlayerStep.dy = gPlayerStep.pushDx = gPlayerStep.pushDy = 0;
    // The trail grows only when the settled point differs from its newest entry.
    if (p->x != gFollowTrailX[0] || p->y != gFollowTrailY[0]) {
        std::memmove(gFollowTrailX + 1, gFollowTrailX, sizeof(int32_t) * (kTrailLength - 1));
        std::memmove(gFollowTrailY + 1, gFollowTrailY, sizeof(int32_t) * (kTrailLength - 1));
        std::memmove(gFollowTrailFacing + 1, gFollowTrailFacing, sizeof(int32_t) * (kTrailLength - 1));
        gFollowTrailX[0] = p->x;
        gFollowTrailY[0] = p->y;
        gFollowTrailFacing[0] = p->act.dir;
    }
    TakeCellAttributes(p);
}
} // namespace

void Render() {
    if (gMap.width == 0 || gMap.height == 0) {
        // No map is loaded (the title screen, a failed load): the frame as it is.
        if (gDisplay.IsOpen() && gBackBuffer) gDisplay.Blt(gBackBuffer);
        return;
    }
    // Shared free acts are stepped from last to first. Entries whose act is 0 are skipped.
    for (int i = kFreeActs - 1; i >= 0; --i)
        if (gFreeActs[i].act != 0) TakeActData(&gFreeActs[i]);
    RoleRecord* p = TotalRole > gPlayerRole ? Player() : nullptr;
    // All movement happens before drawing, so the frame shows the new positions.
    if (p) StepPlayer(p);
    StepPathMoves();
    StepPartyMoves();
    StepCameraScroll();
    StepScreenShake();

    gBackPixels = LockBackBuffer(gBackBuffer);
    UnlockBackBuffer(gBackBuffer, gBackPixels);
    if (gBackPixels) {
        RenderScene();
        DrawStoryTimer(kStoryTimerX, kStoryTimerY, 0);
        if (gFloater && p) {
            SteerFloater(float(p->x + 16), float(p->y - 64));
            DrawFloater();
        }
        // The first two pixels of each back buffer row are zeroed before the frame is shown.
        for (int y = 0; y < gScreenHeight; ++y) BackPixel(0, y)[0] = BackPixel(0, y)[1] = 0;
        DrawMapDebugOverlay();
        if (gDisplay.IsOpen()) gDisplay.Blt(gBackBuffer);
    }
    if (p) {
        // Settling runs after the frame is shown, so a player that lands on a cell this frame is
        // rebucketed for the next one.
        SettlePlayer(p);
        // Only animated players without bit 0x40000000 advance their act here. A failed step is
        // reported once through ReportRoleActOnce.
        if ((p->flags & kRoleAnimated) && !(p->flags & 0x40000000) && !TakeActData(&p->act))
            ReportRoleActOnce("Act Err(PicPaint:Render:MRl)", *p);
    }
    StepTileAnimation();
    EndShakeFrame();
}

bool MapFrameHook() { return true; }

bool ServiceSound() {
    // One order for the whole game: the music picks its next track, then
    // finished effects give their voices back, then the streams step.
    gMusic.UpdateMusic();
    gSoundBank.UpdateSounds();
    gStreamPlayer.UpdateStreams();
    return true;
}

void ResetMapRender() {
    // The camera returns to the map's top-left view, and every other piece of render state is
    // emptied. Clearing gMapSeams removes the talk, window and dialog hooks until they are set
    // again.
    gCamera = {0, 0, kViewWidth, kViewHeight};
    gCameraScroll = {};
    gPlayerStep = {};
    gScreenTint = {};
    gMapTint = {};
    gViewFlags = 0;
    gTileAnimPeriod = 1;
    for (ActRecord& a : gFreeActs) a = ActRecord{};
    std::memset(gFollowTrailX, 0, sizeof gFollowTrailX);
    std::memset(gFollowTrailY, 0, sizeof gFollowTrailY);
    std::memset(gFollowTrailFacing, 0, sizeof gFollowTrailFacing);
    gMapSeams = {};
    gLastActReport = {};
}
