// The command lists' contents at their bounds: the category masks, which
// magic and which bag entries a list takes, the place of the chosen entry,
// and the refining list.
#include <cstring>
#include <vector>

#include "battle/manrole/man_battle.h"
#include "battle/manrole/man_lists.h"
#include "tests/battle/manrole/man_fixture.h"
#include "world/org/cost_word.h"

namespace {

constexpr uint16_t kBattleUse = 0x10;  // use word bits 7..4: usable in battle (0x1 or 0x4 of them)

ItemRecord Node(uint16_t id, uint32_t typeBits, uint16_t use, int16_t count = 1, uint16_t kind = 0,
                uint16_t costWord = 0, const char* name = "") {
    ItemRecord n{};
    n.id = id;
    n.count = count;
    n.obj.typeBits = typeBits;
    n.obj.w[kObjUseWord] = use;
    n.obj.w[kObjCostWord] = costWord;
    n.obj.kind = kind;
    std::strncpy(n.obj.name, name, sizeof n.obj.name - 1);
    return n;
}

// Links the nodes in their order; the head pointer is returned.
ItemRecord* Chain(std::vector<ItemRecord>& nodes) {
    for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].next = &nodes[i + 1];
    if (!nodes.empty()) nodes.back().next = nullptr;
    return nodes.empty() ? nullptr : &nodes[0];
}

using ListsPinsTest = ManRoleTest;

