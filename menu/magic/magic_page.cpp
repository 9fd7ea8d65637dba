/*
 * Runs the magic page: for the member under the menu cursor it builds a two-column list of
 * castable magic and headers, moves a cursor through it by line and column, and casts on confirm.
 * All state lives in gMagic, whose state picks which of the list, member box, travel box, refusal
 * boxes or description answers confirm, cancel, movement and clicks. Filler and placeholder nodes
 * made for rows are kept in gMagic.owned and freed by ReturnMagicList, which every rebuild, enter,
 * leave and reset calls first. A cast pays from the caster's gauges 1 and 2, and travel and exit
 * go through gMagicTravelTo.
 */
#include "menu/magic/magic_page.h"

#include <algorithm>

#include "base/settings.h"
#include "media/sound_bank.h"
#include "menu/frame/menu_frame.h"
#include "menu/menu_services.h"
#include "world/map/map.h"
#include "world/map/map_load.h"
#include "world/org/obj_tables.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"

MagicPage gMagic;
// All exit and travel casts move through this pointer; ResetMagicPage sets it back to TravelTo.
void (*gMagicTravelTo)(uint16_t map, uint16_t x, uint16_t y) = TravelTo;

namespace {

constexpr int kSfxMember = 263;
constexpr int kSfxCast = 139;
// Member m is in the party while flag kFlagPartyFirst + m is set, for example flag 32 for member
// 2.
constexpr int kFlagPartyFirst = 30;
constexpr int kFlagTravelBanner = 77;
constexpr int kFlagExitBanner = 78;
constexpr int kKeyDescription = 19;
constexpr int kActionAllTargets = 0x1;  // action flags bit 0: the whole party
// The menu depth while the member box is open; cancelling the box steps the depth back by one.
constexpr int32_t kDepthTarget = 3;
constexpr int kFlashFrames = 4;


int MemberRows() { return std::min(PartyCount(), kMenuRowsShown); }

bool InParty(int32_t member) { return member >= 0 && member < kPartyMembers && IsFlag(kFlagPartyFirst + member); }

bool IsPlaceholder(const ItemRecord* n) { return !n || n->id == kPlaceholderItem; }

bool Listed(const ItemRecord& n) { return n.obj.kind == kMagicTypeOne || n.obj.kind == kMagicTypeAll; }

// The new mark is masked off first, so a newly gained header still counts as a header.
bool IsHeader(const ItemRecord& n) { return (n.obj.typeBits & ~uint32_t(kObjNewMark)) >= kMagicHeaderBits; }

int Count() { return int(gMagic.rows.size()); }
// Two rows per line, rounded up: 7 rows make 4 lines.
int Lines() { return (Count() + 1) / 2; }

// A null node passes through and is not recorded.
ItemRecord* OwnedNode(ItemRecord* n) {
    if (n) gMagic.owned.push_back(n);
    return n;
}

ItemRecord* NewFiller() {
    ItemRecord* n = NewPlaceholderItem();
    if (!n) return nullptr;
    n->id = kFillerId;
    n->obj.name[0] = 0;
    return OwnedNode(n);
}

void AddRow(ItemRecord* node, uint8_t kind) { gMagic.rows.push_back({node, kind}); }

// Out-of-range rows read as kind 0, so any test for kRowCastable fails past either end.
int RowKind(int row) { return row >= 0 && row < Count() ? gMagic.rows[size_t(row)].kind : 0; }

void Pay(MemberStats* m, uint16_t costWord) {
    const MagicCost c = CostOf(costWord);
    m->gauge[1] = int16_t(m->gauge[1] - c.spirit);
    m->gauge[2] = int16_t(m->gauge[2] - c.stamina);
}

// The rows left from top, capped at the window: 30 rows with top 24 and a 12-row window give 6.
void FixShown() { gMagic.shown = std::min(kMagicWindowRows, std::max(0, Count() - gMagic.top)); }

// Puts the cursor on line `line` of the window, in the right column when
// that was the last chosen and its row is castable.
void PlaceOnLine(int line) {
    const int right = gMagic.top + 2 * line + 1;
    gMagic.cursor = 2 * line + ((gMagic.rightColumn && RowKind(right) == kRowCastable) ? 1 : 0);
}

// One line down (or up); false when the list has no line there.
bool StepLine(int delta) {
    // Moving down first tries the next line inside the window, then scrolls the window two rows
    // (one line) while keeping the cursor on the same window line; moving up works the same way.
    const int line = gMagic.cursor / 2;
    const int topLine = gMagic.top / 2;
    const int windowLines = std::min(kMagicWindowLines, Lines());
    if (delta > 0) {
        if (line + 1 < windowLines && topLine + line + 1 < Lines()) return PlaceOnLine(line + 1), true;
        if (topLine + kMagicWindowLines < Lines()) return gMagic.top += 2, FixShown(), PlaceOnLine(line), true;
        return false;
    }
    if (line > 0) return PlaceOnLine(line - 1), true;
    if (topLine > 0) return gMagic.top -= 2, FixShown(), PlaceOnLine(line), true;
    return false;
}

void ListMoved() {
    if (const MagicRow* row = MagicCursorRow()) ItemName(row->node);
    MenuSfx(kMenuSfxMove);
    gMagic.arrowFlash = kFlashFrames;
}

// The first castable row in view: the window follows it down.
void CursorToFirstCastable() {
    // Only left-column (even) rows are scanned. The window is moved so the row lands on its last
    // line: with a 12-row window, row 20 gives top 10 and cursor 10, and early rows keep top 0.
    for (int r = 0; r < Count(); r += 2) {
        if (RowKind(r) != kRowCastable) continue;
        gMagic.top = std::max(0, r - (kMagicWindowRows - 2));
        gMagic.cursor = r - gMagic.top;
        FixShown();
        return;
    }
}

// The magic reaches the member: in the party, and up unless it revives.
bool Reaches(int32_t member) {
    if (!InParty(member)) return false;
    return !(gMemberStats[member].status & kStatusDown) || (gMagic.action.ailment & kAilmentRevive);
}

bool ReachesAnyone() {
    for (int m = 0; m < kPartyMembers; ++m)
        if (Reaches(m)) return true;
    return false;
}

void CloseAfterTravel() {
    MagicLeave();
    gMenuRequest = 0;
}

// Refused when the caster is down, the use mode is below 2, the cost has neither a spirit nor a
// stamina bit, or the cost cannot be paid. Exit and travel are handled apart; any other magic
// reads its action record, and a result of 0 or less does nothing.
void ConfirmInList() {
    const MagicRow* row = MagicCursorRow();
    const int32_t caster = MagicCaster();
    if (!row || row->kind != kRowCastable || IsPlaceholder(row->node) || caster < 0) return;
    ItemRecord* magic = row->node;
    MemberStats& stats = gMemberStats[caster];
    const uint16_t cost = MagicCostWord(magic->obj);
    if ((stats.status & kStatusDown) || MagicUseMode(magic->obj) < 2 || !(cost & (kCostSpirit | kCostStamina)) ||
        !CanPayCost(stats, cost)) {
        MenuSfx(kMenuSfxRefused);
        return;
    }
    if (magic->id == kMagicExit) {
        ExitGroup group{};
        // The cost is paid only once an exit group is found.
        if (!IsFlag(kFlagExitBanner) && FindExitGroup(gCurrentMap, &group)) {
            Pay(&stats, cost);
            gMagicTravelTo(group.map, group.x, group.y);
            CloseAfterTravel();
        } else {
            gMagic.state = kMagicExitRefused;
            MenuSfx(kMenuSfxRefused);
        }
        return;
    }
    if (magic->id == kMagicTravel) {
        // Nothing is paid here; ConfirmTravel pays when an entry is picked.
        if (!IsFlag(kFlagTravelBanner) && gEscapeAllowed == 1) {
            BuildTravelList();
            gMagic.casting = magic;
            const int entries = int(gTravelList.size());
            gMagic.travel = ListState{entries, 0, 0, std::min(kTravelWindow, entries)};
            gMagic.state = kMagicTravelList;
        } else {
            gMagic.state = kMagicTravelRefused;
            MenuSfx(kMenuSfxRefused);
        }
        return;
    }
    gMagic.action = ActionRecord{};
    if (ReadActionRecord(&gMagic.action, magic->obj.w[kObjActionId]) <= 0) return;
    // A one-member cast opens the member box and raises the depth; MagicCancel lowers it again.
    if (!(gMagic.action.flags & kActionAllTargets)) {
        gMagic.casting = magic;
        gMagic.target = 0;
        gMagic.state = kMagicTarget;
        gMenu.depth = kDepthTarget;
        return;
    }
    if (!ReachesAnyone()) {
        MenuSfx(kMenuSfxRefused);
        return;
    }
    // A party cast pays once, then applies the effect to each member it reaches.
    Pay(&stats, cost);
    MenuSfx(kSfxCast);
    for (int m = 0; m < kPartyMembers; ++m)
        if (Reaches(m)) ApplyItemEffect(&gMemberStats[m], magic->obj);
}

// The cost is checked again because the caster may have spent gauges since the box opened. The
// state stays kMagicTarget, so the box remains for another cast.
void ConfirmTarget() {
    const int32_t caster = MagicCaster();
    const int32_t member = PartyMember(gMagic.target);
    ItemRecord* magic = gMagic.casting;
    if (caster < 0 || !magic || !Reaches(member)) {
        MenuSfx(kMenuSfxRefused);
        return;
    }
    MemberStats& stats = gMemberStats[caster];
    const uint16_t cost = MagicCostWord(magic->obj);
    if (!CanPayCost(stats, cost)) {
        MenuSfx(kMenuSfxRefused);
        return;
    }
    Pay(&stats, cost);
    ApplyItemEffect(&gMemberStats[member], magic->obj);
    MenuSfx(kSfxCast);
}

void ConfirmTravel() {
    const int32_t caster = MagicCaster();
    const size_t at = size_t(gMagic.travel.top + gMagic.travel.cursor);
    // An out-of-range pick returns without a sound and leaves the box open.
    if (caster < 0 || !gMagic.casting || at >= gTravelList.size()) return;
    MemberStats& stats = gMemberStats[caster];
    const uint16_t cost = MagicCostWord(gMagic.casting->obj);
    if (!CanPayCost(stats, cost)) {
        MenuSfx(kMenuSfxRefused);
        return;
    }
    const TravelEntry entry = gTravelList[at];
    Pay(&stats, cost);
    gMagicTravelTo(entry.map, entry.x, entry.y);
    gTravelList.clear();
    CloseAfterTravel();
}

void EndTravelList() {
    gTravelList.clear();
    gMagic.travel = ListState{};
    gMagic.casting = nullptr;
    gMagic.state = kMagicList;
}

bool Inside(int x, int y, int left, int top, int width, int height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

void ShowDescription() {
    const MagicRow* row = MagicCursorRow();
    if (!row || row->kind != kRowCastable || IsPlaceholder(row->node)) return;
    gMagic.state = kMagicDescription;
    gMagic.described = row->node;
    OpenSlidingTextBox(&gMagic.box);
}

void HideDescription() {
    gMagic.state = kMagicList;
    CloseSlidingTextBox(&gMagic.box);
}

// Hit boxes sit 4 pixels left of and above the text, matching the highlight drawn by DrawRows. A
// click on the cursor row confirms, and a non-castable right-column row ignores the click.
void ClickInList(int x, int y) {
    for (int r = 0; r < gMagic.shown; ++r) {
        const int line = r / 2, column = r & 1;
        if (!Inside(x, y, 236 + 198 * column, 110 + 25 * line, 197, 24)) continue;
        if (r == gMagic.cursor) return MagicConfirm();
        if (column == 1 && RowKind(gMagic.top + r) != kRowCastable) return;
        gMagic.cursor = r;
        gMagic.rightColumn = column;
        ListMoved();
        return;
    }
}

// Entries are stacked down from top, height pixels apart; a click on the current entry confirms
// instead of moving.
void ClickInBox(int x, int y, int left, int top, int width, int height, int entries, int* cursor) {
    for (int r = 0; r < entries; ++r) {
        if (!Inside(x, y, left, top + height * r, width, height)) continue;
        if (r == *cursor) return MagicConfirm();
        *cursor = r;
        MenuSfx(kMenuSfxMove);
        return;
    }
}

} // namespace

MagicCost CostOf(uint16_t w) {
    const ObjCost c = DecodeCostWord(w);
    return {c.spirit, c.stamina};
}

// Spirit is checked against gauge 1 and stamina against gauge 2, the same gauges Pay lowers.
bool CanPayCost(const MemberStats& m, uint16_t w) {
    const MagicCost c = CostOf(w);
    return c.spirit <= m.gauge[1] && c.stamina <= m.gauge[2];
}

// gMenu.member is a row of the party display; outside the shown rows there is no caster.
int32_t MagicCaster() {
    const int32_t row = gMenu.member;
    if (row < 0 || row >= MemberRows()) return -1;
    return PartyMember(row);
}

const MagicRow* MagicCursorRow() {
    const int row = gMagic.top + gMagic.cursor;
    if (gMagic.cursor < 0 || row < 0 || row >= Count()) return nullptr;
    return &gMagic.rows[size_t(row)];
}

// Only the nodes this page made are freed; listed nodes still belong to gMagicLists.
void ReturnMagicList() {
    for (ItemRecord* n : gMagic.owned) FreeItemNode(n);
    gMagic.owned.clear();
    gMagic.rows.clear();
    gMagic.anyCastable = false;
    HideSlidingTextBox(&gMagic.box);
    gMagic.described = nullptr;
}

// The stable sort keeps records with equal ids in their list order. For castable A, header H and
// castable B the rows are A, filler, H, filler, B. With nothing listed, a single placeholder row
// stands in.
void BuildMagicList() {
    ReturnMagicList();
    std::vector<ItemRecord*> listed;
    const int32_t caster = MagicCaster();
    if (caster >= 0) {
        for (ItemRecord* n = gMagicLists[caster]; n; n = n->next)
            if (Listed(*n)) listed.push_back(n);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const ItemRecord* a, const ItemRecord* b) { return a->id < b->id; });
    if (listed.empty()) {
        if (ItemRecord* p = OwnedNode(NewPlaceholderItem())) AddRow(p, kRowCastable);
    }
    for (ItemRecord* n : listed) {
        if (IsHeader(*n)) {
            // A header starts a line of its own and fills it.
            if (Count() % 2 == 1) AddRow(NewFiller(), kRowFiller);
            AddRow(n, kRowHeader);
            AddRow(NewFiller(), kRowFiller);
        } else {
            AddRow(n, kRowCastable);
            gMagic.anyCastable = true;
        }
    }
    // A filler that could not be made leaves a row without a node: drop it.
    std::erase_if(gMagic.rows, [](const MagicRow& r) { return r.node == nullptr; });
    gMagic.top = 0;
    gMagic.cursor = 0;
    FixShown();
    if (gMagic.anyCastable) CursorToFirstCastable();
    if (const MagicRow* row = MagicCursorRow()) ItemName(row->node);
}

