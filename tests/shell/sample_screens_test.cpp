// What a player sees of the sample install's own art, drawn by the game's
// picture code: the digits of the numbers read as the digits they are, and
// the save screen frames the slot under the cursor.
#include "sample_game.h"

#include <map>
#include <set>

#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "menu/frame/menu_texts.h"
#include "menu/system/system_menu.h"
#include "tools/sample_art.h"
#include "base/text_convert.h"
#include "world/script/talk_machine.h"
#include "menu/frame/menu_frame.h"
#include "menu/frame/menu_pages.h"
#include "menu/save/save_screen.h"
#include "platform/plat_display.h"
#include "world/requests.h"
#include "world/story_flags.h"

namespace {

class SampleScreensTest : public SampleGameTest {
protected:
    // The presented pixels of a rectangle: their summed brightness (the
    // three channels as 5-bit values) and how many are grey.
    struct Look {
        int brightness = 0, grey = 0, matching = 0;
    };
    // `matching` counts the pixels of the 5-bit colour (r, g, b), when given.
    static Look LookAt(int x0, int y0, int w, int h, int r5 = -1, int g5 = -1, int b5 = -1) {
        Look look;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const auto [r, g, b] = PresentedRgb(x, y);
                look.brightness += r + g + b;
                look.grey += (r == g && g == b) ? 1 : 0;
                look.matching += (r == r5 && g == g5 && b == b5) ? 1 : 0;
            }
        return look;
    }
    // The texts of one frame of the system menu's records page, the menu
    // opened from the map and closed again.
    static std::vector<TextDrawn> RecordsPageTexts() {
        gMenuRequest = kMenuPending | kMenuRoot;
        Frames(4);
        Press(kMenuKeyRight, 5);
        Press(kMenuKeyReturn);  // the system page
        Press(kMenuKeyRight, 2);
        Press(kMenuKeyReturn);  // its records
        EXPECT_EQ(gSystem.entry, kSysRecords);
        EXPECT_EQ(gSystem.state, kSysInside);
        const std::vector<TextDrawn> texts = FrameTexts();
        while (gMenuRequest != 0) Press(kMenuKeyEsc);
        return texts;
    }
};

// True when a row of Big5 text holds nothing but marks: ，、。．？！：；…
bool OnlyMarks(const std::string& row) {
    static const std::set<std::string> marks = {"\xA1\x41", "\xA1\x42", "\xA1\x43", "\xA1\x44", "\xA1\x48",
                                                "\xA1\x49", "\xA1\x47", "\xA1\x46", "\xA1\x4B"};
    if (row.empty() || row.size() % 2 != 0) return false;
    for (size_t i = 0; i + 1 < row.size(); i += 2)
        if (!marks.count(row.substr(i, 2))) return false;
    return true;
}

// The rows of what was drawn: the pieces at each height put together, left
// to right (the longest text drawn at a place, so a shadow or a redraw at
// the same place counts once).
std::map<int, std::string> DrawnRows(const std::vector<TextDrawn>& texts) {
    std::map<int, std::map<int, std::string>> pieces;  // top, left: text
    for (const TextDrawn& t : texts) {
        std::string& at = pieces[t.top][t.left];
        if (t.text.size() > at.size()) at = t.text;
    }
    std::map<int, std::string> rows;
    for (const auto& [top, row] : pieces)
        for (const auto& [left, text] : row) rows[top] += text;
    return rows;
}

// The zero of every number sheet is a plain ring: nothing inside it, and the
// box's ground between its sides and the box's rim (a slashed zero whose
// sides ran into the rim read as a Z: "100" as "1ZZ").
TEST_F(SampleScreensTest, TheZeroOfEveryDigitSheetIsAPlainRingInsideItsBox) {
    StartNewGame();
    ClearBackBuffer(0x1234);
    const int x0 = 100, y0 = 100;
    // The boxed digits: the money and dialog numbers (9079), the story
    // countdown (9078), the battle HUD's life numbers (9080, 9081).
    for (uint16_t sheet : {9079, 9078, 9080, 9081}) {
        SCOPED_TRACE(sheet);
        DrawPictureFrame(sheet, 0, x0, y0, 0, 0);
        const uint16_t ground = BackAt(x0 + 1, y0 + 9), ink = BackAt(x0 + 2, y0 + 9);
        ASSERT_NE(ground, ink) << "the zero's left side";
        for (int y = y0 + 1; y < y0 + 17; ++y) {
            EXPECT_EQ(BackAt(x0 + 1, y), ground) << "the ground left of the digit, row " << y - y0;
            EXPECT_EQ(BackAt(x0 + 12, y), ground) << "the ground right of the digit, row " << y - y0;
        }
        for (int y = y0 + 4; y < y0 + 14; ++y)
            for (int x = x0 + 4; x < x0 + 10; ++x) EXPECT_EQ(BackAt(x, y), ground) << "inside the zero at " << x - x0 << "," << y - y0;
    }
    // The numbers floating over the roles: the digit on see-through ground.
    for (uint16_t sheet : {9085, 9086, 9087, 9097}) {
        SCOPED_TRACE(sheet);
        ClearBackBuffer(0x1234);
        DrawPictureFrame(sheet, 0, x0, y0, 0, 0);
        const uint16_t ink = BackAt(x0 + 3, y0 + 9);
        ASSERT_NE(ink, 0x1234) << "the zero's left side";
        for (int y = y0 + 7; y < y0 + 13; ++y)
            for (int x = x0 + 6; x < x0 + 10; ++x) EXPECT_NE(BackAt(x, y), ink) << "inside the zero at " << x - x0 << "," << y - y0;
    }
}

