/*
 * Keeps the party's bag, magic lists and equipment slots as singly linked lists of calloc'd
 * ItemRecord nodes. Each node owns an object record, and FreeItemNode releases the record together
 * with the node. AddItem looks a node up by its exact id and hands it to ChangePresent, which
 * changes count or the pending newCount and may unlink and free the node. An id not yet present
 * gets a new node at the list head. MergeNewCounts later folds each pending newCount into count,
 * and ApplyItemEffect reads an object's gauge and stat words into one member's stats.
 */
#include "world/party/item_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/errorbox.h"
#include "world/org/obj_tables.h"
#include "world/party/member_stats.h"

ItemRecord* gInventory = nullptr;
ItemRecord* gMagicLists[4] = {};
ItemRecord* gMemberEquip[4][kEquipSlots] = {};

const char kPlaceholderName[] = "\xB5\x4C";

namespace {

// "Add item" / "No object is defined for number (%d)"
constexpr char kAddItemCaption[] = "\xBC\x57\xA5\x5B\xB9\x44\xA8\xE3";
constexpr char kNoObjectText[] = "\xA8\x53\xA6\xB3\xA9\x77\xB8\x71\xAA\xAB\xAB\x7E\xB8\xB9\xBD\x58(%d)";

// calloc zeroes every field, so next is null and both counts start at zero. FreeItemNode releases
// nodes with std::free, so they must come from here and not from new.
ItemRecord* NewNode() { return static_cast<ItemRecord*>(std::calloc(1, sizeof(ItemRecord))); }

// Walking the link pointers unlinks a head node and an inner node the same way. A node that is not
// in the list is left alone and is not freed.
void RemoveNode(ItemRecord** list, ItemRecord* node) {
    for (ItemRecord** link = list; *link; link = &(*link)->next) {
        if (*link == node) {
            *link = node->next;
            FreeItemNode(node);
            return;
        }
    }
}

// Matches the full id only, unlike FindItem's low-bit match, so AddItem never changes a node whose
// id merely shares low bits.
ItemRecord* FindExact(ItemRecord* list, uint16_t id) {
    for (ItemRecord* n = list; n; n = n->next) {
        if (n->id == id) return n;
    }
    return nullptr;
}

// For example, 150 becomes 99 and -3 becomes 0.
int16_t ClampCount(int v) { return int16_t(std::clamp(v, 0, int(kItemCountMax))); }

// Changes an item that is in the list; false when the node was removed.
bool ChangePresent(ItemRecord** list, ItemRecord* n, int delta, int mode) {
    // kAddCount changes count and the other modes change newCount. Past the cap the changed field
    // is set to 99 and the other one to zero: count 98 plus 5 gives count 99 and newCount 0.
    if (mode == kAddCount) {
        int count = n->count + delta;
        if (count > kItemCountMax) {
            n->count = kItemCountMax;
            n->newCount = 0;
            return true;
        }
        n->count = int16_t(std::max(count, 0));
        // Count 2 minus 5 gives count 0, and the node is freed only when no newCount is pending
        // either. The comma operator frees first and then yields false, so AddItem returns null
        // and n must not be touched.
        if (count < 1 && n->newCount < 1) return RemoveNode(list, n), false;
    } else {
        int fresh = n->newCount + delta;
        if (fresh > kItemCountMax) {
            n->newCount = kItemCountMax;
            n->count = 0;
            return true;
        }
        if (fresh >= 1) {
            n->newCount = int16_t(fresh);
        } else if (mode == kAddNew) {
            // The negative rest is taken from the count.
            n->newCount = 0;
            // With kAddNew, newCount 1, count 4 and delta -3, fresh is -2, so newCount becomes 0
            // and count becomes 2.
            int count = n->count + fresh;
            n->count = int16_t(std::max(count, 0));
            if (count < 1) return RemoveNode(list, n), false;
        } else {
            // Any other mode, kAddNewOnly among them, drops the pending count but keeps count. It
            // frees the node only when count is already zero.
            n->newCount = 0;
            if (n->count == 0) return RemoveNode(list, n), false;
        }
    }
    // The placeholder always ends at count 1 and newCount 0, whatever the change was.
    if (n->id == kPlaceholderItem) {
        n->count = 1;
        n->newCount = 0;
    }
    return true;
}

// Only the top is capped: 50 plus 80 with max 100 gives 100, and a sum below max passes through
// unchanged.
int16_t AddGauge(int16_t v, int add, int16_t max) {
    int sum = int(v) + add;
    return int16_t(std::min(sum, int(max)));
}

int16_t SaturateI16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }
uint16_t SaturateU16(int v) { return uint16_t(std::clamp(v, 0, 65535)); }