void MagicEnter() {
    // The owned nodes are freed before gMagic is reset, since the reset would lose the only
    // pointers to them.
    ReturnMagicList();
    gMagic = MagicPage{};
    if (gMenu.member < 0 || gMenu.member >= kMenuRowsShown) gMenu.member = 0;
    gMenu.pageId = kMagicFirstPageId;
    gMagic.state = kMagicList;
    BuildMagicList();
}

void MagicLeave() {
    ReturnMagicList();
    // The travel list is shared, so it is cleared when the page leaves with the travel box open.
    if (gMagic.state == kMagicTravelList) gTravelList.clear();
    gMagic.state = kMagicClosed;
    gMagic.casting = nullptr;
}

void MagicConfirm() {
    switch (gMagic.state) {
    case kMagicList: ConfirmInList(); break;
    case kMagicTarget: ConfirmTarget(); break;
    case kMagicDescription: HideDescription(); break;
    case kMagicTravelList: ConfirmTravel(); break;
    case kMagicTravelRefused:
    case kMagicExitRefused: gMagic.state = kMagicList; break;
    default: break;
    }
}

// From the list, the menu steps back a depth, ends the menu request when the depth falls below the
// root, takes the handlers of the new depth and then leaves. From the member box, only the depth
// raised by ConfirmInList is undone.
void MagicCancel() {
    switch (gMagic.state) {
    case kMagicList:
        --gMenu.depth;
        if (gMenu.depth < kDepthRoot) gMenuRequest = 0;
        SetMenuHandlers(gMenu.depth);
        MagicLeave();
        break;
    case kMagicTarget:
        gMagic.state = kMagicList;
        gMagic.target = 0;
        gMagic.casting = nullptr;
        --gMenu.depth;
        break;
    case kMagicTravelList: EndTravelList(); break;
    case kMagicDescription: HideDescription(); break;
    case kMagicTravelRefused:
    case kMagicExitRefused: gMagic.state = kMagicList; break;
    default: break;
    }
}

