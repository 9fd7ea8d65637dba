/*
 * Draws the battle command interface each frame: DrawCommandMenu picks one panel from the state in
 * fMenu, for the party member that SEL names (slot SEL - 20). The list panels share one pattern:
 * recount their entries into a global count, call ArmListEntry, draw up to kListRows rows starting
 * after `top`, and arm the row under the cursor through SelectRow, which sets Seld and gPanelEntry
 * for the input side. The icon panel and the magic list each run their own opening counter,
 * gPanelOpenStep and gListOpenStep, and set Stop and mStop while they grow. Every framed box draws
 * from one cached act record, gPanelFrame, which ResetCommandPanels clears.
 */
#include "battle/input/command_panels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/action/action_state.h"
#include "battle/battle_state.h"
#include "battle/hud/hud_pieces.h"
#include "battle/hud/hud_texts.h"
#include "battle/input/command_menu.h"
#include "battle/input/input_common.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "battle/role/roles.h"
#include "battle/screen/battle_tint.h"
#include "battle/turn/attack_order.h"
#include "draw/draw_kernel.h"
#include "draw/frame_window.h"
#include "draw/pixel_format.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "draw/widgets.h"
#include "world/item_names.h"
#include "world/org/count_list.h"

namespace {

// Act and pack numbers handed to the draw calls below; kMarkerAct and kRefusedMarkerAct are the
// two marker looks that DrawTargetMarker is given.
constexpr uint16_t kScrollAct = 9002;
constexpr uint16_t kPanelPack = 9095;
constexpr uint16_t kMarkerAct = 9103;
constexpr uint16_t kRefusedMarkerAct = 9107;
constexpr uint16_t kTabPack = 9108;
constexpr uint16_t kElementIcons = 9132;
constexpr uint16_t kFrameAct = 9110;
// Size of every name buffer the role's Nth-entry getters fill.
constexpr int kNameBytes = 64;
// The icon panel grows over six frames, with its frame height rows * step / 6; the magic list
// counts its own opening to seven.
constexpr int kPanelOpenSteps = 6;
constexpr int kListOpenSteps = 7;
// Defeat counts read from gFameList2: at 10 the target panel adds the element tint and the life
// numbers, at 15 it also adds the life bar.
constexpr int kDefeatsForLife = 10;
constexpr int kDefeatsForBar = 15;
constexpr uint32_t kBorder = kFrameNoFill | 8;

// Shared by every Frame call. Frame sets its act to kFrameAct on first use, and ResetCommandPanels
// clears it.
ActRecord gPanelFrame;

// Text drawing needs the back buffer; while gBackPixels is null every Text call draws nothing.
bool Ready() { return gBackPixels != nullptr; }

// A null text is skipped as well, so callers may pass names straight from roles.
void Text(cTextFont& font, int32_t x, int32_t y, const char* text, uint16_t colour) {
    if (Ready() && text) font.DrawTextStr(gBackPixels, x, y, text, colour, kTextPlain);
}

// A text drawn again one pixel up and left in the selection colour.
void Selected(cTextFont& font, int32_t x, int32_t y, const char* text) { Text(font, x - 1, y - 1, text, kHudTextSelected); }

// The record is rebuilt only when its act differs, so state TakeActData keeps in it survives
// between calls; while TakeActData fails no frame is drawn.
void Frame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (gPanelFrame.act != kFrameAct) {
        gPanelFrame = ActRecord{};
        gPanelFrame.act = kFrameAct;
    }
    if (TakeActData(&gPanelFrame)) DrawFrameWindow(gPanelFrame.picNumber, left, top, right, bottom, 0, kBorder);
}

// The commanding member, or null when SEL names no party role.
ManRole* Commanding() {
    // SEL counts party slots from 20: SEL 20 gives slot 0, and SEL 0 or any value that maps
    // outside 0..kMaxManRoles-1 gives null.
    const int slot = SEL - 20;
    if (slot < 0 || slot >= kMaxManRoles) return nullptr;
    return &gManRoles[slot];
}

// The row bar, the description strip with the entry's name (the item-name
// table's, as the menus show it), and the choice armed on entry top + row.
void SelectRow(int32_t x, int32_t rowY, int width, int entry, const char* name) {
    // The gradient bar behind the chosen row, starting 8 pixels left of and 4 above the row's
    // text.
    FillMenuRect(x - 8, rowY - 4, width, 24, 31, 20, 0, kFillGradient);
    // The description strip across the bottom of the screen, 40 pixels tall from y 350.
    FillMenuRect(0, 350, 640, 40, 0, 5, 31, kFillGradient);
    if (name && Ready()) {
        // The width is taken as 8 pixels per byte, so a 10-byte name starts at 320 - 40 = 280.
        const int w = int(std::strlen(name)) * 8;
        Text(gFontMedium, 320 - w / 2, 360, name, kHudTextWhite);
    }
    // `entry` counts from the list's start, not from the screen row: with top 5 and row 2 the
    // armed entry is 7.
    Seld = 1;
    gPanelEntry = entry;
}

