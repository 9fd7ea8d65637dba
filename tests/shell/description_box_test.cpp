// The description boxes of the item, equipment and magic pages, the
// equipment page's slot pictures and its name line on the sample install, as
// the presented frame, the picture draws and the texts show them, played
// through the game frame: each box slides up from y 480 to 340 by a step
// that starts at 128 and halves each frame, over a band that darkens the
// page to an eighth from eight pixels above its top edge down, its frame
// window's dark middle over the page; the item and magic boxes slide back
// down when they are left, the equipment page's is hidden at once.
#include "sample_game.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "menu/equip/equip_page.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_pages.h"
#include "menu/items/item_menu.h"
#include "menu/magic/magic_page.h"
#include "tests/support/draw_recorder.h"
#include "tools/sample_art.h"
#include "world/party/item_list.h"

namespace {

constexpr int kDescriptionKey = 19;  // key-map slot of the description key (F1)
constexpr uint16_t kFramePicture = 9019;
constexpr int kBandX = 217;          // a column of the band left of the frame's middle

class DescriptionBoxTest : public SampleGameTest {
protected:
    void ResetPages() override {
        ResetItemMenu();
        ResetEquipPage();
        ResetMagicPage();
    }
    // The menu from the map after the opening, its panel slid in, the icon
    // bar moved `right` pages on from the item page and confirmed.
    void OpenPage(int right) {
        StartNewGame();
        BuildBig5ToGbTable();
        FinishOpening();
        gMenuRequest = kMenuPending | kMenuRoot;
        Frames(30);
        ASSERT_EQ(gMenu.depth, kDepthRoot);
        Press(kMenuKeyRight, right);
        Press(kMenuKeyReturn);
        Frames(8);
        ASSERT_EQ(gMenu.depth, kDepthPage);
    }
    // One frame: the top edge of the box it drew (its frame window's top
    // pieces stand 8 pixels above it), or nothing when it drew no box.
    static std::optional<int> FrameBoxTop() {
        DrawRecorder recorder;
        Frames(1);
        std::optional<int> top;
        for (const DrawCallInfo& c : recorder.Of(kFramePicture))
            if (c.frame == 1 && c.x >= 220 && c.x < 596 && c.y >= 300) top = c.y + 8;
        return top;
    }
    static std::vector<ScreenRgb> Column(int x) {
        std::vector<ScreenRgb> column;
        for (int y = 0; y < 480; ++y) column.push_back(PresentedRgb(x, y));
        return column;
    }
};

// A page and the box's top edge on each frame from the description key and
// from the back key (none: no box drawn).
struct SlideCase {
    const char* page;
    int right;                            // icon bar moves from the item page
    std::vector<std::optional<int>> in;   // from the key's frame on
    std::vector<std::optional<int>> out;  // from the back key's frame on
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.page; }

class DescriptionSlideTest : public DescriptionBoxTest, public ::testing::WithParamInterface<SlideCase> {};

// The box on each frame: its top edge, the band of eighth brightness under
// it from 8 pixels above the edge to the screen's foot (the page above it
// unchanged), and the frame window's dark middle over the page.
TEST_P(DescriptionSlideTest, TheBoxSlidesFrameByFrameOverItsBand) {
    const SlideCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenPage(c.right));
    // An entry with a description under the cursor: the item page's first
    // filter that lists an item, a weapon among the candidates.
    if (c.right == 0)
        for (int i = 0; i < 7 && (!gItems.list || gItems.list->id == kPlaceholderItem); ++i) Press(kMenuKeyRight);
    if (c.right == 1) {
        Press(kMenuKeySpace);
        ASSERT_NE(EquipCursorItem(), nullptr);
        ASSERT_NE(EquipCursorItem()->id, kPlaceholderItem);
    }
    Frames(2);
    const std::vector<ScreenRgb> before = Column(kBandX);
    auto check = [&](const std::vector<std::optional<int>>& tops) {
        for (size_t f = 0; f < tops.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const std::optional<int> top = FrameBoxTop();
            ASSERT_EQ(top, tops[f]);
            const std::vector<ScreenRgb> now = Column(kBandX);
            const int bandTop = top ? *top - 8 : 480;
            for (int y = 300; y < 475; ++y) {
                // The top corner piece's own rim (3 rows) covers the column.
                if (top && y >= *top - 8 && y < *top - 5) continue;
                const ScreenRgb b = before[size_t(y)], n = now[size_t(y)];
                const bool banded = y >= bandTop;
                ASSERT_EQ(n.r, banded ? b.r >> 3 : b.r) << "y " << y;
                ASSERT_EQ(n.g, banded ? b.g >> 3 : b.g) << "y " << y;
                ASSERT_EQ(n.b, banded ? b.b >> 3 : b.b) << "y " << y;
            }
            // The frame window's middle, above the text (5 pixels below the edge).
            if (top) EXPECT_EQ(PresentedCount(220, *top, 376, 2, kArtMenuBoxGround), 376 * 2) << "the middle";
        }
    };
    Key(kDescriptionKey, true);
    check(c.in);
    Key(kDescriptionKey, false);
    Frames(1);
    Key(kMenuKeyEsc, true);
    check(c.out);
    Key(kMenuKeyEsc, false);
    Frames(1);
    EXPECT_EQ(gMenu.depth, kDepthPage) << "back on the page";
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DescriptionSlideTest,
    ::testing::Values(SlideCase{"items", 0, {std::nullopt, 352, 340, 340}, {340, 468, std::nullopt, std::nullopt}},
                      SlideCase{"equipment", 1, {std::nullopt, 352, 340, 340}, {std::nullopt, std::nullopt}},
                      SlideCase{"magic", 2, {std::nullopt, 352, 340, 340}, {340, 468, std::nullopt, std::nullopt}}),
    [](const ::testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.page); });

