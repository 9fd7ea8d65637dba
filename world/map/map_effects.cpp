/*
 * Draws and advances the map's per-frame effects, each kept in a global list or table: act
 * objects, free-moving objects, role heads, line wipes, captions, map pictures, chimney smoke and
 * ripples. Each function steps its items by one frame, draws them, and erases the finished ones in
 * the same call, so an item is removed only after its last frame is drawn. StepMapAct advances an
 * act record and reports a missing stream once. StepScreenShake shifts gCamera for one frame and
 * EndShakeFrame must follow in that frame to put it back. RefrashCursor places the cursor and
 * slides the menu button, and ResetMapEffects empties everything for a new map.
 */
#include "world/map/map_effects.h"

#include <algorithm>
#include <cstring>

#include "base/errorbox.h"
#include "base/game_state.h"
#include "base/input.h"
#include "base/random.h"
#include "draw/colour_ops.h"
#include "draw/draw_kernel.h"
#include "draw/text_colours.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "media/sound_bank.h"
#include "world/dialog/name_entry.h"
#include "world/map/map.h"
#include "world/map/map_archive.h"
#include "world/map/map_render.h"
#include "world/map/map_texts.h"
#include "world/requests.h"
#include "world/role/role_record.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"

std::vector<PlayActObject> gPlayActLists[2];
std::vector<FreeObject> gTObjList;
std::vector<RoleHead> gRoleHeads;
std::vector<LineWipe> gParticleLists;
std::vector<std::unique_ptr<cRipple>> gEffectObjects;
ScreenShake gShake;
MapCursor gMapCursor;
bool gPlayerWalking = false;
std::vector<Caption> gCaptions;
Chimney gChimneys[kChimneys];
int gChimneyCount = 0;
ActRecord gSmokeAct;

namespace {

// After this many frames without walking, the menu button slides one pixel per frame out to
// kMenuButtonIn; walking slides it back toward 0.
constexpr int kMenuButtonIdle = 17;
constexpr int kMenuButtonIn = -32;
// Caption rows are 24 pixels apart and right-aligned on an assumed width of 11 pixels per
// character.
constexpr int kCaptionStep = 24;
constexpr int kCaptionCharWidth = 11;
constexpr int32_t kEffectActs = 9003;  // the act entry of the smoke and the spotlight
constexpr int32_t kSmokeQq = 59;
constexpr int32_t kCursorActs = 9001;  // the act entry of the cursor and the menu button

} // namespace

// Draws a record's current frame at (x, y) less its hot spot.
void DrawRecordFrame(const ActRecord& a, int32_t x, int32_t y, uint32_t flags, int alpha) {
    // Subtracting the hot spot makes (x, y) the point the frame is anchored on, not its top-left
    // corner.
    DrawPictureFrame(a.picNumber, a.picFrame, x - int32_t(a.hotX), y - int32_t(a.hotY), flags, alpha);
}

namespace {
// An act whose stream is missing is reported once (until another fails).
struct Reported {
    // The act, qq and dir of the last stream reported; -1 matches no real request.
    int32_t act = -1, qq = -1, dir = -1;
} gReported;
} // namespace

// Returns true when TakeActData advanced the record. A failure shows a box only when its act, qq
// or dir differs from the last one reported, so a stream failing every frame shows a single box.
bool StepMapAct(ActRecord* a, const char* caption) {
    if (TakeActData(a)) return true;
    if (gReported.act != a->act || gReported.qq != a->qq || gReported.dir != a->dir) {
        gReported = {a->act, a->qq, a->dir};
        ActErrorBox(a->act, caption, kTextActErr, a->act, a->qq, a->dir);
    }
    return false;
}

// ---- Act objects ---------------------------------------------------------------------

void PlayAct(int list) {
    if (list < 0 || list > 1) return;
    auto& objects = gPlayActLists[list];
    for (PlayActObject& o : objects) {
        StepMapAct(&o.act, "Act Err(PicPaint:PlayAct)");
        DrawRecordFrame(o.act, o.x, o.y, o.flags | (o.act.drawFlags & 3), o.alpha);
        // A sound raised by the act moves into the object's own field and plays once, at map
        // coordinates found by adding the camera to the screen position.
        if (o.act.soundId) o.sound = o.act.soundId, o.act.soundId = 0;
        if (o.sound) {
            PlaySfxAt(o.sound, o.x + gCamera.left, o.y + gCamera.top);
            o.sound = 0;
        }
    }
    // Objects whose act reports done == 1 are dropped after their final frame has been drawn.
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const PlayActObject& o) { return o.act.done == 1; }),
                  objects.end());
}