void MagicNextMember() {
    if (gMagic.state != kMagicList) return;
    const int rows = MemberRows();
    if (rows < 1) return;
    const int32_t row = gMenu.member >= 0 && gMenu.member < rows ? gMenu.member : 0;
    // Wraps around: with 3 rows, member 2 goes to 0; an out-of-range member counts from 0 and goes
    // to 1.
    gMenu.member = (row + 1) % rows;
    BuildMagicList();
    MenuSfx(kSfxMember);
}

void MagicRefresh() {
    if (gMagic.state != kMagicList) return;
    BuildMagicList();
    MenuSfx(kMenuSfxMove);
}

void MagicDown() {
    if (gMagic.state == kMagicTarget) {
        // The member box stops at its last row and plays the move sound even when the target does
        // not change.
        gMagic.target = std::min(gMagic.target + 1, std::max(0, MemberRows() - 1));
        return MenuSfx(kMenuSfxMove);
    }
    if (gMagic.state == kMagicTravelList) {
        if (gMagic.travel.total > 0) ListCursorDown(&gMagic.travel), MenuSfx(kMenuSfxMove);
        return;
    }
    if (gMagic.state == kMagicList && StepLine(1)) ListMoved();
}

void MagicUp() {
    if (gMagic.state == kMagicTarget) {
        gMagic.target = std::max(gMagic.target - 1, 0);
        return MenuSfx(kMenuSfxMove);
    }
    if (gMagic.state == kMagicTravelList) {
        if (gMagic.travel.total > 0) ListCursorUp(&gMagic.travel), MenuSfx(kMenuSfxMove);
        return;
    }
    if (gMagic.state == kMagicList && StepLine(-1)) ListMoved();
}

