// The menus' pages of the sample install as a player sees them, on the
// presented frame: the item list's frame around its dark window with the
// filter tabs on it, the equipment page's portrait and its labelled totals,
// the load screen's badge inside the screen and its arrow buttons, the
// system menu's chosen entry readable on its glow (and the leave question
// starting on "確定", as the design has it), and the shop's comparison rows
// clear of the members' figures.
#include "sample_game.h"

#include <string>
#include <vector>

#include "base/text_convert.h"
#include "draw/text_font.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_pages.h"
#include "menu/items/item_menu.h"
#include "menu/save/save_screen.h"
#include "menu/save/save_state.h"
#include "menu/shop/shop.h"
#include "menu/shop/shop_texts.h"
#include "menu/system/system_menu.h"
#include "tests/support/draw_recorder.h"
#include "tools/sample_art.h"
#include "world/party/item_list.h"
#include "world/requests.h"
#include "world/role/role_record.h"

namespace {

constexpr uint16_t kRim = ArtRgb(24, 20, 10);  // the frames' gold
constexpr uint16_t kWhite = ArtRgb(31, 31, 31);
constexpr int kDescriptionKey = 19;            // key-map slot of the description key (F1)

class SampleMenuLookTest : public SampleGameTest {
protected:
    void ResetPages() override { ResetShop(); }
    // A new game as the Simplified edition shows it, after the opening.
    void StartAfterTheOpening() {
        StartNewGame();
        BuildBig5ToGbTable();
        FinishOpening();
    }
    // The menu opened from the map after the opening, its panel slid in.
    void OpenMenu() {
        StartAfterTheOpening();
        gMenuRequest = kMenuPending | kMenuRoot;
        Frames(30);
        ASSERT_EQ(gMenu.depth, kDepthRoot);
    }
    static void NoBoxes() {
        for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    }
};

// The item page: the list's gold frame lies on the edges of its dark window
// (208, 116)-(608, 442) (it stood 4 pixels inside on the left, 12 on the
// right and 16 above it), and the seven filter tabs stand on its top edge,
// the chosen one lit. The description (the key F1) slides up to y 340 and its
// box covers the name strip (208, 442)-(608, 478) below the list: the design
// places both there and draws the box last, its frame window with its dark
// middle, so nothing of the item's name in the strip nor of the list's rim
// (along y 441) shows through the box (they showed dimly under its band).
TEST_F(SampleMenuLookTest, TheItemListsFrameLiesOnItsWindowAndTheDescriptionCoversTheNameStrip) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Press(kMenuKeyReturn);  // the item page
    Frames(8);              // the window grows in over five frames
    ASSERT_EQ(gMenu.pageIndex, kPageItem);
    EXPECT_GE(PresentedCount(208, 130, 1, 300, kRim), 290) << "the left edge";
    EXPECT_GE(PresentedCount(607, 130, 1, 300, kRim), 290) << "the right edge";
    EXPECT_GE(PresentedCount(450, 116, 150, 1, kRim), 140) << "the top edge right of the tabs";
    EXPECT_GE(PresentedCount(220, 441, 380, 1, kRim), 370) << "the bottom edge";
    EXPECT_EQ(PresentedCount(200, 130, 8, 300, kRim), 0) << "nothing of the frame left of the window";
    const uint16_t lit = ArtRgb(31, 26, 4);
    EXPECT_GE(PresentedCount(219, 98, 26, 18, lit), 200) << "the first filter's tab, lit";
    EXPECT_EQ(PresentedCount(251, 98, 26, 18, lit), 0) << "the second, not";
    EXPECT_GE(PresentedCount(250, 97, 28, 1, kRim), 26) << "the second tab's rim";

