// Where the command panels put their texts and pictures: the icon grid and
// its sub-menus, the magic list's rows, the target's life box and markers,
// the controlled enemy's panel and the guard panels. One dot per character,
// two pixels right of and below the text's corner, 8 pixels a byte.
#include "battle/action/action_state.h"
#include "battle/hud/hud_texts.h"
#include "battle/input/input_texts.h"
#include "battle/screen/battle_tint.h"
#include "draw/widgets.h"
#include "tests/battle/hud/panel_still_fixture.h"
#include "world/org/count_list.h"

namespace {

class PanelDrawPinTest : public PanelStillTest {
protected:
    static Points Sorted(Points p) {
        std::sort(p.begin(), p.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        return p;
    }
};

// Entry i (0-based) at (x + 48 (i mod 3), y + 24 (i / 3)): available in the
// list colour, unavailable grey, the selected one again one pixel up and
// left in the selection colour.
TEST_F(PanelDrawPinTest, IconLabelsInTheirGridPlaces) {
    Commander();
    for (int selected : {1, 4, 5, 0}) {
        SCOPED_TRACE(selected);
        Fill();
        DrawCommandIcons(254, 180, selected);
        Points list, grey, chosen;
        for (int i = 0; i < 5; ++i) {
            const int ex = 254 + 48 * (i % 3), ey = 180 + 24 * (i / 3);
            Append(i == 3 ? grey : list, TextDots(ex, ey, kCommandLabels[i]));  // skills wait for the charge
            if (i + 1 == selected) Append(chosen, TextDots(ex - 1, ey - 1, kCommandLabels[i]));
        }
        EXPECT_EQ(Dots(HudListColour()), Sorted(list));
        EXPECT_EQ(Dots(HudGreyColour()), Sorted(grey));
        EXPECT_EQ(Dots(kHudTextSelected), Sorted(chosen));
    }
}

// The extra entries follow the five in the same grid; an extra whose skill
// the member cannot use now is grey.
TEST_F(PanelDrawPinTest, ExtraLabelsFollowInTheGrid) {
    ManRole& r = Commander();
    r.treasureId[0] = 700;
    r.treasure[0].w[17] = 27;
    r.treasureId[1] = 701;
    r.treasure[1].w[17] = 28;
    r.effectBits |= kEffectInvisible;  // skill 28 refused
    DrawCommandIcons(254, 180, 7);
    EXPECT_TRUE(Has(HudListColour(), TextDots(254 + 96, 204, kSkillNames[6])));
    EXPECT_TRUE(Has(HudGreyColour(), TextDots(254, 228, kSkillNames[7])));
    EXPECT_TRUE(Has(kHudTextSelected, TextDots(253, 227, kSkillNames[7])));
    EXPECT_EQ(gIconEnabled[7], 0);
    EXPECT_EQ(Dots(kHudTextSelected).size(), 2u);
}

TEST_F(PanelDrawPinTest, OrderSubMenuRows) {
    Commander();
    gOrderMenuOpen = 1;
    for (int cursor : {1, 8}) {
        SCOPED_TRACE(cursor);
        Fill();
        gOrderCursor = cursor;
        si = 2;
        DrawCommandIcons(254, 180, 0);
        EXPECT_EQ(si, 7);
        for (int o = 0; o < 8; ++o) EXPECT_TRUE(Has(HudListColour(), TextDots(350, 113 + 24 * o, kOrderNames[o]))) << o;
        EXPECT_EQ(Dots(kHudTextSelected), Sorted(TextDots(349, 112 + 24 * (cursor - 1), kOrderNames[cursor - 1])));
    }
}

TEST_F(PanelDrawPinTest, CaptureAndElementSubMenus) {
    Commander();
    gCaptureMenuOpen = 1;
    gCaptureChoice = 2;
    DrawCommandIcons(254, 180, 0);
    EXPECT_TRUE(Has(HudListColour(), TextDots(390, 203, kCaptureLabels[0])));
    EXPECT_TRUE(Has(HudListColour(), TextDots(390, 227, kCaptureLabels[1])));
    EXPECT_EQ(Dots(kHudTextSelected), Sorted(TextDots(389, 226, kCaptureLabels[1])));
    gCaptureMenuOpen = 0;
    gElementMenuOpen = 1;
    for (int choice : {1, 5}) {
        SCOPED_TRACE(choice);
        Fill();
        gElementChoice = choice;
        DrawCommandIcons(254, 180, 0);
        Points cells;
        for (int e = 0; e < 5; ++e) Append(cells, TextDots(259 + 24 * e, 274, kElementNames[e]));
        EXPECT_EQ(Dots(HudListColour(), 250, 270, 640, 300), Sorted(cells));
        EXPECT_EQ(Dots(kHudTextSelected), Sorted(TextDots(258 + 24 * (choice - 1), 273, kElementNames[choice - 1])));
    }
}

// The sub-menus darken the grid: (x - 4, y - 6), 148 wide, 56 high (84 with
// two extras or more).
TEST_F(PanelDrawPinTest, TheSubMenuShadeCoversTheGrid) {
    ManRole& r = Commander();
    gElementMenuOpen = 1;
    for (int extras : {0, 2}) {
        SCOPED_TRACE(extras);
        r.treasureId[0] = extras ? 700 : 0;
        r.treasure[0].w[17] = 27;
        r.treasureId[1] = extras ? 701 : 0;
        r.treasure[1].w[17] = 30;
        Fill();
        DrawCommandIcons(254, 180, 0);
        EXPECT_NE(*BackPixel(250, 174), kGround);
        EXPECT_EQ(*BackPixel(249, 174), kGround);
        EXPECT_EQ(*BackPixel(250, 173), kGround);
        EXPECT_NE(*BackPixel(397, 175), kGround);
        EXPECT_EQ(*BackPixel(398, 175), kGround);
        EXPECT_NE(*BackPixel(251, extras ? 257 : 229), kGround);
        EXPECT_EQ(*BackPixel(251, extras ? 258 : 230), kGround);
    }
}

// The open icon panel: the member's name centred on the panel, the grid at
// (origin + 14, origin + 40), the portrait at (origin + 30, origin + 33);
// an entry out of 1..9 falls back to 1.
TEST_F(PanelDrawPinTest, TheOpenIconPanel) {
    ManRole& r = Commander();
    r.spriteSet = 3;
    fMenu = kMenuIcons;
    gPanelOpenStep = 6;
    gMenuPosX = 100;
    gMenuPosY = 60;
    si = 12;
    DrawRecorder drawn;
    DrawCommandMenu();
    EXPECT_EQ(si, 1);
    // "Hero": 4 bytes, (12 - 2) * 8 from the origin.
    EXPECT_TRUE(Has(kHudTextTitle, TextDots(180, 74, "Hero")));
    EXPECT_TRUE(Has(HudListColour(), TextDots(114 + 48, 100, kCommandLabels[1])));
    EXPECT_EQ(Dots(kHudTextSelected), Sorted(TextDots(113, 99, kCommandLabels[0])));
    const auto portrait = drawn.Of(9130);
    ASSERT_EQ(portrait.size(), 1u);
    EXPECT_EQ(portrait[0].frame, 2);  // the sprite set less one
    EXPECT_EQ(portrait[0].x, 130 - 12);
    EXPECT_EQ(portrait[0].y, 93 - 24);
    // No sprite set: the first portrait.
    r.spriteSet = 0;
    DrawRecorder again;
    DrawCommandMenu();
    ASSERT_EQ(again.Count(9130), 1u);
    EXPECT_EQ(again.Of(9130)[0].frame, 0);
}

// The panel opens from (240, 140) whatever it was; while it opens the frame
// grows and nothing else is drawn.
TEST_F(PanelDrawPinTest, ThePanelOpensAt240And140) {
    Commander();
    fMenu = kMenuIcons;
    gPanelOpenStep = 0;
    gMenuPosX = 7;
    gMenuPosY = 9;
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        DrawRecorder drawn;
        Stop = mStop = 0;
        DrawCommandMenu();
        EXPECT_EQ(gMenuPosX, 240);
        EXPECT_EQ(gMenuPosY, 140);
        EXPECT_EQ(gPanelOpenStep, step + 1);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(drawn.Count(9130), 0u);
    }
    DrawRecorder drawn;
    DrawCommandMenu();
    EXPECT_EQ(gPanelOpenStep, 6);
    EXPECT_EQ(drawn.Count(9130), 1u);
}

// A charging member's menu: the two counts, the panel counted as open.
TEST_F(PanelDrawPinTest, AChargingMembersMenu) {
    Commander();
    fMenu = kMenuIcons;
    gChargingAlly = 20;
    gPanelOpenStep = 0;
    DrawRecorder drawn;
    DrawCommandMenu();
    EXPECT_EQ(gPanelOpenStep, 6);
    EXPECT_TRUE(Dots(kHudTextTitle).empty());  // no name, no grid
    EXPECT_EQ(gChargingAlly, 20);
}

// The magic list: rows of 20 pixels from y + 40, the name at x + 16 and the
// cost at x + 144, grey when the member cannot pay; the chosen row's name
// again in the selection colour and its description strip.
TEST_F(PanelDrawPinTest, MagicRows) {
    constexpr uint16_t kFire = 100;
    ObjFixedFields kind;
    kind.kind = 17;
    ActionSpec hit;
    hit.value = 80;
    hit.element = 4;
    Table({{kFire, ObjectRecordBytes("Fire", 0x10, {{11, 0x10}, {13, 1}, {14, 0x8006}}, kind)}},
          {{1, ActionRecordBytes(hit)}});
    for (int16_t spirit : {6, 5}) {
        SCOPED_TRACE(spirit);
        FreeItemLists();
        ManRole& r = Party(0, 0, 500, spirit, 100);
        r.name = "Hero";
        SEL = 20;
        for (int i = 0; i < 3; ++i) Learn(0, kFire);
        Fill();
        fMenu = kMenuMagic;
        gListOpenStep = 7;
        gMagicCursor = 2;
        gMagicTop = 0;
        DrawRecorder drawn;
        DrawCommandMenu();
        EXPECT_EQ(gMagicCount, 3);
        Points rows;
        for (int i = 0; i < 3; ++i) {
            Append(rows, TextDots(248, 174 + 20 * i, "Fire"));
            Append(rows, TextDots(376, 174 + 20 * i, "  6"));
        }
        EXPECT_EQ(Dots(spirit >= 6 ? HudListColour() : HudGreyColour()), Sorted(rows));
        EXPECT_EQ(Dots(kHudTextSelected), Sorted(TextDots(247, 193, "Fire")));
        EXPECT_EQ(Seld, 1);
        EXPECT_EQ(gPanelEntry, 2);
        const auto icons = drawn.Of(9132);
        ASSERT_EQ(icons.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(icons[i].frame, 3) << i;  // element 4
            EXPECT_EQ(icons[i].x, 232) << i;
            EXPECT_EQ(icons[i].y, 174 + 20 * i) << i;
        }
    }
    // From the second row on: two rows, the cursor on the first.
    Fill();
    gMagicTop = 1;
    gMagicCursor = 1;
    DrawCommandMenu();
    EXPECT_EQ(gPanelEntry, 2);
    EXPECT_EQ(Dots(kHudTextSelected), Sorted(TextDots(247, 173, "Fire")));
    EXPECT_EQ(Dots(HudGreyColour()).size(), 14u);
}

// The target box: its width by the name's length, on the other side when
// the battle is mirrored; the life from ten defeats, the bar from fifteen.
TEST_F(PanelDrawPinTest, TargetLifeBoxTable) {
    MonRole& e = BoxTarget();
    struct Case {
        const char* name;
        bool mirrored;
        int defeats;
        int box;  // the box's left
        int width;
    };
    const Case cases[] = {
        {"Imp", false, 10, 12, 28}, {"Imp", true, 10, 590, 28}, {"Goblins", false, 15, 12, 68},
        {"Goblins", true, 9, 550, 68}, {"Ox", false, 14, 12, 28}, {"O", false, 10, 12, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.mirrored ? " mirrored" : "") << ", " << c.defeats);
        Fill();
        FreeFameLists();
        SetCount(&gFameList2, 1000, c.defeats);
        e.name = c.name;
        gBattleMirrored = c.mirrored ? 1 : 0;
        MS = 1;
        DrawTargetLifePanel(12, 14);
        EXPECT_TRUE(Has(kHudTextWhite, TextDots(c.box + 2, 18, c.name)));
        const int lifeX = c.box + c.width + 8;
        if (lifeX < 600) {
            char life[32];
            std::snprintf(life, sizeof life, kTextLifeOf, 300, 300);
            EXPECT_EQ(Has(kHudTextWhite, TextDots(lifeX, 20, life)), c.defeats >= 10);
            // The bar: full life, 80 pixels under the text.
            EXPECT_EQ(*BackPixel(lifeX + 40, 38) != kGround, c.defeats >= 15);
            EXPECT_EQ(*BackPixel(lifeX + 79, 40) != kGround, c.defeats >= 15);
            EXPECT_EQ(*BackPixel(lifeX + 80, 39), kGround);
            EXPECT_EQ(*BackPixel(lifeX + 40, 37), kGround);
            EXPECT_EQ(*BackPixel(lifeX + 40, 41), kGround);
            if (c.defeats >= 15) {
                // The bar's red tint, as the same fill gives on the ground.
                const uint16_t bar = *BackPixel(lifeX + 40, 39);
                Fill();
                FillMenuRect(lifeX, 38, 80, 3, 28, 2, 2, kFillTint);
                EXPECT_EQ(bar, *BackPixel(lifeX + 40, 39));
            }
        }
    }
    gBattleMirrored = 0;
}