// A framed title box over a list window.
void TitledList(int32_t x, int32_t y, const char* title, int32_t listBottom) {
    // A dim backing from the title down to 4 pixels past the list frame's bottom, 190 wide.
    FillMenuRect(x, y, 190, listBottom - y + 4, 0, 0, 0, kFillQuarter);
    Frame(x + 6, y + 8, x + 186, y + 24);
    Text(gFontMedium, x + 80, y + 8, title, kHudTextTitle);
    Frame(x + 6, y + 40, x + 186, listBottom);
}

// The row on screen (1..7) of a list of `count` entries shown from `top`:
// 0 when the cursor stands past the list's end (nothing is armed).
int RowInList(int row, int top, int count) {
    // Worked case: count 9, top 5. Row 4 is entry 9 and gives 4; row 5 would be entry 10, past the
    // end, so it gives 0.
    if (row < 1 || row > kListRows) return 0;
    return top + row <= count ? row : 0;
}

// The bar's end buttons show the step this frame's key or click made
// (gScrollStep: 1 the top one pressed, 2 the bottom one).
void ScrollBarIfLong(int32_t x, int32_t y, int top, int count) {
    // Only lists of 8 or more entries get the bar; shorter ones draw none.
    if (count >= 8) DrawListScrollBar(kScrollAct, x, y, 4, top, count, gScrollStep);
}

// The point over the middle of a role's frame, and its aim point.
void MarkerPoint(const Role& r, int32_t* x, int32_t* y) {
    // x is the frame origin plus half the picture's width, y is the origin itself; with no picture
    // x stays at the origin.
    int16_t ox = 0, oy = 0;
    r.GetDrawOrigin(&ox, &oy);
    *x = ox + (r.picture ? r.picture->width / 2 : 0);
    *y = oy;
}

// The guards of the party in place order (at most two).
int Guards(ManRole* out[2]) {
    int n = 0;
    // The scan stops at the battle's member count, the array size, or the second guard found,
    // whichever comes first.
    for (uint32_t s = 0; s < gBattleManCount && s < uint32_t(kMaxManRoles) && n < 2; ++s)
        if (gManRoles[s].IsGuardRole()) out[n++] = &gManRoles[s];
    return n;
}

// Always draws two rows, even with fewer guards; a missing or out guard shows kTextNone and is
// greyed, and under fusion a guard already fused is greyed too.
void GuardPanel(const char* title, bool fusion) {
    FillMenuRect(196, 176, 188, 88, 0, 4, 4, kFillTint);
    Frame(200, 180, 380, 260);
    Text(gFontMedium, 252, 180, title, kHudTextTitle);
    Frame(200, 212, 376, 260);
    ManRole* guards[2] = {nullptr, nullptr};
    const int n = Guards(guards);
    // Guards returns at most 2, so this is always 2 rows.
    const int rows = std::max(n, 2);
    // The cursor is forced into 1..2, so one of the two rows is always highlighted.
    const int choice = std::clamp(gPlaceChoice, 1, 2);
    for (int p = 0; p < rows; ++p) {
        const int32_t y = 216 + 22 * p;
        const ManRole* g = p < n ? guards[p] : nullptr;
        const bool grey = g == nullptr || g->IsOut() || (fusion && (g->state & kStateFused));
        const char* name = g && !g->IsOut() && g->name ? g->name : kTextNone;
        if (p + 1 == choice) FillMenuRect(198, y - 4, 188, 24, 31, 20, 0, kFillGradient);
        Text(gFontMedium, 210, y, name, grey ? HudGreyColour() : HudListColour());
        if (p + 1 == choice) Selected(gFontMedium, 210, y, name);
    }
    // The guardian info box follows the chosen row: choice 1 puts it at y 194, choice 2 at y 218.
    if (fusion) DrawGuardianInfo(370, 170 + 24 * choice);
}

void DrawTargetMarker(Role& r, uint16_t act) {
    int32_t x = 0, y = 0;
    MarkerPoint(r, &x, &y);
    // The role's highlight flag is set on every frame its marker is drawn.
    r.highlight = 1;
    DrawSelMarker(act, x, y);
}

// The first enemy at or after `from` (wrapping) that is not out; -1 none.
int NextStandingEnemy(int from) {
    // With no enemies n is 0 and the loop never runs, so the modulo below is never taken with
    // zero.
    const int n = int(std::min<uint32_t>(gBattleMonCount, kMaxMonRoles));
    for (int k = 0; k < n; ++k) {
        // Adding n makes a negative `from` wrap as well: n 4 and from -1 start at index 3, from 5
        // starts at 1 and then tries 2, 3, 0.
        const int i = ((from % n) + n + k) % n;
        if (!gMonRoles[i].IsOut()) return i;
    }
    return -1;
}

