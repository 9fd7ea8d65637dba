// The icon panel with its sub-menus and the controlled enemy's panel as
// whole pictures.
#include "battle/action/action_state.h"
#include "battle/role/mon_record.h"
#include "tests/battle/hud/panel_picture.h"

namespace {

using IconControlPictureTest = PanelPictureTest;

// The open icon panel at its origin: the nine-part frame 9 tiles wide and 4
// rows (6 with two extras or more), the member's name centred ((12 - bytes
// / 2) 8 from the origin, 14 down) in the title colour, the grid from
// (origin + 14, origin + 40): entry i at (48 (i mod 3), 24 (i / 3)), grey
// when unavailable, the current one again one pixel up and left; the
// portrait at (origin + 30, origin + 33). A sub-menu shades the grid
// ((x - 4, y - 6), 148 x 56, 84 with two extras) and shows its panel: the
// orders at (350, 113 + 24 o) (the entry becomes 7), the capture's two
// choices at (390, 203 + 24 c), the elements at (259 + 24 e, 274).
TEST_F(IconControlPictureTest, IconPanelWhole) {
    struct Case {
        int extras, entry;
        int order, capture, element;  // the open sub-menu's cursor, 0 closed
        int x, y;
        const char* name;
        int spriteSet;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, 240, 140, "Hero", 3},    {0, 5, 0, 0, 0, 100, 60, "Warrior", 0}, {1, 6, 0, 0, 0, 240, 140, "Hero", 1},
        {2, 7, 0, 0, 0, 240, 140, "Hero", 2},    {2, 3, 1, 0, 0, 240, 140, "Hero", 1},   {0, 2, 8, 0, 0, 240, 140, "Hero", 1},
        {0, 6, 0, 1, 0, 240, 140, "Hero", 1},    {2, 6, 0, 2, 0, 200, 100, "Hero", 1},   {0, 2, 0, 0, 1, 240, 140, "Hero", 1},
        {2, 2, 0, 0, 5, 240, 140, "Hero", 1},    {0, 12, 0, 0, 0, 240, 140, "Hero", 1},  {0, 0, 0, 0, 0, 240, 140, "Hero", 1},
        {0, 9, 0, 0, 0, 240, 140, "Hero", 1},    {2, 4, 3, 1, 2, 240, 140, "Hero", 1},   {0, 10, 0, 0, 0, 240, 140, "Hero", 1},
        {0, -1, 0, 0, 0, 240, 140, "Hero", 1},
        // The name centred on at most 32 bytes.
        {0, 1, 0, 0, 0, 240, 140, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 1},
        {0, 1, 0, 0, 0, 240, 140, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extras << " extras, entry " << c.entry << ", order " << c.order
                                        << ", capture " << c.capture << ", element " << c.element << " at (" << c.x
                                        << ", " << c.y << ") " << c.name);
        ManRole& r = Commander();
        r.name = c.name;
        r.spriteSet = uint16_t(c.spriteSet);
        r.treasureId[0] = c.extras >= 1 ? 700 : 0;
        r.treasure[0].w[17] = 27;
        r.treasureId[1] = c.extras >= 2 ? 701 : 0;
        r.treasure[1].w[17] = 30;
        ResetCommandFlags();
        fMenu = kMenuIcons;
        gPanelOpenStep = 6;
        gMenuPosX = c.x;
        gMenuPosY = c.y;
        si = c.entry;
        gOrderMenuOpen = c.order ? 1 : 0;
        gOrderCursor = c.order;
        gCaptureMenuOpen = c.capture ? 1 : 0;
        gCaptureChoice = c.capture;
        gElementMenuOpen = c.element ? 1 : 0;
        gElementChoice = c.element;
        gBattleEnding = 0;
        const Picture panel = MenuPicture();
        const int entry = c.entry < 1 || c.entry > 9 ? 1 : c.entry;
        EXPECT_EQ(si, c.order ? 7 : entry);
        EXPECT_EQ(gBattleEnding, 1);
        EXPECT_EQ(gPanelOpenStep, 6);
        EXPECT_EQ(gMenuPosX, c.x);
        EXPECT_EQ(gMenuPosY, c.y);

        Fill();
        DrawNinePartFrame(9095, c.x, c.y, 9, c.extras >= 2 ? 6 : 4, 255);
        Text(c.x + (12 - std::min<int>(int(std::strlen(c.name)), 32) / 2) * 8, c.y + 14, c.name, kHudTextTitle);
        const int gx = c.x + 14, gy = c.y + 40;
        const char* extraNames[2] = {kSkillNames[27 - kFirstSkillCode], kSkillNames[30 - kFirstSkillCode]};
        for (int i = 0; i < 5 + c.extras; ++i) {
            const char* label = i < 5 ? kCommandLabels[i] : extraNames[i - 5];
            const int ex = gx + 48 * (i % 3), ey = gy + 24 * (i / 3);
            Text(ex, ey, label, gIconEnabled[i + 1] ? HudListColour() : HudGreyColour());
            if (i + 1 == entry) Text(ex - 1, ey - 1, label, kHudTextSelected);
        }
        if (c.order || c.capture || c.element) FillMenuRect(gx - 4, gy - 6, 148, c.extras >= 2 ? 84 : 56, 0, 0, 0, kFillQuarter);
        if (c.order) {
            const int px = DrawSlidingPanelTall(340, 110);
            for (int o = 0; o < 8; ++o) {
                Text(px + 10, 113 + 24 * o, kOrderNames[o], HudListColour());
                if (o + 1 == c.order) Text(px + 9, 112 + 24 * o, kOrderNames[o], kHudTextSelected);
            }
        }
        if (c.capture) {
            const int px = DrawSlidingPanelSquare(380, 200);
            for (int k = 0; k < 2; ++k) {
                Text(px + 10, 203 + 24 * k, kCaptureLabels[k], HudListColour());
                if (k + 1 == c.capture) Text(px + 9, 202 + 24 * k, kCaptureLabels[k], kHudTextSelected);
            }
        }
        if (c.element) {
            DrawSlidingPanelWide(gx, 270);
            for (int e = 0; e < 5; ++e) {
                Text(259 + 24 * e, 274, kElementNames[e], HudListColour());
                if (e + 1 == c.element) Text(258 + 24 * e, 273, kElementNames[e], kHudTextSelected);
            }
        }
        DrawHudAct9130(uint16_t(c.spriteSet > 0 ? c.spriteSet - 1 : 0), c.x + 30, c.y + 33);
        ExpectPicture(panel);
    }
    gOrderMenuOpen = gCaptureMenuOpen = gElementMenuOpen = 0;
}