TEST_F(PanelDrawPinTest, TargetLifeBoxOnlyForAnEnemyTarget) {
    Commander();
    Enemy(0, 300).name = "Imp";
    Enemy(1, 300).name = "Imp";
    struct Case {
        int ms, commandSet, wholeSide;
        bool drawn;
    };
    const Case cases[] = {{1, 0, 0, true}, {2, 0, 0, true}, {0, 0, 0, false}, {3, 0, 0, false},
                          {1, 1, 0, false}, {1, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " " << c.commandSet << " " << c.wholeSide);
        Fill();
        MS = c.ms;
        gManCommands[0].commandSet = uint8_t(c.commandSet);
        gWholeSide = c.wholeSide;
        DrawTargetLifePanel(12, 14);
        EXPECT_EQ(Touched(0, 0, 640, 480), c.drawn);
    }
}

// The markers over the targets: act 9103 (hot point 8, 12) over the middle
// of each role's frame; 9107 on an enemy a capture cannot take.
TEST_F(PanelDrawPinTest, TargetMarkersTable) {
    MarkerScene();
    struct Case {
        int si, wholeSide, commandSet, ms, target, outs;
        std::vector<std::pair<int, int>> marks;  // (x, y) of each 9103
        int refused;                             // 9107 draws
    };
    const std::vector<Case> cases = {
        {1, 0, 0, 1, 0, 0, {{92, 188}}, 0},
        {1, 0, 0, 1, 2, 0, {{292, 188}}, 0},
        {1, 0, 0, 1, 0, 0x1, {{192, 188}}, 0},
        {1, 0, 0, 1, 2, 0x4, {{92, 188}}, 0},
        {1, 0, 0, 1, 3, 0, {{192, 188}}, 0},  // past the enemies: the next from the wrap
        {1, 1, 0, 1, 0, 0x2, {{92, 188}, {292, 188}}, 0},
        {1, 1, 1, 1, 0, 0, {{492, 288}, {552, 308}}, 0},
        {3, 0, 1, 2, 0, 0, {{552, 308}}, 0},
        {6, 0, 0, 1, 1, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "si " << c.si << ", whole " << c.wholeSide << ", set " << c.commandSet
                                        << ", target " << c.target << ", out " << c.outs);
        for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut((c.outs >> i) & 1);
        TargetMenu(c.si, c.wholeSide, c.commandSet, c.ms, c.target);
        DrawRecorder drawn;
        DrawCommandMenu();
        Points marks;
        for (const DrawCallInfo& d : drawn.Of(9103)) marks.push_back({d.x, d.y});
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(drawn.Count(9107), size_t(c.refused));
    }
    // With the choice armed, the target's box at (12, 14); not otherwise.
    for (int seld : {0, 1}) {
        gMonRoles[1].name = "Imp";
        gWholeSide = 0;
        gManCommands[0].commandSet = 0;
        si = 1;
        gTargetEnemy = 1;
        MS = 2;
        Seld = seld;
        Fill();
        DrawCommandMenu();
        EXPECT_EQ(Has(kHudTextWhite, TextDots(14, 18, "Imp")), seld == 1) << seld;
    }
    // No enemies at all: back to the icons.
    const uint32_t enemies = gBattleMonCount;
    gBattleMonCount = 0;
    fMenu = kMenuTarget;
    DrawCommandMenu();
    EXPECT_EQ(fMenu, kMenuIcons);
    gBattleMonCount = enemies;
    // A target moved on past an enemy that is out takes MS with it.
    gMonRoles[0].SetOut(1);
    gWholeSide = 0;
    gManCommands[0].commandSet = 0;
    si = 1;
    gTargetEnemy = 0;
    MS = 1;
    fMenu = kMenuTarget;
    DrawCommandMenu();
    EXPECT_EQ(gTargetEnemy, 1);
    EXPECT_EQ(MS, 2);
    EXPECT_EQ(gPanTargetX, 200);
}

