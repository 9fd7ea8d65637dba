/*
 * Draws the menus' scroll bar, the act-record variants, the sliding description box, the travel
 * list and a black screen, all through the shared act and fill routines. Each act drawer first
 * calls StepMenuAct, which advances the record. When that fails, it shows one error box per
 * distinct tag, act, qq and dir, and remembers each in gReported until ResetMenuWidgets clears
 * them. The sliding box works in steps: Open or Close sets a step, StepSlidingTextBox moves y by
 * that step each frame and then halves it, and DrawSlidingTextBox draws only while y is above the
 * closed line.
 */
#include "menu/frame/menu_widgets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/errorbox.h"
#include "draw/act_pack.h"
#include "draw/dialog_text.h"
#include "draw/display.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_lists.h"
#include "world/map/map_effects.h"

namespace {

constexpr uint32_t kBlendAlpha = 20;
constexpr uint32_t kBlendOutline = 36;
constexpr char kActErrorText[] = "\xB3]\xA9w\xBF\xF9\xBB~ \nact[%d] qq[%d] dir[%d]"; // "設定錯誤 \nact[%d] qq[%d] dir[%d]"

// Reports already shown: tag, act, qq and dir.
struct Reported {
    std::string tag;
    int32_t act, qq, dir;
};
// Searched linearly on every failure, and grows by one entry for each new combination.
std::vector<Reported> gReported;

} // namespace

bool StepMenuAct(ActRecord* record, const char* tag) {
    if (!record) return false;
    if (TakeActData(record)) return true;
    // A combination that was already reported returns false with no second box.
    for (const Reported& r : gReported)
        if (r.tag == tag && r.act == record->act && r.qq == record->qq && r.dir == record->dir) return false;
    gReported.push_back({tag, record->act, record->qq, record->dir});
    ActErrorBox(record->act, tag, kActErrorText, record->act, record->qq, record->dir);
    return false;
}

BarPlaces DrawBar(int x, int y, int h, uint32_t flags, float start, float end) {
    MenuActs& acts = gMenu.acts;
    ActRecord& track = acts.barTrack;
    ActRecord& thumb = acts.barThumb;
    ActRecord& capTop = acts.barTop;
    ActRecord& capBottom = acts.barBottom;
    // Fractions turn into pixels with truncation: y 208, h 184, start 0.25 and end 0.5 give
    // thumbTop 254, thumbBottom 300 and bottom 392.
    BarPlaces places{y, y + int(float(h) * start), y + int(float(h) * end), y + h};
    DrawFramedBox(x + 4, y - 12, 8, h + 24, kFillEighth, 0, 0, 0);
    // The thumb narrows the clip to its own span, so the old clip is saved and put back. The clip
    // is then opened to the full screen so that the caps, above y - 16 and below y + h, are not
    // cut.
    const ClipRect saved = gClip;
    SetClip(x, y, x + 32, y + h);
    track.act = thumb.act = 9002;
    track.qq = 28;
    thumb.qq = 29;
    // The track frame is tiled down the bar by its own height; the height > 0 check keeps the loop
    // from never ending.
    if (StepMenuAct(&track, "Act Err(Menu:DrawBar)") && track.height > 0)
        for (int ty = y; ty < y + h; ty += int(track.height)) DrawRecordFrame(track, x, ty, track.drawFlags, 0);
    if (StepMenuAct(&thumb, "Act Err(Menu:Prop:Render:bar)") && thumb.height > 0) {
        SetClip(x, places.thumbTop, x + 32, places.thumbBottom);
        for (int ty = places.thumbTop; ty < places.thumbBottom; ty += int(thumb.height))
            DrawRecordFrame(thumb, x + 3, ty, thumb.drawFlags, 0);
    }
    gClip = saved;
    SetClip(0, 0, gScreenWidth, gScreenHeight);
    capTop.act = capBottom.act = 9002;
    // A set bit lights a cap (qq 30 or 31); otherwise the plain cap is used (qq 26 or 27).
    capTop.qq = (flags & 1) ? 30 : 26;
    capBottom.qq = (flags & 2) ? 31 : 27;
    DrawActData(&capTop, x - 2, y - 16);
    DrawActData(&capBottom, x - 2, y + h);
    return places;
}

int DrawActGhost(ActRecord* record, int x, int y, int alpha, const char* tag) {
    if (!StepMenuAct(record, tag)) return 0;
    // Only bits 0, 1 and 31 of the record's flags are kept, and the alpha blend mode is added to
    // them.
    DrawRecordFrame(*record, x, y, (record->drawFlags & 0x80000003u) | kBlendAlpha, alpha);
    return 1;
}

