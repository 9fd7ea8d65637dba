// The mouse zones of every command menu at their edges: the rows' open
// bounds, the columns, the tabs, the scroll bar's parts by the thumb's place,
// the party strip, and what a hit or a miss does to the cursor, the choice
// and the sound.
#include "tests/battle/input/input_fixture.h"
#include "tests/support/sound_recorder.h"

namespace {

class MouseZoneTest : public BattleInputTest {
protected:
    void SetUp() override {
        BattleInputTest::SetUp();
        for (int e = 1; e <= kIconEntries; ++e) gIconEnabled[e] = 1;
        gExtraCount = 0;
        gMenuPosX = 240;
        gMenuPosY = 140;
    }
    struct Zone {
        int x, y;
        int hit;    // the hit test's answer
        int value;  // the cursor (or zone) after it
    };
    // Each point from a cursor at `start`: the answer and the cursor.
    static void Check(int menu, int32_t& cursor, int start, const Zone* zones, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const Zone& z = zones[i];
            SCOPED_TRACE(testing::Message() << "state " << menu << " at " << z.x << ", " << z.y);
            fMenu = menu;
            cursor = start;
            Seld = 0;
            EXPECT_EQ(MouseAt(z.x, z.y), z.hit);
            EXPECT_EQ(cursor, z.value);
            EXPECT_EQ(Seld, z.hit);
        }
    }
};

// The icon grid of the panel at (240, 140): the box (250, 412) x (180, 252)
// open at its edges, columns of 54 and rows of 24 pixels from its corner.
TEST_F(MouseZoneTest, IconGridCellsAtTheirEdges) {
    gExtraCount = 2;  // entries 6..7 exist
    const Zone zones[] = {
        {251, 181, 1, 1}, {250, 181, 0, 0}, {251, 180, 0, 0},
        {303, 181, 1, 1}, {304, 181, 1, 2}, {357, 181, 1, 2}, {358, 181, 1, 3}, {411, 181, 1, 3}, {412, 181, 0, 0},
        {251, 203, 1, 1}, {251, 204, 1, 4}, {304, 227, 1, 5}, {358, 204, 1, 6}, {251, 228, 1, 7},
        {251, 251, 1, 7}, {251, 252, 0, 0}, {304, 251, 0, 0},  // entry 8 lies past 6 + 2 extras
    };
    Check(kMenuIcons, si, 0, zones, std::size(zones));
}

TEST_F(MouseZoneTest, IconGridTakesOnlyEntriesThatExistAndAreAvailable) {
    struct Case {
        int extras, disabled;
        int x, y;
        int hit, si;
    };
    const Case cases[] = {
        {0, 0, 358, 204, 0, 0},  // entry 6 without extras
        {1, 0, 358, 204, 1, 6},
        {1, 0, 251, 228, 0, 0},  // entry 7 with one extra
        {2, 0, 251, 228, 1, 7},
        {4, 0, 358, 228, 1, 9},
        {0, 2, 304, 181, 0, 0},  // entry 2 unavailable
        {0, 5, 304, 204, 0, 0},
        {0, 4, 304, 204, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extras << " extras, entry " << c.disabled << " off, at " << c.x << ", " << c.y);
        for (int e = 1; e <= kIconEntries; ++e) gIconEnabled[e] = e == c.disabled ? 0 : 1;
        gExtraCount = c.extras;
        fMenu = kMenuIcons;
        si = 0;
        EXPECT_EQ(MouseAt(c.x, c.y), c.hit);
        EXPECT_EQ(si, c.si);
    }
}

TEST_F(MouseZoneTest, IconGridFollowsThePanelsOrigin) {
    gMenuPosX = 100;
    gMenuPosY = 50;
    const Zone zones[] = {{111, 91, 1, 1}, {110, 91, 0, 0}, {111, 90, 0, 0}, {164, 115, 1, 5}, {271, 91, 1, 3}, {272, 91, 0, 0}};
    Check(kMenuIcons, si, 0, zones, std::size(zones));
}

// A hit on a new row steps with the sound; the same row again is silent;
// either way the row is chosen by the mouse.
TEST_F(MouseZoneTest, ARowHitSoundsOnlyWhenTheRowChanges) {
    fMenu = kMenuMagic;
    gMagicCount = 7;
    gMagicCursor = 1;
    SoundRecorder heard;
    mMove = 0;
    EXPECT_EQ(MouseAt(300, 195), 1);
    EXPECT_EQ(gMagicCursor, 2);
    EXPECT_EQ(heard.Count(kSfxMenuStep), 1);
    EXPECT_EQ(mMove, 1);
    EXPECT_EQ(Seld, 1);
    EXPECT_EQ(MouseAt(310, 205), 1);
    EXPECT_EQ(heard.Count(kSfxMenuStep), 1);
    EXPECT_EQ(heard.sounds.size(), 1u);
}