// The spirit's target: the first enemy standing from gTargetEnemy on.
TEST_F(PanelDrawPinTest, SpiritTargetMarker) {
    Commander();
    for (int i = 0; i < 3; ++i) {
        MonRole& e = Enemy(i, 300);
        e.slot.homeX = int16_t(100 + 100 * i);
        e.slot.homeY = 200;
    }
    struct Case {
        int target, outs, x;
    };
    const Case cases[] = {{0, 0, 92}, {2, 0, 292}, {2, 0x4, 92}, {1, 0x2, 292}, {0, 0x7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.outs);
        for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut((c.outs >> i) & 1);
        fMenu = kMenuSpiritTarget;
        gTargetEnemy = c.target;
        Seld = 0;
        DrawRecorder drawn;
        DrawCommandMenu();
        const auto marks = drawn.Of(9103);
        ASSERT_EQ(marks.size(), c.x >= 0 ? 1u : 0u);
        if (c.x >= 0) {
            EXPECT_EQ(marks[0].x, c.x);
        }
    }
}

// The controlled enemy's panel: "attack" and "release" around what the
// enemy carries; the row under the cursor in the selection colour, its
// choice in the control command's words (1 the attack, 0 the release).
TEST_F(PanelDrawPinTest, ControlPanelRows) {
    Commander();
    Enemy(0, 300);
    gControlledEnemy = 0;
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        Fill();
        gControlChoice = 9;
        DrawRecorder drawn;
        DrawGuardianCommandPanel(252, 148, row);
        EXPECT_EQ(gControlRows, 2);
        EXPECT_EQ(gControlChoice, row == 1 ? 1 : 0);
        EXPECT_TRUE(Has(kHudTextTitle, TextDots(268, 116, kTextControl)));
        EXPECT_TRUE(Has(row == 1 ? kHudTextSelected : HudListColour(), TextDots(268, 164, kTextAttack)));
        EXPECT_TRUE(Has(row == 2 ? kHudTextSelected : HudListColour(), TextDots(268, 184, kTextFree)));
        Points frames;
        for (const DrawCallInfo& d : drawn.Of(9095)) frames.push_back({d.x, d.y});
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front(), (std::pair<int, int>{252, 108}));
    }
    // No row chosen: the choice stays.
    gControlChoice = 9;
    DrawGuardianCommandPanel(252, 148, 3);
    EXPECT_EQ(gControlChoice, 9);
    gControlledEnemy = -1;
}

