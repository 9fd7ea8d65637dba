// The battle's effect layers: the second-layer magic list and the roles'
// after-image lists, and the reset of the effect words.
#include "battle/effects/effect_layers.h"

#include <algorithm>
#include <cstring>

#include "base/errorbox.h"
#include "base/memory.h"
#include "base/settings.h"
#include "battle/effects/actor_effects.h"
#include "battle/role/roles.h"
#include "draw/draw_kernel.h"
#include "draw/rle.h"
#include "draw/surface.h"
#include "draw/tsw_pack.h"
#include "media/sound_bank.h"

// Keeps the battle's overlay effects: a global list of second-layer spell acts played at fixed
// screen points, per-role after-image lists that fade out, and a saved copy of the back buffer
// used as a still effect background. Each frame DrawSecondLayerMagic steps every node with
// TakeActData, plays its sound once and draws it. It unlinks finished or unsteppable nodes after
// the pass and collects frame events into gSecondLayerMark. UpdateActorEffects fades and draws one
// role's list, freeing images whose level reaches 0, and ResetEffectLayers drops the background,
// clears gEffects and frees both kinds of list.
EffectLayerState gEffects;
MagicLayerNode* gSecondLayerMagic = nullptr;
uint16_t gSecondLayerMark = 0;

namespace {

// "第二層" / "第二層魔法act號碼錯誤!!"
constexpr char kSecondLayerCaption[] = "\xB2\xC4\xA4G\xBCh";
constexpr char kSecondLayerActText[] = "\xB2\xC4\xA4G\xBCh\xC5]\xAAkact\xB8\xB9\xBDX\xBF\xF9\xBB~!!";

constexpr uint16_t kEventFollowUp = 0x20;
constexpr int kPanLeft = -48, kPanRight = 48;
constexpr uint32_t kBlendFade = 20;     // mode 20: translucent by gAlphaLevel
constexpr uint32_t kBlendTint = 16;     // mode 16: tinted by gTintRed ...

// The act last reported as unsteppable: reported once, not every frame.
struct StallReport {
    // Both fields start at -1, which no added node carries because AddSecondLayerMagic refuses
    // acts below 1, so the first stall after a reset is always traced.
    int32_t act = -1, qq = -1;
};
StallReport gStallReport;
// A bad act number is shown in a box once a battle; the list being full is
// traced once each time it fills.
bool gActNumberTold = false;
bool gFullTold = false;

// Walks the whole list on each call; AddSecondLayerMagic uses the count to hold the list at
// kSecondLayerMax nodes.
int CountNodes() {
    int n = 0;
    for (const MagicLayerNode* p = gSecondLayerMagic; p != nullptr; p = p->next) ++n;
    return n;
}

// Only a change of act or parameter from the last report is traced, so repeated failures of the
// same act and parameter, pass after pass, give a single trace.
void ReportStall(const ActRecord& rec) {
    if (gStallReport.act == rec.act && gStallReport.qq == rec.qq) return;
    gStallReport.act = rec.act;
    gStallReport.qq = rec.qq;
    TraceHook("second-layer act %d (parameter %d) cannot be stepped; removed", int(rec.act), int(rec.qq));
}

// A record with a sound id plays it at the global volume, panned left when the point lies left of
// x 320 and right otherwise. The id is then cleared so the next pass does not play it again unless
// the record gets a new id.
void PlayNodeSound(ActRecord& rec, int16_t x) {
    if (rec.soundId == 0) return;
    PlaySfx(rec.soundId, int(gSfxVolume));
    SetSfxPan(rec.soundId, x < 320 ? kPanLeft : kPanRight);
    rec.soundId = 0;
}

// Draws the node's current frame at its point minus the record's origin; nothing is drawn when the
// record names no picture or there is no back buffer.
void DrawNode(MagicLayerNode& n) {
    ActRecord& rec = n.rec;
    const PicFrame* frame = rec.picNumber != 0 ? GetTswPicture(rec.picNumber, rec.picFrame) : nullptr;
    // The mirror is applied to this frame's copy of the flags and origin: the
    // record keeps the act's own values for the next step.
    uint32_t flags = rec.drawFlags & ~kFlagRle;
    // The origin fields are read as signed 16-bit values, so a stored origin above 32767 becomes
    // negative.
    int32_t hotX = static_cast<int16_t>(rec.hotX);
    const int32_t hotY = static_cast<int16_t>(rec.hotY);
    if (n.mirror == 1) {
        flags ^= kFlagMirror;
        // Mirroring measures the origin from the right edge: a frame 40 wide with hotX 10 is drawn
        // at x - 30, so the origin stays on the node's point. An origin of 0 is left unchanged.
        if (hotX != 0 && frame != nullptr) hotX = int32_t(frame->width) - hotX;
    }
    if (frame != nullptr && gBackPixels != nullptr) DrawFrame(frame, n.x - hotX, n.y - hotY, flags, rec.alpha);
}

}  // namespace