// Draws the aim markers for the command being targeted: the whole side when gWholeSide is 1,
// otherwise one party member (MS, counted from 1) or one enemy (gTargetEnemy).
void DrawTargets() {
    ManRole* self = Commanding();
    const int slot = self ? SEL - 20 : -1;
    // commandSet 1 on the member's command means the command aims at the party rather than the
    // enemies.
    const bool onParty = slot >= 0 && gManCommands[slot].commandSet == 1;
    if (gWholeSide == 1) {
        if (onParty) {
            for (uint32_t s = 0; s < gBattleManCount && s < uint32_t(kMaxManRoles); ++s)
                if (!gManRoles[s].IsOut()) DrawTargetMarker(gManRoles[s], kMarkerAct);
        } else {
            for (uint32_t i = 0; i < gBattleMonCount && i < uint32_t(kMaxMonRoles); ++i)
                if (!gMonRoles[i].IsOut()) DrawTargetMarker(gMonRoles[i], kMarkerAct);
        }
        return;
    }
    if (onParty) {
        if (MS >= 1 && MS <= kMaxManRoles) DrawTargetMarker(gManRoles[MS - 1], kMarkerAct);
        return;
    }
    // With no enemies, fMenu goes back to 1 so the icon menu shows again.
    if (gBattleMonCount == 0) {
        fMenu = 1;
        return;
    }
    // An aim that is out of range or already out moves on to the next standing enemy after it, and
    // MS is kept at that index plus one.
    if (gTargetEnemy < 0 || gTargetEnemy >= int(gBattleMonCount) || gMonRoles[gTargetEnemy].IsOut()) {
        const int next = NextStandingEnemy(gTargetEnemy + 1);
        if (next < 0) {
            fMenu = 1;  // nobody is left to aim at
            return;
        }
        gTargetEnemy = next;
        MS = next + 1;
    }
    MonRole& target = gMonRoles[gTargetEnemy];
    // The aim point is where the camera would look (the pan is off today).
    int16_t ox = 0, oy = 0, hx = 0, hy = 0;
    target.GetDrawOrigin(&ox, &oy);
    target.GetHitPoint(&hx, &hy);
    // Only the x of the camera's aim is recorded; gPanTargetX is the origin plus the hit point's
    // offset.
    gPanTargetX = int16_t(ox + hx);
    // When si is 6 or 80, an enemy that IsCapturable turns down gets the refused marker;
    // gTargetCapturable keeps that answer for the input side.
    const bool capture = si == 6 || si == 80;
    gTargetCapturable = target.IsCapturable();
    DrawTargetMarker(target, capture && !gTargetCapturable ? kRefusedMarkerAct : kMarkerAct);
    // The life panel shows only while a target is armed.
    if (Seld == 1) DrawTargetLifePanel(12, 14);
}

// The icon panel's frame: 9 tiles wide, 4 rows (6 with two or more extras),
// growing over the opening steps.
void DrawIconFrame(int step) {
    // Worked case: at step 3 a four-row frame is 4 * 3 / 6 = 2 rows tall and a six-row frame is 3.
    const int rows = gExtraCount >= 2 ? 6 : 4;
    DrawNinePartFrame(kPanelPack, gMenuPosX, gMenuPosY, 9, rows * step / kPanelOpenSteps, 255);
}

void DrawIconMenu(ManRole& self) {
    // While the member is gChargingAlly without role effect 512, the panel shows item counts in
    // place of the icons and stays fully open; once the effect is present gChargingAlly is cleared
    // and the normal menu follows.
    if (SEL == gChargingAlly) {
        if (!self.HasRoleEffect(512)) {
            DrawItemCounts(gMenuPosX + 50, gMenuPosY, si);
            gPanelOpenStep = kPanelOpenSteps;
            return;
        }
        gChargingAlly = -1;
    }
    // A fresh opening puts the panel back at 240, 140.
    if (gPanelOpenStep <= 0) {
        gMenuPosX = 240;
        gMenuPosY = 140;
        gPanelOpenStep = 0;
    }
    // Each opening frame draws only the frame, moves the step on and stops time; icons appear on
    // the first frame at step 6.
    if (gPanelOpenStep < kPanelOpenSteps) {
        DrawIconFrame(gPanelOpenStep);
        ++gPanelOpenStep;
        Stop = mStop = 1;
        return;
    }
    DrawIconFrame(kPanelOpenSteps);
    if (self.name) {
        const int length = int(strnlen(self.name, 32));
        // Centred on 12 columns of 8 pixels: a 10-byte name starts (12 - 5) * 8 = 56 pixels in.
        Text(gFontMedium, gMenuPosX + (12 - length / 2) * 8, gMenuPosY + 14, self.name, kHudTextTitle);
    }
    // An out-of-range si is put back on the first icon, so one entry is always highlighted.
    if (si > 9 || si < 1) si = 1;
    DrawCommandIcons(gMenuPosX + 14, gMenuPosY + 40, si);
    // spriteSet counts from 1; a spriteSet of 0 or below uses picture 0.
    DrawHudAct9130(uint16_t(self.spriteSet > 0 ? self.spriteSet - 1 : 0), gMenuPosX + 30, gMenuPosY + 33);
}