// The slot under the save screen's cursor stands in the two frame windows
// (around its picture and around its text); the other rows have none, and a
// move takes the frames along. A frame of no thickness drew nothing, and the
// selected row only differed by a shade of its dark fill.
TEST_F(SampleScreensTest, TheSaveScreenFramesTheSlotUnderTheCursor) {
    StartNewGame();
    FinishOpening();
    OpenSaveScreen(kSaveKindTalk, 1, 0);
    Frames(12);
    ASSERT_EQ(gSaveLoadMode, 1u);
    // The top band of a row's frames (their pieces lie 8 pixels outside the
    // rectangles (22, top + 55)-(178, top + 169) and (196, ...)-(624, ...)),
    // above the row's fill, against the same band of a row not selected:
    // the pixels that differ.
    const auto framed = [](int row, int plain) {
        int differ = 0;
        for (int x = 200; x < 620; ++x) differ += HeadlessPixel(x, 140 * row + 48) != HeadlessPixel(x, 140 * plain + 48);
        return differ + (HeadlessPixel(16, 140 * row + 110) != HeadlessPixel(16, 140 * plain + 110) ? 1 : 0);
    };
    EXPECT_GE(framed(0, 2), 400) << "the selected row's frames";
    EXPECT_EQ(framed(1, 2), 0) << "a row not selected";
    Press(kKeyDown);
    Frames(2);
    ASSERT_EQ(gSlot, 1);
    EXPECT_GE(framed(1, 2), 400) << "the frames moved to the second row";
    EXPECT_EQ(framed(0, 2), 0) << "and left the first";
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

// The icon bar shows the pictures of the bar and of its cursor as they are:
// the refining and feeding icons look the same before the elder's talisman
// (story flag 73) and without a spirit as after (no page's icon is greyed).
TEST_F(SampleScreensTest, TheIconsLookTheSameBeforeAndAfterTheTalisman) {
    StartNewGame();
    FinishOpening();
    struct Icon {
        const char* page;
        int x;  // where the icon cursor stands on it (the sample's 48 x 48 icons)
    };
    const Icon item{"item", 211}, refine{"refine", 423}, feed{"feed", 498};
    const auto menuLooks = [&](std::vector<Look>* looks) {
        gMenuRequest = kMenuPending | kMenuRoot;
        Frames(30);  // the status panel slides in
        ASSERT_EQ(gMenu.depth, 1);
        looks->clear();
        for (const Icon& i : {item, refine, feed}) looks->push_back(LookAt(i.x + 2, 11, 44, 44));
        Press(kMenuKeyEsc);
        Frames(4);
        ASSERT_EQ(gMenuRequest, 0u);
    };
    ASSERT_FALSE(IsFlag(73));
    ASSERT_EQ(gSpiritSlot, 0u);
    std::vector<Look> before, after;
    menuLooks(&before);
    SetFlag(73);
    gSpiritSlot = 5;
    menuLooks(&after);
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i == 0 ? "item" : i == 1 ? "refining" : "feeding");
        EXPECT_EQ(before[size_t(i)].brightness, after[size_t(i)].brightness);
        EXPECT_EQ(before[size_t(i)].grey, after[size_t(i)].grey);
    }
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