// The guard panels: one row per place 22 pixels apart from 216, the name
// (or "none" grey), the chosen row again in the selection colour.
TEST_F(PanelDrawPinTest, GuardPlaceRows) {
    Commander();
    ManRole& g = Member(2, 2);
    g.member = 0;
    g.SetGuardFlag(1);
    g.name = "Ward";
    struct Case {
        int choice, out, fusedFlag;
        bool fusion;
    };
    const Case cases[] = {{1, 0, 0, false}, {2, 0, 0, false}, {1, 1, 0, false}, {1, 0, 1, true}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << " " << c.out << " " << c.fusion);
        Fill();
        g.SetOut(uint32_t(c.out));
        g.state = c.fusedFlag ? uint32_t(kStateFused) : 0u;
        gPlaceChoice = c.choice;
        fMenu = c.fusion ? kMenuFusion : kMenuGuardPlace;
        DrawCommandMenu();
        const char* first = c.out ? kTextNone : "Ward";
        const bool grey = c.out || c.fusedFlag;
        EXPECT_TRUE(Has(grey ? HudGreyColour() : HudListColour(), TextDots(210, 216, first)));
        EXPECT_TRUE(Has(HudGreyColour(), TextDots(210, 238, kTextNone)));
        const int chosen = std::clamp(c.choice, 1, 2);
        EXPECT_EQ(Dots(kHudTextSelected), Sorted(TextDots(209, 215 + 22 * (chosen - 1), chosen == 1 ? first : kTextNone)));
        EXPECT_TRUE(Has(kHudTextTitle, TextDots(252, 180, c.fusion ? kTextFuseGuards : kTextPlaceGuards)));
    }
}

