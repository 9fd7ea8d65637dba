/*
 * Draws the menu's left status panel and the icon-bar cursor, and works out the experience figures
 * that the panel shows. DrawStatusPanel always draws the member tabs first. It then draws one of
 * three sheets by mode: the party list (1), one member's sheet (2) or the spirit's sheet (3).
 * Every x is shifted left by slide. gPanelPreview is only read in this file: when its equip or
 * feed flag is set, the sheets print signed deltas beside the matching stats. The party list keeps
 * a brightness for each row in gMenu.rowLight from frame to frame.
 */
#include "menu/frame/status_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/game_state.h"
#include "base/nick_names.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_texts.h"
#include "menu/frame/menu_widgets.h"
#include "world/map/map_effects.h"
#include "world/map/map_load.h"
#include "world/org/obj_tables.h"
#include "world/party/affinity.h"
#include "world/party/member_stats.h"
#include "world/spirit/spirit.h"
#include "world/story_flags.h"
#include "world/talk_state.h"
#include "world/walk/key_state.h"

PanelPreview gPanelPreview;

namespace {

constexpr int kBarWidth = 79;
constexpr int kSpiritElements5 = 5;
constexpr uint32_t kBlendAlpha = 20;
constexpr uint32_t kDrawFlagsDown = 40;
constexpr int kSpiritChartField = 74;  // bytes 296, 300, 304 of the spirit record

uint16_t Colour(int r, int g, int b) { return static_cast<uint16_t>(MakeColour(r, g, b)); }

bool ValidMember(int32_t m) { return m >= 0 && m < kPartyMembers; }

void Text(cTextFont& font, int x, int y, const char* text, uint16_t colour) {
    if (gBackPixels) font.DrawTextStr(gBackPixels, x, y, text, colour, kTextShadowed);
}

void Name(int member, int x, int y) {
    // Each part of the nick row is copied into its own zero-filled buffer, one byte longer than
    // the part, so a part that fills its whole slot still ends in a terminator before the two
    // parts are joined.
    char family[kNickSlotBytes + 1] = {}, given[kNickRowBytes - kNickSlotBytes + 1] = {};
    std::memcpy(family, gNickNames[member], kNickSlotBytes);
    std::memcpy(given, gNickNames[member] + kNickSlotBytes, kNickRowBytes - kNickSlotBytes);
    char both[sizeof family + sizeof given];
    std::snprintf(both, sizeof both, "%s%s", family, given);
    DrawShadowText(x, y, Colour(15, 13, 11), Colour(26, 25, 22), both, gFontMedium);
}

// One gauge: the frame at x 104 and the fill clipped at 105 + fill.
void Gauge(int slide, int y, int current, int maximum) {
    ActRecord frame{};
    ResetActRecord(&frame);
    frame.act = 9002;
    frame.qq = 3;
    DrawActData(&frame, 104 - slide, y);
    // The fill width comes from BarFillWidth over the 79-pixel gauge; a width of zero or less
    // draws the frame alone.
    const int fill = BarFillWidth(current, maximum, kBarWidth);
    if (fill > 0) FillMenuRect(105 - slide, y + 1, fill, 4, 20, 13, 0, kFillAdd);
}

// Gauges, name, level line and value pairs of a member at a base y.
void MemberBlock(int member, int slide, int y, const int gaugeY[3], int nameY, int levelY, const int pairY[3]) {
    const MemberStats& s = gMemberStats[member];
    for (int i = 0; i < 3; ++i) Gauge(slide, y + gaugeY[i], s.gauge[i], s.gaugeMax[i]);
    Name(member, 108 - slide, y + nameY);
    char line[64];
    std::snprintf(line, sizeof line, kTextLevelLine, int(s.level), unsigned(ExperienceStillNeeded(member)));
    Text(gFontMedium, 92 - slide, y + levelY, line, Colour(31, 31, 31));
    for (int i = 0; i < 3; ++i) {
        std::snprintf(line, sizeof line, "%4d/%4d", int(s.gauge[i]), int(s.gaugeMax[i]));
        Text(gFontSmall, 108 - slide, y + pairY[i], line, Colour(31, 31, 31));
    }
}

void PartyList(int slide) {
    static constexpr int kGauge[3] = {78, 100, 122}, kPairs[3] = {64, 86, 108};
    for (int i = 0; i < kPanelRows; ++i) {
        PanelRow& row = gMenu.rows[i];
        int32_t& light = gMenu.rowLight[i];
        // When no member is chosen, or the menu is at root depth, every row sits at 16. The chosen
        // row brightens by 3 per frame up to 16 (12, 15, 16), and the other rows fade by 1 per
        // frame down to 12.
        const bool none = gMenu.member == kNoMember || gMenu.depth == kDepthRoot;
        if (none) light = 16;
        else if (gMenu.member == i) light = light + 3 > 16 ? 16 : light + 3;
        else light = light - 1 < 12 ? 12 : light - 1;
        // The light is updated before this check, so empty rows keep their brightness in step as
        // well.
        if (!ValidMember(row.member)) continue;
        ActRecord& portrait = gMenu.acts.portrait[row.member];
        DrawActGhost(&portrait, row.x - slide, row.y, light);
        MemberBlock(row.member, slide, row.y, kGauge, 38, 16, kPairs);
        // For a downed member, the portrait frame is drawn a second time over the block with draw
        // flags 40.
        if (gMemberStats[row.member].status & kStatusDown)
            DrawRecordFrame(portrait, row.x - slide, row.y, kDrawFlagsDown, 0);
    }
}

void OneMember(int slide) {
    static constexpr int kGauge[3] = {74, 96, 118}, kPairs[3] = {60, 82, 104};
    // An out-of-range gMenu.member falls back to row 0.
    const int rowIndex = (gMenu.member >= 0 && gMenu.member < kPanelRows) ? gMenu.member : 0;
    const int32_t member = gMenu.rows[rowIndex].member;
    if (!ValidMember(member)) return;
    const MemberStats& s = gMemberStats[member];
    DrawActData(&gMenu.acts.memberBack[member], -slide, 0);
    MemberBlock(member, slide, 52, kGauge, 34, 12, kPairs);
    // A grey fill covers a downed member's whole sheet.
    if (s.status & kStatusDown) FillMenuRect(14 - slide, 49, 174, 393, 0, 0, 0, kFillGrey);
    const uint16_t white = Colour(31, 31, 31);
    char line[64], element[3];
    ElementChar(s.elementIndex, element);
    std::snprintf(line, sizeof line, "%s%s", kTextElementLabel, element);
    Text(gFontMedium, 24 - slide, 190, line, white);
    const char* statLines[4] = {kTextStrength, kTextEndurance, kTextWisdom, kTextAgility};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(line, sizeof line, statLines[i], int(s.stat[i]));
        Text(gFontMedium, 24 - slide, 210 + 20 * i, line, white);
        // Stat deltas show only on the equipment page, only while the equip preview is set, and
        // only when they are nonzero.
        if (gMenu.pageIndex == kPageEquip && gPanelPreview.equip && gPanelPreview.equipDelta[i] != 0) {
            std::snprintf(line, sizeof line, "%+d", int(gPanelPreview.equipDelta[i]));
            Text(gFontMedium, 140 - slide, 214 + 20 * i, line, white);
        }
    }
    std::snprintf(line, sizeof line, kTextNextLevel, unsigned(NextLevelExperience(member)));
    Text(gFontMedium, 24 - slide, 290, line, white);
    std::snprintf(line, sizeof line, kTextExperience, unsigned(s.experience));
    Text(gFontMedium, 24 - slide, 310, line, white);
    const char* percents[5] = {kTextElementPercent0, kTextElementPercent1, kTextElementPercent2,
                               kTextElementPercent3, kTextElementPercent4};
    // The percentages with what the member wears (the battle's rule).
    int8_t affinity[kAffinityElements];
    // Affinity is taken from MemberAffinity, so the percentages include what the member wears.
    MemberAffinity(member, affinity);
    for (int i = 0; i < 5; ++i) {
        std::snprintf(line, sizeof line, percents[i], int(affinity[i]));
        Text(gFontMedium, 24 - slide, 334 + 20 * i, line, white);
    }
}