// ---- Second-layer magic ------------------------------------------------------

void ResetSecondLayerMark() { gSecondLayerMark = 0; }

// Returns 1 only when a node is appended; 0 for an act below 1, a full list or a failed
// allocation.
int AddSecondLayerMagic(int act, uint32_t param, uint16_t x, uint16_t y, uint32_t mirror) {
    if (act < 1) {
        // A node without an act could never be stepped: it is not added.
        if (!gActNumberTold) ErrorBox(kSecondLayerCaption, "%s", kSecondLayerActText);
        gActNumberTold = true;
        return 0;
    }
    if (CountNodes() >= kSecondLayerMax) {
        if (!gFullTold) TraceHook("second-layer act %d refused: %d acts are running", act, kSecondLayerMax);
        gFullTold = true;
        return 0;
    }
    // Passing the count check re-arms the full-list report, so the next time the list fills it is
    // traced again.
    gFullTold = false;
    // The node arrives zeroed, so remove, events and the record's other fields start at 0; only
    // the saved act, parameter and direction are set to -1 below.
    auto* node = static_cast<MagicLayerNode*>(AllocZero(int(sizeof(MagicLayerNode))));
    if (node == nullptr) return 0;
    node->rec.act = act;
    node->rec.qq = int32_t(param);
    node->rec.savedAct = node->rec.savedQq = node->rec.savedDir = -1;
    node->mirror = mirror;
    node->x = static_cast<int16_t>(x);
    node->y = static_cast<int16_t>(y);
    // Appending at the tail keeps start order, and a node added while DrawSecondLayerMagic walks
    // the list is reached later in that same walk.
    MagicLayerNode** tail = &gSecondLayerMagic;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    return 1;
}

// Removal is deferred: nodes are only flagged during the walk and unlinked afterwards, because
// AddSecondLayerMagic can append mid-walk while the loop holds a pointer into the list.
void DrawSecondLayerMagic() {
    // The mark is cleared at the start of every pass, so it holds only the events of the frames
    // stepped in this pass.
    ResetSecondLayerMark();
    if (gSecondLayerMagic == nullptr) return;
    for (MagicLayerNode* n = gSecondLayerMagic; n != nullptr; n = n->next) {
        ActRecord& rec = n->rec;
        if (TakeActData(&rec) == 0) {
            ReportStall(rec);
            n->remove = 1;
            continue;
        }
        // A frame with the follow-up bit starts its follow-up at the node's point and mirror; its
        // other event bits are cleared with it and never reach the mark.
        if (rec.events & kEventFollowUp) {
            if (rec.followAct != 0) {
                if (int32_t(rec.followAct) == rec.act && int32_t(rec.followQq) == rec.qq) {
                    // An act that starts itself would start a new copy every
                    // pass (and within the pass, for ever).
                    TraceHook("second-layer act %d starts itself as its follow-up; not started", int(rec.act));
                } else {
                    AddSecondLayerMagic(int(rec.followAct), rec.followQq, uint16_t(n->x), uint16_t(n->y), n->mirror);
                }
            }
            rec.events = 0;
        } else if (rec.events != 0) {
            // Other events are OR-ed together, so one node raising 1 and another raising 4 leave a
            // mark of 5.
            gSecondLayerMark |= rec.events;
            rec.events = 0;
        }
        PlayNodeSound(rec, n->x);
        DrawNode(*n);
        // A node whose act reports done is still drawn on this last frame and then unlinked below.
        if (rec.done == 1) n->remove = 1;
    }
    // The pointer-to-link walk unlinks flagged nodes in place, the head included, without a
    // separate previous pointer.
    MagicLayerNode** link = &gSecondLayerMagic;
    while (*link != nullptr) {
        MagicLayerNode* n = *link;
        if (n->remove == 1) {
            *link = n->next;
            FreeMem(n);
        } else {
            link = &n->next;
        }
    }
}

int IsSecondLayerMagicEmpty() { return gSecondLayerMagic == nullptr ? 1 : 0; }

int16_t GetSecondLayerMark() { return static_cast<int16_t>(gSecondLayerMark); }

// Also clears the stall record and both report flags, so after this a bad act number or a full
// list is reported again.
void FreeSecondLayerMagic() {
    while (gSecondLayerMagic != nullptr) {
        MagicLayerNode* n = gSecondLayerMagic;
        gSecondLayerMagic = n->next;
        FreeMem(n);
    }
    gSecondLayerMark = 0;
    gStallReport = StallReport{};
    gActNumberTold = gFullTold = false;
}

