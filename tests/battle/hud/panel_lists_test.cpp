// The list panels' titles and the item list's rows where they are drawn.
#include "battle/hud/hud_texts.h"

#include <tuple>
#include "tests/battle/input/panel_fixture.h"

namespace {

class PanelListPinTest : public PanelPinTest {
protected:
    // Dots as the back buffer is read: row by row, then column by column.
    static Points InReadingOrder(Points p) {
        std::sort(p.begin(), p.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        return p;
    }

    // The three-row item list's rows from `top`: the name at x and its count
    // (2, 3, 4 down the bag) at 368, 20 pixels apart from y 170.
    static Points ItemRows(int x, const char* name, int top) {
        Points rows;
        for (int i = 0; top + i < 3; ++i) {
            Append(rows, TextDots(x, 170 + 20 * i, name));
            char have[8];
            std::snprintf(have, sizeof have, "%2d", top + i + 2);
            Append(rows, TextDots(368, 170 + 20 * i, have));
        }
        return InReadingOrder(rows);
    }
};

// Each list's title over its window, in the title colour: at (x + 80,
// y + 8) of the panel at (224, 126); the talisman grid's at (x + 106, y + 8).
TEST_F(PanelListPinTest, ListTitlesTable) {
    Commander();
    struct Case {
        int menu;
        const char* title;
        int x;
    };
    const Case cases[] = {
        {27, kTextThrow, 304}, {8, kTextSkills, 304}, {41, kTextFuse, 304}, {80, kTextLure, 304}, {30, kTextTalisman, 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        Fill();
        fMenu = c.menu;
        gListCount = 99;
        gSkillCount = 99;
        DrawCommandMenu();
        const Points want = TextDots(c.x, 134, c.title);
        EXPECT_TRUE(Has(kHudTextTitle, want));
        EXPECT_EQ(Dots(kHudTextTitle).size(), want.size());
        // The counts are taken again: nothing to list.
        EXPECT_EQ(c.menu == 8 ? int(gSkillCount) : int(gListCount), 0);
    }
}

// The item list: rows of 20 pixels from y + 44, the name at x + 16 and the
// count at x + 144; the chosen row again in the selection colour.
TEST_F(PanelListPinTest, ItemRows) {
    constexpr uint16_t kFire = 100;
    ObjFixedFields kind;
    kind.kind = 17;
    Table({{kFire, ObjectRecordBytes("Fire", 0x10, {{11, 0x10}, {13, 1}, {14, 0x8006}}, kind)}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    Commander();
    for (int i = 0; i < 3; ++i) Bag(kFire, int16_t(i + 2));
    for (auto [cursor, top] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{3, 1}}) {
        SCOPED_TRACE(testing::Message() << cursor << " from " << top);
        Fill();
        fMenu = kMenuItems;
        gItemTab = 0;
        gListCursor = cursor;
        gListTop = top;
        Seld = 0;
        gPanelEntry = 0;
        DrawCommandMenu();
        EXPECT_EQ(gListCount, 3);
        const Points rows = ItemRows(240, "Fire", top);
        EXPECT_EQ(Dots(HudListColour(), 0, 160, 640, 340), rows);
        const bool armed = top + cursor <= 3;
        EXPECT_EQ(Seld, armed ? 1 : 0);
        EXPECT_EQ(gPanelEntry, armed ? top + cursor : 0);
        EXPECT_EQ(Has(kHudTextSelected, TextDots(239, 169 + 20 * (cursor - 1), "Fire")), armed);
        EXPECT_EQ(Dots(kHudTextSelected).size(), armed ? 4u : 0u);
    }
}

// The throw list and the two column lists: rows of 20 pixels from y + 44,
// the name at x + 14, the count at x + 144, the chosen row again in the
// selection colour; the count recounted on each draw.
TEST_F(PanelListPinTest, ThrowAndColumnRows) {
    enum : uint16_t { kDart = 300, kCharm = 301, kBait = 302 };
    Table({{kDart, ObjectRecordBytes("Dart", 0x1, {{11, 0x10}, {13, 1}, {14, 0x2000}})},
           {kCharm, ObjectRecordBytes("Charm", 0x800, {{11, 0x10}, {13, 1}})},
           {kBait, ObjectRecordBytes("Bait", 0x2, {{11, 0x10}, {13, 1}})}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    struct Case {
        int menu;
        uint16_t id;
        const char* name;
    };
    const Case cases[] = {{27, kDart, "Dart"}, {41, kCharm, "Charm"}, {80, kBait, "Bait"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        FreeItemLists();
        Commander();
        for (int i = 0; i < 3; ++i) Bag(c.id, int16_t(i + 2));
        for (auto [cursor, top] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{3, 1}}) {
            SCOPED_TRACE(testing::Message() << cursor << " from " << top);
            Fill();
            fMenu = c.menu;
            gListCursor = cursor;
            gListTop = top;
            Seld = 0;
            gPanelEntry = 0;
            DrawCommandMenu();
            EXPECT_EQ(gListCount, 3);
            const Points rows = ItemRows(238, c.name, top);
            EXPECT_EQ(Dots(HudListColour(), 0, 160, 400, 340), rows);
            const bool armed = top + cursor <= 3;
            EXPECT_EQ(Seld, armed ? 1 : 0);
            EXPECT_EQ(gPanelEntry, armed ? top + cursor : 0);
            EXPECT_EQ(Has(kHudTextSelected, TextDots(237, 169 + 20 * (cursor - 1), c.name)), armed);
        }
    }
}

// The skills: rows of 22 pixels from y + 44, the name at x + 16.
TEST_F(PanelListPinTest, SkillRows) {
    constexpr uint16_t kSweep = 110;
    ObjFixedFields kind;
    kind.kind = 20;  // a skill takes every target
    Table({{kSweep, ObjectRecordBytes("Sweep", 0x10, {{11, 0x10}, {13, 1}, {14, 0x8006}}, kind)}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    Commander();
    for (int i = 0; i < 3; ++i) Learn(0, kSweep);
    for (int cursor : {1, 3, 4}) {
        SCOPED_TRACE(cursor);
        Fill();
        fMenu = 8;
        gSkillCursor = cursor;
        Seld = 0;
        gPanelEntry = 0;
        DrawCommandMenu();
        EXPECT_EQ(gSkillCount, 3);
        Points rows;
        for (int i = 0; i < 3; ++i) Append(rows, TextDots(240, 170 + 22 * i, "Sweep"));
        rows = InReadingOrder(rows);
        EXPECT_EQ(Dots(HudListColour(), 0, 160, 640, 340), rows);
        const bool armed = cursor <= 3;
        EXPECT_EQ(Seld, armed ? 1 : 0);
        EXPECT_EQ(gPanelEntry, armed ? cursor : 0);
        EXPECT_EQ(Has(kHudTextSelected, TextDots(239, 169 + 22 * (cursor - 1), "Sweep")), armed);
    }
}

// The talisman grid: two columns of five 112 and 28 pixels apart from
// (x + 12, y + 44); the cell under the cursor chosen.
TEST_F(PanelListPinTest, TalismanCells) {
    constexpr uint16_t kPaper = 120;
    Table({{kPaper, ObjectRecordBytes("Paper", 0x8000000, {{11, 0x10}, {13, 1}})}}, {{1, ActionRecordBytes(80, 4, 0)}});
    Commander();
    for (int i = 0; i < 7; ++i) Bag(kPaper, 1);
    for (int cell : {1, 5, 6, 7, 8}) {
        SCOPED_TRACE(cell);
        Fill();
        fMenu = 30;
        gListCursor = cell;
        Seld = 0;
        gPanelEntry = 0;
        DrawCommandMenu();
        EXPECT_EQ(gListCount, 7);
        Points cells;
        for (int n = 1; n <= 7; ++n) Append(cells, TextDots(236 + 112 * ((n - 1) / 5), 170 + 28 * ((n - 1) % 5), "Paper"));
        std::sort(cells.begin(), cells.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(Dots(HudListColour(), 0, 160, 640, 340), cells);
        const bool armed = cell <= 7;
        EXPECT_EQ(Seld, armed ? 1 : 0);
        EXPECT_EQ(gPanelEntry, armed ? cell : 0);
        if (armed) {
            EXPECT_TRUE(Has(kHudTextSelected, TextDots(235 + 112 * ((cell - 1) / 5), 169 + 28 * ((cell - 1) % 5), "Paper")));
        }
    }
}

}  // namespace

namespace {

// The windows' frames (picture 9034, its corners 0, 2, 6 and 8 drawn 8
// pixels out from the rectangle's corners), by state.
TEST_F(PanelListPinTest, WindowFramesByState) {
    Commander();
    struct Rect {
        int left, top, right, bottom;
    };
    struct Case {
        int menu;
        std::vector<Rect> frames;
    };
    const std::vector<Case> cases = {
        {kMenuMagic, {{230, 166, 410, 310}}},
        {kMenuItems, {{230, 166, 424, 310}}},
        {kMenuThrow, {{230, 134, 410, 150}, {230, 166, 410, 310}}},
        {kMenuFusionList, {{230, 134, 410, 150}, {230, 166, 410, 310}}},
        {kMenuCaptureItems, {{230, 134, 410, 150}, {230, 166, 410, 310}}},
        {kMenuSkills, {{230, 134, 410, 150}, {230, 166, 410, 294}}},
        {kMenuRefine, {{230, 134, 460, 150}, {230, 160, 460, 316}}},
        {kMenuGuardPlace, {{200, 180, 380, 260}, {200, 212, 376, 260}}},
        // The fusion shows the chosen guard's box from (370, 170 + 24 n).
        {kMenuFusion, {{200, 180, 380, 260}, {200, 212, 376, 260}, {374, 198, 434, 254}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        fMenu = c.menu;
        gListOpenStep = 7;
        gPlaceChoice = 1;
        DrawRecorder drawn;
        DrawCommandMenu();
        std::vector<std::tuple<int, int, int>> corners, want;
        for (const DrawCallInfo& d : drawn.Of(9034))
            if (d.frame == 0 || d.frame == 2 || d.frame == 6 || d.frame == 8) corners.push_back({d.frame, d.x, d.y});
        for (const Rect& r : c.frames) {
            want.push_back({0, r.left - 8, r.top - 8});
            want.push_back({2, r.right - 8, r.top - 8});
            want.push_back({6, r.left - 8, r.bottom - 8});
            want.push_back({8, r.right - 8, r.bottom - 8});
        }
        std::sort(corners.begin(), corners.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(corners, want);
    }
    // The second place moves the guard's box 24 pixels down.
    fMenu = kMenuFusion;
    gPlaceChoice = 2;
    DrawRecorder drawn;
    DrawCommandMenu();
    int infoTop = -1;
    for (const DrawCallInfo& d : drawn.Of(9034))
        if (d.frame == 0 && d.x == 366) infoTop = d.y;
    EXPECT_EQ(infoTop, 214);
}

// The icon panel's frame (pack 9095, 16-pixel tiles from the panel's
// origin) grows over the six opening steps to 4 rows, or 6 with two extra
// entries or more.
TEST_F(PanelListPinTest, TheIconFrameGrowsOverTheOpening) {
    ManRole& r = Commander();
    for (int extras : {0, 1, 2}) {
        SCOPED_TRACE(extras);
        r.treasureId[0] = extras >= 1 ? 700 : 0;
        r.treasure[0].w[17] = 27;
        r.treasureId[1] = extras >= 2 ? 701 : 0;
        r.treasure[1].w[17] = 30;
        ResetCommandFlags();
        fMenu = kMenuIcons;
        gPanelOpenStep = 0;
        const int rows = extras >= 2 ? 6 : 4;
        for (int step = 0; step <= 6; ++step) {
            SCOPED_TRACE(step);
            DrawRecorder drawn;
            DrawCommandMenu();
            int minX = 640, minY = 480, maxX = -1, maxY = -1;
            for (const DrawCallInfo& d : drawn.Of(9095)) {
                minX = std::min<int>(minX, d.x);
                minY = std::min<int>(minY, d.y);
                maxX = std::max<int>(maxX, d.x);
                maxY = std::max<int>(maxY, d.y);
            }
            EXPECT_EQ(minX, 240);
            EXPECT_EQ(minY, 140);
            EXPECT_EQ(maxX, 400);
            EXPECT_EQ(maxY, 156 + 16 * (rows * step / 6));
        }
    }
}

}  // namespace