// The magic list's own opening: time stands still until it is done. It
// counts apart from the icon panel's opening (0..6): the icon menu takes a
// choice only at 6, and a count the list had run on to 7 left the icon menu
// deaf to every confirm after a back from the list.
bool ListOpening() {
    // Returns true on seven calls after gListOpenStep is reset, so the list body first draws on
    // the eighth.
    if (gListOpenStep < kListOpenSteps) {
        ++gListOpenStep;
        Stop = mStop = 1;
        return true;
    }
    return false;
}

}  // namespace

void DrawCommandMenu() {
    // State 103 draws no panel at all.
    if (fMenu == 103) return;
    if (SEL == 0 && gAutoAttack == 0) return;
    ManRole* self = Commanding();
    // When IsRoleEffectBit5 holds, ChooseConfusedCommand takes the member's command and SEL is
    // cleared, so no panel is drawn this frame or later for that member.
    if (self && self->IsRoleEffectBit5()) {
        ChooseConfusedCommand(SEL);
        SEL = 0;
        return;
    }
    // Only a commanding member opens the icon menu, and not under the
    // automatic attack, which takes the member's turn on the next frame:
    // state 0 stays (no panel flashes up between two attacks, and the
    // queue's turns are taken while nobody commands).
    if (fMenu == 0 && SEL != 0 && gAutoAttack == 0) fMenu = 1;
    gBattleEnding = 1;
    // The list opens again each time it comes up (from the icon menu, or
    // back from its target).
    if (fMenu != 2) gListOpenStep = 0;
    // States without a case, 0 and 6 among them, draw nothing here.
    switch (fMenu) {
    case 1:
        if (self) DrawIconMenu(*self);
        break;
    case 2:
        DrawListTabs(224, 126);
        // The tabs draw during the opening too; only the list body waits.
        if (ListOpening()) break;
        DrawMagicPanel(232, 134, gMagicCursor, gMagicTop);
        ScrollBarIfLong(400, 158, gMagicTop, gMagicCount);
        break;
    case 3: DrawTargets(); break;
    case 4:
        DrawItemPanel(224, 126, gListCursor, gListTop);
        ScrollBarIfLong(414, 158, gListTop, gListCount);
        break;
    case 5: DrawGuardianPlacePanel(196, 206); break;
    case 7: DrawGuardianCommandPanel(gMenuPosX + 12, gMenuPosY + 8, gControlCursor); break;
    case 8: DrawSkillPanel(224, 126, gSkillCursor); break;
    case 9: {
        // Marks the next standing enemy from gTargetEnemy without storing it back into
        // gTargetEnemy or MS.
        const int i = NextStandingEnemy(gTargetEnemy);
        if (i >= 0) {
            DrawTargetMarker(gMonRoles[i], kMarkerAct);
            if (Seld == 1) DrawTargetLifePanel(12, 14);
        }
        break;
    }
    case 10: DrawGuardianFusePanel(196, 206); break;
    case 27:
        DrawThrowPanel(224, 126, gListCursor, gListTop);
        ScrollBarIfLong(402, 158, gListTop, gListCount);
        break;
    case 30: DrawTalismanPanel(224, 126, gListCursor, gListTop); break;
    case 41:
        // The fuse and lure lists share one panel and differ only in item category (3 or 6) and
        // title.
        DrawItemColumnsPanel(224, 126, gListCursor, gListTop, 3, kTextFuse);
        ScrollBarIfLong(402, 158, gListTop, gListCount);
        break;
    case 80:
        DrawItemColumnsPanel(224, 126, gListCursor, gListTop, 6, kTextLure);
        ScrollBarIfLong(402, 158, gListTop, gListCount);
        break;
    default: break;
    }
}