// The system menu's records entry lists the story's records reached, each
// record's text from the role database; before the story has reached any
// the list is empty.
TEST_F(SampleScreensTest, TheRecordsPageListsTheStorysRecords) {
    StartNewGame();
    FinishOpening();
    // The texts drawn in the list's place (from x 240, y 110, 70 a row).
    const auto recordsPage = [&](std::string* shown) {
        shown->clear();
        for (const TextDrawn& t : RecordsPageTexts())
            if (t.left >= 240 && t.top >= 110 && t.top < 110 + 70 * 5) *shown += t.text;
    };
    // The sample's record 1 (sample/maps.txt), the elder's errand: "村長託我".
    const std::string elder = "\xA7\xF8\xAA\xF8\xB0\x55\xA7\xDA";
    std::string shown;
    recordsPage(&shown);
    EXPECT_EQ(shown, "") << "no record reached: the list is empty";
    SetFlag(3701);  // as the elder's talk sets it when the hero says yes
    recordsPage(&shown);
    EXPECT_NE(shown.find(elder), std::string::npos) << "the elder's errand is listed";
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

// The story's four records as the records page shows them: no row holds only
// a full stop (the second record, one character longer than its box's row,
// wrapped its "。" onto a row of its own).
TEST_F(SampleScreensTest, NoRecordRowIsOnlyAMark) {
    StartNewGame();
    FinishOpening();
    for (int flag = 3701; flag <= 3704; ++flag) SetFlag(flag);
    const std::map<int, std::string> rows = DrawnRows(RecordsPageTexts());
    EXPECT_GE(rows.size(), 5u) << "the four records, the first on two rows";
    for (const auto& [top, row] : rows) EXPECT_FALSE(OnlyMarks(row)) << "a row of marks only at y " << top;
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

// The talks of the sample as they show, page by page: no row and no page
// holds only a full stop or a mark (a row one character too long for its
// box wrapped its "。" onto a page of its own).
TEST_F(SampleScreensTest, NoTalkRowIsOnlyAMark) {
    StartNewGame();
    BuildBig5ToGbTable();
    int pages = 0;
    // Plays the talk page by page: each page typed out, its rows put
    // together from what was drawn at each height, then confirmed.
    const auto play = [&](uint32_t talk, uint16_t guid) {
        SCOPED_TRACE("talk " + std::to_string(talk));
        if (talk != 100) StartStoryTalk(talk, guid);
        for (int frame = 0; frame < 3000 && !TalkIdle(); frame += 2) {
            if (gDialogList == nullptr) {
                if (gMenuRequest != 0) Press(kMenuKeyEsc);  // the merchant's shop: leave it
                else Frames(2);
                continue;
            }
            Frames(60);
            for (const auto& [top, row] : DrawnRows(FrameTexts()))
                EXPECT_FALSE(OnlyMarks(row)) << "a row of marks only at y " << top;
            ++pages;
            Press(kKeyConfirm);
        }
        ASSERT_TRUE(TalkIdle());
    };
    play(100, 0);  // the opening
    play(120, 11);  // Mei, before the elder
    play(110, 10);  // the elder's errand (yes), his herbs and talisman
    play(110, 10);  // again
    play(120, 11);  // Mei joins
    play(120, 11);  // and walks along
    play(130, 12);  // the farmer
    play(400, 16);  // the merchant: his purse, then his shop
    SetFlag(302);
    play(110, 10);  // the charm given back
    play(99, 0);    // a lost fight
    EXPECT_GE(pages, 14);
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

// The sample's pictures carry no placeholder labels: the menu's page grounds
// and portraits had "PAGE 52" and "FACE 1" in a grey of (19, 19, 19); the
// portraits now show the member (the hero's body colour); the battle
// backgrounds name their place only ("BACKGROUND 15001" stood below the
// name); the list tabs are numbered as large as the digits elsewhere ("T0"
// was small and dark).
TEST_F(SampleScreensTest, ThePicturesCarryNoPlaceholderLabels) {
    StartNewGame();
    FinishOpening();
    gMenuRequest = kMenuPending | kMenuRoot;
    Frames(30);
    ASSERT_EQ(gMenu.depth, 1);
    // Below the icon bar.
    EXPECT_EQ(LookAt(0, 60, 640, 420, 19, 19, 19).matching, 0) << "a corner label";
    const int hr = (kArtHeroColour >> 10) & 31, hg = (kArtHeroColour >> 5) & 31, hb = kArtHeroColour & 31;
    EXPECT_GE(LookAt(14, 52, 76, 96, hr, hg, hb).matching, 300) << "the hero's portrait";
    // The battle backgrounds, drawn at the screen's top left: nothing in the
    // labels' colour below the place's name (rows 60..80), nor above it, where
    // the fight's target box (to row 42) and the action's name (to row 58)
    // stand.
    const uint16_t label = uint16_t(MakeColour(31, 31, 24));
    for (uint16_t picture : {15001, 15002, 15003}) {
        SCOPED_TRACE(picture);
        ClearBackBuffer(0);
        DrawPictureFrame(picture, 0, 0, 0, 0, 0);
        int name = 0, below = 0, above = 0;
        for (int x = 0; x < 640; ++x) {
            for (int y = 0; y < 60; ++y) above += BackAt(x, y) == label ? 1 : 0;
            for (int y = 60; y < 81; ++y) name += BackAt(x, y) == label ? 1 : 0;
            for (int y = 81; y < 150; ++y) below += BackAt(x, y) == label ? 1 : 0;
        }
        EXPECT_GT(name, 100) << "the place's name";
        EXPECT_EQ(below, 0) << "a label below it";
        EXPECT_EQ(above, 0) << "the name under the boxes at the top";
    }
    // The list tabs (9108 frames 0..3, and 4..7 the chosen one): a digit of
    // the numbers' size on each.
    for (uint16_t frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        ClearBackBuffer(0);
        DrawPictureFrame(9108, frame, 100, 100, 0, 0);
        const uint16_t white = uint16_t(MakeColour(31, 31, 31));
        int ink = 0;
        for (int y = 101; y < 119; ++y)
            for (int x = 101; x < 139; ++x) ink += BackAt(x, y) == white ? 1 : 0;
        EXPECT_GE(ink, 40) << "the tab's number";
    }
}

} // namespace
