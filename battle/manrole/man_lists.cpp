// The command lists of a party role: the member's magic and the party's bag,
// counted and walked by category for the command menus.
#include "battle/manrole/man_lists.h"

#include "base/text_convert.h"
#include "battle/manrole/man_battle.h"
#include "battle/role/roles.h"
#include "world/org/cost_word.h"
#include "world/org/obj_tables.h"
#include "world/party/item_list.h"

namespace {

constexpr uint32_t kCaptureCategory = 6;
constexpr uint32_t kThrowCategory = 4;
constexpr uint32_t kTalismanBit = 0x8000000;
constexpr uint16_t kRefinedTalisman = 768;

void CopyName(char* to, size_t size, const ObjRecord& o) {
    if (to != nullptr) CopyBig5Bounded(to, size, o.name);
}

}  // namespace

// Turns a menu category into the typeBits mask its entries must share. Category 1 gives 12, so an
// entry with bit 4 or bit 8 matches. Any category above 6 is its own mask.
uint32_t CategoryMask(uint32_t category) {
    switch (category) {
    case 0: return 16;
    case 1: return 12;
    case 2: return 4097;
    case 3: return 2048;
    case 4: return 8192;
    case 5: return kTalismanBit;
    case 6: return 2;
    default: return category;
    }
}

bool IsMagicOfKind(const ItemRecord& n, uint32_t category, int kind) {
    // Kind 0 asks for one-target magic and kind 1 for all-target magic. Any other kind gives a
    // target kind of 0, so nothing matches.
    const uint16_t targetKind = kind == 0 ? kMagicOneTarget : kind == 1 ? kMagicAllTargets : 0;
    return targetKind != 0 && n.obj.kind == targetKind && ObjUsableInBattle(n.obj) &&
           (n.obj.typeBits & CategoryMask(category)) != 0;
}

bool IsItemOfCategory(const ItemRecord& n, uint32_t category) {
    // The throw category also takes throwable items whose type bits miss its mask. Capture items
    // are listed even when ObjUsableInBattle rejects them.
    if (n.id == kPlaceholderItem || ItemAvailable(n) < 1) return false;
    const bool throwable = category == kThrowCategory && DecodeCostWord(n.obj.w[kObjCostWord]).throwable;
    if ((n.obj.typeBits & CategoryMask(category)) == 0 && !throwable) return false;
    return category == kCaptureCategory || ObjUsableInBattle(n.obj);
}

ItemRecord* ManRole::MagicHead() const { return magicList != nullptr ? *magicList : nullptr; }

// A role without its own item list draws on the shared inventory.
ItemRecord** ManRole::Bag() const { return itemList != nullptr ? itemList : &gInventory; }

ItemRecord* ManRole::FindNthMagic(uint32_t category, int kind, int n) {
    if (n < 1) return nullptr;
    int position = 0;
    for (ItemRecord* e = MagicHead(); e != nullptr; e = e->next, ++position) {
        // n counts from 1 and only matching entries count it down. With n = 2 the first match
        // leaves 1 and is passed over, and the second match is returned. The cursor holds its
        // index in the whole list, not among the matches.
        if (!IsMagicOfKind(*e, category, kind) || --n > 0) continue;
        magicCursor = position;
        return e;
    }
    return nullptr;
}

ItemRecord* ManRole::FindNthItem(uint32_t category, int n) {
    if (n < 1) return nullptr;
    int position = 0;
    for (ItemRecord* e = *Bag(); e != nullptr; e = e->next, ++position) {
        if (!IsItemOfCategory(*e, category) || --n > 0) continue;
        itemCursor = position;
        return e;
    }
    return nullptr;
}