void MagicPageDown() {
    if (gMagic.state == kMagicTravelList) {
        if (gMagic.travel.total > 0) ListPageDown(&gMagic.travel, kTravelWindow), MenuSfx(kMenuSfxMove);
        return;
    }
    if (gMagic.state != kMagicList) return MagicDown();
    bool moved = false;
    // Steps up to kMagicWindowLines lines and plays one move sound; in states other than the list
    // and travel box it acts as a single Down.
    for (int i = 0; i < kMagicWindowLines; ++i) moved |= StepLine(1);
    if (moved) ListMoved();
}

void MagicPageUp() {
    if (gMagic.state == kMagicTravelList) {
        if (gMagic.travel.total > 0) ListPageUp(&gMagic.travel, kTravelWindow), MenuSfx(kMenuSfxMove);
        return;
    }
    if (gMagic.state != kMagicList) return MagicUp();
    bool moved = false;
    for (int i = 0; i < kMagicWindowLines; ++i) moved |= StepLine(-1);
    if (moved) ListMoved();
}

// Left and Right move to the other column of the line; a row there that is
// not castable (or none) keeps the cursor in the left column.
void MagicLeft() {
    // In the travel box Left acts as Up and Right as Down; any other state ignores both. In the
    // list, Right switches column exactly as Left does.
    if (gMagic.state != kMagicList) return gMagic.state == kMagicTravelList ? MagicUp() : void();
    const int line = gMagic.cursor / 2;
    const int other = (gMagic.cursor & 1) ? 2 * line : 2 * line + 1;
    gMagic.cursor = RowKind(gMagic.top + other) == kRowCastable ? other : 2 * line;
    gMagic.rightColumn = gMagic.cursor & 1;
    ListMoved();
}