// The controlled enemy's panel from (menu origin + 12, + 8): the title's
// nine-part frame 6 tiles wide 40 above, the title at (x + 16, y - 32), the
// rows' frame (rows 20 + 15) / 16 tiles high; rows 20 apart from y + 16 at
// x + 16: "attack", the carried objects, a "special n" for each special
// the enemy has, "release"; the row under the cursor in the selection
// colour gives the choice in the control command's words (1 the attack,
// the object's id, 0x8000 | the special's number, 0 the release).
TEST_F(IconControlPictureTest, ControlPanelWhole) {
    enum : uint16_t { kBolt = 200, kGust = 202, kClaw = 210, kFang = 211 };
    Table({{kBolt, ObjectRecordBytes("Bolt", 0x10, {})},
           {kGust, ObjectRecordBytes("Gust", 0x10, {})},
           {kClaw, ObjectRecordBytes("Claw", 0x10, {})},
           {kFang, ObjectRecordBytes("Fang", 0x10, {})}});
    Commander();
    MonRole& e = Enemy(0, 300);
    Enemy(1, 300);
    char special1[16], special2[16];
    std::snprintf(special1, sizeof special1, kTextSpecial, 1);
    std::snprintf(special2, sizeof special2, kTextSpecial, 2);
    struct Case {
        uint16_t carried[3], specials[2];
        int controlled, cursor;
        std::vector<const char*> rows;
        int choice;  // -1: stays
    };
    const std::vector<Case> cases = {
        {{kBolt, 0, kGust}, {0, kFang}, 0, 1, {kTextAttack, "Bolt", "Gust", special2, kTextFree}, 1},
        {{kBolt, 0, kGust}, {0, kFang}, 0, 2, {kTextAttack, "Bolt", "Gust", special2, kTextFree}, kBolt},
        {{kBolt, 0, kGust}, {0, kFang}, 0, 3, {kTextAttack, "Bolt", "Gust", special2, kTextFree}, kGust},
        {{kBolt, 0, kGust}, {0, kFang}, 0, 4, {kTextAttack, "Bolt", "Gust", special2, kTextFree}, 0x8002},
        {{kBolt, 0, kGust}, {0, kFang}, 0, 5, {kTextAttack, "Bolt", "Gust", special2, kTextFree}, 0},
        {{kBolt, 0, kGust}, {0, kFang}, 0, 6, {kTextAttack, "Bolt", "Gust", special2, kTextFree}, -1},
        {{kBolt, 0, kGust}, {0, kFang}, 0, 0, {kTextAttack, "Bolt", "Gust", special2, kTextFree}, -1},
        {{0, kGust, kBolt}, {kClaw, kFang}, 0, 5, {kTextAttack, "Gust", "Bolt", special1, special2, kTextFree}, 0x8002},
        {{kBolt, kGust, kBolt}, {kClaw, 0}, 0, 5, {kTextAttack, "Bolt", "Gust", "Bolt", special1, kTextFree}, 0x8001},
        {{kBolt, kGust, kBolt}, {kClaw, kFang}, 0, 7, {kTextAttack, "Bolt", "Gust", "Bolt", special1, special2, kTextFree}, 0},
        // Enemy 0 carries the objects; enemy 1 carries nothing, and no
        // enemy stands at -1 or 2.
        {{kBolt, 0, 0}, {0, 0}, 1, 2, {kTextAttack, kTextFree}, 0},
        {{kBolt, 0, 0}, {0, 0}, -1, 2, {kTextAttack, kTextFree}, 0},
        {{kBolt, 0, 0}, {0, 0}, 2, 1, {kTextAttack, kTextFree}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.controlled << ", cursor " << c.cursor << ", " << c.rows.size()
                                        << " rows");
        for (int k = 0; k < 3; ++k) SetMonSlotId(&e.monRecord, mon::kCarriedSlot + k, c.carried[k]);
        for (int k = 0; k < 2; ++k) SetMonSlotId(&e.monRecord, mon::kAttackSlot + k, c.specials[k]);
        // The last target aimed at is another enemy: the panel shows the
        // controlled one's rows.
        MS = c.controlled == 0 ? 2 : 1;
        gControlledEnemy = int16_t(c.controlled);
        fMenu = kMenuControl;
        gMenuPosX = 240;
        gMenuPosY = 140;
        gControlCursor = c.cursor;
        gControlChoice = 77;
        gControlRows = 99;
        const Picture panel = MenuPicture();
        const int rows = int(c.rows.size());
        EXPECT_EQ(gControlRows, rows);
        EXPECT_EQ(gControlChoice, c.choice < 0 ? 77 : c.choice);

        Fill();
        DrawNinePartFrame(9095, 252, 108, 6, 1, 255);
        Text(268, 116, kTextControl, kHudTextTitle);
        DrawNinePartFrame(9095, 252, 148, 6, (rows * 20 + 15) / 16, 255);
        for (int k = 0; k < rows; ++k)
            Text(268, 164 + 20 * k, c.rows[size_t(k)], k + 1 == c.cursor ? kHudTextSelected : HudListColour());
        ExpectPicture(panel);
    }
    gControlledEnemy = -1;
}

}  // namespace

