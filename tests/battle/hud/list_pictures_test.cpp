// The list panels as whole pictures: the magic list and the item list under
// their tabs, the titled lists (throw, fusion, lure, skills) and the
// talisman grid; with the state each draw leaves.
#include "battle/manrole/man_battle.h"
#include "tests/battle/hud/panel_picture.h"

namespace {

class ListPictureTest : public PanelPictureTest {
protected:
    static std::vector<uint8_t> Obj(const char* name, uint32_t bits, uint16_t action, uint16_t cost, uint16_t kind = 0) {
        ObjFixedFields f;
        f.kind = kind;
        return ObjectRecordBytes(name, bits, {{11, 0x10}, {13, action}, {14, cost}}, f);
    }
    // The menu drawn with no row armed before it.
    static Picture UnarmedMenuPicture() {
        Seld = 0;
        gPanelEntry = 0;
        return MenuPicture();
    }
    // The draw armed row `armed` (from 1; 0 for none) and the screen built
    // from the pieces equals `panel`.
    static void ExpectArmed(const Picture& panel, int armed) {
        EXPECT_EQ(Seld, armed ? 1 : 0);
        EXPECT_EQ(gPanelEntry, armed);
        ExpectPicture(panel);
    }
    static std::string Num(const char* format, int v) {
        char text[8];
        std::snprintf(text, sizeof text, format, v);
        return text;
    }
};

// The magic list at (232, 134) under three tabs at (224, 126): rows 20
// apart from y 174, the element's icon (elements 1..7) at x, the name at
// x + 16, the cost ("%3d", bit 15 a stamina cost) at x + 144, grey when the
// member cannot pay; seven rows at most from the top (clamped into the
// list); the row under the cursor armed with its bar and description strip.
// From eight magics the scroll bar at (400, 158). While the list opens (its
// step below 7) only the tabs show and time stands still.
TEST_F(ListPictureTest, MagicListWhole) {
    enum : uint16_t { kFire = 100, kBash = 101, kGlow = 102 };
    ActionSpec a1, a2, a3;
    a1.value = a2.value = a3.value = 80;
    a1.element = 4;
    a2.element = 7;
    a3.element = 8;
    Table({{kFire, Obj("Fire", 0x10, 1, 0x8006, 17)}, {kBash, Obj("Bash", 0x10, 2, 0x401E, 17)},
           {kGlow, Obj("Glow", 0x10, 3, 0x8007, 17)}},
          {{1, ActionRecordBytes(a1)}, {2, ActionRecordBytes(a2)}, {3, ActionRecordBytes(a3)}});
    struct Magic {
        const char* name;
        int element, cost;
        bool grey;  // spirit 6, stamina 30
    };
    ItemNames({{kFire, "Flame"}, {kBash, "Smash"}, {kGlow, "Shine"}});
    const char* strip[3] = {"Flame", "Smash", "Shine"};
    const Magic magics[3] = {{"Fire", 4, 6, false}, {"Bash", 7, 30, false}, {"Glow", 8, 7, true}};
    struct Case {
        int count, tab, cursor, top, step;
        int stamina;
    };
    const Case cases[] = {
        {9, 0, 1, 0, 7, 30}, {9, 0, 7, 0, 7, 30}, {9, 0, 3, 2, 7, 29}, {9, 0, 7, 2, 7, 30}, {9, 0, 1, 8, 7, 30},
        {9, 0, 2, 8, 7, 30}, {9, 0, 0, 0, 7, 30}, {9, 0, 8, 0, 7, 30}, {9, 0, 1, 12, 7, 30}, {9, 0, 1, -3, 7, 30},
        {8, 0, 2, 0, 7, 30}, {7, 0, 2, 0, 7, 30}, {3, 0, 3, 0, 7, 30}, {9, 1, 1, 0, 7, 30}, {9, 2, 1, 0, 7, 30},
        {9, 5, 1, 0, 7, 30}, {9, 0, 1, 0, 6, 30}, {9, 0, 1, 0, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " magics, tab " << c.tab << ", cursor " << c.cursor << " from "
                                        << c.top << ", step " << c.step << ", stamina " << c.stamina);
        FreeItemLists();
        ManRole& r = Party(0, 0, 500, 6, int16_t(c.stamina));
        r.name = "Hero";
        SEL = 20;
        for (int i = 0; i < c.count; ++i) Learn(0, uint16_t(kFire + i % 3));
        fMenu = kMenuMagic;
        gMagicTab = c.tab;
        gMagicCursor = c.cursor;
        gMagicTop = c.top;
        gListOpenStep = c.step;
        gMagicCount = 99;
        Stop = mStop = 0;
        const Picture panel = UnarmedMenuPicture();
        const bool opening = c.step < 7;
        EXPECT_EQ(gListOpenStep, opening ? c.step + 1 : c.step);
        EXPECT_EQ(Stop, opening ? 1 : 0);
        EXPECT_EQ(mStop, opening ? 1 : 0);
        EXPECT_EQ(gMagicTop, c.top);

        Fill();
        Tabs(224, 126, 3, std::clamp(c.tab, 0, 2), 190);
        const int count = c.tab == 0 ? c.count : 0;
        int armed = 0;
        if (!opening) {
            EXPECT_EQ(gMagicCount, count);
            const int top = std::clamp(c.top, 0, std::max(count - 1, 0));
            for (int i = 0; i < 7 && top + i < count; ++i) {
                const Magic& m = magics[(top + i) % 3];
                const int ry = 174 + 20 * i;
                const bool grey = m.grey || (m.cost == 30 && c.stamina < 30);
                const uint16_t colour = grey ? HudGreyColour() : HudListColour();
                if (m.element <= 7) DrawPackFrameAt(9132, uint16_t(m.element - 1), 232, ry);
                const bool chosen = i + 1 == c.cursor;
                if (chosen) {
                    RowBar(232, ry, 192, strip[(top + i) % 3]);
                    armed = top + i + 1;
                }
                Text(248, ry, m.name, colour);
                Text(376, ry, Num("%3d", m.cost).c_str(), colour);
                if (chosen) Text(247, ry - 1, m.name, kHudTextSelected);
            }
            if (count >= 8) DrawListScrollBar(9002, 400, 158, 4, c.top, count, 0);
        }
        ExpectArmed(panel, armed);
    }
}

// A member without stats has no spirit and no stamina to pay with: every
// cost above 0 is grey.
TEST_F(ListPictureTest, MagicCostsWithoutStats) {
    enum : uint16_t { kGlim = 100, kTap = 101, kFree = 102 };
    Table({{kGlim, Obj("Glim", 0x10, 1, 0x8001, 17)}, {kTap, Obj("Tap", 0x10, 1, 0x4001, 17)},
           {kFree, Obj("Free", 0x10, 1, 0x8000, 17)}},
          {{1, ActionRecordBytes(80, 8, 0)}});
    ManRole& r = Commander();
    for (uint16_t id : {kGlim, kTap, kFree}) Learn(0, id);
    r.baseStats = nullptr;
    fMenu = kMenuMagic;
    gMagicTab = 0;
    gMagicCursor = 0;
    gMagicTop = 0;
    gListOpenStep = 7;
    const Picture panel = MenuPicture();
    Fill();
    Tabs(224, 126, 3, 0, 190);
    Text(248, 174, "Glim", HudGreyColour());
    Text(376, 174, "  1", HudGreyColour());
    Text(248, 194, "Tap", HudGreyColour());
    Text(376, 194, "  1", HudGreyColour());
    Text(248, 214, "Free", HudListColour());
    Text(376, 214, "  0", HudListColour());
    ExpectPicture(panel);
}

// The item list at (224, 126) under four tabs: rows 20 apart from y 170,
// "+" at x + 6 for a stamina cost raised by use, the name at x + 16, the
// count ("%2d") at x + 144, grey when the member's stamina is short of the
// cost; the chosen row's bar from x, 206 wide; on the fourth tab the chosen
// item's box at (164, 126 + 24 row). From eight entries the scroll bar at
// (414, 158).
TEST_F(ListPictureTest, ItemListWhole) {
    enum : uint16_t { kFire = 100, kTonic = 101, kSalve = 102, kCharm = 103 };
    Table({{kFire, Obj("Fire", 0x10, 1, 0x8006)}, {kTonic, Obj("Tonic", 0x10, 1, 0x401E)},
           {kSalve, Obj("Salve", 0x10, 1, 0x4014)}, {kCharm, Obj("Charm", 0x800, 1, 0)}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    struct Item {
        const char* name;
        bool plus;
    };
    ItemNames({{kFire, "Flame"}, {kTonic, "Elixir"}, {kSalve, "Balm"}, {kCharm, "Amulet"}});
    const char* strip[3] = {"Flame", "Elixir", "Balm"};
    const Item items[3] = {{"Fire", false}, {"Tonic", true}, {"Salve", false}};
    struct Case {
        int count, tab, cursor, top;
        int stamina;
    };
    const Case cases[] = {
        {9, 0, 1, 0, 40}, {9, 0, 2, 0, 39}, {9, 0, 7, 2, 19}, {9, 0, 2, 8, 40}, {9, 0, 1, 8, 40}, {9, 0, 0, 0, 40},
        {9, 0, 8, 0, 40}, {8, 0, 3, 0, 40}, {7, 0, 3, 0, 40}, {9, 0, 1, 20, 40}, {3, 3, 2, 0, 40}, {3, 3, 4, 0, 40},
        {3, 7, 1, 0, 40}, {3, 1, 1, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, tab " << c.tab << ", cursor " << c.cursor << " from "
                                        << c.top << ", stamina " << c.stamina);
        FreeItemLists();
        ResetManBattle();
        CountItemUse(kTonic);
        CountItemUse(kTonic);
        ManRole& r = Party(0, 0, 500, 100, int16_t(c.stamina));
        r.name = "Hero";
        SEL = 20;
        // The chosen item's box shows the member's selected object.
        r.selectedItemId = kCharm;
        const bool charms = c.tab == 3 || c.tab == 7;
        for (int i = 0; i < c.count; ++i) Bag(charms ? kCharm : uint16_t(kFire + i % 3), int16_t(i + 1));
        fMenu = kMenuItems;
        gItemTab = c.tab;
        gListCursor = c.cursor;
        gListTop = c.top;
        gListCount = 99;
        const Picture panel = UnarmedMenuPicture();

        Fill();
        Tabs(224, 126, 4, std::clamp(c.tab, 0, 3), 204);
        const int count = c.tab == 0 || c.tab == 3 ? c.count : 0;
        EXPECT_EQ(gListCount, count);
        const int top = std::clamp(c.top, 0, std::max(count - 1, 0));
        int armed = 0;
        for (int i = 0; i < 7 && top + i < count; ++i) {
            const Item it = c.tab == 3 ? Item{"Charm", false} : items[(top + i) % 3];
            const int ry = 170 + 20 * i;
            const int cost = std::strcmp(it.name, "Tonic") == 0 ? 40 : std::strcmp(it.name, "Salve") == 0 ? 20 : 0;
            const uint16_t colour = c.stamina < cost ? HudGreyColour() : HudListColour();
            const bool chosen = i + 1 == c.cursor;
            if (chosen) {
                RowBar(232, ry, 206, c.tab == 3 ? "Amulet" : strip[(top + i) % 3]);
                if (c.tab == 3) DrawSelectedItemInfo(164, 126 + 24 * c.cursor);
                armed = top + i + 1;
            }
            if (it.plus) Text(230, ry, "+", colour);
            Text(240, ry, it.name, colour);
            Text(368, ry, Num("%2d", top + i + 1).c_str(), colour);
            if (chosen) Text(239, ry - 1, it.name, kHudTextSelected);
        }
        if (count >= 8) DrawListScrollBar(9002, 414, 158, 4, c.top, count, 0);
        ExpectArmed(panel, armed);
    }
}

// The titled lists at (224, 126): the throw list (its own count of the
// throwables), the fusion list (category 3) and the lure list (category 6):
// the shaded box 190 x 188, the title's frame and the list's, the title at
// (304, 134); rows 20 apart from y 170, the name at x + 14 (grey on a short
// stamina in the column lists), the count at x + 144 in the list colour;
// the chosen row armed with its bar from x, 192 wide (the column lists add
// the chosen item's box at (404, 126 + 24 row)); from eight entries the
// scroll bar at (402, 158).
TEST_F(ListPictureTest, TitledListsWhole) {
    enum : uint16_t { kDart = 300, kCharm = 301, kBait = 302, kRune = 303 };
    Table({{kDart, Obj("Dart", 0x1, 1, 0x2000)}, {kCharm, Obj("Charm", 0x800, 1, 0)},
           {kRune, Obj("Rune", 0x800, 1, 0x401E)}, {kBait, Obj("Bait", 0x2, 1, 0)}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    ItemNames({{kDart, "Arrow"}, {kCharm, "Amulet"}, {kRune, "Glyph"}, {kBait, "Lure"}});
    struct Case {
        int menu, count, cursor, top;
    };
    const Case cases[] = {
        {kMenuThrow, 9, 1, 0},        {kMenuThrow, 9, 7, 2},        {kMenuThrow, 9, 2, 8},        {kMenuThrow, 8, 8, 0},
        {kMenuThrow, 7, 3, 0},        {kMenuThrow, 3, 0, -2},       {kMenuFusionList, 9, 2, 0},   {kMenuFusionList, 9, 7, 2},
        {kMenuFusionList, 9, 1, 8},   {kMenuFusionList, 7, 7, 0},   {kMenuFusionList, 8, 2, 30},  {kMenuCaptureItems, 9, 3, 1},
        {kMenuCaptureItems, 7, 0, 0}, {kMenuCaptureItems, 8, 8, 1}, {kMenuCaptureItems, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << ", " << c.count << " entries, cursor " << c.cursor
                                        << " from " << c.top);
        FreeItemLists();
        ManRole& r = Party(0, 0, 500, 100, 20);
        r.name = "Hero";
        r.selectedItemId = kCharm;
        SEL = 20;
        const bool fusion = c.menu == kMenuFusionList;
        auto idOf = [&](int i) -> uint16_t {
            if (c.menu == kMenuThrow) return kDart;
            if (fusion) return i % 2 ? kRune : kCharm;
            return kBait;
        };
        auto nameOf = [&](int i) { return c.menu == kMenuThrow ? "Dart" : fusion ? (i % 2 ? "Rune" : "Charm") : "Bait"; };
        // The throw list's strip shows the object's own name, the others the
        // item-name table's.
        auto stripOf = [&](int i) { return c.menu == kMenuThrow ? "Dart" : fusion ? (i % 2 ? "Glyph" : "Amulet") : "Lure"; };
        for (int i = 0; i < c.count; ++i) Bag(idOf(i), int16_t(i + 1));
        fMenu = c.menu;
        gListCursor = c.cursor;
        gListTop = c.top;
        gListCount = 99;
        const Picture panel = UnarmedMenuPicture();
        EXPECT_EQ(gListCount, c.count);

        Fill();
        TitledList(224, 126, c.menu == kMenuThrow ? kTextThrow : fusion ? kTextFuse : kTextLure, 310);
        const int top = std::clamp(c.top, 0, std::max(c.count - 1, 0));
        int armed = 0;
        for (int i = 0; i < 7 && top + i < c.count; ++i) {
            const int ry = 170 + 20 * i;
            const char* name = nameOf(top + i);
            const bool grey = fusion && (top + i) % 2 == 1;  // the rune's stamina 30 over 20
            const bool chosen = i + 1 == c.cursor;
            if (chosen) {
                RowBar(232, ry, 192, stripOf(top + i));
                if (c.menu != kMenuThrow) DrawSelectedItemInfo(404, 126 + 24 * c.cursor);
                armed = top + i + 1;
            }
            Text(238, ry, name, grey ? HudGreyColour() : HudListColour());
            Text(368, ry, Num("%2d", top + i + 1).c_str(), HudListColour());
            if (chosen) Text(237, ry - 1, name, kHudTextSelected);
        }
        if (c.count >= 8) DrawListScrollBar(9002, 402, 158, 4, c.top, c.count, 0);
        ExpectArmed(panel, armed);
    }
}

// The skills (all-target magic of the first category) at (224, 126): the
// titled box down to 294, rows 22 apart from y 170, the name at x + 16;
// seven rows at most; the chosen row armed with its bar 192 wide.
TEST_F(ListPictureTest, SkillListWhole) {
    enum : uint16_t { kSweep = 110, kStorm = 111 };
    Table({{kSweep, Obj("Sweep", 0x10, 1, 0x8006, 20)}, {kStorm, Obj("Storm", 0x10, 1, 0x8006, 20)}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    ItemNames({{kSweep, "Broom"}, {kStorm, "Gale"}});
    struct Case {
        int count, cursor;
    };
    const Case cases[] = {{9, 1}, {9, 7}, {9, 8}, {7, 7}, {6, 7}, {3, 0}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " skills, cursor " << c.cursor);
        FreeItemLists();
        Commander();
        for (int i = 0; i < c.count; ++i) Learn(0, uint16_t(kSweep + i % 2));
        fMenu = kMenuSkills;
        gSkillCursor = c.cursor;
        gSkillCount = 99;
        const Picture panel = UnarmedMenuPicture();
        EXPECT_EQ(gSkillCount, c.count);

        Fill();
        TitledList(224, 126, kTextSkills, 294);
        int armed = 0;
        for (int i = 0; i < 7 && i < c.count; ++i) {
            const int ry = 170 + 22 * i;
            const char* name = i % 2 ? "Storm" : "Sweep";
            const bool chosen = i + 1 == c.cursor;
            if (chosen) {
                RowBar(232, ry, 192, i % 2 ? "Gale" : "Broom");
                armed = i + 1;
            }
            Text(240, ry, name, HudListColour());
            if (chosen) Text(239, ry - 1, name, kHudTextSelected);
        }
        ExpectArmed(panel, armed);
    }
}

// The talisman grid at (224, 126): the shaded box 242 x 190, the title's
// frame to 460 and the title at (330, 134), the grid's frame from 160 to
// 316; ten cells at most, two columns of five 112 and 28 apart from (236,
// 170); the chosen cell with its bar (cx - 4, cy - 4) 106 x 24, armed.
TEST_F(ListPictureTest, TalismanGridWhole) {
    enum : uint16_t { kPaper = 120, kSlip = 121 };
    Table({{kPaper, Obj("Paper", 0x8000000, 1, 0)}, {kSlip, Obj("Slip", 0x8000000, 1, 0)}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    struct Case {
        int count, cell;
    };
    const Case cases[] = {{12, 1}, {12, 5}, {12, 6}, {12, 10}, {12, 11}, {7, 7}, {7, 8}, {7, 0}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " talismans, cell " << c.cell);
        FreeItemLists();
        Commander();
        for (int i = 0; i < c.count; ++i) Bag(uint16_t(kPaper + i % 2), 1);
        fMenu = kMenuRefine;
        gListCursor = c.cell;
        gListCount = 99;
        const Picture panel = UnarmedMenuPicture();
        EXPECT_EQ(gListCount, c.count);  // every talisman the bag holds, shown or not

        Fill();
        FillMenuRect(224, 126, 242, 190, 0, 0, 0, kFillQuarter);
        Frame(230, 134, 460, 150);
        Text(330, 134, kTextTalisman, kHudTextTitle);
        Frame(230, 160, 460, 316);
        int armed = 0;
        for (int n = 1; n <= std::min(c.count, 10); ++n) {
            const int cx = 236 + 112 * ((n - 1) / 5), cy = 170 + 28 * ((n - 1) % 5);
            const char* name = (n - 1) % 2 ? "Slip" : "Paper";
            if (n == c.cell) {
                FillMenuRect(cx - 4, cy - 4, 106, 24, 31, 20, 0, kFillGradient);
                armed = n;
                Chosen(cx, cy, name, HudListColour());
            } else {
                Text(cx, cy, name, HudListColour());
            }
        }
        ExpectArmed(panel, armed);
    }
}

}  // namespace
