// The list panels' titles and the item list's rows where they are drawn.
#include "battle/hud/hud_texts.h"

#include <algorithm>
#include <map>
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

// The lists' rows as drawn and the entry the cursor arms. The item list:
// rows of 20 pixels from y + 44, the name at x + 16 and the count at x +
// 144. The throw list and the two column lists: the same rows, the name at
// x + 14. The skills: rows of 22 pixels from y + 44, the name at x + 16.
// The talisman grid: two columns of five 112 and 28 pixels apart from
// (x + 12, y + 44). The chosen row (cell) is drawn again one pixel up and
// left in the selection colour; a cursor past the entries arms none; a
// first row past the end is kept within the list, so the throw list's last
// entry shows on its first row, chosen. Each draw counts the entries again.
TEST_F(PanelListPinTest, ListRowsAndTheChosenEntry) {
    enum class Layout { kItems, kColumns, kSkills, kGrid };
    struct List {
        int menu;
        uint16_t id;
        const char* name;
        Layout layout;
        std::vector<std::pair<int, int>> views;  // (cursor, first row)
    };
    enum : uint16_t { kFire = 100, kSweep = 110, kPaper = 120, kDart = 300, kCharm = 301, kBait = 302 };
    ObjFixedFields item, skill;
    item.kind = 17;
    skill.kind = 20;  // a skill takes every target
    const std::map<uint16_t, std::vector<uint8_t>> records = {
        {kFire, ObjectRecordBytes("Fire", 0x10, {{11, 0x10}, {13, 1}, {14, 0x8006}}, item)},
        {kSweep, ObjectRecordBytes("Sweep", 0x10, {{11, 0x10}, {13, 1}, {14, 0x8006}}, skill)},
        {kPaper, ObjectRecordBytes("Paper", 0x8000000, {{11, 0x10}, {13, 1}})},
        {kDart, ObjectRecordBytes("Dart", 0x1, {{11, 0x10}, {13, 1}, {14, 0x2000}})},
        {kCharm, ObjectRecordBytes("Charm", 0x800, {{11, 0x10}, {13, 1}})},
        {kBait, ObjectRecordBytes("Bait", 0x2, {{11, 0x10}, {13, 1}})},
    };
    const std::vector<std::pair<int, int>> views = {{2, 0}, {1, 1}, {3, 1}};
    const List lists[] = {
        {kMenuItems, kFire, "Fire", Layout::kItems, views},
        {27, kDart, "Dart", Layout::kColumns, views},
        {41, kCharm, "Charm", Layout::kColumns, views},
        {80, kBait, "Bait", Layout::kColumns, views},
        {27, kDart, "Dart", Layout::kColumns, {{1, 3}, {1, 5}}},  // first rows past the end
        {8, kSweep, "Sweep", Layout::kSkills, {{1, 0}, {3, 0}, {4, 0}}},
        {30, kPaper, "Paper", Layout::kGrid, {{1, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.menu);
        ResetBattleServices();
        FreeItemLists();
        Table({{l.id, records.at(l.id)}}, {{1, ActionRecordBytes(80, 4, 0)}});
        Commander();
        const int entries = l.layout == Layout::kGrid ? 7 : 3;
        for (int i = 0; i < entries; ++i) {
            if (l.layout == Layout::kSkills) Learn(0, l.id);
            else Bag(l.id, int16_t(l.layout == Layout::kGrid ? 1 : i + 2));
        }
        for (auto [cursor, top] : l.views) {
            SCOPED_TRACE(testing::Message() << cursor << " from " << top);
            // What the list shows: its rows, the area they are read in, the
            // entry armed (0 none) and the chosen row.
            Points rows, chosen;
            int right = 640, armed = 0;
            switch (l.layout) {
            case Layout::kItems:
            case Layout::kColumns: {
                const int x = l.layout == Layout::kItems ? 240 : 238;
                const int first = std::min(top, 2);  // kept within the list
                rows = ItemRows(x, l.name, first);
                right = l.layout == Layout::kItems ? 640 : 400;
                armed = first + cursor <= 3 ? first + cursor : 0;
                chosen = TextDots(x - 1, 169 + 20 * (cursor - 1), l.name);
                break;
            }
            case Layout::kSkills:
                for (int i = 0; i < 3; ++i) Append(rows, TextDots(240, 170 + 22 * i, l.name));
                rows = InReadingOrder(rows);
                armed = cursor <= 3 ? cursor : 0;
                chosen = TextDots(239, 169 + 22 * (cursor - 1), l.name);
                break;
            case Layout::kGrid:
                for (int n = 1; n <= 7; ++n) Append(rows, TextDots(236 + 112 * ((n - 1) / 5), 170 + 28 * ((n - 1) % 5), l.name));
                rows = InReadingOrder(rows);
                armed = cursor <= 7 ? cursor : 0;
                if (armed) chosen = TextDots(235 + 112 * ((cursor - 1) / 5), 169 + 28 * ((cursor - 1) % 5), l.name);
                break;
            }
            Fill();
            fMenu = l.menu;
            if (l.layout == Layout::kItems) gItemTab = 0;
            if (l.layout == Layout::kSkills) {
                gSkillCursor = cursor;
            } else {
                gListCursor = cursor;
                if (l.layout != Layout::kGrid) gListTop = top;
            }
            Seld = 0;
            gPanelEntry = 0;
            DrawCommandMenu();
            EXPECT_EQ(l.layout == Layout::kSkills ? int(gSkillCount) : int(gListCount), entries);
            EXPECT_EQ(Dots(HudListColour(), 0, 160, right, 340), rows);
            EXPECT_EQ(Seld, armed ? 1 : 0);
            EXPECT_EQ(gPanelEntry, armed);
            if (!chosen.empty()) EXPECT_EQ(Has(kHudTextSelected, chosen), armed != 0);
            if (l.layout == Layout::kItems) EXPECT_EQ(Dots(kHudTextSelected).size(), armed ? 4u : 0u);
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