namespace {

// The target markers with the state they leave: each role marked is
// highlighted (and no other); the capture's states (entries 6 and 80) show
// act 9107 over an enemy they cannot take; the aim point follows the
// target; an enemy target past the enemies or out moves on to the next one
// standing, MS with it.
TEST_F(IconControlPictureTest, TargetMarkersAndTheirState) {
    MarkerScene();
    // The third enemy's frame 40 wide: its marker stands 20 further right.
    PicFrame wide{};
    wide.width = 40;
    gMonRoles[2].picture = &wide;
    struct Mark {
        uint16_t act;
        int x, y;
        bool operator==(const Mark& o) const { return act == o.act && x == o.x && y == o.y; }
    };
    struct Case {
        int si, wholeSide, commandSet, ms, target, outs;
        bool capturable;
        std::vector<Mark> marks;
        int lit;  // highlighted: enemies bits 0..2, members bits 4..5
        int targetAfter, msAfter, pan, capturableAfter;
    };
    const std::vector<Case> cases = {
        {6, 0, 0, 2, 1, 0, true, {{9103, 192, 188}}, 0x2, 1, 2, 200, 1},
        {6, 0, 0, 2, 1, 0, false, {{9107, 192, 188}}, 0x2, 1, 2, 200, 0},
        {80, 0, 0, 2, 1, 0, false, {{9107, 192, 188}}, 0x2, 1, 2, 200, 0},
        {80, 0, 0, 3, 2, 0, true, {{9103, 312, 188}}, 0x4, 2, 3, 300, 1},
        {1, 0, 0, 2, 1, 0, false, {{9103, 192, 188}}, 0x2, 1, 2, 200, 0},
        {7, 0, 0, 2, 1, 0, false, {{9103, 192, 188}}, 0x2, 1, 2, 200, 0},
        {1, 0, 0, 1, 0, 0x1, true, {{9103, 192, 188}}, 0x2, 1, 2, 200, 1},
        {1, 0, 0, 1, -1, 0, true, {{9103, 92, 188}}, 0x1, 0, 1, 100, 1},
        {1, 0, 0, 1, 3, 0x1, true, {{9103, 192, 188}}, 0x2, 1, 2, 200, 1},
        {1, 1, 0, 1, 0, 0x2, true, {{9103, 92, 188}, {9103, 312, 188}}, 0x5, 0, 1, -7, 9},
        {1, 1, 1, 1, 0, 0, true, {{9103, 492, 288}, {9103, 552, 308}}, 0x30, 0, 1, -7, 9},
        {1, 0, 1, 2, 0, 0, true, {{9103, 552, 308}}, 0x20, 0, 2, -7, 9},
        {1, 0, 1, 0, 0, 0, true, {}, 0, 0, 0, -7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "si " << c.si << ", whole " << c.wholeSide << ", set " << c.commandSet
                                        << ", MS " << c.ms << ", target " << c.target << ", out " << c.outs
                                        << (c.capturable ? " capturable" : ""));
        for (int i = 0; i < 3; ++i) {
            gMonRoles[i].SetOut((c.outs >> i) & 1);
            gMonRoles[i].highlight = 0;
            if (c.capturable)
                gMonRoles[i].monRecord.typeBits |= kObjCapturable;
            else
                gMonRoles[i].monRecord.typeBits &= ~uint32_t(kObjCapturable);
        }
        gManRoles[0].highlight = gManRoles[1].highlight = 0;
        TargetMenu(c.si, c.wholeSide, c.commandSet, c.ms, c.target);
        gPanTargetX = -7;
        gTargetCapturable = 9;
        DrawRecorder drawn;
        DrawCommandMenu();
        std::vector<Mark> marks;
        for (const DrawCallInfo& d : drawn.calls)
            if (d.number == 9103 || d.number == 9107) marks.push_back({d.number, d.x, d.y});
        EXPECT_TRUE(marks == c.marks) << marks.size() << " marks";
        int lit = 0;
        for (int i = 0; i < 3; ++i) lit |= gMonRoles[i].highlight ? 1 << i : 0;
        for (int s = 0; s < 2; ++s) lit |= gManRoles[s].highlight ? 1 << (4 + s) : 0;
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(gTargetEnemy, c.wholeSide || c.commandSet ? c.target : c.targetAfter);
        EXPECT_EQ(MS, c.msAfter);
        EXPECT_EQ(gPanTargetX, c.pan);
        EXPECT_EQ(gTargetCapturable, c.capturableAfter);
        EXPECT_EQ(fMenu, kMenuTarget);
    }
    // Every enemy out: back to the icons, nothing marked.
    for (int i = 0; i < 3; ++i) gMonRoles[i].SetOut(1);
    gWholeSide = 0;
    gManCommands[0].commandSet = 0;
    gTargetEnemy = 1;
    MS = 2;
    fMenu = kMenuTarget;
    DrawRecorder drawn;
    DrawCommandMenu();
    EXPECT_EQ(fMenu, kMenuIcons);
    EXPECT_EQ(gTargetEnemy, 1);
    EXPECT_EQ(MS, 2);
    EXPECT_TRUE(drawn.calls.empty());
    gMonRoles[2].picture = nullptr;
}

}  // namespace