uint16_t ManRole::GetNthMagic(uint32_t category, int kind, int n, char* name, size_t nameSize, uint16_t* cost) {
    const ItemRecord* e = FindNthMagic(category, kind, n);
    if (e == nullptr) {
        if (cost != nullptr) *cost = 65535;
        return 65535;
    }
    CopyName(name, nameSize, e->obj);
    ActionRecord a{};
    ReadActionRecord(&a, e->obj.w[kObjActionId]);
    const uint16_t word = e->obj.w[kObjCostWord];
    const ObjCost c = DecodeCostWord(word);
    uint16_t shown = c.spirit;
    // A stamina-only cost is shown with the top bit set. For example, stamina 20 is shown as
    // 32788. An item cost shows 1000, and an all-target magic overrides both with 1.
    if (c.stamina != 0 && c.spirit == 0) shown = uint16_t(c.stamina - 32768);
    if (c.itemId != 0) shown = 1000;
    // An all-target magic carries its act's command in the cost word.
    if (e->obj.kind == kMagicAllTargets) shown = 1;
    if (cost != nullptr) *cost = shown;
    return a.element;
}

void ManRole::CountUsableMagic(uint32_t category, int kind, int* count) {
    // Adds to *count without zeroing it, so the caller starts it at 0.
    for (const ItemRecord* e = MagicHead(); e != nullptr; e = e->next)
        if (IsMagicOfKind(*e, category, kind)) ++*count;
}

int ManRole::GetNthItem(uint32_t category, int n, char* name, size_t nameSize, uint16_t* flags, int* count) {
    const ItemRecord* e = FindNthItem(category, n);
    if (e == nullptr) {
        if (flags != nullptr) *flags = 0;
        return 0;
    }
    CopyName(name, nameSize, e->obj);
    if (count != nullptr) *count = ItemAvailable(*e);
    // 0x8000 marks a found entry. 0x2000 marks the third or later use in this battle, and 0x4000
    // marks a member whose stamina is below the price.
    uint16_t f = 0x8000;
    const ObjCost c = DecodeCostWord(e->obj.w[kObjCostWord]);
    if (c.stamina != 0) {
        const int price = ItemStaminaCost(e->id, c.stamina);
        if (GetItemUseCount(e->id) + 1 >= 3) f |= 0x2000;
        if (baseStats != nullptr && baseStats->gauge[2] < price) f |= 0x4000;
    }
    if (flags != nullptr) *flags = f;
    return 1;
}

void ManRole::CountItemsOfKind(uint32_t category, int* count) {
    // Like CountUsableMagic, this only adds to *count.
    for (const ItemRecord* e = *Bag(); e != nullptr; e = e->next)
        if (IsItemOfCategory(*e, category)) ++*count;
}

int ManRole::GetNthThrowItem(int n, char* name, size_t nameSize, int* count) {
    if (n < 1) return 0;
    int position = 0;
    for (const ItemRecord* e = *Bag(); e != nullptr; e = e->next, ++position) {
        // Only the throwable flag is checked here. Neither the category mask nor availability is.
        if (!DecodeCostWord(e->obj.w[kObjCostWord]).throwable || --n > 0) continue;
        itemCursor = position;
        CopyName(name, nameSize, e->obj);
        if (count != nullptr) *count = ItemAvailable(*e);
        return 1;
    }
    return 0;
}

int ManRole::GetNthRefineItem(int mode, int n, char* name, size_t nameSize, int* count) {
    if (mode != 0 && n < 1) return 0;
    int position = 0;
    for (const ItemRecord* e = *Bag(); e != nullptr; e = e->next, ++position) {
        // Mode 0 looks for the refined talisman alone and ignores n. Other modes count the
        // remaining talismans and choose the nth one without reserving it.
        if (mode == 0) {
            if (e->id != kRefinedTalisman) continue;
        } else {
            if (!(e->obj.typeBits & kTalismanBit) || e->id == kRefinedTalisman || --n > 0) continue;
            SelectBagEntry(e->id, false);
        }
        itemCursor = position;
        // An entry that is found still returns 1 when it cannot be used in battle, but its name
        // and count are left unwritten.
        if (ObjUsableInBattle(e->obj)) {
            CopyName(name, nameSize, e->obj);
            if (count != nullptr) *count = ItemAvailable(*e);
        }
        return 1;
    }
    return 0;
}

void ManRole::CountRefineItems(int* count) {
    int sum = 0;
    for (const ItemRecord* e = *Bag(); e != nullptr; e = e->next)
        if ((e->obj.typeBits & kTalismanBit) && e->id != kRefinedTalisman && ObjUsableInBattle(e->obj))
            sum += ItemAvailable(*e);
    *count = sum;
}