// ---- After-images ------------------------------------------------------------

int AddActorEffect(ActorEffectList* list, const ActorEffectNode* record) {
    // Returns 1 when the record is copied and appended. With bit 0 of options set, a record
    // showing the same picture and frame as the last one added, or carrying the same key, is
    // refused with 0.
    if (list == nullptr || record == nullptr) return 0;
    if ((record->options & 1) &&
        ((record->picture == list->lastPicture && record->frame == list->lastFrame) || record->key == list->lastKey))
        return 0;
    auto* node = static_cast<ActorEffectNode*>(AllocZero(int(sizeof(ActorEffectNode))));
    if (node == nullptr) return 0;
    *node = *record;
    node->next = nullptr;
    // The fading draw's alpha table has 17 levels, and a fade that takes
    // nothing would keep the image for ever.
    node->level = std::clamp<int16_t>(node->level, 0, kAfterImageLevelMax);
    if (node->fade < 1) node->fade = 1;
    ActorEffectNode** tail = &list->first;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    ++list->count;
    // These fields remember this copy for the next call's duplicate check.
    list->lastPicture = record->picture;
    list->lastFrame = record->frame;
    list->lastKey = record->key;
    return 1;
}

// Each update subtracts fade from the level before drawing: level 16 with fade 4 draws at 12, 8, 4
// and finally 0, and the image is freed on that fourth update. An image added at level 0 is drawn
// once and freed.
int UpdateActorEffects(ActorEffectList* list) {
    if (list == nullptr) return 1;
    ActorEffectNode** link = &list->first;
    while (*link != nullptr) {
        ActorEffectNode* n = *link;
        const PicFrame* frame = GetTswPicture(n->picture, n->frame);
        if (n->level > 0) n->level = static_cast<int16_t>(std::max(0, n->level - n->fade));
        const bool draw = frame != nullptr && gBackPixels != nullptr;
        // The record's own mode bits and RLE flag are removed so only the blend mode chosen here
        // applies.
        const uint32_t flags = n->drawFlags & ~(kModeBits | kFlagRle);
        if (draw) DrawFrame(frame, n->x, n->y, flags | kBlendFade, n->level);
        if (n->level > 0) {
            if (draw) {
                // The tint globals are set only around the tinted draw and zeroed after it, so
                // later draws are not tinted.
                gTintRed = n->tint[0];
                gTintGreen = n->tint[1];
                gTintBlue = n->tint[2];
                DrawFrame(frame, n->x, n->y, flags | kBlendTint, 0);
                gTintRed = gTintGreen = gTintBlue = 0;
            }
            link = &n->next;
        } else {
            *link = n->next;
            // The count is kept from going below 0.
            if (list->count > 0) --list->count;
            FreeMem(n);
        }
    }
    // Always 1, a null list included.
    return 1;
}

int IsEffectListEmpty(const ActorEffectList* list) { return list == nullptr || list->first == nullptr ? 1 : 0; }

// Resetting the whole list clears the count and the last-added fields, so the duplicate check no
// longer compares against a freed image's values.
void FreeActorEffects(ActorEffectList* list) {
    if (list == nullptr) return;
    while (list->first != nullptr) {
        ActorEffectNode* n = list->first;
        list->first = n->next;
        FreeMem(n);
    }
    *list = ActorEffectList{};
}

// ---- Reset -------------------------------------------------------------------

void KeepEffectBackground() {
    // The surface is made once at the back buffer's size and reused by every later call.
    if (!gBackBuffer) return;
    if (!gEffects.field) gEffects.field = CreateSurface(gBackBuffer->width, gBackBuffer->height);
    CopySurface(gEffects.field, gBackBuffer);
}

bool PutEffectBackground() {
    // False when nothing was kept or there is no back buffer; the back buffer is then left as
    // drawn.
    if (!gEffects.field || !gBackBuffer) return false;
    CopySurface(gBackBuffer, gEffects.field);
    return true;
}

void DropEffectBackground() {
    FreeSurface(gEffects.field);
    gEffects.field = nullptr;
}

void ResetEffectLayers() {
    // The surface is freed before gEffects is reset, because the reset overwrites the field
    // pointer and the surface could then no longer be freed.
    DropEffectBackground();
    gEffects = EffectLayerState{};
    FreeSecondLayerMagic();
    // Every man and monster role's list is freed, whether or not the role took part.
    for (ManRole& r : gManRoles) FreeActorEffects(&r.afterImages);
    for (MonRole& r : gMonRoles) FreeActorEffects(&r.afterImages);
}
