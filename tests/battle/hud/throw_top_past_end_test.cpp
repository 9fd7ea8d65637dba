// The throw list drawn with a first row past its entries: the first row is
// kept within the list, so its last entry shows on the first row, chosen.
#include <algorithm>
#include <cstdio>

#include "battle/hud/hud_texts.h"
#include "tests/battle/input/panel_fixture.h"

namespace {

using ThrowTopPinTest = PanelPinTest;

TEST_F(ThrowTopPinTest, AFirstRowPastTheEndShowsTheLastEntry) {
    constexpr uint16_t kDart = 300;
    Table({{kDart, ObjectRecordBytes("Dart", 0x1, {{11, 0x10}, {13, 1}, {14, 0x2000}})}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    FreeItemLists();
    Commander();
    for (int i = 0; i < 3; ++i) Bag(kDart, int16_t(i + 2));
    for (int top : {3, 5}) {
        SCOPED_TRACE(top);
        Fill();
        fMenu = 27;
        gListCursor = 1;
        gListTop = top;
        Seld = 0;
        gPanelEntry = 0;
        DrawCommandMenu();
        EXPECT_EQ(gListCount, 3);
        Points rows = TextDots(238, 170, "Dart");
        Append(rows, TextDots(368, 170, " 4"));
        std::sort(rows.begin(), rows.end(),
                  [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(Dots(HudListColour(), 0, 160, 400, 340), rows);
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(gPanelEntry, 3);
        EXPECT_TRUE(Has(kHudTextSelected, TextDots(237, 169, "Dart")));
    }
}

}  // namespace