    // The item's name in the strip, then the description over it: a filter
    // that lists an item.
    for (int i = 0; i < 7 && (!gItems.list || gItems.list->id == kPlaceholderItem); ++i) Press(kMenuKeyRight);
    ASSERT_NE(gItems.list, nullptr);
    ASSERT_NE(gItems.list->id, kPlaceholderItem);
    Frames(1);
    const uint16_t ink = ArtRgb(25, 23, 17);
    ASSERT_GT(PresentedCount(218, 452, 120, 22, ink), 20) << "the selected item's name";
    Key(kDescriptionKey, true);
    Frames(12);
    Key(kDescriptionKey, false);
    Frames(1);
    ASSERT_EQ(gMenu.depth, kItemDepthDescription);
    EXPECT_EQ(gItems.panel.y, kSlidingBoxOpenY);
    EXPECT_EQ(PresentedCount(218, 452, 120, 22, ink), 0) << "the description's box covers the name";
    EXPECT_EQ(PresentedCount(222, 436, 368, 34, kArtMenuBoxGround), 368 * 34)
        << "the box's middle over the list's rim and the name strip, nothing of them through it";
    EXPECT_GE(PresentedCount(230, 340 - 8, 300, 8, kArtWindowEdge), 100) << "the box's top edge at y 340";
    NoBoxes();
}

// The equipment page shows the chosen member: the hero's portrait on his
// background, left of his name (the background was a plain panel), and its
// three totals along the top (attack, defence, agility at x 250, 370, 490)
// have their labels in front of them.
TEST_F(SampleMenuLookTest, TheEquipmentPageShowsThePortraitAndLabelsItsTotals) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Press(kMenuKeyRight);
    Press(kMenuKeyReturn);  // the equipment page
    Frames(4);
    ASSERT_EQ(gMenu.pageIndex, kPageEquip);
    EXPECT_GE(PresentedCount(kArtPortraitX, kArtPortraitY, 76, 96, kArtHeroColour), 300) << "the hero's portrait";
    const uint16_t label = ArtRgb(18, 16, 12);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(PresentedCount(250 + 120 * i - 60, 64, 60, 18, label), 20) << "the total's label";
    }
    NoBoxes();
}

// The load screen of a saved slot: its badge (at x 602) ends inside the
// screen, its rim's right edge showing (it was 40 wide and lost its right
// side); the scroll button below the slots is an arrow pointing down, the
// one above them an arrow pointing up, as are the equipment page's value
// arrows and the scroll bars' end buttons (they read "DN" and "UP").
TEST_F(SampleMenuLookTest, TheLoadScreensBadgeFitsAndItsButtonsAreArrows) {
    StartAfterTheOpening();
    ASSERT_TRUE(WriteSaveSlot(0).ok);
    OpenSaveScreen(kSaveKindSystemLoad, 1, 1);
    Frames(12);
    ASSERT_EQ(gSaveLoadMode, 1u);
    const int right = 602 + kArtBadgeWidth - 1;
    EXPECT_LE(right, 639);
    EXPECT_GE(PresentedCount(right, 131, 1, 18, ArtRgb(31, 31, 24)), 15) << "the badge's right edge";

    // The arrows by themselves: the white of each row of the arrow, from
    // its tip to its base, grows and never shrinks.
    struct Arrow {
        uint16_t picture, frame;
        bool up;
    };
    const Arrow arrows[] = {{9051, 0, false}, {9051, 1, false}, {9051, 2, true}, {9051, 3, true},
                            {9054, 0, true},  {9055, 0, false}, {9400, 26, true}, {9400, 27, false},
                            {9400, 30, true}, {9400, 31, false}};
    for (const Arrow& a : arrows) {
        SCOPED_TRACE(std::to_string(a.picture) + " frame " + std::to_string(a.frame));
        ClearBackBuffer(0);
        DrawPictureFrame(a.picture, a.frame, 100, 100, 0, 0);
        const uint16_t white = BackAt(0, 0) == 0 ? uint16_t(MakeColour(31, 31, 31)) : 0;
        std::vector<int> widths;
        for (int y = 100; y < 116; ++y) {
            int n = 0;
            for (int x = 100; x < 132; ++x) n += BackAt(x, y) == white ? 1 : 0;
            if (n > 0) widths.push_back(n);
        }
        ASSERT_GE(widths.size(), 4u) << "an arrow's rows";
        if (!a.up) std::reverse(widths.begin(), widths.end());
        for (size_t i = 1; i < widths.size(); ++i) EXPECT_GE(widths[i], widths[i - 1]) << "row " << i;
        EXPECT_GT(widths.back(), widths.front() + 4) << "a tip and a base";
    }
    NoBoxes();
}

