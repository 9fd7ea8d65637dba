// The shop's picture: the darkened map, the money, the choice box or the
// list with its totals, the members' portraits with the comparison, and the
// open question.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "draw/display.h"
#include "draw/draw_kernel.h"
#include "draw/pic_number.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/status_panel.h"
#include "menu/menu_services.h"
#include "menu/shop/shop.h"
#include "menu/shop/shop_texts.h"
#include "world/party/item_list.h"
#include "world/talk_state.h"
#include "world/walk/key_state.h"

namespace {

constexpr int kCursorMenu = 13;
constexpr uint16_t kItemPictures = 59;
// Row n of the list is drawn at y = kRowY + kRowStep * n, so row 0 sits at 64 and row 3 at 139.
constexpr int kRowY = 64, kRowStep = 25;

uint16_t Colour(int r, int g, int b) { return uint16_t(MakeColour(r, g, b)); }

// Drawing is skipped while gBackPixels is null; the default colour is the menus' usual text
// colour.
void Text(cTextFont& font, int x, int y, const char* text, uint16_t colour = Colour(25, 23, 17)) {
    if (gBackPixels) font.DrawTextStr(gBackPixels, x, y, text, colour, kTextShadowed);
}

// Takes two corners and passes width and height, so Box(420, 10, 620, 38) frames a 200 x 28 area.
void Box(int left, int top, int right, int bottom) {
    DrawFramedBox(left, top, right - left, bottom - top, kFillEighth, 0, 0, 0);
}

void Highlight(int x, int y, int width, int height) { FillMenuRect(x, y, width, height, 20, 13, 0, kFillGradient); }

// The table's name of the item, or the record's own.
const char* NameOf(const ItemRecord* r) {
    // Falls back to the record's own name when the table gives an empty string.
    const char* name = ItemName(r);
    return name[0] ? name : r->obj.name;
}

// The saved background is copied straight in only when it holds exactly one value per pixel and
// the rows have no padding (pitch equals width times two bytes); otherwise the screen gets a plain
// darkened fill.
void DrawBackground(uint16_t* pixels) {
    const size_t count = size_t(gBackBuffer->width) * size_t(gBackBuffer->height);
    if (gShop.background.size() == count && gBackBuffer->pitch == gBackBuffer->width * 2)
        std::copy(gShop.background.begin(), gShop.background.end(), pixels);
    else
        FillMenuRect(0, 0, gBackBuffer->width, gBackBuffer->height, 0, 0, 0, kFillEighth);
}

void DrawMoney() {
    Box(420, 10, 620, 38);
    // Money is capped at kShopMoneyMax before the cast to int32_t, so large values never show
    // wrapped.
    DrawPicNumber(612, 16, int32_t(std::min<uint32_t>(gTalkVar[0], kShopMoneyMax)));
}

void DrawChoices() {
    Box(180, 300, 476, 346);
    Text(gFontLarge, 190, 302, kShopTextGreeting);
    // Each choice sits 55 pixels right of the previous one: choice 0 lights x = 276 and choice 1
    // lights x = 331.
    Highlight(276 + 55 * int(ShopChoiceOf()), 324, 48, 22);
    Text(gFontLarge, 286, 325, kShopTextChoices);
}

void DrawRow(const ItemRecord* r, int row, bool selected) {
    // The selected row is drawn one pixel up and one pixel left of its place.
    const int y = kRowY + kRowStep * row - (selected ? 1 : 0);
    const int x = selected ? 159 : 160;
    const int rate = ShopBuying() ? kShopRateBuy : kShopRateSell;
    char text[64];
    std::snprintf(text, sizeof text, "%-14s", NameOf(r));
    Text(gFontMedium, x, y, text);
    // Price times the buy or sell percentage is worked out in 64 bits before the division, so a
    // price of 1000 at rate 50 shows 500 without overflow.
    std::snprintf(text, sizeof text, "%6d", int(int64_t(ObjPrice(r->obj)) * rate / 100));
    Text(gFontMedium, x + 112, y, text);
    std::snprintf(text, sizeof text, "%3d", int(ShopOwned(r->id, ShopBuying())));
    Text(gFontMedium, x + 168, y, text);
    // arrowBounce cycles 0 to 15, so the offset is 0 to 3 pixels, and the minus and plus signs
    // move apart and back together on the selected row.
    const int bounce = selected ? gShop.arrowBounce[0] / 4 : 0;
    Text(gFontMedium, x + 224 - bounce, y, "-");
    Text(gFontMedium, x + 250 + bounce, y, "+");
    std::snprintf(text, sizeof text, "%3d", int(r->count));
    Text(gFontMedium, x + 272, y, text);
}

void DrawList() {
    Text(gFontLarge, 154, 14, ShopBuying() ? kShopTitleBuy : kShopTitleSell);
    Box(154, 54, 486, 395);
    const ListState& w = gShop.window;
    const ItemRecord* r = ListNthNode(gShop.list, w.top);
    if (w.shown > 0) Highlight(156, kRowY - 2 + kRowStep * w.cursor, 328, 24);
    // Drawing stops at the window's row count or at the list's end, whichever comes first.
    for (int row = 0; r && row < w.shown; ++row, r = r->next) DrawRow(r, row, row == w.cursor);
    if (const ItemRecord* c = ShopCursorRecord()) {
        DrawActFrame(kItemPictures, c->obj.word84, 510, 90);
        Box(150, 450, 486, 478);
        Text(gFontLarge, 154, 453, NameOf(c));
    }
    const int64_t total = ShopTotal();
    // Buying takes the total from the money and selling adds it; for display the result is clamped
    // to plus or minus kShopMoneyMax.
    const int64_t left = ShopBuying() ? int64_t(gTalkVar[0]) - total : int64_t(gTalkVar[0]) + total;
    char text[96];
    std::snprintf(text, sizeof text, kShopTextTotal, int(std::min<int64_t>(total, kShopMoneyMax)),
                  int(std::clamp<int64_t>(left, -int64_t(kShopMoneyMax), kShopMoneyMax)));
    Text(gFontLarge, 156, 407, text);
    Box(441, 404, 479, 430);
    Text(gFontLarge, 441, 406, kShopTextRun);
    // The bar appears only when the list has more entries than fit. With 20 entries, top 5 and 10
    // shown, it spans 0.25 to 0.75.
    if (w.total > kShopRows) {
        const float count = float(w.total);
        gShop.bar = DrawBar(495, 54, 341, 0, float(w.top) / count, float(w.top + w.shown) / count);
    }
}

void DrawQuestion(const char* text, const char* answers, bool giveUp) {
    Box(200, 200, 440, 262);
    Text(gFontLarge, 210, 206, text);
    // The highlight sits under the second answer (x = 310) when the give-up flag is set, and under
    // the first (x = 250) otherwise.
    Highlight(giveUp ? 310 : 250, 236, 60, 22);
    Text(gFontLarge, 254, 237, answers);
}

// The members down the left edge: each portrait at its act's point, which
// is the figure's feet, and its comparison row just below the feet, clear of
// the next member's figure and name above its head.
constexpr int kPortraitX = 10, kPortraitY = 50, kPortraitStep = 105, kCompareBelow = 20;

void DrawPortraits() {
    for (int i = 0; i < gShop.memberCount; ++i)
        DrawActGhost(&gShop.portrait[i], kPortraitX, kPortraitY + kPortraitStep * i, gShop.members[i].brightness);
}

} // namespace