TEST_F(MouseZoneTest, ChargingMembersTwoEntries) {
    gChargingAlly = 20;
    // y in (184, 210), entry 1 in x (298, 346), entry 2 in (346, 394).
    const Zone zones[] = {
        {299, 185, 1, 1}, {298, 185, 0, 0}, {299, 184, 0, 0}, {345, 209, 1, 1}, {346, 200, 0, 0},
        {347, 200, 1, 2}, {393, 200, 1, 2}, {394, 200, 0, 0}, {347, 210, 0, 0},
    };
    Check(kMenuIcons, si, 0, zones, std::size(zones));
    // Another member commanding: the grid again.
    SEL = 21;
    fMenu = kMenuIcons;
    si = 0;
    EXPECT_EQ(MouseAt(251, 181), 1);
    EXPECT_EQ(si, 1);
}

TEST_F(MouseZoneTest, SubMenusOfTheIconMenu) {
    gOrderMenuOpen = 1;
    const Zone order[] = {
        {345, 115, 1, 1}, {344, 115, 0, 0}, {431, 115, 1, 1}, {432, 115, 0, 0}, {345, 114, 0, 0},
        {345, 138, 0, 0}, {345, 139, 1, 2}, {345, 305, 1, 8}, {345, 306, 0, 0},
    };
    Check(kMenuIcons, gOrderCursor, 0, order, std::size(order));
    gOrderMenuOpen = 0;
    gCaptureMenuOpen = 1;
    const Zone capture[] = {
        {385, 205, 1, 1}, {384, 205, 0, 0}, {427, 227, 1, 1}, {428, 227, 0, 0}, {400, 228, 0, 0},
        {400, 229, 1, 2}, {400, 251, 1, 2}, {400, 252, 0, 0}, {400, 204, 0, 0},
    };
    Check(kMenuIcons, gCaptureChoice, 0, capture, std::size(capture));
    gCaptureMenuOpen = 128;  // a way chosen: the grid again
    si = 0;
    EXPECT_EQ(MouseAt(251, 181), 1);
    EXPECT_EQ(si, 1);
    gCaptureMenuOpen = 0;
    gElementMenuOpen = 1;
    const Zone element[] = {
        {261, 275, 1, 1}, {261, 274, 0, 0}, {261, 299, 1, 1}, {261, 300, 0, 0}, {260, 280, 0, 0},
        {284, 280, 0, 0}, {285, 280, 1, 2}, {379, 280, 1, 5}, {380, 280, 0, 0},
    };
    Check(kMenuIcons, gElementChoice, 0, element, std::size(element));
}

TEST_F(MouseZoneTest, MagicTabsAndRows) {
    gMagicCount = 9;
    gMagicTop = 2;
    // Rows: x in [225, 384), y in (150 + 20 r, 170 + 20 r); a row past the
    // list's end is none.
    const Zone rows[] = {
        {225, 171, 1, 1}, {224, 171, 0, 0}, {383, 189, 1, 1}, {384, 189, 0, 0}, {300, 170, 0, 0},
        {300, 190, 0, 0}, {300, 191, 1, 2}, {300, 290, 0, 0}, {300, 291, 1, 7}, {300, 309, 1, 7}, {300, 310, 0, 0},
    };
    Check(kMenuMagic, gMagicCursor, 0, rows, std::size(rows));
    gMagicTop = 3;  // row 7 is entry 10 of 9
    const Zone past[] = {{300, 309, 0, 0}, {300, 289, 1, 6}};
    Check(kMenuMagic, gMagicCursor, 0, past, std::size(past));
    struct Tab {
        int x, y, pending;
    };
    const Tab tabs[] = {
        {225, 131, 0}, {265, 159, 0}, {266, 140, -1}, {267, 140, 1}, {308, 140, -1}, {309, 140, 2}, {349, 140, 2},
        {224, 140, -2}, {350, 140, -2}, {300, 130, -2}, {300, 160, -2},
    };
    for (const Tab& t : tabs) {
        SCOPED_TRACE(testing::Message() << "tab at " << t.x << ", " << t.y);
        fMenu = kMenuMagic;
        gBattleInput.pendingTab = 5;
        const int hit = MouseAt(t.x, t.y);
        // -2: not on the tabs (the rows take the point; no tab waits).
        EXPECT_EQ(gBattleInput.pendingTab, t.pending == -2 ? -1 : t.pending);
        if (t.pending != -2) EXPECT_EQ(hit, t.pending >= 0 ? 1 : 0);
    }
}