// The slot under the load screen's cursor, in its two frames: the badge
// (at (602, 130)) stands whole inside the text frame, whose rim lies from x
// 624 on (the badge was 36 wide and the rim crossed its last letter); the
// play time ends at x 620 by the font's own widths (reckoned at 8 pixels a
// byte it began 12 pixels too far right and ran into the rim) and shows
// every hour; the map's name stands in the middle of its strip under the
// picture. A slot whose file is not a saved game reads as an empty one.
TEST_F(SampleMenuLookTest, TheSelectedSlotsFramesLeaveItsBadgeAndPlayTimeWhole) {
    StartAfterTheOpening();
    StartPlayClock(123 * 3600 + 4 * 60 + 5);
    gSlot = 0;
    ASSERT_TRUE(WriteSaveSlot(0).ok);
    install.Write("save/1.sav", std::vector<uint8_t>(64, 0x5A));
    OpenSaveScreen(kSaveKindSystemLoad, 1, 1);
    Frames(12);
    ASSERT_EQ(gSaveLoadMode, 1u);
    const std::vector<TextDrawn> texts = FrameTexts();
    const auto drawn = [&](const std::string& text) {
        for (const TextDrawn& t : texts)
            if (t.text == text) return t;
        ADD_FAILURE() << "not drawn: " << text;
        return TextDrawn{};
    };

    // "123時04分05秒", right-aligned to x 620, and nothing of it right of 620.
    const TextDrawn played = drawn("123\xAE\xC9" "04\xA4\xC0" "05\xAC\xED");
    EXPECT_EQ(played.right, 620);
    EXPECT_EQ(PresentedCount(621, 96, 11, 26, kWhite), 0) << "the play time runs on right of x 620";
    EXPECT_GE(PresentedCount(604, 96, 17, 26, kWhite), 20) << "the play time's last character";

    // The badge: every pixel it has shows, as the badge drawn by itself.
    std::vector<uint16_t> shown;
    for (int y = 126; y < 156; ++y)
        for (int x = 598; x < 640; ++x) shown.push_back(HeadlessPixel(x, y));
    constexpr uint16_t kGround = 0x0421;
    ClearBackBuffer(kGround);
    DrawPictureFrame(9049, 0, 602, 130, 0, 0);
    int badge = 0;
    for (int y = 126; y < 156; ++y)
        for (int x = 598; x < 640; ++x) {
            if (BackAt(x, y) == kGround) continue;
            ++badge;
            EXPECT_EQ(shown[size_t((y - 126) * 42 + x - 598)], BackAt(x, y)) << "the badge at " << x << "," << y;
        }
    EXPECT_GE(badge, 300);

    // The map's name in the middle of the strip (20, 156)-(180, 170).
    const TextDrawn name = drawn(gSaveScreen.previews[0].mapName);
    EXPECT_EQ(name.left, (32 - int(std::strlen(gSaveScreen.previews[0].mapName))) * 3);
    EXPECT_GE(name.left, 20);
    EXPECT_LE(name.right, 180);
    EXPECT_LE(std::abs((name.left + name.right) / 2 - 100), 8) << name.left << ".." << name.right;

    // The slot whose file is no saved game and the empty one: "沒有存檔資訊".
    const std::string noSave = "\xA8\x53\xA6\xB3\xA6\x73\xC0\xC9\xB8\xEA\xB0\x54";
    int noSaveRows = 0;
    for (const TextDrawn& t : texts)
        if (t.text == noSave && t.left == 508 && (t.top == 140 + 156 || t.top == 280 + 156)) ++noSaveRows;
    EXPECT_EQ(noSaveRows, 2);
    NoBoxes();
}