void ShopDrawCompare() {
    // The comparison needs a cursor record and a state from kShopListing through kShopAskEquip, so
    // this test depends on the order of the state values.
    const bool showing = gShop.state >= kShopListing && gShop.state <= kShopAskEquip && ShopCursorRecord();
    if (!showing) return;
    for (int i = 0; i < gShop.memberCount; ++i) {
        const ShopMember& m = gShop.members[i];
        // The row lies 20 pixels below each portrait's point: member 1 is compared at y = 50 + 105
        // + 20 = 175.
        const int y = kPortraitY + kPortraitStep * i + kCompareBelow;
        char text[32];
        const struct {
            const char* label;
            int32_t change;
            int x;
        } lines[2] = {{kShopTextAttack, m.attack, 10}, {kShopTextDefence, m.defence, 76}};
        for (const auto& line : lines) {
            // The sign is written by hand in front of the absolute value, so a zero change shows
            // as "+0". A member the item does not fit gets dashes instead.
            if (m.fits) std::snprintf(text, sizeof text, "%s%c%d", line.label, line.change < 0 ? '-' : '+', std::abs(line.change));
            else std::snprintf(text, sizeof text, "%s----", line.label);
            Text(gFontSmall, line.x, y, text);
        }
    }
}

void DrawShop() {
    uint16_t* pixels = LockBackBuffer(gBackBuffer);
    // Without locked pixels nothing is drawn or shown this frame.
    if (!pixels) return;
    DrawBackground(pixels);
    StepShopPortraits();
    gShop.arrowBounce[0] = (gShop.arrowBounce[0] + 1) % 16;
    DrawMoney();
    if (gShop.state == kShopChoosing) {
        DrawChoices();
    } else if (gShop.state != kShopClosed) {
        DrawList();
        DrawPortraits();
        ShopDrawCompare();
        char text[96];
        switch (gShop.state) {
        case kShopAsking:
            std::snprintf(text, sizeof text, ShopBuying() ? kShopTextAskBuy : kShopTextAskSell,
                          int(std::min<int64_t>(ShopTotal(), kShopMoneyMax)));
            DrawQuestion(text, kShopTextYesNo, gShop.flags & kShopAskGiveUp);
            break;
        case kShopAskEquip: DrawQuestion(kShopTextAskEquip, kShopTextYesNoEquip, gShop.flags & kShopEquipGiveUp); break;
        case kShopNoMoney:
            Box(200, 200, 440, 236);
            Text(gFontLarge, 230, 206, kShopTextNoMoney);
            break;
        default: break;
        }
    }
    DrawMenuCursor(kCursorMenu);
    // The buffer is unlocked before it is copied to the display.
    UnlockBackBuffer(gBackBuffer, pixels);
    gDisplay.Blt(gBackBuffer);
}