// The feeding page's balance diagram: the spirit's three chart numbers
// (bytes 296, 300 and 304 of its record, 0..100 each) as three bars in
// three colours, between the label "平衡" above and "攻擊", "防禦" below.
void BalanceDiagram(int x, int y) {
    static const int kColours[3][3] = {{24, 8, 8}, {8, 24, 8}, {8, 8, 24}};
    for (int i = 0; i < 3; ++i) {
        // Each value is clamped to 0..100 and drawn at value × 120 / 100 pixels: 50 gives a
        // 60-pixel bar, and 0 draws nothing.
        const int value = std::clamp(gSpirit.Field(kSpiritChartField + i), 0, 100);
        if (value > 0)
            FillMenuRect(x, y + 14 + 18 * i, value * 120 / 100, 8, kColours[i][0], kColours[i][1], kColours[i][2],
                         kFillAdd);
    }
}

void SpiritPanel(int slide) {
    const uint16_t white = Colour(31, 31, 31);
    DrawActData(&gMenu.acts.spiritBack, -slide, 0);
    // With no spirit slot, only the background is drawn.
    if (gSpiritSlot == 0) return;
    // The picture is drawn only for slots 1..5; any other slot gets an empty element string from
    // ElementChar.
    if (gSpiritSlot >= 1 && gSpiritSlot <= uint32_t(kSpiritElements5)) {
        gMenu.acts.spirit.qq = int32_t(gSpiritSlot) - 1;
        DrawActData(&gMenu.acts.spirit, 92 - slide, 120);
    }
    char line[64], element[3];
    ElementChar(int(gSpiritSlot) - 1, element);
    std::snprintf(line, sizeof line, "%s%s", kTextSpiritElement, element);
    Text(gFontMedium, 24 - slide, 170, line, white);
    const char* labels[6] = {kTextSpiritStrength, kTextSpiritPower, kTextSpiritSoul,
                             kTextSpiritWisdom,   kTextSpiritAgility, kTextSpiritInsight};
    static constexpr int kValues[6] = {12, 11, 13, 14, 15, 3};
    // The rows of the four type numbers (bytes 244, 248, 252, 256: values
    // 12, 13, 14, 15) that a food moves; -1 for the others.
    static constexpr int kPreviewOf[6] = {0, -1, 1, 2, 3, -1};
    for (int i = 0; i < 6; ++i) {
        std::snprintf(line, sizeof line, labels[i], GetSpiritValue(kValues[i]));
        Text(gFontMedium, 24 - slide, 190 + 20 * i, line, white);
        const int p = kPreviewOf[i];
        // Feed deltas show only on rows that map to one of the four preview entries, and only when
        // they are nonzero.
        if (gPanelPreview.feed && p >= 0 && gPanelPreview.feedDelta[p] != 0) {
            std::snprintf(line, sizeof line, "%+d", int(gPanelPreview.feedDelta[p]));
            Text(gFontMedium, 140 - slide, 190 + 20 * i, line, white);
        }
    }
    BalanceDiagram(36 - slide, 330);
    Text(gFontMedium, 84 - slide, 324, kTextBalance, white);
    Text(gFontMedium, 22 - slide, 410, kTextAttack, white);
    Text(gFontMedium, 146 - slide, 410, kTextDefence, white);
}