void DrawCommandIcons(int32_t x, int32_t y, int selected) {
    // gIconEnabled is rebuilt first, and only then are extras turned off, so a turn-off never
    // carries over to the next frame.
    ResetCommandFlags();
    const int extras = std::clamp<int>(gExtraCount, 0, kExtraEntries);
    ManRole* self = Commanding();
    for (int e = 0; e < extras; ++e)
        if (self && gExtraCodes[e] != 0 && !self->CanUseWeaponSkill(gExtraCodes[e])) gIconEnabled[6 + e] = 0;
    const int entries = 5 + extras;
    for (int i = 0; i < entries; ++i) {
        const char* label = i < 5 ? kCommandLabels[i] : gExtraNames[i - 5];
        if (!label) continue;
        // Three columns 48 pixels apart and rows 24 apart: entry 4 lands at (x + 48, y + 24).
        const int32_t ex = x + 48 * (i % 3), ey = y + 24 * (i / 3);
        Text(gFontLarge, ex, ey, label, gIconEnabled[i + 1] ? HudListColour() : HudGreyColour());
        if (i + 1 == selected) Selected(gFontLarge, ex, ey, label);
    }
    // The dimming and the sub-panels below appear only while one of the three sub-menus is open.
    if (!gOrderMenuOpen && !gCaptureMenuOpen && !gElementMenuOpen) return;
    // The icons are dimmed under an open sub-menu; the strip is taller when two or more extras add
    // a third row.
    FillMenuRect(x - 4, y - 6, 148, extras >= 2 ? 84 : 56, 0, 0, 0, kFillQuarter);
    if (gOrderMenuOpen) {
        // The order menu keeps si on icon 7 while it is open.
        si = 7;
        const int32_t px = DrawSlidingPanelTall(340, 110);
        for (int o = 0; o < 8; ++o) {
            const int32_t ry = 113 + 24 * o;
            Text(gFontMedium, px + 10, ry, kOrderNames[o], HudListColour());
            // gOrderCursor, gCaptureChoice and gElementChoice count from 1, so 0 highlights no
            // row.
            if (o + 1 == gOrderCursor) Selected(gFontMedium, px + 10, ry, kOrderNames[o]);
        }
    }
    if (gCaptureMenuOpen) {
        const int32_t px = DrawSlidingPanelSquare(380, 200);
        for (int c = 0; c < 2; ++c) {
            const int32_t ry = 203 + 24 * c;
            Text(gFontMedium, px + 10, ry, kCaptureLabels[c], HudListColour());
            if (c + 1 == gCaptureChoice) Selected(gFontMedium, px + 10, ry, kCaptureLabels[c]);
        }
    }
    if (gElementMenuOpen) {
        DrawSlidingPanelWide(x, 270);
        for (int e = 0; e < 5; ++e) {
            const int32_t cx = 259 + 24 * e;
            Text(gFontMedium, cx, 274, kElementNames[e], HudListColour());
            if (e + 1 == gElementChoice) Selected(gFontMedium, cx, 274, kElementNames[e]);
        }
    }
}

namespace {
// The tabs stand on the list's window: (x + 42 i, y + 32) is a tab's lower
// left corner, so the tab lies inside its click zone (y 131..160 for the
// panels at y 126) and above the window and its first row (y + 36 on).
void Tabs(int32_t x, int32_t y, int count, int active, int width) {
    for (int i = 0; i < count; ++i) {
        // The active tab uses the frame four on from its own.
        const uint16_t frame = uint16_t(i == active ? i + 4 : i);
        const PicFrame* tab = GetTswPicture(kTabPack, frame);
        // Tabs of any height stand on one baseline: a 20-pixel tab with y 126 is drawn from y 138.
        DrawPackFrameAt(kTabPack, frame, x + 42 * i, y + 32 - (tab ? tab->height : 0));
    }
    FillMenuRect(x, y + 36, width, 152, 0, 0, 0, kFillQuarter);
    Frame(x + 6, y + 40, x + width - 4, y + 184);
}
}  // namespace

// Three magic tabs on a 190-wide window; the tab index is clamped to 0..2 before it is shown.
void DrawListTabs(int32_t x, int32_t y) { Tabs(x, y, 3, std::clamp(gMagicTab, 0, 2), 190); }