void DrawTObj() {
    for (FreeObject& o : gTObjList) {
        // Free objects sit in map coordinates; the act steps even when off screen, but the frame
        // is drawn only inside a margin around the view.
        const int32_t sx = int32_t(o.x) - gCamera.left, sy = int32_t(o.y) - gCamera.top;
        StepMapAct(&o.act, "Act Err(PicPaint:DrawTObj)");
        if (sx > -72 && sx < 712 && sy > -72 && sy < 552) DrawRecordFrame(o.act, sx, sy, o.flags, o.alpha);
        if (o.hold == 0) {
            o.x += o.dx;
            o.y += o.dy;
        }
    }
    gTObjList.erase(std::remove_if(gTObjList.begin(), gTObjList.end(),
                                   [](const FreeObject& o) {
                                       // A moving object goes once it is within 32 pixels of its
                                       // target on both axes; a held one is never removed here.
                                       return o.hold == 0 && std::abs(int32_t(o.x) - o.targetX) < 32 &&
                                              std::abs(int32_t(o.y) - o.targetY) < 32;
                                   }),
                    gTObjList.end());
}

int16_t EaseHead(int16_t x, int16_t target) {
    // Each call closes two thirds of the gap and snaps when less than 2 remains: from 0 toward 90
    // it gives 60, 80, 86, 88, then 90.
    const int step = (target - x) * 2 / 3;
    if (step > -2 && step < 2) return target;
    return int16_t(x + step);
}

void drawRoleHead() {
    for (RoleHead& h : gRoleHeads) {
        StepMapAct(&h.act, "Act Err(PicPaint:drawRoleHead)");
        DrawRecordFrame(h.act, h.x, h.y, h.flags, h.alpha);
        // With zero speed in the low 15 bits the head eases toward targetX. Otherwise it moves by
        // speed, and speed triples each frame within ±16384, so 2 becomes 6, 18, 54.
        if ((h.speed & 0x7FFF) == 0) {
            h.x = EaseHead(h.x, h.targetX);
        } else {
            h.x = int16_t(std::clamp<int32_t>(h.x + h.speed, -32768, 32767));
            h.speed = int16_t(std::clamp<int32_t>(h.speed * 3, -16384, 16383));
        }
    }
    gRoleHeads.erase(std::remove_if(gRoleHeads.begin(), gRoleHeads.end(),
                                    [](const RoleHead& h) { return (h.speed & 0x7FFF) != 0 && (h.x <= -120 || h.x >= 760); }),
                     gRoleHeads.end());
}

// ---- Line wipes --------------------------------------------------------------------------