TEST_F(MouseZoneTest, ItemTabsWaitOnlyWhenTheyChangeTheTab) {
    struct Tab {
        int tab, x, pending, hit;
    };
    const Tab tabs[] = {
        {0, 225, -1, 0}, {0, 267, 1, 1}, {0, 309, 2, 1}, {0, 351, 3, 1}, {0, 391, 3, 1}, {0, 392, -1, 0},
        {2, 309, -1, 0}, {2, 225, 0, 1}, {0, 350, -1, 0}, {0, 224, -1, 0},
    };
    for (const Tab& t : tabs) {
        SCOPED_TRACE(testing::Message() << "tab " << t.tab << " at " << t.x);
        fMenu = kMenuItems;
        gItemTab = t.tab;
        gListCount = 3;
        gBattleInput.pendingTab = 7;
        EXPECT_EQ(MouseAt(t.x, 145), t.hit);
        EXPECT_EQ(gBattleInput.pendingTab, t.pending);
    }
}

TEST_F(MouseZoneTest, ItemRowsTheirEdgesAndTheListsEnd) {
    gListCount = 5;
    gListTop = 0;
    const Zone rows[] = {
        {225, 171, 1, 1}, {224, 171, 0, 0}, {411, 189, 1, 1}, {412, 189, 0, 0}, {300, 250, 0, 0},
        {300, 251, 1, 5}, {300, 269, 1, 5}, {300, 271, 0, 0},  // row 6 of 5 entries
    };
    Check(kMenuItems, gListCursor, 0, rows, std::size(rows));
}

// The scroll bar of a list of 8 or more: arrows at [159, 174) and the down
// arrow's own range, the track between 174 and 303 split by the thumb
// (129 * 7 / count pixels from 174 + top * (129 - thumb) / (count - 7)).
TEST_F(MouseZoneTest, ScrollBarPartsByTheThumbsPlace) {
    struct Case {
        int menu, count, top, x, y, zone;
    };
    const Case cases[] = {
        // items: x in [415, 432), down arrow [303, 318)
        {kMenuItems, 20, 0, 415, 159, 1}, {kMenuItems, 20, 0, 431, 173, 1}, {kMenuItems, 20, 0, 414, 165, 0},
        {kMenuItems, 20, 0, 432, 165, 0}, {kMenuItems, 20, 0, 420, 158, 0},
        {kMenuItems, 20, 0, 420, 303, 2}, {kMenuItems, 20, 0, 420, 317, 2}, {kMenuItems, 20, 0, 420, 318, 0},
        // thumb 45 pixels: at the top [174, 219), below it [219, 303)
        {kMenuItems, 20, 0, 420, 174, 0}, {kMenuItems, 20, 0, 420, 218, 0}, {kMenuItems, 20, 0, 420, 219, 4},
        {kMenuItems, 20, 0, 420, 302, 4},
        // top 5 of 13: the thumb at 174 + 5 * 84 / 13 = 206
        {kMenuItems, 20, 5, 420, 174, 3}, {kMenuItems, 20, 5, 420, 205, 3}, {kMenuItems, 20, 5, 420, 206, 0},
        {kMenuItems, 20, 5, 420, 250, 0}, {kMenuItems, 20, 5, 420, 251, 4},
        // at the last page the thumb ends on the track's end
        {kMenuItems, 20, 13, 420, 257, 3}, {kMenuItems, 20, 13, 420, 258, 0}, {kMenuItems, 20, 13, 420, 302, 0},
        // 8 entries: a thumb of 112 pixels, one row to scroll
        {kMenuItems, 8, 0, 420, 285, 0}, {kMenuItems, 8, 0, 420, 286, 4}, {kMenuItems, 8, 1, 420, 190, 3},
        {kMenuItems, 8, 1, 420, 191, 0}, {kMenuItems, 7, 0, 420, 165, 0},
        // a long list: the thumb's 1-pixel floor
        {kMenuItems, 1000, 0, 420, 174, 0}, {kMenuItems, 1000, 0, 420, 175, 4},
        // throw: x in [403, 420), down arrow (302, 320)
        {kMenuThrow, 20, 0, 403, 160, 1}, {kMenuThrow, 20, 0, 402, 160, 0}, {kMenuThrow, 20, 0, 419, 160, 1},
        {kMenuThrow, 20, 0, 420, 160, 0}, {kMenuThrow, 20, 0, 410, 302, 4}, {kMenuThrow, 20, 0, 410, 303, 2},
        {kMenuThrow, 20, 0, 410, 319, 2}, {kMenuThrow, 20, 0, 410, 320, 0},
        // fusion and capture lists: the down arrow [303, 320)
        {kMenuFusionList, 20, 0, 410, 302, 4}, {kMenuFusionList, 20, 0, 410, 303, 2}, {kMenuFusionList, 20, 0, 410, 319, 2},
        {kMenuCaptureItems, 20, 0, 410, 303, 2}, {kMenuCaptureItems, 20, 5, 410, 180, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << ", " << c.count << " from " << c.top << " at " << c.x << ", "
                                        << c.y);
        fMenu = c.menu;
        gListCount = uint16_t(c.count);
        gListTop = c.top;
        gListCursor = 9;
        gScrollZone = 7;
        const int hit = MouseAt(c.x, c.y);
        EXPECT_EQ(gScrollZone, c.zone);
        if (c.zone != 0) {
            EXPECT_EQ(hit, 1);
            EXPECT_EQ(gListCursor, 9);  // the bar moves no row
        }
    }
}