// The lists' scroll bars (the menus' sheet, picture 9400): only with 8
// entries or more, at their places.
TEST_F(PanelDrawPinTest, ScrollBarsFromEightEntries) {
    constexpr uint16_t kBarPicture = 9400;
    constexpr uint16_t kFire = 100;
    Table({{kFire, ObjectRecordBytes("Fire", 0x10, {{11, 0x10}, {13, 1}, {14, 0x8006}}, [] {
                ObjFixedFields f;
                f.kind = 17;
                return f;
            }())}},
          {{1, ActionRecordBytes(80, 4, 0)}});
    for (int n : {7, 8}) {
        SCOPED_TRACE(n);
        FreeItemLists();
        Commander();
        for (int i = 0; i < n; ++i) Learn(0, kFire);
        fMenu = kMenuMagic;
        gListOpenStep = 7;
        DrawRecorder drawn;
        DrawCommandMenu();
        const auto bar = drawn.Of(kBarPicture);
        ASSERT_EQ(bar.size(), n == 8 ? 10u : 0u);
        if (n == 8) {
            EXPECT_EQ(bar[0].x, 400);
            EXPECT_EQ(bar[0].y, 158);
        }
    }
    // The item list's bar at (414, 158).
    for (int n : {7, 8}) {
        SCOPED_TRACE(n);
        FreeItemLists();
        Commander();
        for (int i = 0; i < n; ++i) Bag(kFire, 1);
        fMenu = kMenuItems;
        gItemTab = 0;
        DrawRecorder drawn;
        DrawCommandMenu();
        EXPECT_EQ(gListCount, n);
        const auto bar = drawn.Of(kBarPicture);
        ASSERT_EQ(bar.empty(), n == 7);
        if (n == 8) {
            EXPECT_EQ(bar[0].x, 414);
            EXPECT_EQ(bar[0].y, 158);
        }
    }
}

}  // namespace