void DrawMagicPanel(int32_t x, int32_t y, int row, int top) {
    ManRole* self = Commanding();
    if (!self) return;
    int count = 0;
    self->CountUsableMagic(uint32_t(gMagicTab), 0, &count);
    // The count is clamped to 255 to fit gMagicCount; the rows below still use the full count.
    gMagicCount = uint8_t(std::clamp(count, 0, 255));
    // The entry is armed with the raw count before any row is drawn.
    ArmListEntry(row, top, count);
    int16_t spiritMax = 0, spirit = 0, staminaMax = 0, stamina = 0;
    self->GetRoleSpirit(&spiritMax, &spirit);
    self->GetRoleStamina(&staminaMax, &stamina);
    const int chosen = RowInList(row, top, count);
    for (int i = 0; i < kListRows && top + i < count; ++i) {
        char name[kNameBytes] = {};
        uint16_t cost = 0;
        // GetNthMagic returns the entry's element, and 65535 when the entry is missing, which ends
        // the rows.
        const uint16_t element = self->GetNthMagic(uint32_t(gMagicTab), 0, top + i + 1, name, sizeof name, &cost);
        if (element == 65535) break;
        const int32_t ry = y + 40 + 20 * i;
        // Bit 15 of the cost word: a stamina cost.
        const bool onStamina = (cost & 0x8000) != 0;
        // Worked case: cost 0x8014 is a stamina cost of 20, and cost 0x0014 a spirit cost of 20.
        const int price = cost & 0x7FFF;
        // A row greys when its price is more than the member's current spirit or stamina,
        // whichever it is paid from.
        const bool grey = price > (onStamina ? stamina : spirit);
        // Elements 1..7 pick icon frames 0..6; any other element draws no icon.
        if (element >= 1 && element <= 7) DrawPackFrameAt(kElementIcons, uint16_t(element - 1), x, ry);
        // The description strip shows the item-name table's name for the entry, not the list's own
        // text.
        if (i + 1 == chosen) SelectRow(x, ry, 192, top + i + 1, ItemName(self->FindNthMagic(uint32_t(gMagicTab), 0, top + i + 1)));
        Text(gFontMedium, x + 16, ry, name, grey ? HudGreyColour() : HudListColour());
        char text[8];
        // Right-aligned in three columns; the 8-byte buffer holds the text and its terminator.
        std::snprintf(text, sizeof text, "%3d", price);
        Text(gFontMedium, x + 144, ry, text, grey ? HudGreyColour() : HudListColour());
        if (i + 1 == chosen) Selected(gFontMedium, x + 16, ry, name);
    }
}

void DrawItemPanel(int32_t x, int32_t y, int row, int top) {
    // The tabs and window draw before the member check, so they show even with no member.
    Tabs(x, y, 4, std::clamp(gItemTab, 0, 3), 204);
    ManRole* self = Commanding();
    if (!self) return;
    int count = 0;
    self->CountItemsOfKind(uint32_t(gItemTab), &count);
    gListCount = uint16_t(std::clamp(count, 0, 65535));
    ArmListEntry(row, top, count);
    const int chosen = RowInList(row, top, count);
    for (int i = 0; i < kListRows && top + i < count; ++i) {
        char name[kNameBytes] = {};
        uint16_t flags = 0;
        int have = 0;
        if (!self->GetNthItem(uint32_t(gItemTab), top + i + 1, name, sizeof name, &flags, &have)) break;
        // An entry without bit 15 is skipped but keeps its screen row, which stays blank.
        if (!(flags & 0x8000)) continue;
        const int32_t ry = y + 44 + 20 * i;
        // Bit 14 greys the row, and bit 13 adds a "+" just before the name.
        const uint16_t colour = (flags & 0x4000) ? HudGreyColour() : HudListColour();
        if (i + 1 == chosen) {
            SelectRow(x + 8, ry, 206, top + i + 1, ItemName(self->FindNthItem(uint32_t(gItemTab), top + i + 1)));
            // Only the fourth tab shows the item info box, placed level with the cursor row.
            if (gItemTab == 3) DrawSelectedItemInfo(164, 126 + 24 * row);
        }
        if (flags & 0x2000) Text(gFontMedium, x + 6, ry, "+", colour);
        Text(gFontMedium, x + 16, ry, name, colour);
        char text[8];
        std::snprintf(text, sizeof text, "%2d", have);
        Text(gFontMedium, x + 144, ry, text, colour);
        if (i + 1 == chosen) Selected(gFontMedium, x + 16, ry, name);
    }
}

void DrawThrowPanel(int32_t x, int32_t y, int row, int top) {
    TitledList(x, y, kTextThrow, y + 184);
    ManRole* self = Commanding();
    if (!self) return;
    int count = 0;
    while (count < 999 && self->GetNthThrowItem(count + 1, nullptr, 0, nullptr)) ++count;
    gListCount = uint16_t(count);
    ArmListEntry(row, top, count);
    const int chosen = RowInList(row, top, count);
    for (int i = 0; i < kListRows && top + i < count; ++i) {
        char name[kNameBytes] = {};
        int have = 0;
        if (!self->GetNthThrowItem(top + i + 1, name, sizeof name, &have)) break;
        const int32_t ry = y + 44 + 20 * i;
        // Unlike the other lists, the description strip shows the entry's list name as it is.
        if (i + 1 == chosen) SelectRow(x + 8, ry, 192, top + i + 1, name);
        Text(gFontMedium, x + 14, ry, name, HudListColour());
        char text[8];
        std::snprintf(text, sizeof text, "%2d", have);
        Text(gFontMedium, x + 144, ry, text, HudListColour());
        if (i + 1 == chosen) Selected(gFontMedium, x + 14, ry, name);
    }
}