TEST_F(MouseZoneTest, ListRowsOfTheThrowFusionAndCaptureLists) {
    for (int menu : {int(kMenuThrow), int(kMenuFusionList), int(kMenuCaptureItems)}) {
        gListCount = 4;
        gListTop = 0;
        const Zone rows[] = {
            {225, 171, 1, 1}, {224, 171, 0, 0}, {403, 189, 1, 1}, {404, 189, 0, 0},
            {300, 231, 1, 4}, {300, 251, 0, 0},
        };
        Check(menu, gListCursor, 0, rows, std::size(rows));
    }
}

TEST_F(MouseZoneTest, GuardPlacesSkillsAndTheTalismanGrid) {
    for (int menu : {int(kMenuGuardPlace), int(kMenuFusion)}) {
        const Zone places[] = {
            {197, 215, 1, 1}, {196, 215, 0, 0}, {375, 235, 1, 1}, {376, 235, 0, 0}, {300, 214, 0, 0},
            {300, 236, 0, 0}, {300, 237, 1, 2}, {300, 257, 1, 2}, {300, 258, 0, 0},
        };
        Check(menu, gPlaceChoice, 0, places, std::size(places));
    }
    gSkillCount = 3;
    const Zone skills[] = {
        {225, 163, 1, 1}, {224, 163, 0, 0}, {408, 185, 1, 1}, {409, 185, 0, 0}, {300, 162, 0, 0},
        {300, 186, 0, 0}, {300, 187, 1, 2}, {300, 233, 1, 3}, {300, 235, 0, 0},
    };
    Check(kMenuSkills, gSkillCursor, 0, skills, std::size(skills));
    // Two columns of five: [235, 346) and [346, 458), rows of 20 from 166.
    const Zone cells[] = {
        {235, 167, 1, 1}, {234, 167, 0, 0}, {345, 185, 1, 1}, {346, 185, 1, 6}, {457, 185, 1, 6},
        {458, 185, 0, 0}, {300, 166, 0, 0}, {300, 186, 0, 0}, {300, 187, 1, 2}, {400, 265, 1, 10},
        {400, 266, 0, 0}, {300, 265, 1, 5},
    };
    Check(kMenuRefine, gListCursor, 0, cells, std::size(cells));
}

// Off the rows with the button up, the bar's zone, the drag and the
// selection go; with the button held (a drag) they stay.
TEST_F(MouseZoneTest, LeavingTheRowsDropsTheSelectionUnlessTheButtonIsHeld) {
    for (uint32_t held : {0u, 1u}) {
        SCOPED_TRACE(held);
        fMenu = kMenuMagic;
        gMagicCount = 3;
        gScrollZone = 3;
        gBattleInput.dragY = 200;
        Seld = 1;
        gKeyState[kKeyMouseLeft].framesHeld = held;
        EXPECT_EQ(MouseAt(300, 400), 0);
        EXPECT_EQ(gScrollZone, held ? 3 : 0);
        EXPECT_EQ(gBattleInput.dragY, held ? 200 : -1);
        EXPECT_EQ(Seld, held ? 1 : 0);
    }
}

