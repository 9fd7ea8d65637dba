// The command panels of the commanding member, drawn with the sample
// install's pictures and a one-dot face: the icon panel's opening, the
// magic list's scroll bar, the row the cursor arms, a confused member and
// the target's life box.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <algorithm>

#include "base/edition.h"
#include "base/memory.h"
#include "base/settings.h"
#include "battle/action/action_perform.h"
#include "battle/action/action_state.h"
#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_pieces.h"
#include "battle/input/command_menu.h"
#include "battle/input/battle_input.h"
#include "battle/input/command_panels.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "battle/role/mon_record.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/rle.h"
#include "draw/screenshot.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "platform/plat_font.h"
#include "tests/battle/hud/panel_screen_fixture.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"
#include "world/walk/key_state.h"

namespace {

constexpr uint16_t kMagic = 100;
constexpr uint16_t kActionHit = 1;

class CommandPanelTest : public PanelScreenTest {
protected:
    CommandPanelTest() : PanelScreenTest("panels") {}

    void SetUp() override {
        PanelScreenTest::SetUp();
        if (HasFatalFailure()) return;
        Table({{kMagic, ObjectRecordBytes("Fire", 0x10, {{11, 0x10}, {13, kActionHit}, {14, 0x8006}}, Fixed(17))}},
              {{kActionHit, ActionRecordBytes(80, 4, 0)}});
    }
    static ObjFixedFields Fixed(uint16_t kind) {
        ObjFixedFields f;
        f.kind = kind;
        return f;
    }
    static int Count(uint16_t colour) {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += *BackPixel(x, y) == colour;
        return n;
    }
    // The commanding member with `magics` spells.
    ManRole& Commander(int magics) {
        ManRole& r = Party(0, 0);
        r.name = "Hero";
        for (int i = 0; i < magics; ++i) Learn(0, kMagic);
        SEL = 20;
        return r;
    }
};

TEST_F(CommandPanelTest, WhileTheIconPanelOpensNoEntryIsDrawnAndTimeStandsStill) {
    ManRole& r = Commander(0);
    // A full charge gauge lights the strong attack too: all five entries.
    if (r.battleRecord != nullptr) r.battleRecord->charge = kChargeFull;
    fMenu = 1;
    for (int frame = 1; frame <= 6; ++frame) {
        Fill();
        Stop = mStop = 0;
        DrawCommandMenu();
        EXPECT_EQ(Stop, 1) << frame;
        EXPECT_EQ(mStop, 1) << frame;
        EXPECT_EQ(Count(HudListColour()), 0) << frame;
        EXPECT_EQ(gBattleEnding, 1u);
    }
    Fill();
    Stop = mStop = 0;
    DrawCommandMenu();
    EXPECT_EQ(Stop, 0);
    // Five labels of two characters, one dot each; the selected one drawn
    // again one pixel up and left.
    EXPECT_EQ(Count(HudListColour()), 10);
    EXPECT_EQ(Count(kHudTextSelected), 2);
}

// A sub-menu of the icon panel slides in when it opens: the element row's
// piece comes down to its place, the distance left halving each frame
// (32, 16, 8, 4, 2, 1 pixels above it), and then stays.
TEST_F(CommandPanelTest, TheElementRowSlidesInWhenItOpens) {
    ManRole& r = Commander(0);
    r.treasureId[0] = 700;
    r.treasure[0].w[17] = 38;  // the treasure of the element change
    fMenu = kMenuIcons;
    gPanelOpenStep = 6;
    gBattleEnding = 1;
    ResetCommandFlags();
    ASSERT_EQ(gExtraCodes[0], 38);
    si = 6;
    Seld = 1;
    DoMenuChoice();
    ASSERT_EQ(gElementMenuOpen, 1);
    std::vector<int32_t> tops;
    for (int frame = 0; frame < 8; ++frame) {
        Fill();
        DrawRecorder drawn;
        DrawCommandMenu();
        int32_t top = 480;
        for (const DrawCallInfo& c : drawn.Of(gHudActs.frame.picNumber)) top = std::min(top, c.y);
        tops.push_back(top);
    }
    const int32_t place = tops.back();
    EXPECT_EQ(tops, (std::vector<int32_t>{place - 32, place - 16, place - 8, place - 4, place - 2, place - 1, place,
                                          place}));
    gElementMenuOpen = 0;
}

TEST_F(CommandPanelTest, ASevenEntryListHasNoScrollBarAndAnEightEntryListHasOne) {
    for (int magics : {7, 8}) {
        ClearBattleMessages();
        FreeItemLists();
        ResetBattleServices();
        Commander(magics);
        fMenu = 2;
        gListOpenStep = 7;
        Fill();
        DrawCommandMenu();
        EXPECT_EQ(gMagicCount, magics);
        EXPECT_EQ(Touched(420, 150, 440, 300), magics == 8) << magics;
    }
}

// A step in a long list presses the scroll bar's end button of its way on
// that frame: Up the top one (act 9002's piece 30 for 26), Down the bottom
// one (31 for 27); a frame with no step shows both at rest.
TEST_F(CommandPanelTest, AStepInALongListPressesTheScrollBarsButtonOfItsWay) {
    Commander(10);
    fMenu = 2;
    gListOpenStep = 7;
    gMagicCursor = 4;
    gMagicTop = 1;
    const auto drawn = [](const DrawRecorder& r, int qq) {
        ActRecord a{};
        a.act = 9002;
        a.qq = uint16_t(qq);
        if (!TakeActData(&a)) return false;
        for (const DrawCallInfo& c : r.Of(a.picNumber))
            if (c.frame == a.picFrame) return true;
        return false;
    };
    const struct {
        int key;  // 0: none
        bool topPressed, bottomPressed;
    } cases[] = {{kKeyUp, true, false}, {0, false, false}, {kKeyDown, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ClearKeyStates();
        if (c.key != 0) gKeyState[c.key].framesHeld = 1;
        BattleKeyInput();
        Fill();
        DrawRecorder r;
        DrawCommandMenu();
        EXPECT_EQ(drawn(r, 30), c.topPressed);
        EXPECT_EQ(drawn(r, 26), !c.topPressed);
        EXPECT_EQ(drawn(r, 31), c.bottomPressed);
        EXPECT_EQ(drawn(r, 27), !c.bottomPressed);
    }
    ClearKeyStates();
}

// The player opens the magic list, backs out of it and confirms the attack:
// the icon panel opens again and takes the choice (the target follows). The
// list's opening counts on its own; run on from the icon panel's count, it
// left that count at 7 and the icon menu took no confirm after the back.
TEST_F(CommandPanelTest, BackFromTheMagicListTheIconMenuTakesAConfirmAgain) {
    Commander(3);
    Enemy(0);
    gBattleEnding = 1;
    fMenu = kMenuIcons;
    auto frames = [this](int n) {
        for (int i = 0; i < n; ++i) {
            Fill();
            DrawCommandMenu();
        }
    };
    frames(7);
    ASSERT_EQ(Count(HudListColour()), 8) << "the icon panel stands open";
    si = 2;
    Seld = 1;
    ConfirmCommand();
    ASSERT_EQ(fMenu, kMenuMagic);
    frames(8);
    ASSERT_EQ(gMagicCount, 3) << "the list stands open";
    BattleKeyBack();
    ASSERT_EQ(fMenu, kMenuIcons);
    frames(7);
    EXPECT_EQ(Count(HudListColour()), 8) << "the icon panel stands open again";
    si = 1;
    Seld = 1;
    ConfirmCommand();
    EXPECT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(si, 1);
}

// The member who controls an enemy gets that enemy's rows, whatever it
// aimed at last: the controlled enemy 1 carries a bolt, enemy 0 (the last
// target) nothing. The second row is the bolt, and choosing it takes the
// bolt to the target state; with enemy 0's rows the second row was the
// release and the bolt could not be chosen.
TEST_F(CommandPanelTest, TheControlPanelShowsTheControlledEnemysRows) {
    constexpr uint16_t kBolt = 200;
    Table({{kBolt, ObjectRecordBytes("Bolt", 0x10, {})}});
    Commander(0);
    Enemy(0);
    MonRole& controlled = Enemy(1);
    SetMonSlotId(&controlled.monRecord, mon::kCarriedSlot, kBolt);
    gController = 0;
    gControlledEnemy = 1;
    MS = 1;
    gBattleEnding = 1;
    fMenu = kMenuNone;
    ConfirmCommand();
    ASSERT_EQ(fMenu, kMenuControl);
    Fill();
    DrawCommandMenu();
    EXPECT_EQ(gControlRows, 3);
    // Three rows: the rows' frame reaches y 244 (two rows end at 228).
    EXPECT_TRUE(Touched(252, 232, 380, 244));
    // The bolt's four letters in the list colour on the second row.
    int bolt = 0;
    for (int x = 252; x < 380; ++x)
        for (int y = 184; y < 204; ++y) bolt += *BackPixel(x, y) == HudListColour();
    EXPECT_EQ(bolt, 4);
    BattleNextEntry();
    ASSERT_EQ(gControlCursor, 2);
    Seld = 1;
    ConfirmCommand();
    EXPECT_EQ(fMenu, kMenuTarget);
    EXPECT_EQ(gBattleInput.controlChoice, kBolt);
    EXPECT_NE(gLastCommand, 99);
    gControlledEnemy = gController = -1;
}

// The list tabs stand above the list's window, inside their click zone
// (y 131..160): on screen each tab keeps every pixel of its picture, with
// neither the window nor the first row's bar and name drawn over it, in the
// magic list (three tabs) and the item list (four).
TEST_F(CommandPanelTest, TheListTabsStandAboveTheWindowAndItsFirstRow) {
    constexpr uint16_t kTabs = 9108;
    Commander(3);
    Bag(kMagic, 2);  // an item of the first tab (type bit 0x10)
    for (int menu : {2, 4}) {
        SCOPED_TRACE(menu);
        fMenu = menu;
        gListOpenStep = 7;
        gMagicCursor = gListCursor = 1;
        gMagicTop = gListTop = 0;
        Fill();
        DrawRecorder drawn;
        DrawCommandMenu();
        ASSERT_EQ(Seld, 1) << "the first row is chosen";
        const auto tabs = drawn.Of(kTabs);
        ASSERT_EQ(tabs.size(), menu == 2 ? 3u : 4u);
        for (const DrawCallInfo& c : tabs) {
            const PicFrame* pic = GetTswPicture(kTabs, c.frame);
            ASSERT_NE(pic, nullptr);
            EXPECT_GE(c.y, 131);
            EXPECT_LE(c.y + pic->height, 160);
            int width = 0, height = 0, depth = 0;
            uint16_t* own = reinterpret_cast<uint16_t*>(DecodeRle(pic->data, int(pic->size), &width, &height, &depth));
            ASSERT_NE(own, nullptr);
            int differ = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint16_t want = own[y * width + x];
                    if (want != uint16_t(gColourKey)) differ += *BackPixel(c.x + x, c.y + y) != want;
                }
            FreeMem(own);
            EXPECT_EQ(differ, 0) << "tab frame " << c.frame << " at " << c.x << ", " << c.y;
        }
    }
}

TEST_F(CommandPanelTest, OnlyARowWithAnEntryArmsTheChoice) {
    Commander(3);
    fMenu = 2;
    gListOpenStep = 7;
    struct Case {
        int cursor, top, seld, entry;
    };
    for (const Case& c : {Case{2, 0, 1, 2}, Case{3, 0, 1, 3}, Case{4, 0, 0, 0}, Case{7, 0, 0, 0}, Case{1, 2, 1, 3},
                          Case{2, 2, 0, 0}, Case{0, 0, 0, 0}, Case{-5, 0, 0, 0}}) {
        Seld = 0;
        gPanelEntry = 0;
        gMagicCursor = c.cursor;
        gMagicTop = c.top;
        DrawCommandMenu();
        EXPECT_EQ(Seld, c.seld) << c.cursor << " from " << c.top;
        EXPECT_EQ(gPanelEntry, c.entry) << c.cursor << " from " << c.top;
    }
}

TEST_F(CommandPanelTest, AConfusedMemberGetsNoMenu) {
    ManRole& r = Commander(0);
    r.effectBits |= kEffectConfuse;
    fMenu = 1;
    DrawCommandMenu();
    EXPECT_EQ(SEL, 0);
    EXPECT_FALSE(Touched(0, 0, 640, 480));
}

// Under the automatic attack a ready member opens no menu: the panel stays
// shut (nothing drawn, state 0) until the automatic attack takes its turn
// on the next frame, so no icon panel flashes up between two attacks.
TEST_F(CommandPanelTest, UnderTheAutomaticAttackAReadyMemberGetsNoMenu) {
    ManRole& r = Commander(0);
    Enemy(0);
    gAutoAttack = 1;
    MS = 1;
    fMenu = 0;
    Fill();
    DrawCommandMenu();
    EXPECT_EQ(fMenu, 0);
    EXPECT_FALSE(Touched(0, 0, 640, 480));
    RunAutoAttack();
    EXPECT_EQ(SEL, 0);
    EXPECT_EQ(r.commandChosen, 1u);
    EXPECT_EQ(gChosenCommand[0], 1);
    EXPECT_EQ(fMenu, 0);
}

TEST_F(CommandPanelTest, ATargetBoxShowsLifeOnlyAfterTenDefeats) {
    Commander(0);
    MonRole& e = Enemy(0, 300);
    e.name = "Imp";
    e.spriteSet = 1000;
    MS = 1;
    for (int defeats : {9, 10}) {
        Fill();
        FreeFameLists();
        SetCount(&gFameList2, 1000, defeats);
        DrawTargetLifePanel(12, 14);
        EXPECT_TRUE(Touched(12, 14, 40, 40)) << defeats;
        EXPECT_EQ(Touched(60, 14, 200, 40), defeats >= 10) << defeats;
    }
    // A target outside the enemies draws nothing.
    Fill();
    MS = 25;
    DrawTargetLifePanel(12, 14);
    EXPECT_FALSE(Touched(0, 0, 640, 480));
}

TEST_F(CommandPanelTest, TheTargetCursorSkipsEnemiesThatAreOut) {
    Commander(0);
    for (int i = 0; i < 3; ++i) {
        MonRole& e = Enemy(i, 300);
        e.slot.homeX = int16_t(100 + 100 * i);
        e.slot.homeY = 200;
    }
    const uint16_t marker = uint16_t(MakeColour(31, 26, 4)), refused = uint16_t(MakeColour(28, 6, 6));
    auto markedAt = [&](int x, uint16_t colour) {
        for (int y = 186; y < 200; ++y)
            for (int dx = -8; dx < 8; ++dx)
                if (*BackPixel(x + dx, y) == colour) return true;
        return false;
    };
    fMenu = 3;
    gTargetEnemy = 0;
    gMonRoles[0].out = 1;
    DrawCommandMenu();
    EXPECT_EQ(gTargetEnemy, 1);
    EXPECT_EQ(MS, 2);
    EXPECT_TRUE(markedAt(200, marker));
    EXPECT_FALSE(markedAt(100, marker));
    // A capture aimed at an enemy that cannot be captured shows the refusal.
    Fill();
    si = 6;
    DrawCommandMenu();
    EXPECT_EQ(gTargetCapturable, 0);
    EXPECT_TRUE(markedAt(200, refused));
    // The whole side: every enemy that stands.
    Fill();
    si = 1;
    gWholeSide = 1;
    DrawCommandMenu();
    EXPECT_FALSE(markedAt(100, marker));
    EXPECT_TRUE(markedAt(200, marker));
    EXPECT_TRUE(markedAt(300, marker));
    // Nobody left: back to the icon menu.
    gWholeSide = 0;
    gMonRoles[1].out = gMonRoles[2].out = 1;
    DrawCommandMenu();
    EXPECT_EQ(fMenu, 1);
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(CommandPanelTest, TheOpenIconPanelStaysInItsFrameOverTheHud) {
    // The HUD strip, the commanding member's frame and panel, and the open
    // icon menu. Set KYV_BATTLE_MENU_DUMP to a path to keep the frame.
    ManRole& r = Commander(0);
    r.highlight = 1;
    r.gauge = uint16_t(gGaugeFull);
    fMenu = 1;
    for (int frame = 0; frame < 8; ++frame) {
        Fill();
        DrawPackFirstFrame(9077, 0, 384);
        DrawHudFrame0(9119, 239, 384);
        DrawPartyStatus();
        DrawCommandMenu();
    }
    if (const char* dump = std::getenv("KYV_BATTLE_MENU_DUMP")) SaveScreenShot(gBackPixels, 640, 480, dump);
    for (const auto& box : HeadlessMessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    // The panel: 11 x 6 tiles of 16 pixels from (240, 140); nothing else
    // above the HUD.
    EXPECT_TRUE(Touched(240, 140, 416, 236));
    EXPECT_FALSE(Touched(0, 0, 640, 128));
    EXPECT_FALSE(Touched(0, 128, 228, 350));
    EXPECT_FALSE(Touched(420, 128, 640, 350));
    EXPECT_FALSE(Touched(228, 240, 420, 350));
}

// The talisman grid recounts on every draw what the bag holds of its
// talismans (every unit, the refined one aside): the count its choice is
// held to.
TEST_F(CommandPanelTest, TheTalismanGridCountsTheTalismansTheBagHolds) {
    Table({{301, ObjectRecordBytes("Slip", 0x8000000, {{11, 0x10}})},
           {302, ObjectRecordBytes("Seal", 0x8000000, {{11, 0x10}})},
           {768, ObjectRecordBytes("Ash", 0x8000000, {{11, 0x10}})}});
    Commander(0);
    Bag(301, 3);
    Bag(302, 1, 1);
    Bag(768, 4);
    gListCount = 0;
    Fill();
    DrawTalismanPanel(224, 126, 1, 0);
    EXPECT_EQ(gListCount, 5);
    Bag(302, 2);
    DrawTalismanPanel(224, 126, 1, 0);
    EXPECT_EQ(gListCount, 7);
}

// The confirm takes the entry the list panel armed, the one its bar stands
// on. A first row left past a shorter list's end is drawn kept within the
// list (its last entry on the first row, under the bar); the choice counted
// from the row as it stood and refused an entry past the end.
TEST_F(CommandPanelTest, TheConfirmTakesTheEntryTheBarStandsOn) {
    Table({{300, ObjectRecordBytes("Dart", 0x1, {{11, 0x10}, {13, 1}, {14, 0x2000}})},
           {301, ObjectRecordBytes("Disc", 0x1, {{11, 0x10}, {13, 1}, {14, 0x2000}})},
           {302, ObjectRecordBytes("Star", 0x1, {{11, 0x10}, {13, 1}, {14, 0x2000}})}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    ManRole& r = Commander(0);
    for (uint16_t id : {300, 301, 302}) Bag(id, 2);
    fMenu = kMenuThrow;
    gListCursor = 1;
    gListTop = 5;
    Fill();
    DrawCommandMenu();
    ASSERT_EQ(gListCount, 3);
    ASSERT_EQ(gPanelEntry, 3) << "the bar stands on the star, on the first row";
    EXPECT_TRUE(Touched(0, 350, 640, 390)) << "the description strip of the star";
    ClearKeyStates();
    gKeyState[kKeyConfirm].framesHeld = 1;
    gKeyState[kKeyConfirm].state = 1;
    BattleKeyInput();
    ClearKeyStates();
    EXPECT_NE(fMenu, kMenuThrow) << "the confirm takes the star";
    EXPECT_EQ(r.GetSelectedItemId(), 302);
}

// The item list remembers its row per tab, for whichever member opens it.
// The member stands on the third herb of its healing tab; that herb is used
// up, and the player steps to the next tab and back: the row comes back on
// the tab's last herb, the bar and the description strip show it, and the
// confirm takes it. The row used to come back past the list's end: no bar,
// no strip, and the confirm was refused until the cursor had walked back up
// through the empty rows.
TEST_F(CommandPanelTest, AnItemTabsRowRememberedPastItsShrunkListComesBackOnItsLastItem) {
    const std::vector<uint8_t> heal = ActionRecordBytes(40, 0, 0);
    Table({{200, ObjectRecordBytes("Herb", 0x4, {{11, 0x10}, {13, 2}, {8, 50}})},
           {201, ObjectRecordBytes("Tonic", 0x4, {{11, 0x10}, {13, 2}, {8, 50}})},
           {202, ObjectRecordBytes("Salve", 0x4, {{11, 0x10}, {13, 2}, {8, 50}})}},
          {{2, heal}});
    ManRole& r = Commander(0);
    Bag(200, 1);
    Bag(201, 1);
    Bag(202, 1);
    const auto key = [](int k) {
        ClearKeyStates();
        gKeyState[k].framesHeld = 1;
        gKeyState[k].state = 1;
        BattleKeyInput();
        ClearKeyStates();
    };
    fMenu = kMenuItems;
    gItemTab = 1;
    gListCursor = 1;
    gListTop = 0;
    DrawCommandMenu();
    ASSERT_EQ(gListCount, 3);
    key(kKeyDown);
    DrawCommandMenu();
    key(kKeyDown);
    DrawCommandMenu();
    ASSERT_EQ(gPanelEntry, 3);

    FreeItemNode(UnlinkItemById(&gInventory, 202));  // the salve is used up
    key(kKeyRight);
    DrawCommandMenu();
    key(kKeyLeft);
    ASSERT_EQ(gItemTab, 1);
    Fill();
    DrawCommandMenu();
    EXPECT_EQ(gListCount, 2);
    EXPECT_TRUE(Touched(0, 350, 640, 390)) << "the description strip of the chosen herb";
    // The bar lies behind the second row (y 190), not behind the first.
    constexpr int kRowOne = 170, kRowTwo = 190;
    EXPECT_NE(*BackPixel(226, kRowTwo + 8), *BackPixel(226, kRowOne + 8));
    key(kKeyConfirm);
    EXPECT_EQ(fMenu, kMenuTarget) << "the confirm takes the last herb";
    EXPECT_EQ(r.GetSelectedItemId(), 201);
}

}  // namespace