namespace {
// One wipe's rows this frame; true when the wipe is finished and goes.
bool StepWipe(LineWipe& w) {
    // Only rows present in both arrays are stepped and drawn.
    const int rows = int(std::min(w.start.size(), w.length.size()));
    bool allDone = true;
    for (int i = 0; i < rows; ++i) {
        int16_t& s = w.start[size_t(i)];
        int16_t& n = w.length[size_t(i)];
        switch (w.state) {
        // Hold keeps every row full width. Grow and Close end in Hold once every row is full, and
        // Open and Shrink end the wipe.
        case kWipeHold: s = 0; n = w.width; break;
        case kWipeGrow:
            // Grow lengthens each row by 48 plus a random even amount, capped at the width.
            n = int16_t(std::min<int>(w.width, n + 48 + 2 * Random(6)));
            allDone &= n >= w.width;
            break;
        case kWipeClose:
            // Close moves each row's start left toward 0, with the length covering the rest of the
            // width.
            s = int16_t(std::max(0, s - 48 - 2 * Random(24)));
            n = int16_t(w.width - s);
            allDone &= s == 0;
            break;
        case kWipeOpen:
            // Open moves each start right toward the width, keeping at least 2 pixels of length
            // until the row is gone.
            s = int16_t(std::min<int>(w.width, s + 48 + 2 * Random(48)));
            n = int16_t(std::max(2, w.width - s));
            allDone &= s >= w.width;
            break;
        case kWipeShrink:
            // Shrink shortens each row until it is down to 2 pixels.
            n = int16_t(n - 48 - 2 * Random(48));
            if (n < 3) n = 2;
            allDone &= n <= 2;
            break;
        default: allDone = false; break;
        }
    }
    // Each row is a run blended at a quarter weight with the wipe's colour.
    const uint32_t colour = w.colour >= 0 && w.colour < kTextColourCount ? gTextColours[w.colour] : 0;
    for (int i = 0; i < rows && gBackPixels; ++i) {
        const int y = w.y + i;
        // Rows and runs are cut to the clip rectangle, and nothing is drawn without a back buffer.
        if (y < gClip.top || y >= gClip.top + gClip.height) continue;
        const int x0 = std::max<int>(gClip.left, w.x + w.start[size_t(i)]);
        const int x1 = std::min<int>(gClip.left + gClip.width, w.x + w.start[size_t(i)] + w.length[size_t(i)]);
        if (x1 > x0) BlendColourQuarter(BackPixel(x0, y), colour, x1 - x0);
    }
    if (allDone && w.state == kWipeGrow) w.state = kWipeHold;
    if (allDone && w.state == kWipeClose) w.state = kWipeHold;
    return allDone && (w.state == kWipeOpen || w.state == kWipeShrink);
}
} // namespace

void DrawParticles() {
    // remove_if calls StepWipe once per wipe, so each wipe is stepped and drawn exactly once per
    // frame before the finished ones are dropped.
    gParticleLists.erase(std::remove_if(gParticleLists.begin(), gParticleLists.end(), StepWipe), gParticleLists.end());
}

// ---- Shake -------------------------------------------------------------------------------

void SetShakeTable(const int16_t* words, size_t count, int32_t period) {
    gShake.table.clear();
    size_t n = 0;
    while (n < count && uint16_t(words[n]) != kShakeEnd) ++n;
    n &= ~size_t(1);  // whole pairs only
    gShake.table.assign(words, words + n);
    gShake.table.push_back(int16_t(kShakeEnd));
    gShake.index = 0;
    // Each pair holds for `period` frames, at least 1.
    gShake.period = std::max(1, period);
    gShake.hold = gShake.period;
}

void StopShake() {
    // The table is kept and only its first word is marked, so ShakeRuns turns false at once.
    if (!gShake.table.empty()) gShake.table[0] = int16_t(kShakeEnd);
}

bool ShakeRuns() { return !gShake.table.empty() && uint16_t(gShake.table[0]) != kShakeEnd; }

void StepScreenShake() {
    gShake.shaken = false;
    if (!ShakeRuns()) return;
    // The index wraps to 0 at the end marker, or when fewer than two words remain, so the pattern
    // repeats until stopped.
    if (gShake.index + 1 >= gShake.table.size() || uint16_t(gShake.table[gShake.index]) == kShakeEnd) gShake.index = 0;
    const int16_t dx = gShake.table[gShake.index], dy = gShake.table[gShake.index + 1];
    if (--gShake.hold < 1) {
        gShake.index += 2;
        gShake.hold = gShake.period;
    }
    // The unshaken camera is saved so EndShakeFrame can restore it after this frame is drawn.
    gShake.baseLeft = gCamera.left;
    gShake.baseTop = gCamera.top;
    gCamera.left += dx;
    gCamera.right += dx;
    gCamera.top += dy;
    gCamera.bottom += dy;
    gShake.shaken = true;
}

void EndShakeFrame() {
    if (!gShake.shaken) return;
    // Right and bottom are rebuilt from the saved corner and the view size rather than saved
    // themselves.
    gCamera = {gShake.baseLeft, gShake.baseTop, gShake.baseLeft + kViewWidth, gShake.baseTop + kViewHeight};
    gShake.shaken = false;
}

// ---- Cursor --------------------------------------------------------------------------------