// The party strip: y in [387, 480), each member's box (strip x - 24, + 116)
// exclusive; slot 0's strip at 239, slot 1's at 79.
TEST_F(MouseZoneTest, PartyStripHoverByMember) {
    struct Case {
        int x, y, hit, hover;
    };
    const Case cases[] = {
        {216, 400, 1, 20}, {215, 400, 0, kNoHover}, {354, 400, 1, 20}, {355, 400, 0, kNoHover},
        {56, 400, 1, 21},  {55, 400, 0, kNoHover},  {194, 400, 1, 21}, {195, 400, 0, kNoHover},
        {100, 387, 1, 21}, {100, 386, 0, kNoHover}, {100, 479, 1, 21}, {100, 480, 0, kNoHover},
    };
    for (int menu : {int(kMenuNone), int(kMenuIcons)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "state " << menu << " at " << c.x << ", " << c.y);
            fMenu = menu;
            gHoverAlly = 3;
            EXPECT_EQ(MouseAt(c.x, c.y), c.hit);
            EXPECT_EQ(gHoverAlly, c.hover);
        }
    }
    // A role that is no party member has no box.
    gManRoles[1].member = 0;
    fMenu = kMenuNone;
    EXPECT_EQ(MouseAt(100, 400), 0);
    EXPECT_EQ(gHoverAlly, kNoHover);
}

// A mouse at rest after a keyboard step tests nothing; a moved one always.
TEST_F(MouseZoneTest, AMouseAtRestTestsNothingAfterAKeyboardStep) {
    fMenu = kMenuMagic;
    gMagicCount = 7;
    gMagicCursor = 1;
    gKeyInput.mouseX = 300;
    gKeyInput.mouseY = 195;
    gBattleInput.lastMouseX = 300;
    gBattleInput.lastMouseY = 195;
    mMove = 0;
    EXPECT_EQ(BattleMouseHitTest(), 0);
    EXPECT_EQ(gMagicCursor, 1);
    EXPECT_EQ(gBattleInput.mouseMoved, 0);
    mMove = 1;  // the mouse drove the last step: it is tested where it rests
    EXPECT_EQ(BattleMouseHitTest(), 1);
    EXPECT_EQ(gMagicCursor, 2);
    gBattleInput.keyboardWord = 300;
    gKeyInput.mouseY = 196;  // moved in y only
    mMove = 0;
    EXPECT_EQ(BattleMouseHitTest(), 1);
    EXPECT_EQ(gBattleInput.mouseMoved, 1);
    EXPECT_EQ(gBattleInput.keyboardWord, 0);
    EXPECT_EQ(mMove, 1);
    EXPECT_EQ(gBattleInput.lastMouseY, 196);
}

// Targets on the party side without pictures: the strip's wider box
// (strip x - 11, + 151) for y in [384, 481); the member itself only for
// magic and items.
TEST_F(MouseZoneTest, PartyTargetByTheStrip) {
    struct Case {
        int si, x, y, hit, ms;
    };
    const Case cases[] = {
        {1, 69, 400, 1, 2},  {1, 68, 400, 0, 9},  {1, 229, 400, 0, 9},  // 229 lies on slot 0 first
        {1, 150, 384, 1, 2}, {1, 150, 383, 0, 9}, {1, 150, 480, 1, 2}, {1, 150, 481, 0, 9},
        {2, 229, 400, 1, 1}, {3, 389, 400, 1, 1}, {3, 390, 400, 0, 9}, {1, 300, 400, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.si << " at " << c.x << ", " << c.y);
        fMenu = kMenuTarget;
        si = c.si;
        gManCommands[0].commandSet = 1;
        MS = 9;
        Seld = 0;
        gManRoles[0].highlight = gManRoles[1].highlight = 1;
        EXPECT_EQ(MouseAt(c.x, c.y), c.hit);
        EXPECT_EQ(gBattleInput.mouseOnTarget, c.hit);
        EXPECT_EQ(MS, c.ms);
        EXPECT_EQ(Seld, c.hit);
        if (c.hit) {
            EXPECT_EQ(gManRoles[c.ms - 1].highlight, 1u);
            EXPECT_EQ(gManRoles[2 - c.ms].highlight, 0u);
        }
    }
    // No target test under the whole side, the screen hold or an enemy's hold.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        gWholeSide = k == 0;
        gScreenHold = k == 1 ? 1 : 0;
        gEnemyHold = k == 2 ? 1 : 0;
        MS = 9;
        EXPECT_EQ(MouseAt(150, 400), 0);
        EXPECT_EQ(MS, 9);
    }
}

}  // namespace