void DrawItemColumnsPanel(int32_t x, int32_t y, int row, int top, uint32_t category, const char* title) {
    TitledList(x, y, title, y + 184);
    ManRole* self = Commanding();
    if (!self) return;
    int count = 0;
    self->CountItemsOfKind(category, &count);
    gListCount = uint16_t(std::clamp(count, 0, 65535));
    ArmListEntry(row, top, count);
    const int chosen = RowInList(row, top, count);
    for (int i = 0; i < kListRows && top + i < count; ++i) {
        char name[kNameBytes] = {};
        uint16_t flags = 0;
        int have = 0;
        if (!self->GetNthItem(category, top + i + 1, name, sizeof name, &flags, &have)) break;
        const int32_t ry = y + 44 + 20 * i;
        if (i + 1 == chosen) {
            SelectRow(x + 8, ry, 192, top + i + 1, ItemName(self->FindNthItem(category, top + i + 1)));
            // The item info box sits to the right at x 404 for both categories.
            DrawSelectedItemInfo(404, 126 + 24 * row);
        }
        // Only the name greys on bit 14; the count stays in the list colour.
        Text(gFontMedium, x + 14, ry, name, (flags & 0x4000) ? HudGreyColour() : HudListColour());
        char text[8];
        std::snprintf(text, sizeof text, "%2d", have);
        Text(gFontMedium, x + 144, ry, text, HudListColour());
        if (i + 1 == chosen) Selected(gFontMedium, x + 14, ry, name);
    }
}

void DrawTalismanPanel(int32_t x, int32_t y, int cell, int top) {
    (void)top;  // the grid shows ten cells and does not scroll
    // Draws the title box and window even when no member commands.
    FillMenuRect(x, y, 242, 190, 0, 0, 0, kFillQuarter);
    Frame(x + 6, y + 8, x + 236, y + 24);
    Text(gFontMedium, x + 106, y + 8, kTextTalisman, kHudTextTitle);
    Frame(x + 6, y + 34, x + 236, y + 190);
    ManRole* self = Commanding();
    if (!self) return;
    // Cells fill two columns of five: cell 7 lands at (x + 124, y + 72), and the first missing
    // entry ends the grid.
    for (int n = 1; n <= 10; ++n) {
        char name[kNameBytes] = {};
        int have = 0;
        if (!self->GetNthRefineItem(1, n, name, sizeof name, &have)) break;
        const int32_t cx = x + 12 + 112 * ((n - 1) / 5), cy = y + 44 + 28 * ((n - 1) % 5);
        // The cell is armed in place rather than through SelectRow, so no description strip is
        // drawn.
        if (n == cell) {
            FillMenuRect(cx - 4, cy - 4, 106, 24, 31, 20, 0, kFillGradient);
            Seld = 1;
            gPanelEntry = n;
        }
        Text(gFontMedium, cx, cy, name, HudListColour());
        if (n == cell) Selected(gFontMedium, cx, cy, name);
    }
    // The count is recounted on every draw: the talismans the bag holds.
    int count = 0;
    self->CountRefineItems(&count);
    gListCount = uint16_t(std::clamp(count, 0, 65535));
}

void DrawSkillPanel(int32_t x, int32_t y, int row) {
    TitledList(x, y, kTextSkills, y + 168);
    ManRole* self = Commanding();
    if (!self) return;
    int count = 0;
    // The skill list reads the magic getters with tab 0 and the second argument 1, where the magic
    // list passes the tab and 0.
    self->CountUsableMagic(0, 1, &count);
    gSkillCount = uint8_t(std::clamp(count, 0, 255));
    // The skill list never scrolls: top is always 0, so the row is the entry.
    const int chosen = RowInList(row, 0, count);
    for (int i = 0; i < kListRows && i < count; ++i) {
        char name[kNameBytes] = {};
        uint16_t cost = 0;
        if (self->GetNthMagic(0, 1, i + 1, name, sizeof name, &cost) == 65535) break;
        // Skill rows stand 22 pixels apart, not 20.
        const int32_t ry = y + 44 + 22 * i;
        if (i + 1 == chosen) SelectRow(x + 8, ry, 192, i + 1, ItemName(self->FindNthMagic(0, 1, i + 1)));
        Text(gFontMedium, x + 16, ry, name, HudListColour());
        if (i + 1 == chosen) Selected(gFontMedium, x + 16, ry, name);
    }
}

// Both positions are ignored; GuardPanel draws at fixed places.
void DrawGuardianPlacePanel(int32_t, int32_t) { GuardPanel(kTextPlaceGuards, false); }
void DrawGuardianFusePanel(int32_t, int32_t) { GuardPanel(kTextFuseGuards, true); }

