// The item menu's model: the shown list, the keys, the confirm and the
// cancel by depth. The special items are in item_specials.cpp, the drawing
// in item_menu_draw.cpp.
#include "menu/items/item_menu.h"

#include <algorithm>
#include <cstdlib>

#include "base/settings.h"
#include "media/sound_bank.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_pages.h"
#include "menu/items/item_menu_internal.h"
#include "world/org/obj_tables.h"
#include "world/party/item_list.h"
#include "world/party/member_stats.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"

// Runs the item page's model. On entry and on every filter change, BuildItemMenuList moves the
// matching counts out of the gInventory records into copied nodes of gItems.list. ReturnShownItems
// adds those counts back before the next build, on leaving and on tidying. Each key handler first
// offers its slot to HandToBook, and only when that returns false does it act by gMenu.depth: the
// list, the member box, the discard question, the marker list or question, the travel list or a
// refusal box. After any take, ClampItemWindow keeps top and cursor inside the shorter list and
// refills an emptied list with a placeholder.
ItemMenu gItems;

namespace {

// Kind masks by filter; filters 1, 2, 4 and 5 exclude what filters 3 and 6 own.
constexpr uint32_t kFilterMask[kItemFilters] = {0, 0x1001, 0x1C, 0x8000040, 0x700, 0x800, 0x20};
// For filters 1, 2, 4 and 5, any of these kind bits keeps a record out, whatever its other bits
// are.
constexpr uint32_t kOwnedByOthers = 0x8000060;
// Story flag 30 + m tells whether party member m is present; see MemberPresent.
constexpr int kFlagPartyFirst = 30;
// ItemMenuFrame polls this gKeyState slot every frame, and holding it opens the description.
constexpr int kDescriptionKey = 19;
// Frames an arrow of the list bar stays flashed after a list move; ItemMenuFrame counts each one
// down to 0.
constexpr uint32_t kArrowFlashFrames = 4;

// Copies a record into zeroed calloc memory and detaches it, then copies the object again through
// CopyObjRecord after the plain struct assignment. On a failed allocation it returns null, and
// BuildItemMenuList stops there.
ItemRecord* CopyNode(const ItemRecord& n) {
    auto* c = static_cast<ItemRecord*>(std::calloc(1, sizeof(ItemRecord)));
    if (!c) return nullptr;
    *c = n;
    c->next = nullptr;
    CopyObjRecord(&c->obj, n.obj);
    return c;
}

// Keeps the shown list in ascending id order (after equal ids).
void InsertById(ItemRecord** list, ItemRecord* node) {
    // Walks the links until the first node with a greater id. For example, ids 3, 5, 5, 9 with a
    // new 5 put the new node just before 9.
    ItemRecord** link = list;
    while (*link && (*link)->id <= node->id) link = &(*link)->next;
    node->next = *link;
    *link = node;
}

// Linear search that returns the first node with the id, so with duplicate ids only the first is
// ever found.
ItemRecord* FindExactId(ItemRecord* list, uint16_t id) {
    for (ItemRecord* n = list; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

// Negative counts count as nothing here, the same as zero.
bool Empty(const ItemRecord& n) { return n.count <= 0 && n.newCount <= 0; }

// Unlinks and frees every bag record with nothing left, unless the shown
// list still holds counts of it.
void SweepEmptyRecords() {
    // Walking by link rather than by node lets the head of gInventory be unlinked like any later
    // node; the link advances only when the node stays.
    for (ItemRecord** link = &gInventory; *link;) {
        ItemRecord* n = *link;
        // A record emptied only because its counts are on show must stay, or ReturnShownItems
        // finds no owner and appends the copy instead.
        if (Empty(*n) && !FindExactId(gItems.list, n->id)) {
            *link = n->next;
            FreeItemNode(n);
        } else {
            link = &n->next;
        }
    }
}

// Frees the copies without adding their counts back to gInventory.
void FreeShownList() { FreeItemList(&gItems.list); }

// Adds in int so two int16 counts cannot wrap, then caps the sum. For example, 60 + 50 gives 110,
// which is cut to kItemCountMax when that is lower.
int16_t AddCapped(int16_t a, int16_t b) { return int16_t(std::min(int(a) + int(b), int(kItemCountMax))); }


// One step or one page of a list window, by direction.
void MoveWindow(ListState* window, int rows, int direction, bool page) {
    // rows is the page length for the page keys; single steps move the cursor by one.
    if (page) {
        if (direction > 0) ListPageDown(window, rows);
        else ListPageUp(window, rows);
    } else if (direction > 0) {
        ListCursorDown(window);
    } else {
        ListCursorUp(window);
    }
}

void MoveTravel(int direction, bool page) { MoveWindow(&gItems.travel, kTravelRows, direction, page); }

// The list keys at depth 2.
void MoveList(int direction, bool page) {
    // The tidy tab has no list cursor, so the list keys do nothing there.
    if (gMenu.pageId == kItemTabTidy) return;
    MoveWindow(&gItems.win, kItemRows, direction, page);
    ItemName(SelectedItem());
    // The panel draws SelectedItem's description, so it is hidden whenever the selection moves.
    HideSlidingTextBox(&gItems.panel);
    // Index 1 is the down arrow and index 0 the up arrow; the draw turns them into the bar's
    // flags.
    gItems.arrowFlash[direction > 0 ? 1 : 0] = kArrowFlashFrames;
    MenuSfx(kItemSfxMove);
}

void ChangeFilter(int32_t filter) {
    // The shown counts go back before the new build takes its own. Adding kItemFilters before the
    // modulo wraps -1 to 6 and 7 to 0.
    ReturnShownItems();
    gItems.filter = (filter + kItemFilters) % kItemFilters;
    RebuildItemMenuList();
    MenuSfx(kItemSfxMove);
}

// A key of the vertical family; page: PageDown / PageUp.
void VerticalKey(int direction, bool page) {
    switch (gMenu.depth) {
    case kItemDepthList: MoveList(direction, page); break;
    case kItemDepthMember: {
        const int last = std::max(0, ItemMemberBoxCount() - 1);
        // Page keys jump to the first or last entry, while single steps clamp without wrapping;
        // with no members, last stays 0.
        gItems.target = page ? (direction > 0 ? last : 0) : std::clamp(gItems.target + direction, 0, last);
        MenuSfx(kItemSfxMove);
        break;
    }
    // Down or right picks 1 and up or left picks 0; ConfirmDiscard takes an item only on 0.
    case kItemDepthDiscard: gItems.discardChoice = direction > 0 ? 1 : 0; break;
    case kItemDepthMarkers: {
        const int last = std::max(0, gItems.markerCount - 1);
        gItems.markerCursor = page ? (direction > 0 ? last : 0) : std::clamp(gItems.markerCursor + direction, 0, last);
        break;
    }
    case kItemDepthMarkerAsk: gItems.markerChoice = direction > 0 ? 1 : 0; break;
    case kItemDepthTravel: MoveTravel(direction, page); break;
    default: break;
    }
}

void SideKey(int direction) {
    switch (gMenu.depth) {
    case kItemDepthList:
        if (gMenu.pageId != kItemTabTidy) ChangeFilter(gItems.filter + direction);
        break;
    case kItemDepthDiscard: gItems.discardChoice = direction > 0 ? 1 : 0; break;
    // In the marker list, the side keys step the cursor like up and down.
    case kItemDepthMarkers: VerticalKey(direction, false); break;
    case kItemDepthMarkerAsk: gItems.markerChoice = direction > 0 ? 1 : 0; break;
    case kItemDepthTravel: MoveTravel(direction, false); break;
    default: break;
    }
}

// The tidy tab's confirm: every new count folded into the count.
void Tidy() {
    // Returning first lets MergeNewCounts see every record's whole counts. The page then goes back
    // to the use tab and rebuilds.
    ReturnShownItems();
    MergeNewCounts(gInventory);
    gMenu.pageId = kItemTabUse;
    MenuSfx(kItemSfxTidy);
    RebuildItemMenuList();
}

bool MemberPresent(int member) { return IsFlag(kFlagPartyFirst + member) != 0; }

// Whether the use helps the member: a downed member needs a reviving item.
bool UseHelps(int member, const ActionRecord& action) {
    // True for any member who is not downed, and for a downed member only when the action's
    // ailment has the revive bit.
    return !(gMemberStats[member].status & kStatusDown) || (action.ailment & kAilmentRevive);
}

void ReadUseAction(const ItemRecord& item) {
    // Cleared first, so whatever the read does not write is zero rather than the previous use's
    // value.
    gItems.action = ActionRecord{};
    ReadActionRecord(&gItems.action, item.obj.w[kObjActionId]);
}

// Takes one of the item from the shown list; false when the node is gone.
bool TakeOne(ItemRecord* item) { return AddItem(&gItems.list, item->id, -1, kAddNew) != nullptr; }

// When at least one present member is helped, the effect goes to every present member, including
// those it does not help, and one item is taken for the whole party.
void UseOnParty(ItemRecord* item) {
    bool helped = false;
    for (int m = 0; m < kPartyMembers; ++m)
        if (MemberPresent(m) && UseHelps(m, gItems.action)) helped = true;
    if (!helped) {
        // Nobody it can help: the item stays.
        MenuSfx(kItemSfxRefused);
        return;
    }
    for (int m = 0; m < kPartyMembers; ++m)
        if (MemberPresent(m)) ApplyItemEffect(&gMemberStats[m], item->obj);
    TakeOne(item);
    ClampItemWindow();
}

void UseOrdinaryItem(ItemRecord* item) {
    gItems.action = ActionRecord{};
    // Only a read that returns 1 with flag bit 0 set acts on the party at once. Anything else
    // opens the member box, with the cursor clamped into the current box.
    if (ReadActionRecord(&gItems.action, item->obj.w[kObjActionId]) == 1 && (gItems.action.flags & 1)) {
        UseOnParty(item);
        return;
    }
    gMenu.depth = kItemDepthMember;
    gItems.target = std::clamp(gItems.target, 0, std::max(0, ItemMemberBoxCount() - 1));
    MenuSfx(kItemSfxUse);
}

void ConfirmUse(ItemRecord* item) {
    // Use mode needs bit 1 or bit 2: modes 1 and 8 are refused, while modes 2 and 4 go on.
    if (!(ItemUseMode(item->obj) & 0x6)) {
        MenuSfx(kItemSfxRefused);
        ClampItemWindow();
        return;
    }
    switch (item->id) {
    case kItemSave: UseSaveItem(); break;
    case kItemBook: OpenBookOverItems(); break;
    case kItemTravel: UseTravelItem(); break;
    case kItemExit: UseExitItem(item); break;
    case kItemRealmMarker:
        // The marker list opens at its first entry, with its length taken from RealmMarkerCount.
        gItems.markerCursor = 0;
        gItems.markerCount = RealmMarkerCount();
        gMenu.depth = kItemDepthMarkers;
        break;
    case kItemReturn: UseReturnItem(); break;
    default: UseOrdinaryItem(item); break;
    }
}

void ConfirmList() {
    if (gMenu.pageId == kItemTabTidy) {
        Tidy();
        return;
    }
    ItemRecord* item = SelectedItem();
    // Nothing happens without a node or on an id at or above kPlaceholderItem.
    if (!item || item->id >= kPlaceholderItem) return;
    if (gMenu.pageId == kItemTabDiscard) {
        // The question opens on 1, which keeps the item; it is set even when the item's kind
        // refuses discarding.
        gItems.discardChoice = 1;
        if (item->obj.typeBits & kItemKindNoDiscard) MenuSfx(kItemSfxRefused);
        else gMenu.depth = kItemDepthDiscard;
        return;
    }
    ConfirmUse(item);
}

void ConfirmMember() {
    ItemRecord* item = SelectedItem();
    // Use modes 0 and 1 cannot be used on a member.
    if (!item || item->id >= kPlaceholderItem || ItemUseMode(item->obj) < 2) return;
    const int32_t member = PartyMember(gItems.target);
    ReadUseAction(*item);
    if (member < 0 || member >= kPartyMembers || !UseHelps(member, gItems.action)) {
        MenuSfx(kItemSfxRefused);
        return;
    }
    ApplyItemEffect(&gMemberStats[member], item->obj);
    // Items with the keep-on-use bit are not taken. When the take removes the node, depth returns
    // to the list.
    if (!(item->obj.typeBits & kItemKindKeepOnUse) && !TakeOne(item)) gMenu.depth = kItemDepthList;
    MenuSfx(kItemSfxUse);
    ClampItemWindow();
}

void ConfirmDiscard() {
    ItemRecord* item = SelectedItem();
    // Only answer 0 on a real item takes one; either answer returns to the list.
    if (gItems.discardChoice == 0 && item && item->id < kPlaceholderItem) {
        TakeOne(item);
        MenuSfx(kItemSfxDiscard);
        ClampItemWindow();
    }
    gMenu.depth = kItemDepthList;
}

} // namespace


// The member box's entries: the members the party panel maps (at most three).
int ItemMemberBoxCount() { return std::min(PartyCount(), int(kMenuRowsShown)); }

// The new mark is masked off first. Filter 0 and out-of-range filters list nothing here, and a
// kind with no bits left is listed by every filter from 1 to 6.
bool FilterListsKind(int32_t filter, uint32_t kindBits) {
    const uint32_t kind = kindBits & ~uint32_t(kObjNewMark);
    if (filter <= 0 || filter >= kItemFilters) return false;
    if (kind == 0) return true;
    if (filter == 3 || filter == 6) return (kind & kFilterMask[filter]) != 0;
    return (kind & kFilterMask[filter]) != 0 && (kind & kOwnedByOthers) == 0;
}

int ItemUseMode(const ObjRecord& object) { return object.w[11] & 0xF; }

// Filter 0 takes each record's positive newCount, whatever its kind; other filters take the
// positive count of the records they list. Each copy holds only the taken count, and the record
// keeps its place with that count zeroed. Placeholder records are skipped.
void BuildItemMenuList(int32_t filter) {
    FreeShownList();
    for (ItemRecord* n = gInventory; n; n = n->next) {
        if (n->id == kPlaceholderItem) continue;
        const bool listed = filter == 0 ? n->newCount > 0 : (n->count > 0 && FilterListsKind(filter, n->obj.typeBits));
        if (!listed) continue;
        ItemRecord* c = CopyNode(*n);
        if (!c) break;
        if (filter == 0) {
            c->count = 0;
            n->newCount = 0;
        } else {
            c->newCount = 0;
            n->count = 0;
        }
        InsertById(&gItems.list, c);
    }
}

// Counts the nodes from the window's top, at most kItemRows, and stores the result in win.shown.
int CountVisibleItemRows() {
    gItems.win.shown = ListCountShown(ListNthNode(gItems.list, gItems.win.top), kItemRows);
    return gItems.win.shown;
}

// The sweep runs after the build, so records emptied only by the build survive because their ids
// are shown. An empty result gets a placeholder so the cursor always has a node.
void RebuildItemMenuList() {
    BuildItemMenuList(gItems.filter);
    SweepEmptyRecords();
    if (!gItems.list) gItems.list = NewPlaceholderItem();
    gItems.win = ListState{ListCount(gItems.list), 0, 0, 0};
    CountVisibleItemRows();
    ItemName(SelectedItem());
}

// Placeholders are freed. A copy whose id still has a record adds its positive counts to the first
// such record, capped. The closing sweep drops records that gave counts out and got nothing back.
void ReturnShownItems() {
    while (ItemRecord* n = gItems.list) {
        gItems.list = n->next;
        n->next = nullptr;
        if (n->id == kPlaceholderItem) {
            FreeItemNode(n);
            continue;
        }
        if (ItemRecord* owner = FindExactId(gInventory, n->id)) {
            if (n->count > 0) owner->count = AddCapped(owner->count, n->count);
            if (n->newCount > 0) owner->newCount = AddCapped(owner->newCount, n->newCount);
            FreeItemNode(n);
        } else if (!Empty(*n)) {
            // Its record left the bag: the shown copy goes back whole, never
            // a record made again from the object table.
            AppendItemNode(&gInventory, n);
        } else {
            FreeItemNode(n);
        }
    }
    SweepEmptyRecords();
}

// The cursor is a row within the window, so it is added to top.
ItemRecord* SelectedItem() { return ListNthNode(gItems.list, gItems.win.top + gItems.win.cursor); }

// For example, with total 5, top 0, shown 5 and cursor 4, using up the last row gives total 4;
// since 4 < 4 + 0 + 1, the cursor becomes 3. If top itself is past the end, top moves to the last
// node and the cursor to 0.
void ClampItemWindow() {
    ListState& w = gItems.win;
    w.total = ListCount(gItems.list);
    if (w.total == 0) {
        gItems.list = NewPlaceholderItem();
        w.total = ListCount(gItems.list);
    }
    if (w.total <= w.top + w.shown) {
        if (w.total <= w.top) {
            w.top = std::max(0, w.total - 1);
            w.cursor = 0;
        } else if (w.total < w.cursor + w.top + 1) {
            w.cursor = w.total - w.top - 1;
        }
    }
    CountVisibleItemRows();
    // A final clamp against the recounted rows.
    w.cursor = std::clamp(w.cursor, 0, std::max(0, w.shown - 1));
    ItemName(SelectedItem());
}

void ItemMenuEnter() {
    gMenu.member = kNoMember;
    for (ActRecord* r : {&gItems.frameAct, &gItems.filterAct, &gItems.pointerAct, &gItems.pictureAct})
        ResetActRecord(r);
    for (ActRecord& r : gItems.markerActs) {
        r = ActRecord{};
        ResetActRecord(&r);
    }
    // The frame and pointer acts get fixed indices here, while the draw sets filterAct's index
    // from the filter every frame.
    gItems.frameAct.act = kItemMenuPack;
    gItems.frameAct.qq = 7;
    gItems.filterAct.act = kItemMenuPack;
    gItems.pointerAct.act = kItemMenuPack;
    gItems.pointerAct.qq = 32;
    gMenu.pageId = kItemTabUse;
    gItems.filter = 0;
    gItems.win = ListState{};
    HideSlidingTextBox(&gItems.panel);
    gItems.frames = 0;
    RebuildItemMenuList();
    gItems.action = ActionRecord{};
}

void ItemMenuLeave() {
    // The book open over the page leaves with it (its buffers, its picture).
    if (gMenu.depth >= kDepthBookOverItems) CloseBookOverItems();
    // The counts go back to the bag before the filter and window reset, so the next entry starts
    // from the whole stock.
    ReturnShownItems();
    gItems.filter = 0;
    gItems.win = ListState{};
    gTravelList.clear();
}

void ItemMenuCancel() {
    // A true result means the open book took the key, so the page does nothing.
    if (HandToBook(&MenuSlots::cancel)) return;
    switch (gMenu.depth) {
    case kItemDepthList:
        // Leaving returns the counts, then moves to the root depth and its handlers.
        ItemMenuLeave();
        gMenu.depth = kDepthRoot;
        SetMenuHandlers(kDepthRoot);
        break;
    case kItemDepthDescription:
        gMenu.depth = kItemDepthList;
        CloseSlidingTextBox(&gItems.panel);
        break;
    case kItemDepthDiscard:
        gMenu.depth = kItemDepthList;
        gItems.discardChoice = 1;
        break;
    // Cancel in the marker question goes back to the marker list, not to the items.
    case kItemDepthMarkerAsk: gMenu.depth = kItemDepthMarkers; break;
    case kItemDepthTravel:
        gTravelList.clear();
        gMenu.depth = kItemDepthList;
        break;
    case kItemDepthMember:
    case kItemDepthMarkers:
    case kItemDepthTravelRefused:
    case kItemDepthExitRefused: gMenu.depth = kItemDepthList; break;
    default: break;
    }
}

// This key acts only when the book takes it.
void ItemMenuKey2() { HandToBook(&MenuSlots::key2); }

void ItemMenuNextTab() {
    // Works only at the list depth and cycles through tabs 30, 31, 32 and back to 30.
    if (HandToBook(&MenuSlots::key10) || gMenu.depth != kItemDepthList) return;
    gMenu.pageId = gMenu.pageId >= kItemTabDiscard ? kItemTabUse : gMenu.pageId + 1;
    MenuSfx(kItemSfxMove);
}

void ItemMenuDown() {
    if (!HandToBook(&MenuSlots::down)) VerticalKey(+1, false);
}
void ItemMenuUp() {
    if (!HandToBook(&MenuSlots::up)) VerticalKey(-1, false);
}
void ItemMenuPageDown() {
    if (!HandToBook(&MenuSlots::pageDown)) VerticalKey(+1, true);
}
void ItemMenuPageUp() {
    if (!HandToBook(&MenuSlots::pageUp)) VerticalKey(-1, true);
}
void ItemMenuLeft() {
    if (!HandToBook(&MenuSlots::left)) SideKey(-1);
}
void ItemMenuRight() {
    if (!HandToBook(&MenuSlots::right)) SideKey(+1);
}

void ItemMenuConfirm() {
    if (HandToBook(&MenuSlots::confirm)) return;
    switch (gMenu.depth) {
    case kItemDepthList: ConfirmList(); break;
    case kItemDepthMember: ConfirmMember(); break;
    // Confirm closes the description the same way cancel does.
    case kItemDepthDescription: ItemMenuCancel(); break;
    case kItemDepthDiscard: ConfirmDiscard(); break;
    case kItemDepthMarkers: ChooseRealmMarker(); break;
    case kItemDepthMarkerAsk: AnswerRealmMarker(); break;
    case kItemDepthTravel: ConfirmTravel(); break;
    case kItemDepthTravelRefused:
    case kItemDepthExitRefused: gMenu.depth = kItemDepthList; break;
    default: break;
    }
}

void OpenItemDescription() {
    const ItemRecord* item = SelectedItem();
    // Because of the depth guard, a held key opens the panel only once.
    if (gMenu.depth != kItemDepthList || !item || item->id >= kPlaceholderItem) return;
    gMenu.depth = kItemDepthDescription;
    OpenSlidingTextBox(&gItems.panel);
}

void ItemMenuFrame() {
    // The panel steps and the arrows count down before the key poll and the mouse handling.
    if (HandToBook(&MenuSlots::frame)) return;
    StepSlidingTextBox(&gItems.panel);
    for (uint32_t& f : gItems.arrowFlash)
        if (f > 0) --f;
    if (gKeyState[kDescriptionKey].framesHeld > 0) OpenItemDescription();
    ItemMenuMouse();
}

// Frees the copies without returning their counts, frees the kept lists, then restores every
// field's default.
void ResetItemMenu() {
    FreeShownList();
    FreeItemList(&gItems.keptInventory);
    FreeItemList(&gItems.keptShown);
    gItems = ItemMenu{};
}

// One registration covers tab ids 30 to 32; page.draw and slots.draw point at the same function.
void RegisterItemMenuPage() {
    MenuPage page{};
    page.firstId = kItemTabUse;
    page.lastId = kItemTabDiscard;
    page.enter = ItemMenuEnter;
    page.leave = ItemMenuLeave;
    page.draw = DrawItemMenuPage;
    page.slots.frame = ItemMenuFrame;
    page.slots.cancel = ItemMenuCancel;
    page.slots.key2 = ItemMenuKey2;
    page.slots.key10 = ItemMenuNextTab;
    page.slots.down = ItemMenuDown;
    page.slots.up = ItemMenuUp;
    page.slots.pageDown = ItemMenuPageDown;
    page.slots.pageUp = ItemMenuPageUp;
    page.slots.left = ItemMenuLeft;
    page.slots.right = ItemMenuRight;
    page.slots.confirm = ItemMenuConfirm;
    page.slots.draw = DrawItemMenuPage;
    RegisterMenuPage(kPageItem, page);
}