void MemberTabs(int slide) {
    for (int row = 0; row < kMenuRowsShown; ++row) {
        const int32_t m = PartyMember(row);
        if (!ValidMember(m)) continue;
        ActRecord& tab = gMenu.acts.tab[m];
        // The selected row's tab is drawn outlined; tabs sit 50 pixels apart from x 56.
        if (row == gMenu.member) DrawActBorder(&tab, 56 + 50 * row - slide, 32);
        else DrawActData(&tab, 56 + 50 * row - slide, 32);
    }
}
} // namespace

void ElementChar(int index, char out[3]) {
    // The output is zeroed first, so an index out of 0..4 yields an empty string. Each element
    // takes two bytes of kTextElements.
    out[0] = out[1] = out[2] = 0;
    if (index < 0 || index >= kSpiritElements5) return;
    out[0] = kTextElements[2 * index];
    out[1] = kTextElements[2 * index + 1];
}

uint32_t NextLevelExperience(int member) {
    if (!ValidMember(member)) return 0;
    uint32_t next = 0;
    // Stats are read with member + 1 for the next level; when that read fails the result is 0.
    if (!ReadLevelStats(member + 1, int(gMemberStats[member].level) + 1, &next)) return 0;
    return next;
}

uint32_t ExperienceStillNeeded(int member) {
    const uint32_t next = NextLevelExperience(member);
    if (!ValidMember(member)) return 0;
    const uint32_t have = gMemberStats[member].experience;
    // The result stays at 0 when experience already meets or passes the next level's figure, and
    // also when that figure is unknown (0).
    return next > have ? next - have : 0;
}

namespace {
constexpr int kIconAdjust[6] = {0, -3, -2, 2, 7, 11};
// For index 13: 70 × 2 + 211 - 2 = 349. The adjust table covers only indexes 11..16.
int IconX(int index) { return 70 * (index - 11) + 211 + kIconAdjust[index - 11]; }
} // namespace

void DrawMemberTab() {
    MenuActs& a = gMenu.acts;
    a.iconBar.dir = 2;
    DrawActData(&a.iconBar, 0, 9);
    const int index = gMenu.pageIndex;
    // The book page (17) and any index outside 11..16 get the bar but no cursor, which also keeps
    // IconX inside its table.
    if (index < kFirstRootPage || index > kPageSystem) return;
    // The cursor picture follows the page index, e.g. page 16 uses qq 21.
    a.iconCursor.qq = index + 5;
    DrawActData(&a.iconCursor, IconX(index), 9);
}

void DrawStatusPanel(int32_t slide, int mode) {
    MemberTabs(slide);
    switch (mode) {
    case 1: PartyList(slide); break;
    case 2: OneMember(slide); break;
    case 3: SpiritPanel(slide); break;
    default: break;
    }
}

void DrawMenuCursor(int kind) {
    const uint32_t shape = gCursorShape;
    // gCursorShape is swapped for the duration of the refresh so the cursor is drawn in the
    // requested kind, then restored.
    gCursorShape = uint32_t(kind);
    RefrashCursor();  // at the pointer
    gCursorShape = shape;
}
