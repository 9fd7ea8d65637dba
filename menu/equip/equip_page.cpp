/*
 * Runs the equipment page as a small state machine: choosing a slot, choosing an item, a
 * description box and a refusal box. LoadEquipCandidates gathers the bag nodes that fit the
 * current slot and member into gEquip.candidates, sometimes adding a placeholder node that gEquip
 * owns, and ReturnEquipCandidates must release that list before any rebuild.
 * RefreshEquipComparison recomputes every member's totals and the totals with the shown item,
 * which feed the status panel preview and the affinity. EquipItem returns the worn record to the
 * bag, copies the chosen record into the slot node and takes one from its bag node. Key handlers
 * and EquipFrame's mouse handling are wired in by RegisterEquipPage.
 */
#include "menu/equip/equip_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/errorbox.h"
#include "base/settings.h"
#include "media/sound_bank.h"
#include "menu/equip/equip_texts.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/status_panel.h"
#include "menu/menu_services.h"
#include "world/org/count_list.h"
#include "world/party/affinity.h"
#include "world/story_flags.h"
#include "world/walk/key_state.h"

// Shared with the drawing code; EquipEnter and ResetEquipPage replace it wholesale.
EquipPage gEquip;

namespace {

constexpr int kSfxMember = 263;
// Written into gMenuRequest by EquipCancel when the menu was opened from the shop.
constexpr uint32_t kShopReturn = kMenuFromShop | kMenuShop;
// Set on each cursor move; EquipFrame counts it down once a frame.
constexpr int kFlashFrames = 4;


// A null record counts as the placeholder, so an empty slot and the placeholder item are handled
// alike.
bool IsPlaceholder(const ItemRecord* item) { return !item || item->id == kPlaceholderItem; }

ItemRecord*& SlotRecord(int member, int slot) { return gMemberEquip[member][slot]; }

// The rows the panel shows a member on (PartyMember maps rows 0..2).
int MemberRows() { return std::min(PartyCount(), kMenuRowsShown); }

// Each member has its own bit in word 11 of the item's object record; a member index out of range
// never fits.
bool FitsMember(const ItemRecord& item, int member) {
    return member >= 0 && member < kPartyMembers && (item.obj.w[11] & kEquipFitBit[member]) != 0;
}

// The three maxima an item adds, as applying it to a zeroed record gives.
void MaximaOf(const ItemRecord* item, int out[3]) {
    out[0] = out[1] = out[2] = 0;
    if (IsPlaceholder(item)) return;
    // Applying the item to a zeroed record isolates its own gauge maxima; any other fields it
    // changes are ignored.
    MemberStats zero{};
    ApplyItemEffect(&zero, item->obj);
    for (int g = 0; g < 3; ++g) out[g] = zero.gaugeMax[g];
}

// One of the item out of its own bag node: the new count first, then the
// count; an emptied node leaves the bag.
void TakeOneFromBag(ItemRecord* node) {
    if (node->newCount > 0) {
        --node->newCount;
    } else if (node->count > 0) {
        --node->count;
    }
    // Example: count 1 and newCount 0 become 0 and 0, so the node is unlinked from gInventory and
    // freed; a node that still has a count stays where it is.
    if (node->count > 0 || node->newCount > 0) return;
    for (ItemRecord** link = &gInventory; *link; link = &(*link)->next) {
        if (*link == node) {
            *link = node->next;
            FreeItemNode(node);
            return;
        }
    }
}

// Linear walk; the first node with the id wins.
ItemRecord* BagNodeOf(uint16_t id) {
    for (ItemRecord* n = gInventory; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

// The bag can take one more of the id (it never holds more than 99).
bool BagHasRoomFor(uint16_t id) {
    const ItemRecord* n = BagNodeOf(id);
    // An id the bag lacks always has room, since it will become a fresh node.
    return !n || n->count + n->newCount < kItemCountMax;
}

// The worn record back into the bag: one more of a node the bag has, or
// the record itself (its uses, marks and text as worn) as a node at the head.
void ReturnToBag(ItemRecord* slotNode) {
    // The bag already holds the id, so only its count grows and the slot's own text is released.
    if (ItemRecord* n = BagNodeOf(slotNode->id)) {
        ++n->count;
        FreeRecordText(&slotNode->obj);
        return;
    }
    auto* node = static_cast<ItemRecord*>(std::calloc(1, sizeof(ItemRecord)));
    // When allocation fails, only the text is released and no node is added.
    if (!node) {
        FreeRecordText(&slotNode->obj);
        return;
    }
    *node = *slotNode;  // takes over the text
    node->count = 1;
    node->newCount = 0;
    node->next = gInventory;
    gInventory = node;
}

// The struct copy is followed by a deep copy of the object record so the slot holds its own text;
// the bag's new mark is cleared so the worn copy isn't marked as new.
void WearCopy(ItemRecord* slotNode, const ItemRecord& item) {
    *slotNode = item;
    CopyObjRecord(&slotNode->obj, item.obj);
    slotNode->next = nullptr;
    slotNode->count = 1;
    slotNode->newCount = 0;
    slotNode->spare = 0;
    slotNode->obj.typeBits &= ~uint32_t(kObjNewMark);
}

void WearPlaceholder(ItemRecord* slotNode) {
    // The slot node takes over a fresh placeholder's contents and the temporary shell is released
    // with std::free.
    ItemRecord* p = NewPlaceholderItem();
    if (!p) return;
    *slotNode = *p;
    std::free(p);
}

// Example, with a window of at least two rows: the list shrinks from 6 to 5 with top 3 and cursor
// 2; top stays 3, shown becomes 2 and the cursor drops to 1.
void ClampWindow() {
    ListState& s = gEquip.list;
    s.total = int(gEquip.candidates.size());
    if (s.top > std::max(0, s.total - 1)) s.top = std::max(0, s.total - 1);
    s.shown = std::min(kEquipWindow, s.total - s.top);
    if (s.shown < 1) s.shown = 0;
    if (s.cursor >= s.shown) s.cursor = std::max(0, s.shown - 1);
}

// The slot picks the kind of extra line; with the placeholder or no item the id is 0 and both
// numbers stay 0. Slots 7 and 8 read the count into extra[1] and the record value into extra[0];
// slots 9 and 10 show five times the count.
void SetExtraLine(const ItemRecord* item) {
    gEquip.extraKind = kExtraNone;
    gEquip.extra[0] = gEquip.extra[1] = 0;
    const uint16_t id = IsPlaceholder(item) ? 0 : item->id;
    if (gEquip.slot == kWeaponSlot) {
        gEquip.extraKind = kExtraWeapon;
        if (id) GetScaledRecordValue(&gFameList1, id, &gEquip.extra[0], &gEquip.extra[1]);
    } else if (gEquip.slot == 7 || gEquip.slot == 8) {
        gEquip.extraKind = kExtraTalisman;
        if (id) GetCountAndRecordValue(&gFameList3, id, &gEquip.extra[1], &gEquip.extra[0]);
    } else if (gEquip.slot == 9 || gEquip.slot == 10) {
        gEquip.extraKind = kExtraGuard;
        if (id) gEquip.extra[0] = GetCount(&gFameList2, id) * 5;
    }
}

// The item of a description or comparison: the slot's own in state 0, the
// candidate under the cursor otherwise.
const ItemRecord* ShownItem() {
    const int32_t member = EquipMember();
    // Only the item-choosing state shows the candidate; every other state, description and refusal
    // included, shows the slot's record.
    if (gEquip.state == kEquipChoosingItem) return EquipCursorItem();
    return member >= 0 ? SlotRecord(member, gEquip.slot) : nullptr;
}

void AfterSlotChange() {
    LoadEquipCandidates();
    RefreshEquipComparison();
    MenuSfx(kMenuSfxMove);
}

void MoveSlot(int slot) {
    ReturnEquipCandidates();
    // Wraps both ways: from slot 0, EquipUp asks for -1, giving (-1 + 11) % 11 = 10, the last of
    // the eleven slots.
    gEquip.slot = (slot + kEquipPageSlots) % kEquipPageSlots;
    AfterSlotChange();
}

void AfterCursorMove() {
    RefreshEquipComparison();
    MenuSfx(kMenuSfxMove);
    gEquip.arrowFlash = kFlashFrames;
}

// The state and the per-frame hook are saved and the hook is cleared while the box is open;
// HideDescription restores them.
void ShowDescription() {
    const ItemRecord* item = ShownItem();
    if (IsPlaceholder(item)) return;
    gEquip.described = item;
    gEquip.stateBefore = gEquip.state;
    gEquip.state = kEquipDescription;
    gEquip.savedPreFrame = gMenuOnPreFrame;
    gEquip.preFrameSaved = true;
    gMenuOnPreFrame = nullptr;
    OpenSlidingTextBox(&gEquip.box);
}

void HideDescription() {
    gEquip.state = gEquip.stateBefore;
    gEquip.described = nullptr;
    HideSlidingTextBox(&gEquip.box);
    // Restored only when saved, so a second hide can't overwrite the hook with a stale value.
    if (gEquip.preFrameSaved) gMenuOnPreFrame = gEquip.savedPreFrame;
    gEquip.preFrameSaved = false;
}

// Both edges are inclusive.
bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// A click on a slot while choosing an item drops back to slot choosing; clicking the current slot
// doesn't reload the list.
void ClickSlot(int slot) {
    if (gEquip.state == kEquipChoosingItem) gEquip.state = kEquipChoosingSlot;
    if (slot != gEquip.slot) MoveSlot(slot);
}

void ClickMember(int row) {
    // Members change only while choosing a slot, and the candidates are released before the row
    // changes because they depend on the member.
    if (gEquip.state != kEquipChoosingSlot || row >= MemberRows() || row == gMenu.member) return;
    ReturnEquipCandidates();
    gMenu.member = row;
    LoadEquipCandidates();
    RefreshEquipComparison();
    MenuSfx(kSfxMember);
}

// A click both enters item choosing and confirms: EquipItem, now in the item-choosing state,
// equips the clicked row. A row below the shown ones only changes the state.
void ClickCandidate(int row) {
    if (gEquip.state == kEquipChoosingSlot) gEquip.state = kEquipChoosingItem;
    if (row >= gEquip.list.shown) return;
    gEquip.list.cursor = row;
    RefreshEquipComparison();
    EquipItem();
}

} // namespace

bool FitsEquipSlot(uint32_t typeBits, int slot) {
    if (slot < 0 || slot >= kEquipPageSlots) return false;
    const uint32_t mask = kEquipSlotMask[slot] & ~uint32_t(kObjNewMark);
    // Every bit of the slot's mask, less the new mark, must be set: a mask of two bits rejects an
    // item carrying only one of them.
    return (typeBits & mask) == mask;
}

int32_t EquipMember() {
    const int32_t row = gMenu.member;
    // The menu row maps to a party member only for rows the panel shows; otherwise -1.
    if (row < 0 || row >= MemberRows()) return -1;
    return PartyMember(row);
}

ItemRecord* EquipCursorItem() {
    const size_t at = size_t(gEquip.list.top + gEquip.list.cursor);
    // The negative parts are checked too, since a negative sum would wrap to a large size_t.
    if (gEquip.list.top < 0 || gEquip.list.cursor < 0 || at >= gEquip.candidates.size()) return nullptr;
    return gEquip.candidates[at];
}

void LoadEquipCandidates() {
    ReturnEquipCandidates();
    const int32_t member = EquipMember();
    if (member >= 0) {
        for (ItemRecord* n = gInventory; n; n = n->next) {
            if (n->id != kPlaceholderItem && FitsEquipSlot(n->obj.typeBits, gEquip.slot) && FitsMember(*n, member))
                gEquip.candidates.push_back(n);
        }
        // Sorted by id; the stable sort keeps bag order among equal ids.
        std::stable_sort(gEquip.candidates.begin(), gEquip.candidates.end(),
                         [](const ItemRecord* a, const ItemRecord* b) { return a->id < b->id; });
        const bool slotEmpty = IsPlaceholder(SlotRecord(member, gEquip.slot));
        // The placeholder goes last when the slot is worn, offering to take it off, or when
        // nothing fits, so the list isn't empty while it allocates.
        if (!slotEmpty || gEquip.candidates.empty()) {
            gEquip.placeholder = NewPlaceholderItem();
            if (gEquip.placeholder) gEquip.candidates.push_back(gEquip.placeholder);
        }
    }
    // Every load starts the window at the top with the cursor on its first row.
    gEquip.list = ListState{int(gEquip.candidates.size()), 0, 0, 0};
    gEquip.list.shown = std::min(kEquipWindow, gEquip.list.total);
    ItemName(member >= 0 ? SlotRecord(member, gEquip.slot) : nullptr);
}

void ReturnEquipCandidates() {
    gEquip.candidates.clear();
    // The placeholder is owned here, not by the bag, so it is freed with the list.
    FreeItemNode(gEquip.placeholder);
    gEquip.placeholder = nullptr;
    gEquip.list = ListState{};
}

// Starts from the stored stats and applies every slot's item, with replacement standing in for the
// given slot; slot -1 gives the current totals.
MemberStats EquipTotals(int member, int slot, const ItemRecord* replacement) {
    MemberStats total{};
    if (member < 0 || member >= kPartyMembers) return total;
    total = gMemberStats[member];
    // A downed member's numbers count what it wears as well.
    const uint16_t status = total.status;
    total.status &= uint16_t(~kStatusDown);
    for (int s = 0; s < kEquipSlots; ++s) {
        const ItemRecord* item = s == slot ? replacement : SlotRecord(member, s);
        if (!IsPlaceholder(item)) ApplyItemEffect(&total, item->obj);
    }
    total.status = status;
    return total;
}

// Example: gaugeMax 100, the old item adds 20 and the new adds 35, giving 115; the current gauge
// is cut down to the new maximum when above it, and the maximum stays within 1..32767.
void SwapEquipCurrentValues(MemberStats* m, const ItemRecord* newItem, const ItemRecord* oldItem) {
    int lose[3], gain[3];
    MaximaOf(oldItem, lose);
    MaximaOf(newItem, gain);
    for (int g = 0; g < 3; ++g) {
        const int maximum = std::clamp(m->gaugeMax[g] - lose[g] + gain[g], 1, 32767);
        m->gaugeMax[g] = int16_t(maximum);
        if (m->gauge[g] > maximum) m->gauge[g] = int16_t(maximum);
    }
}

void RefreshEquipComparison() {
    const int32_t member = EquipMember();
    for (int m = 0; m < kPartyMembers; ++m) gEquip.totals[m] = EquipTotals(m, -1, nullptr);
    const ItemRecord* shown = ShownItem();
    gEquip.compared = member >= 0 ? EquipTotals(member, gEquip.slot, shown) : MemberStats{};
    SetExtraLine(shown);
    // The member check keeps totals[member] from being read with -1 below.
    gPanelPreview.equip = gEquip.state == kEquipChoosingItem && member >= 0;
    for (int i = 0; i < 4; ++i)
        gPanelPreview.equipDelta[i] =
            gPanelPreview.equip ? int32_t(gEquip.compared.stat[i]) - int32_t(gEquip.totals[member].stat[i]) : 0;
    ComputeMemberAffinity();
}

void EquipEnter() {
    ReturnEquipCandidates();
    gEquip = EquipPage{};
    gEquip.open = true;
    ResetActRecord(&gEquip.slotAct);
    gEquip.slotAct.act = kEquipSlotPack;
    gEquip.slotAct.qq = kEquipSlotQq;
    // Out-of-range rows fall back to the first row before the list loads.
    if (gMenu.member < 0 || gMenu.member >= kMenuRowsShown) gMenu.member = 0;
    LoadEquipCandidates();
    RefreshEquipComparison();
}

void EquipLeave() {
    if (gEquip.state == kEquipDescription) HideDescription();
    ReturnEquipCandidates();
    // Every worn record is left with a count of 1 and no new count.
    for (auto& member : gMemberEquip) {
        for (ItemRecord* slot : member) {
            if (!slot) continue;
            slot->count = 1;
            slot->newCount = 0;
        }
    }
    gPanelPreview.equip = false;
    gEquip.state = kEquipChoosingSlot;
    gEquip.open = false;
}

void EquipItem() {
    switch (gEquip.state) {
    case kEquipChoosingSlot:
        if (EquipMember() >= 0) gEquip.state = kEquipChoosingItem;
        RefreshEquipComparison();
        return;
    case kEquipDescription: HideDescription(); return;
    case kEquipRefused: gEquip.state = kEquipChoosingItem; return;
    default: break;
    }
    const int32_t member = EquipMember();
    ItemRecord* chosen = EquipCursorItem();
    if (member < 0 || !chosen) return;
    ItemRecord* slotNode = SlotRecord(member, gEquip.slot);
    // The weapon slot can't be emptied: choosing the placeholder opens the refusal box.
    if (gEquip.slot == kWeaponSlot && IsPlaceholder(chosen)) {
        gEquip.state = kEquipRefused;
        MenuSfx(kMenuSfxRefused);
        return;
    }
    const bool oldWorn = !IsPlaceholder(slotNode);
    // Nothing worn and the placeholder chosen: nothing changes and the page returns to slot
    // choosing.
    if (!slotNode || (!oldWorn && IsPlaceholder(chosen))) {
        gEquip.state = kEquipChoosingSlot;
        RefreshEquipComparison();
        return;
    }
    // The worn item must find room in the bag before anything changes.
    if (oldWorn && !BagHasRoomFor(slotNode->id)) {
        MenuSfx(kMenuSfxRefused);
        return;
    }
    // The maxima change before the slot node is overwritten, since the old item's values are read
    // from it.
    SwapEquipCurrentValues(&gMemberStats[member], chosen, slotNode);
    ItemRecord worn = *slotNode;  // the old record, its text still owned by the slot
    if (oldWorn) {
        // A worn item that doesn't fit its slot raises an error box but is still returned to the
        // bag.
        if (!FitsEquipSlot(worn.obj.typeBits, gEquip.slot))
            ErrorBox(kTextReturnCaption, kTextWrongKind, int(worn.id));
        ReturnToBag(slotNode);  // the slot's text goes with it
    } else {
        FreeRecordText(&slotNode->obj);
    }
    if (IsPlaceholder(chosen)) {
        WearPlaceholder(slotNode);
    } else {
        WearCopy(slotNode, *chosen);
        TakeOneFromBag(chosen);
    }
    // LoadEquipCandidates resets the window, so the old top and cursor are put back and clamped to
    // the shorter list.
    const ListState before = gEquip.list;
    LoadEquipCandidates();
    gEquip.list.top = before.top;
    gEquip.list.cursor = before.cursor;
    ClampWindow();
    ItemName(slotNode);
    gEquip.state = kEquipChoosingSlot;
    RefreshEquipComparison();
    MenuSfx(kMenuSfxMove);
}

void EquipCancel() {
    switch (gEquip.state) {
    case kEquipChoosingItem:
        gEquip.state = kEquipChoosingSlot;
        RefreshEquipComparison();
        return;
    case kEquipDescription: HideDescription(); return;
    case kEquipRefused: gEquip.state = kEquipChoosingItem; return;
    default: break;
    }
    // Read before the request is cleared below, so a shop opening still returns to the shop.
    const bool fromShop = (gMenuRequest & kMenuFromShop) != 0;
    --gMenu.depth;
    if (gMenu.depth < kDepthRoot) gMenuRequest = 0;
    // Opened for the shop: the shop takes over again and resumes.
    if (fromShop) gMenuRequest = kShopReturn;
    SetMenuHandlers(gMenu.depth);
    EquipLeave();
}

void EquipNextMember() {
    if (gEquip.state != kEquipChoosingSlot) return;
    const int rows = MemberRows();
    if (rows < 1) return;
    ReturnEquipCandidates();
    // Example with three rows: row 2 wraps to row 0; an invalid row counts as 0, giving row 1.
    const int32_t row = gMenu.member >= 0 && gMenu.member < rows ? gMenu.member : 0;
    gMenu.member = (row + 1) % rows;
    LoadEquipCandidates();
    RefreshEquipComparison();
    MenuSfx(kSfxMember);
}

void EquipDown() {
    if (gEquip.state == kEquipChoosingSlot) return MoveSlot(gEquip.slot + 1);
    if (gEquip.state != kEquipChoosingItem || gEquip.list.total == 0) return;
    ListCursorDown(&gEquip.list);
    AfterCursorMove();
}

void EquipUp() {
    if (gEquip.state == kEquipChoosingSlot) return MoveSlot(gEquip.slot - 1);
    if (gEquip.state != kEquipChoosingItem || gEquip.list.total == 0) return;
    ListCursorUp(&gEquip.list);
    AfterCursorMove();
}

void EquipPageDown() {
    if (gEquip.state == kEquipChoosingSlot) return MoveSlot(kEquipPageSlots - 1);
    if (gEquip.state != kEquipChoosingItem || gEquip.list.total == 0) return;
    ListPageDown(&gEquip.list, kEquipWindow);
    AfterCursorMove();
}

void EquipPageUp() {
    if (gEquip.state == kEquipChoosingSlot) return MoveSlot(0);
    if (gEquip.state != kEquipChoosingItem || gEquip.list.total == 0) return;
    ListPageUp(&gEquip.list, kEquipWindow);
    AfterCursorMove();
}

void EquipLeft() { EquipUp(); }
void EquipRight() { EquipDown(); }

void EquipFrame() {
    StepSlidingTextBox(&gEquip.box);
    if (gEquip.arrowFlash > 0) --gEquip.arrowFlash;
    const uint32_t buttons = gMenu.mouseButtons;
    const int x = gKeyInput.mouseX, y = gKeyInput.mouseY;
    // The order matters: the refusal box takes any button, the description box only a right click,
    // and only then come the description key, cancel and left clicks.
    if (gEquip.state == kEquipRefused) {
        if (buttons) EquipItem();
        return;
    }
    if (gEquip.state == kEquipDescription) {
        if (buttons & kMouseRightClick) EquipCancel();
        return;
    }
    if (gKeyState[kKeyDescription].framesHeld > 0 && !IsPlaceholder(ShownItem())) {
        ShowDescription();
        return;
    }
    if (buttons & kMouseRightClick) {
        EquipCancel();
        return;
    }
    if (!(buttons & kMouseLeftClick)) return;
    if (Inside(x, y, 535, 465, 607, 479)) {
        gKeyState[kKeyDescription].framesHeld = 1;
        ShowDescription();
    } else if (Inside(x, y, 201, 105, 433, 411)) {
        // Rows are 28 pixels from y 104: y 105 gives slot 0, y 411 gives 307 / 28 = 10, and the
        // cap keeps the slot in range.
        ClickSlot(std::min((y - 104) / 28, kEquipPageSlots - 1));
    } else if (Inside(x, y, 484, 118, 636, 118 + 21 * kEquipWindow - 1)) {
        // Rows are 21 pixels from y 118; a row below the shown ones is ignored by ClickCandidate.
        ClickCandidate((y - 118) / 21);
    } else if (y >= 17 && y <= 47) {
        for (int row = 0; row < kMenuRowsShown; ++row)
            if (x >= 41 + 50 * row && x <= 71 + 50 * row) ClickMember(row);
    }
}

void RegisterEquipPage() {
    MenuPage page{};
    page.firstId = kEquipFirstPageId;
    page.lastId = kEquipLastPageId;
    page.enter = EquipEnter;
    page.leave = EquipLeave;
    page.draw = DrawEquipPage;
    page.slots.frame = EquipFrame;
    page.slots.cancel = EquipCancel;
    page.slots.key2 = EquipNextMember;
    page.slots.down = EquipDown;
    page.slots.up = EquipUp;
    page.slots.pageDown = EquipPageDown;
    page.slots.pageUp = EquipPageUp;
    // Left and right act as up and down.
    page.slots.left = EquipLeft;
    page.slots.right = EquipRight;
    page.slots.confirm = EquipItem;
    page.slots.draw = DrawEquipPage;
    RegisterMenuPage(kPageEquip, page);
}

// Also clears the panel preview and the member affinity, which RefreshEquipComparison sets.
void ResetEquipPage() {
    ReturnEquipCandidates();
    gEquip = EquipPage{};
    gPanelPreview = PanelPreview{};
    ResetMemberAffinity();
}