TEST_F(ListsPinsTest, EachCategoryHasItsMask) {
    const struct {
        uint32_t category, mask;
    } cases[] = {{0, 16},     {1, 12},         {2, 4097}, {3, 2048}, {4, 8192},
                 {5, 0x8000000}, {6, 2}, {7, 7},     {8, 8},       {0x40, 0x40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(CategoryMask(c.category), c.mask);
    }
}

// A magic of the list: its target kind (17 for kind 0, 20 for kind 1,
// nothing for another kind), usable in battle (use bits 0x10 or 0x40), and
// a type bit of the category's mask.
TEST_F(ListsPinsTest, WhichMagicAListTakes) {
    const struct {
        const char* what;
        uint16_t targetKind, use;
        uint32_t typeBits, category;
        int kind;
        bool taken;
    } cases[] = {
        {"one target", 17, 0x10, 16, 0, 0, true},
        {"one target, asked as all", 17, 0x10, 16, 0, 1, false},
        {"all targets", 20, 0x10, 16, 0, 1, true},
        {"all targets, asked as one", 20, 0x10, 16, 0, 0, false},
        {"kind 2 takes nothing", 17, 0x10, 16, 0, 2, false},
        {"kind 2 takes nothing of a kind-0 record", 0, 0x10, 16, 0, 2, false},
        {"kind -1 takes nothing", 17, 0x10, 16, 0, -1, false},
        {"usable by the other battle bit", 17, 0x40, 16, 0, 0, true},
        {"both battle bits", 17, 0x50, 16, 0, 0, true},
        {"not usable in battle", 17, 0x20, 16, 0, 0, false},
        {"not usable at all", 17, 0x0F, 16, 0, 0, false},
        {"another category", 17, 0x10, 16, 1, 0, false},
        {"one bit of the mask 12", 17, 0x10, 8, 1, 0, true},
        {"the other bit of the mask 12", 17, 0x10, 4, 1, 0, true},
        {"the low bit of 4097", 17, 0x10, 1, 2, 0, true},
        {"no type bits", 17, 0x10, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ItemRecord n = Node(100, c.typeBits, c.use, 1, c.targetKind);
        EXPECT_EQ(IsMagicOfKind(n, c.category, c.kind), c.taken);
    }
}

// A bag entry of the list: not the placeholder, at least one available,
// a type bit of the mask (category 4 takes every throwable too), usable in
// battle (capture items need not be).
TEST_F(ListsPinsTest, WhichBagEntriesAListTakes) {
    const struct {
        const char* what;
        uint16_t id;
        int16_t count, newCount;
        int reserved;
        uint32_t typeBits;
        uint16_t use, cost;
        uint32_t category;
        bool taken;
    } cases[] = {
        {"a herb", 200, 1, 0, 0, 4, kBattleUse, 0, 1, true},
        {"the placeholder", kPlaceholderItem, 1, 0, 0, 4, kBattleUse, 0, 1, false},
        {"none left", 200, 0, 0, 0, 4, kBattleUse, 0, 1, false},
        {"one new", 200, 0, 1, 0, 4, kBattleUse, 0, 1, true},
        {"one reserved of one", 200, 1, 0, 1, 4, kBattleUse, 0, 1, false},
        {"one reserved of two", 200, 1, 1, 1, 4, kBattleUse, 0, 1, true},
        {"a count below zero", 200, -1, 1, 0, 4, kBattleUse, 0, 1, false},
        {"not usable in battle", 200, 1, 0, 0, 4, 0x20, 0, 1, false},
        {"another category", 200, 1, 0, 0, 4, kBattleUse, 0, 0, false},
        {"a throwable in the throwing list", 205, 1, 0, 0, 1, kBattleUse, kCostThrowable, 4, true},
        {"a throwable elsewhere", 205, 1, 0, 0, 1, kBattleUse, kCostThrowable, 1, false},
        {"a throwable not usable in battle", 205, 1, 0, 0, 1, 0, kCostThrowable, 4, false},
        {"a stamina cost is no throw", 205, 1, 0, 0, 1, kBattleUse, kCostStamina | kCostThrowable, 4, false},
        {"a throwing item by its type", 205, 1, 0, 0, 8192, kBattleUse, 0, 4, true},
        {"a capture item without the battle flag", 206, 1, 0, 0, 2, 0, 0, 6, true},
        {"a capture item none left", 206, 0, 0, 0, 2, 0, 0, 6, false},
        {"not a capture item", 206, 1, 0, 0, 4, kBattleUse, 0, 6, false},
        {"a talisman", 203, 2, 0, 0, 0x8000000, kBattleUse, 0, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetManBattle();
        for (int i = 0; i < c.reserved; ++i) ReserveItemUse(c.id);
        ItemRecord n = Node(c.id, c.typeBits, c.use, c.count, 0, c.cost);
        n.newCount = c.newCount;
        EXPECT_EQ(IsItemOfCategory(n, c.category), c.taken);
    }
}

// The n-th entry of a list is counted over the entries of the list only;
// the cursor keeps the chosen entry's place in the whole bag or magic list.
TEST_F(ListsPinsTest, TheNthEntryAndItsPlace) {
    std::vector<ItemRecord> bag = {
        Node(201, 4, kBattleUse, 2, 0, 0, "Herb"),       // 0: list 1
        Node(202, 16, kBattleUse, 1, 0, 0, "Ember"),     // 1: list 0
        Node(203, 4, kBattleUse, 0, 0, 0, "Gone"),       // 2: none left
        Node(204, 8, kBattleUse, 3, 0, 0, "Tonic"),      // 3: list 1
        Node(205, 1, kBattleUse, 4, 0, kCostThrowable, "Dart"),  // 4: throwable
        Node(206, 12, kBattleUse, 5, 0, 0, "Salve"),     // 5: list 1
    };
    ItemRecord* head = Chain(bag);
    ManRole& r = Party(0, 0);
    r.SetManItemList(&head);
    const struct {
        int n;
        int result, cursor, count;
        const char* name;
    } cases[] = {{1, 1, 0, 2, "Herb"}, {2, 1, 3, 3, "Tonic"}, {3, 1, 5, 5, "Salve"}, {4, 0, -1, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        r.itemCursor = -1;
        char name[32] = "";
        int count = 0;
        uint16_t flags = 1;
        EXPECT_EQ(r.GetNthItem(1, c.n, name, sizeof name, &flags, &count), c.result);
        EXPECT_EQ(r.itemCursor, c.cursor);
        EXPECT_EQ(count, c.count);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(flags, c.result ? 0x8000 : 0);
    }
    int count = 0;
    r.CountItemsOfKind(1, &count);
    EXPECT_EQ(count, 3);
    count = 10;  // the count adds to what it holds
    r.CountItemsOfKind(0, &count);
    EXPECT_EQ(count, 11);
    EXPECT_EQ(r.GetNthItem(1, 0, nullptr, 0, nullptr, nullptr), 0);
    // The throwing list: the one throwable, at its place.
    char name[32] = "";
    EXPECT_EQ(r.GetNthThrowItem(1, name, sizeof name, &count), 1);
    EXPECT_STREQ(name, "Dart");
    EXPECT_EQ(count, 4);
    EXPECT_EQ(r.itemCursor, 4);
    EXPECT_EQ(r.GetNthThrowItem(2, name, sizeof name, &count), 0);
    EXPECT_EQ(r.GetNthThrowItem(0, name, sizeof name, &count), 0);
    EXPECT_EQ(r.itemCursor, 4);

    std::vector<ItemRecord> magic = {
        Node(100, 16, kBattleUse, 1, 20, 0, "Storm"),  // 0: all targets
        Node(101, 16, kBattleUse, 1, 17, 0, "Fire"),   // 1
        Node(102, 16, 0x20, 1, 17, 0, "Idle"),         // 2: not in battle
        Node(103, 16, kBattleUse, 1, 17, 0, "Frost"),  // 3
    };
    ItemRecord* spells = Chain(magic);
    r.SetManMagicList(&spells);
    const struct {
        int kind, n, cursor;
        const char* name;
    } spellCases[] = {{0, 1, 1, "Fire"}, {0, 2, 3, "Frost"}, {1, 1, 0, "Storm"}};
    for (const auto& c : spellCases) {
        SCOPED_TRACE(c.name);
        r.magicCursor = -1;
        char spell[32] = "";
        uint16_t cost = 7;
        EXPECT_NE(r.GetNthMagic(0, c.kind, c.n, spell, sizeof spell, &cost), 65535);
        EXPECT_STREQ(spell, c.name);
        EXPECT_EQ(r.magicCursor, c.cursor);
        EXPECT_EQ(cost, c.kind == 1 ? 1 : 0);  // a free magic; an all-target one shows 1
    }
    r.magicCursor = -1;
    uint16_t cost = 0;
    EXPECT_EQ(r.GetNthMagic(0, 0, 3, nullptr, 0, &cost), 65535);
    EXPECT_EQ(r.GetNthMagic(0, 0, 0, nullptr, 0, &cost), 65535);
    EXPECT_EQ(r.magicCursor, -1);
    int spellsCount = 0;
    r.CountUsableMagic(0, 0, &spellsCount);
    EXPECT_EQ(spellsCount, 2);
}

// The cost a magic of the list shows: its spirit, a stamina cost as
// 32768 + its amount, an item cost as 1000, nothing for a free one.
TEST_F(ListsPinsTest, TheCostAMagicShows) {
    const struct {
        uint16_t word;
        uint16_t shown;
    } cases[] = {
        {0, 0},
        {kCostSpirit | 1, 1},
        {kCostSpirit | 0x3FFF, 0x3FFF},
        {kCostStamina | 1, 32769},
        {kCostStamina | 30, 32798},
        {kCostSpirit | kCostStamina | 12, 12},  // both: the spirit is shown
        {kCostItem | 200, 1000},
        {kCostItem, 0},                          // an item cost without an item
        {kCostThrowable, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<ItemRecord> magic = {Node(101, 16, kBattleUse, 1, 17, c.word, "Fire")};
        ItemRecord* spells = Chain(magic);
        ManRole& r = Party(0, 0);
        r.SetManMagicList(&spells);
        uint16_t cost = 7;
        r.GetNthMagic(0, 0, 1, nullptr, 0, &cost);
        EXPECT_EQ(cost, c.shown);
    }
}

// The refining list: mode 0 finds the refined talisman; mode 1 the n-th
// other talisman, which it selects. A talisman not usable in battle is
// found but tells neither name nor count.
TEST_F(ListsPinsTest, TheRefiningList) {
    std::vector<ItemRecord> bag = {
        Node(201, 4, kBattleUse, 2, 0, 0, "Herb"),            // 0
        Node(301, 0x8000000, kBattleUse, 2, 0, 0, "Slip"),    // 1
        Node(768, 0x8000000, kBattleUse, 5, 0, 0, "Ash"),     // 2: the refined one
        Node(302, 0x8000000, 0x20, 4, 0, 0, "Dull"),          // 3: not in battle
        Node(303, 0x8000004, kBattleUse, 3, 0, 0, "Seal"),    // 4
    };
    bag[4].newCount = 1;
    ItemRecord* head = Chain(bag);
    ManRole& r = Party(0, 0);
    r.SetManItemList(&head);
    const struct {
        int mode, n;
        int result, cursor, count;
        const char* name;
        uint16_t selected;
    } cases[] = {
        {0, 0, 1, 2, 5, "Ash", 0},  {0, 5, 1, 2, 5, "Ash", 0},  {1, 1, 1, 1, 2, "Slip", 301},
        {1, 2, 1, 3, -1, "", 302},  {1, 3, 1, 4, 4, "Seal", 303}, {1, 4, 0, -1, -1, "", 0},
        {1, 0, 0, -1, -1, "", 0},   {1, -1, 0, -1, -1, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.n);
        r.DropSelection();
        r.itemCursor = -1;
        char name[32] = "";
        int count = -1;
        EXPECT_EQ(r.GetNthRefineItem(c.mode, c.n, name, sizeof name, &count), c.result);
        EXPECT_EQ(r.itemCursor, c.cursor);
        EXPECT_EQ(count, c.count);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(r.GetSelectedItemId(), c.selected);
    }
    // The count sums the usable talismans other than the refined one.
    int count = 99;
    r.CountRefineItems(&count);
    EXPECT_EQ(count, 6);
    // Without a refined talisman mode 0 finds nothing.
    std::vector<ItemRecord> none = {Node(301, 0x8000000, kBattleUse, 2)};
    ItemRecord* noneHead = Chain(none);
    r.SetManItemList(&noneHead);
    EXPECT_EQ(r.GetNthRefineItem(0, 0, nullptr, 0, nullptr), 0);
    count = 99;
    r.CountRefineItems(&count);
    EXPECT_EQ(count, 2);
}

}  // namespace