void RefrashCursor() {
    MapCursor& c = gMapCursor;
    // The cursor stands where the pointer was read this frame.
    c.x = gKeyInput.mouseX;
    c.y = gKeyInput.mouseY;
    int32_t want = int32_t(gCursorShape);
    if (gInput.IsKeyDown(0x2E)) want = 15;
    const bool talk = gMapSeams.talkRuns && gMapSeams.talkRuns();
    // The menu button slides and draws only while no menu request is pending; a pointer in the
    // top-right corner with the mouse active and no talk running posts one.
    if (gMenuRequest == 0) {
        if (!gPlayerWalking) {
            ++c.idle;
            if (c.idle >= kMenuButtonIdle) c.offset = std::max(kMenuButtonIn, c.offset - 1);
        } else {
            c.idle = 0;
            c.offset = std::min(0, c.offset + 1);
        }
        if (c.mouseActive && c.x >= 611 && c.y <= 23 && !talk) gMenuRequest = 0x80000001u;
        const int window = gMapSeams.talkWindow ? gMapSeams.talkWindow() : 0;
        // The button is hidden while a talk runs with a window above 7.
        if (!(talk && window > 7) && c.button.act != 0) {
            StepMapAct(&c.button, "Act Err(RefrashCursor)");
            DrawRecordFrame(c.button, 642 + c.offset, 0, c.button.drawFlags, 0);
        }
    }
    // A change of shape restarts the cursor's act with the shape as its qq, so the new animation
    // starts from its beginning.
    if (want != c.shownAct) {
        c.shownAct = want;
        ResetActRecord(&c.act);
        c.act.act = kCursorActs;
        c.act.qq = want;
    }
    // With act 0 no cursor is drawn at all.
    if (c.act.act == 0) return;
    if (StepMapAct(&c.act, "Act Err(RefrashCursor)")) DrawRecordFrame(c.act, c.x, c.y, c.act.drawFlags, 0);
}

// ---- Captions and map pictures ------------------------------------------------------------------

void DrawCaption() {
    int row = 0;
    for (Caption& c : gCaptions) {
        // Text is drawn only when flag 14 is clear and the font is ready, but frames count down
        // regardless, so captions still expire unseen.
        if (!IsFlag(14) && gBackPixels && gFontMedium.HasCache()) {
            const int x = kViewWidth - kCaptionCharWidth * int(c.text.size());
            gFontMedium.DrawTextStr(gBackPixels, x, 8 + kCaptionStep * row, c.text.c_str(),
                                    uint16_t(gTextColours[0]), 0);
        }
        --c.frames;
        ++row;
    }
    gCaptions.erase(std::remove_if(gCaptions.begin(), gCaptions.end(), [](const Caption& c) { return c.frames <= 0; }),
                    gCaptions.end());
}

namespace {
// One axis of a map picture: the offset into the picture at the overlap.
int32_t PictureOffset(int32_t camLo, int32_t camHi, int32_t picLo, int32_t rate, int32_t overlapScreenLo) {
    // Rate 8 pins the picture to the map, so the offset is how far the camera starts past it.
    // Other rates scroll it by rate/16 of the camera's far edge: camHi 700, picLo 100 and rate 4
    // give 150.
    if (rate == 8) return camLo > picLo ? camLo - picLo : 0;
    int32_t off = (camHi - picLo) * rate / 16;
    if (camLo < picLo) off += overlapScreenLo;
    return off;
}
} // namespace

void DrawMapPictures() {
    for (const MapPicture& p : gMapPictures) {
        // The picture's area reaches 16 pixels past its right and bottom values.
        const int32_t right = p.right + 16, bottom = p.bottom + 16;
        const int32_t l = std::max<int32_t>(gCamera.left, p.left), t = std::max<int32_t>(gCamera.top, p.top);
        const int32_t r = std::min<int32_t>(gCamera.right, right), b = std::min<int32_t>(gCamera.bottom, bottom);
        if (l >= r || t >= b) continue;
        const int32_t sl = l - gCamera.left, st = t - gCamera.top;
        // Drawing is clipped to the part of the picture inside the view, then the clip goes back
        // to the whole view.
        SetClip(sl, st, r - gCamera.left, b - gCamera.top);
        const int32_t ox = PictureOffset(gCamera.left, gCamera.right, p.left, p.rateX, sl);
        const int32_t oy = PictureOffset(gCamera.top, gCamera.bottom, p.top, p.rateY, st);
        gCurPic = p.picture;
        DrawPic(sl - ox, st - oy, p.width, p.height, kFlagRle);
        SetClip(0, 0, kViewWidth, kViewHeight);
    }
}