void MagicRight() {
    if (gMagic.state != kMagicList) return gMagic.state == kMagicTravelList ? MagicDown() : void();
    MagicLeft();
}

// Right click is handled first, then a held description key in the list. The pointer picture sets
// the description key's held frames to 1 and opens the description at once. In a state without its
// own clicks (description, refusal), any left click confirms, which closes it.
void MagicFrame() {
    StepSlidingTextBox(&gMagic.box);
    if (gMagic.arrowFlash > 0) --gMagic.arrowFlash;
    const uint32_t buttons = gMenu.mouseButtons;
    const int x = gKeyInput.mouseX, y = gKeyInput.mouseY;
    if (buttons & kMouseRightClick) return MagicCancel();
    if (gMagic.state == kMagicList && gKeyState[kKeyDescription].framesHeld > 0) {
        const MagicRow* row = MagicCursorRow();
        if (row && row->kind == kRowCastable && !IsPlaceholder(row->node)) return ShowDescription();
    }
    if (!(buttons & kMouseLeftClick)) return;
    if (x >= 535 && x <= 607 && y >= 465 && y <= 479) {
        gKeyState[kKeyDescription].framesHeld = 1;
        if (gMagic.state == kMagicList) ShowDescription();
        return;
    }
    switch (gMagic.state) {
    case kMagicList: ClickInList(x, y); break;
    case kMagicTarget: ClickInBox(x, y, 340, 208, 116, 25, MemberRows(), &gMagic.target); break;
    case kMagicTravelList:
        ClickInBox(x, y, kTravelBoxX, kTravelBoxY, kTravelEntryWidth, kTravelEntryHeight, gMagic.travel.shown,
                   &gMagic.travel.cursor);
        break;
    default: MagicConfirm(); break;
    }
}

// The page answers menu ids kMagicFirstPageId to kMagicLastPageId; key2 moves to the next member
// and key10 rebuilds the list.
void RegisterMagicPage() {
    MenuPage page{};
    page.firstId = kMagicFirstPageId;
    page.lastId = kMagicLastPageId;
    page.enter = MagicEnter;
    page.leave = MagicLeave;
    page.draw = DrawMagicPage;
    page.slots.frame = MagicFrame;
    page.slots.cancel = MagicCancel;
    page.slots.key2 = MagicNextMember;
    page.slots.key10 = MagicRefresh;
    page.slots.down = MagicDown;
    page.slots.up = MagicUp;
    page.slots.pageDown = MagicPageDown;
    page.slots.pageUp = MagicPageUp;
    page.slots.left = MagicLeft;
    page.slots.right = MagicRight;
    page.slots.confirm = MagicConfirm;
    page.slots.draw = DrawMagicPage;
    RegisterMenuPage(kPageMagic, page);
}

void ResetMagicPage() {
    ReturnMagicList();
    gMagic = MagicPage{};
    // Puts the travel hook back to TravelTo after the page state is reset.
    gMagicTravelTo = TravelTo;
}