// Pairs a member stat with an object word: stats 0, 1, 2, 3, 4 and 7 take words 2, 3, 5, 4, 6 and
// 7. Stats 5 and 6 are left as they are, and each sum saturates at 65535.
void AddStatBonuses(MemberStats* m, const ObjRecord& o) {
    static constexpr int kStatOfWord[6][2] = {{0, 2}, {1, 3}, {2, 5}, {3, 4}, {4, 6}, {7, 7}};
    for (int i = 0; i < 6; ++i) {
        uint16_t& stat = m->stat[kStatOfWord[i][0]];
        stat = SaturateU16(stat + o.w[kStatOfWord[i][1]]);
    }
    m->bonus[0] = SaturateU16(m->bonus[0] + o.w[kObjStatBonus0]);
    m->bonus[1] = SaturateU16(m->bonus[1] + o.w[kObjStatBonus1]);
}

} // namespace

// A null node does nothing. The record's text is released first because the node owns it and
// std::free alone would not release it.
void FreeItemNode(ItemRecord* node) {
    if (!node) return;
    FreeRecordText(&node->obj);
    std::free(node);
}

// Built without the object tables: only id, count 1 and the name are set. Because memcpy copies
// sizeof the name, the terminating zero is copied too.
ItemRecord* NewPlaceholderItem() {
    ItemRecord* n = NewNode();
    if (!n) return nullptr;
    n->id = kPlaceholderItem;
    n->count = 1;
    std::memcpy(n->obj.name, kPlaceholderName, sizeof kPlaceholderName);
    return n;
}

ItemRecord* NewItemNode(uint16_t id) {
    ItemRecord* n = NewNode();
    if (!n) return nullptr;
    n->id = id;
    // On a failed read the node is freed through FreeItemNode, so whatever the record already
    // holds is released with it.
    if (!ReadObjRecord(&n->obj, id)) {
        FreeItemNode(n);
        return nullptr;
    }
    return n;
}

// Returns the changed or new node. It returns null when list is null, when ChangePresent freed the
// node, when a missing id has delta below 1, or when no node could be made. Only a failed read for
// a non-placeholder id shows the error box.
ItemRecord* AddItem(ItemRecord** list, uint16_t id, int delta, int mode) {
    if (!list) return nullptr;
    if (ItemRecord* n = FindExact(*list, id)) return ChangePresent(list, n, delta, mode) ? n : nullptr;
    if (delta < 1) return nullptr;
    ItemRecord* n = nullptr;
    if (id == kPlaceholderItem) {
        n = NewPlaceholderItem();
        // A new placeholder always starts with a count of one, whatever delta asked for.
        delta = 1;
    } else {
        n = NewItemNode(id);
        if (!n) {
            ObjErrorBox(kAddItemCaption, kNoObjectText, int(id));
            return nullptr;
        }
    }
    // Only the placeholder path can still bring a null node here.
    if (!n) return nullptr;
    // A mode outside the three known ones links the node with both counts at zero.
    if (mode == kAddCount) {
        n->count = ClampCount(delta);
    } else if (mode == kAddNew || mode == kAddNewOnly) {
        n->newCount = ClampCount(delta);
        n->obj.typeBits |= kObjNewMark;
    }
    // New nodes go to the head, so the list shows the latest item first.
    n->next = *list;
    *list = n;
    return n;
}

// Count 95 with newCount 10 merges to 99, and the six over the cap are lost. The new mark is
// cleared on every node.
void MergeNewCounts(ItemRecord* list) {
    for (ItemRecord* n = list; n; n = n->next) {
        n->obj.typeBits &= ~uint32_t(kObjNewMark);
        n->count = int16_t(std::min(n->count + n->newCount, int(kItemCountMax)));
        n->newCount = 0;
    }
}

ItemRecord* CopyItemList(const ItemRecord* list) {
    // Each copied node goes to the head of the copy: the copy is the list in
    // reverse. The shop sorts it in so that the rows of one kind keep the
    // bag's order; a copy of the copy is the list in its own order again.
    ItemRecord* copy = nullptr;
    for (const ItemRecord* n = list; n; n = n->next) {
        ItemRecord* c = NewNode();
        // A failed allocation ends the copy early, and the nodes copied so far are returned.
        if (!c) break;
        *c = *n;
        // The struct copy also copied the record's pointers. CopyObjRecord then gives the copied
        // node its own record, as every node owns its description.
        CopyObjRecord(&c->obj, n->obj);
        c->next = copy;
        copy = c;
    }
    return copy;
}