int DrawActBorder(ActRecord* record, int x, int y) {
    if (!StepMenuAct(record, "Act Err(Menu::DrawActBorder)")) return 0;
    uint32_t white = MakeColour(31, 31, 31);
    const PicFrame* pic = GetTswPicture(record->picNumber, record->picFrame);
    // The outline is drawn only for an RLE frame that has no palette. It is offset by the hot spot
    // so that it lines up with the frame that DrawRecordFrame places at (x, y).
    if (pic && pic->data && !pic->palette && IsRleFrame(pic->data, pic->size)) {
        gCurPic = pic->data;
        DrawOutlined(x - int32_t(record->hotX), y - int32_t(record->hotY), pic->width, pic->height,
                     kBlendOutline | kFlagRle, &white);
    }
    DrawRecordFrame(*record, x, y, record->drawFlags & 0x80000003u, 0);
    return 1;
}

int DrawActAlpha(ActRecord* record, int x, int y, int alpha) {
    return DrawActGhost(record, x, y, alpha, "Act Err(Menu::DrawActAlpha)");
}

void OpenSlidingTextBox(SlidingTextBox* box) {
    box->y = kSlidingBoxClosedY;
    box->step = kSlidingBoxFirstStep;
    box->closing = false;
}

void CloseSlidingTextBox(SlidingTextBox* box) {
    // A box that is already closed is reset at once instead of slid.
    if (!SlidingTextBoxShown(*box)) return HideSlidingTextBox(box);
    box->step = kSlidingBoxFirstStep;
    box->closing = true;
}

void HideSlidingTextBox(SlidingTextBox* box) { *box = SlidingTextBox{}; }

void StepSlidingTextBox(SlidingTextBox* box) {
    if (box->step <= 0) return;
    if (box->closing) {
        // Closing from 340 with step 128 gives 468 (the step halves to 64), then the clamp to 480
        // stops it.
        box->y = std::min(kSlidingBoxClosedY, box->y + box->step);
        if (box->y == kSlidingBoxClosedY) box->step = 0;
    } else {
        // Opening from 480 gives 352 (the step becomes 64), then the clamp to 340 and step 0: two
        // frames in all.
        box->y = std::max(kSlidingBoxOpenY, box->y - box->step);
        if (box->y == kSlidingBoxOpenY) box->step = 0;
    }
    if (box->step > 1) box->step /= 2;
}

void DrawSlidingTextBox(const SlidingTextBox& box, const char* text) {
    if (!SlidingTextBoxShown(box)) return;
    const int y = box.y;
    SetClip(0, 0, gScreenWidth, gScreenHeight);
    // The band's height, 486 - y, shrinks as the box rises: at y 340 it starts at 332 and is 146
    // tall.
    FillMenuRect(216, y - 8, 388, 486 - y, 0, 0, 0, kFillEighth);
    DrawMenuFrame(220, y, 596, 470, true);
    if (text) DrawMessageBox(text, 220, y + 5, 5, 360);
}

void DrawTravelBox(const ListState& window) {
    DrawFramedBox(kTravelBoxX, kTravelBoxY, 162, 208, kFillQuarter, 0, 0, 0);
    const uint16_t ink = uint16_t(MakeColour(25, 23, 17));
    // Rows stop at whichever comes first: the window's shown count, 8 rows, or the end of
    // gTravelList.
    for (int i = 0; i < window.shown && i < kTravelBoxRows; ++i) {
        const size_t index = size_t(window.top + i);
        if (index >= gTravelList.size()) break;
        const int y = kTravelBoxY + kTravelEntryHeight * i;
        if (i == window.cursor) FillMenuRect(kTravelBoxX, y, kTravelEntryWidth, kTravelEntryHeight, 20, 13, 0, kFillGradient);
        if (gBackPixels)
            gFontMedium.DrawTextStr(gBackPixels, kTravelBoxX + 6, y + 4, gTravelList[index].name.c_str(), ink, kTextShadowed);
    }
    if (gTravelList.size() > size_t(kTravelBoxRows)) {
        const float total = float(gTravelList.size());
        // With 12 entries, top 4 and shown 8, the thumb spans 4/12 to 12/12 of the bar.
        DrawBar(550, 208, 184, 0, float(window.top) / total, float(window.top + window.shown) / total);
    }
}

void ShowBlackScreen() {
    Surface* back = gBackBuffer;
    uint16_t* pixels = back ? LockBackBuffer(back) : nullptr;
    // With no back buffer, or when the lock fails, nothing is cleared or shown.
    if (!pixels) return;
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    // Rows are cleared one at a time by pitch, because a row may be wider in bytes than width × 2
    // (two bytes per 16-bit pixel).
    for (int row = 0; row < back->height; ++row) std::memset(bytes + size_t(row) * size_t(back->pitch), 0, size_t(back->width) * 2);
    UnlockBackBuffer(back, pixels);
    gDisplay.Blt(gBackBuffer);
}

void ResetMenuWidgets() { gReported.clear(); }