// ---- Chimneys ---------------------------------------------------------------------------------------

void SpawnNearEffect(int32_t x, int32_t y, uint16_t guid) {
    // Smoke is handled only within 64 pixels of the view; one wind value is shared by every puff
    // this frame.
    if (x < gCamera.left - 64 || x > gCamera.right + 64 || y < gCamera.top - 64 || y > gCamera.bottom + 64) return;
    const int wind = Random(5) - 3;
    // The smoke act is set up once and then stepped on every call.
    if (gSmokeAct.act == 0) {
        ResetActRecord(&gSmokeAct);
        gSmokeAct.act = kEffectActs;
        gSmokeAct.qq = kSmokeQq;
    }
    TakeActData(&gSmokeAct);
    const bool map50 = gCurrentMap == 50;
    for (int i = 0; i < gChimneyCount && i < kChimneys; ++i) {
        Chimney& c = gChimneys[i];
        if (c.guid != guid) continue;
        c.x = uint16_t(x);
        c.y = uint16_t(y);
        // Every chimney with this guid moves to (x, y) and, when Random(1000) exceeds 250, starts
        // a new puff.
        c.flags = Random(1000) > 250 ? 1 : 0;
        if (c.flags & 1)
            c.puffs.insert(c.puffs.begin(), SmokePuff{(c.x - 8 + Random(16)) * 16, c.y, Random(16) - 8, -1,
                                                      map50 ? Random(16) + 16 : Random(30) + 30});
        for (SmokePuff& p : c.puffs) {
            p.y += p.dy;
            p.x += p.dx + wind;
            if (Random(1000) > 50) --p.life;
            if (p.life < 1) continue;
            if (map50) {
                // The tint follows the puff's life and is cleared after each puff, so later
                // drawing is not tinted.
                gTintRed = p.life - 30;
                gTintGreen = p.life - 38;
                gTintBlue = p.life - 50;
            } else {
                gTintRed = gTintGreen = gTintBlue = p.life / 2 - 30;
            }
            DrawRecordFrame(gSmokeAct, p.x / 16 - gCamera.left, p.y - gCamera.top, 16 | (gSmokeAct.drawFlags & 3), 0);
            gTintRed = gTintGreen = gTintBlue = 0;
        }
        c.puffs.erase(std::remove_if(c.puffs.begin(), c.puffs.end(), [](const SmokePuff& p) { return p.life < 1; }),
                      c.puffs.end());
    }
}

void StepEffectObjects() {
    // Each ripple distorts the frame as drawn so far; a calm one goes.
    if (!gBackPixels) return;
    for (auto& ripple : gEffectObjects) {
        // A ripple larger than the screen is skipped this frame but kept.
        if (ripple->pictureWidth > gScreenWidth || ripple->pictureHeight > gScreenHeight) continue;
        ripple->CopyRipple(gBackPixels, gScreenPitch);
        ripple->DrawRipple(gBackPixels, gScreenPitch);
        // A ripple that StepRipple reports finished is freed, and the erase below drops any with
        // no fields left.
        if (ripple->StepRipple()) ripple->FreeRipple();
    }
    gEffectObjects.erase(std::remove_if(gEffectObjects.begin(), gEffectObjects.end(),
                                        [](const std::unique_ptr<cRipple>& r) { return r->fields == nullptr; }),
                         gEffectObjects.end());
}

// ---- Text entry ------------------------------------------------------------------------------------

void DrawInputOverlay() {
    if (gGameMode & kModeTextEntry) NameEntryFrame();
}

void ResetMapEffects() {
    for (auto& l : gPlayActLists) l.clear();
    gTObjList.clear();
    gRoleHeads.clear();
    gParticleLists.clear();
    gEffectObjects.clear();
    gShake = ScreenShake{};
    gMapCursor = MapCursor{};
    gPlayerWalking = false;
    gCaptions.clear();
    for (Chimney& c : gChimneys) c = Chimney{};
    gChimneyCount = 0;
    gSmokeAct = ActRecord{};
    // Clearing the last report lets a stream that failed before show its box again on the new map.
    gReported = {};
    ResetWeatherForMap();
}