// The system page: the chosen entry's text is white on its glow, over its
// dark shadow (the glow was drawn over the orange text and washed both into
// its own orange), the others orange. The leave question starts on "確定"
// (the design lights the answer that leaves first): its cell holds the white
// text, "放棄" not, and a confirm starts the leave.
TEST_F(SampleMenuLookTest, TheSystemMenusChosenEntryIsWhiteOnItsGlowAndTheLeaveQuestionStartsOnConfirm) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Press(kMenuKeyRight, 5);
    Press(kMenuKeyReturn);  // the system page
    Frames(1);
    ASSERT_EQ(gSystem.entry, kSysSave);
    EXPECT_GE(PresentedCount(213, 59, 60, 21, kWhite), 20) << "the chosen entry in white";
    EXPECT_GE(PresentedCount(213, 59, 60, 21, ArtRgb(6, 4, 3)), 10) << "over its dark shadow";
    EXPECT_EQ(PresentedCount(273, 59, 240, 21, kWhite), 0) << "the other entries";
    EXPECT_GE(PresentedCount(273, 59, 240, 21, ArtRgb(21, 15, 8)), 50) << "in orange";

    Press(kMenuKeyRight, 4);
    ASSERT_EQ(gSystem.entry, kSysLeave);
    Press(kMenuKeyReturn);  // the leave rows
    Press(kMenuKeyReturn);  // "結束遊戲": its question
    Frames(1);
    ASSERT_EQ(gSystem.state, kSysAsking);
    EXPECT_EQ(gSystem.leaveChoice, 0) << "the question starts on 確定";
    EXPECT_GE(PresentedCount(483, 226, 66, 24, kWhite), 20) << "確定 lit";
    EXPECT_EQ(PresentedCount(549, 226, 66, 24, kWhite), 0) << "放棄 not";
    Press(kMenuKeyReturn);
    EXPECT_TRUE(gSystem.leaving) << "a confirm leaves";
    NoBoxes();
}

// The shop with the hero and Mei: each member's comparison row ("攻" and
// "防") stands clear of every member's figure and the name above its head
// (the hero's row was drawn across Mei's figure and label).
TEST_F(SampleMenuLookTest, TheShopsComparisonRowsStandClearOfTheMembersFigures) {
    StartAfterTheOpening();
    PlayStoryTalk(110, 10);  // the elder's errand: Mei may join
    PlayStoryTalk(120, 11);  // Mei joins
    uint32_t merchant = 0;
    ASSERT_TRUE(FindRole(16, &merchant));
    StartRoleTalk(merchant);
    for (int frame = 0; frame < 600 && gShop.state != kShopChoosing; frame += 2) {
        if (gDialogList != nullptr) Press(kKeyConfirm);
        else Frames(2);
    }
    ASSERT_EQ(gShop.state, kShopChoosing);
    Press(kKeyConfirm);  // buy
    ASSERT_EQ(gShop.state, kShopListing);
    ASSERT_EQ(gShop.memberCount, 2);
    DrawRecorder drawn;
    const std::vector<TextDrawn> texts = FrameTexts();
    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> figures;
    for (int i = 0; i < gShop.memberCount; ++i)
        for (const DrawCallInfo& c : drawn.Of(gShop.portrait[i].picNumber)) {
            const PicFrame* pic = GetTswPicture(c.number, c.frame);
            ASSERT_NE(pic, nullptr);
            figures.push_back({c.x, c.y, c.x + pic->width, c.y + pic->height});
        }
    ASSERT_EQ(figures.size(), 2u) << "both members' figures";
    int rows = 0;
    for (const TextDrawn& t : texts) {
        if (t.text.rfind(kShopTextAttack, 0) != 0 && t.text.rfind(kShopTextDefence, 0) != 0) continue;
        ++rows;
        for (const Box& f : figures) {
            const bool apart = t.right <= f.left || t.left >= f.right || t.bottom <= f.top || t.top >= f.bottom;
            EXPECT_TRUE(apart) << "the row at (" << t.left << ", " << t.top << ") over the figure at (" << f.left << ", "
                               << f.top << ")";
        }
    }
    EXPECT_GE(rows, 4) << "two rows a member";
    NoBoxes();
}

} // namespace