// A null list pointer is ignored. The head is set to null, so the list is left empty and can be
// reused.
void FreeItemList(ItemRecord** list) {
    if (!list) return;
    ItemRecord* n = *list;
    while (n) {
        ItemRecord* next = n->next;
        FreeItemNode(n);
        n = next;
    }
    *list = nullptr;
}

// The node is unlinked but not freed, so the caller owns it. Clearing next keeps the rest of the
// list from travelling with it. A missing id or a null list gives null.
ItemRecord* UnlinkItemById(ItemRecord** list, uint16_t id) {
    for (ItemRecord** link = list; link && *link; link = &(*link)->next) {
        if ((*link)->id == id) {
            ItemRecord* n = *link;
            *link = n->next;
            n->next = nullptr;
            return n;
        }
    }
    return nullptr;
}

// Searches members, then slots, in order, and the first match wins. The placeholder id matches the
// first empty slot.
ItemRecord* FindEquippedItem(uint16_t id) {
    for (auto& member : gMemberEquip) {
        for (ItemRecord* slot : member) {
            if (slot && slot->id == id) return slot;
        }
    }
    return nullptr;
}

// Either test may hit on any node. So when looking up id 5, a node with id 0x4005 that comes
// before a node with id 5 is returned first.
ItemRecord* FindItem(ItemRecord* list, uint16_t id) {
    for (ItemRecord* n = list; n; n = n->next) {
        if (n->id == id || (n->id & 0x3FFF) == id) return n;
    }
    return nullptr;
}

// Zero-based: n counts down once per node. A negative index or one past the end gives null.
ItemRecord* GetItemByIndex(ItemRecord* list, int n) {
    if (n < 0) return nullptr;
    for (ItemRecord* node = list; node; node = node->next, --n) {
        if (n == 0) return node;
    }
    return nullptr;
}

// Walks to the tail on each call. Clearing next makes sure a node taken from another list ends
// this one.
void AppendItemNode(ItemRecord** list, ItemRecord* node) {
    ItemRecord** link = list;
    while (*link) link = &(*link)->next;
    node->next = nullptr;
    *link = node;
}

// A revive action clears the down bit first, so a downed member can be treated. A member still
// down after that gets nothing. Kinds above 27 only add to the gauges, whatever the effect mode.
void ApplyItemEffect(MemberStats* m, const ObjRecord& o) {
    ActionRecord action{};
    ReadActionRecord(&action, o.w[kObjActionId]);
    if (action.ailment & kAilmentRevive) m->status &= uint16_t(~kStatusDown);
    if (m->status & kStatusDown) return;
    const uint16_t* amount = &o.w[kObjGauge0];
    if (o.kind > 27) {
        for (int g = 0; g < 3; ++g) m->gauge[g] = AddGauge(m->gauge[g], amount[g], m->gaugeMax[g]);
        return;
    }
    // Mode 0 adds to the gauges, and mode 256 raises their maxima but not the gauges; both then
    // add the stat bonuses. Mode 512 adds a percentage of each maximum: max 200 with amount 25
    // adds 50. Other modes change nothing.
    switch (o.w[kObjEffectMode]) {
    case 0:
        for (int g = 0; g < 3; ++g) m->gauge[g] = AddGauge(m->gauge[g], amount[g], m->gaugeMax[g]);
        AddStatBonuses(m, o);
        break;
    case 256:
        for (int g = 0; g < 3; ++g) m->gaugeMax[g] = SaturateI16(m->gaugeMax[g] + amount[g]);
        AddStatBonuses(m, o);
        break;
    case 512:
        for (int g = 0; g < 3; ++g) m->gauge[g] = AddGauge(m->gauge[g], m->gaugeMax[g] * amount[g] / 100, m->gaugeMax[g]);
        break;
    default: break;
    }
}

// Each equipment slot is freed as a single node and set to null, while the bag and the magic lists
// are freed whole.
void FreeItemLists() {
    FreeItemList(&gInventory);
    for (ItemRecord*& list : gMagicLists) FreeItemList(&list);
    for (auto& member : gMemberEquip) {
        for (ItemRecord*& slot : member) {
            FreeItemNode(slot);
            slot = nullptr;
        }
    }
}