// The slot picture (act 9002 qq 13) stands in front of each of the eight
// labelled slots, left of its label, and in front of none of the three
// blank ones.
TEST_F(DescriptionBoxTest, TheEquipmentPageShowsTheSlotPictureBeforeEachLabelledSlot) {
    ASSERT_NO_FATAL_FAILURE(OpenPage(1));
    ASSERT_EQ(gMenu.pageIndex, kPageEquip);
    DrawRecorder recorder;
    Frames(1);
    // The act's picture as the sample's act 9002 qq 13 names it.
    const ActRecord& act = gEquip.slotAct;
    ASSERT_EQ(act.act, 9002);
    ASSERT_EQ(act.qq, 13);
    std::vector<int> rows;
    for (const DrawCallInfo& c : recorder.Of(act.picNumber))
        if (c.frame == act.picFrame) {
            EXPECT_EQ(c.x, 216);
            rows.push_back(c.y);
        }
    const std::vector<int> labelled = {0, 1, 2, 3, 4, 5, 7, 9};
    std::vector<int> expected;
    for (int slot : labelled) expected.push_back(108 + 28 * slot);
    EXPECT_EQ(rows, expected);
    for (int slot = 0; slot < kEquipPageSlots; ++slot) {
        SCOPED_TRACE(slot);
        const bool hasPicture = slot != 6 && slot != 8 && slot != 10;
        const int shown = PresentedCount(216, 108 + 28 * slot, kArtEquipSlotSize, kArtEquipSlotSize, kArtEquipSlotColour);
        if (hasPicture) EXPECT_GE(shown, 60);
        else EXPECT_EQ(shown, 0);
    }
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

// The name line (218, 452) names the slot's item while a slot is chosen (a
// move or an equip names it), and the candidate under the cursor while an
// item is chosen. It stayed empty while a slot was chosen.
TEST_F(DescriptionBoxTest, TheEquipmentPagesNameLineNamesTheSlotsItem) {
    ASSERT_NO_FATAL_FAILURE(OpenPage(1));
    auto nameLine = [] {
        std::string line;
        for (const TextDrawn& t : FrameTexts())
            if (t.left == 218 && t.top == 452) line = t.text;
        return line;
    };
    const int member = EquipMember();
    ASSERT_GE(member, 0);
    auto worn = [member](int slot) { return std::string(ItemName(gMemberEquip[member][slot])); };
    EXPECT_EQ(nameLine(), worn(0)) << "the weapon slot's item";
    Press(kMenuKeyDown);
    EXPECT_EQ(nameLine(), worn(1)) << "the next slot's";
    Press(kMenuKeySpace);
    ASSERT_EQ(gEquip.state, kEquipChoosingItem);
    const ItemRecord* chosen = EquipCursorItem();
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(chosen->id, kPlaceholderItem);
    const std::string name = ItemName(chosen);
    EXPECT_EQ(nameLine(), name) << "the candidate under the cursor";
    Press(kMenuKeySpace);
    ASSERT_EQ(gEquip.state, kEquipChoosingSlot);
    EXPECT_EQ(worn(1), name);
    EXPECT_EQ(nameLine(), name) << "the slot's item once worn";
}

} // namespace