void DrawTargetLifePanel(int32_t x, int32_t y) {
    ManRole* self = Commanding();
    // SEL - 20 is indexed only when Commanding found a member, so it is always a valid slot there.
    if (self && gManCommands[SEL - 20].commandSet == 1) return;
    if (gWholeSide == 1) return;
    // MS counts enemies from 1; 0 or a value past the enemy count draws nothing.
    if (MS < 1 || MS > int(std::min<uint32_t>(gBattleMonCount, kMaxMonRoles))) return;
    MonRole& enemy = gMonRoles[MS - 1];
    const char* name = enemy.name ? enemy.name : "";
    const int length = int(strnlen(name, 32));
    // Worked case: a 10-byte name gives (10 / 2) * 20 + 8 = 108 pixels.
    const int width = (length / 2) * 20 + 8;
    // On a mirrored battle the box is placed from the right: x 12 and width 108 put it at 510.
    const int32_t bx = gBattleMirrored ? 630 - width - x : x;
    const int defeats = GetCount(&gFameList2, enemy.spriteSet);
    FillMenuRect(bx, y, width, 28, 0, 4, 4, kFillTint);
    if (defeats >= kDefeatsForLife) {
        static constexpr int kTints[6][3] = {{-8, -8, 1}, {31, 31, 1}, {14, 18, 7}, {2, 24, 31}, {31, 13, 9}, {21, 14, 8}};
        // The element is capped at 5 to stay inside the six tints.
        const int e = std::min<int>(enemy.GetMonElement(), 5);
        FillMenuRect(bx, y, width, 28, kTints[e][0], kTints[e][1], kTints[e][2], kFillGradient);
    }
    Frame(bx + 4, y + 4, bx + width, y + 28);
    Text(gFontLarge, bx + 2, y + 4, name, kHudTextWhite);
    // Below ten defeats only the name box is shown.
    if (defeats < kDefeatsForLife) return;
    char text[32];
    std::snprintf(text, sizeof text, kTextLifeOf, int(enemy.MonLife()), int(enemy.MonLifeMax()));
    Text(gFontMedium, bx + width + 8, y + 6, text, kHudTextWhite);
    if (defeats >= kDefeatsForBar)
        FillMenuRect(bx + width + 8, y + 24, BarFillWidth(int(enemy.MonLife()), int(enemy.MonLifeMax()), 80), 3, 28, 2, 2,
                     kFillTint);
}

void DrawGuardianCommandPanel(int32_t x, int32_t y, int row) {
    // The enemy the member controls. Not MS: that is the last target aimed
    // at (the controlled enemy's own last target among them), and a panel of
    // another enemy's rows set the row count the choice reads, so the
    // controlled enemy's objects could not be reached.
    const int target = gControlledEnemy;
    MonRole* enemy = (target >= 0 && target < int(std::min<uint32_t>(gBattleMonCount, kMaxMonRoles))) ? &gMonRoles[target] : nullptr;
    // "Attack", up to three carried objects, up to two specials, "Release".
    // Each row's choice in the words the control command reads: 1 the
    // attack, a carried object's id, 0x8000 | n attack object n.
    constexpr int kControlRowsMax = 7;
    // One attack row, three carried objects, two specials and a release row make at most 7 rows,
    // so the arrays never overflow.
    char names[kControlRowsMax][kNameBytes] = {};
    int values[kControlRowsMax] = {};
    int rows = 0;
    std::snprintf(names[rows], kNameBytes, "%s", kTextAttack);
    values[rows++] = 1;
    for (int c = 0; enemy && c < 3; ++c) {
        uint16_t id = 0;
        if (enemy->GetCarriedObject(c, names[rows], kNameBytes, &id)) values[rows++] = id;
    }
    for (int a = 0; enemy && a < 2; ++a) {
        char skill[kNameBytes];
        // The skill name is read only to test whether the special exists; the row shows the
        // numbered kTextSpecial text instead.
        if (enemy->GetMonSkillName(a, skill, sizeof skill)) {
            std::snprintf(names[rows], kNameBytes, kTextSpecial, a + 1);
            values[rows++] = 0x8000 | (a + 1);
        }
    }
    std::snprintf(names[rows], kNameBytes, "%s", kTextFree);
    // The release row's value is 0.
    values[rows++] = 0;
    // gControlRows is what the input side checks the cursor against.
    gControlRows = rows;
    DrawNinePartFrame(kPanelPack, x, y - 40, 6, 1, 255);
    Text(gFontMedium, x + 16, y - 32, kTextControl, kHudTextTitle);
    // The frame is sized in 16-pixel rows, rounded up: 3 rows of 20 pixels make (60 + 15) / 16 =
    // 4.
    DrawNinePartFrame(kPanelPack, x, y, 6, (rows * 20 + 15) / 16, 255);
    for (int r = 0; r < rows; ++r) {
        const int32_t ry = y + 16 + 20 * r;
        const bool chosen = r + 1 == row;
        Text(gFontMedium, x + 16, ry, names[r], chosen ? kHudTextSelected : HudListColour());
        // gControlChoice changes only when the cursor is on a drawn row; a row past the end leaves
        // it unchanged.
        if (chosen) gControlChoice = values[r];
    }
}

void ResetCommandPanels() {
    // The next Frame call sees a cleared act and builds the record again.
    gPanelFrame = ActRecord{};
}
