// The guard panels and the target's life box as whole pictures.
#include "battle/role/mon_record.h"
#include "tests/battle/hud/panel_picture.h"
#include "world/org/count_list.h"

namespace {

using GuardLifePictureTest = PanelPictureTest;

// The guard panels: a tinted box (196, 176) 188 x 88, the title's frame and
// the list's, the title at (252, 180); two rows 22 apart from 216, each the
// guard's name at 210 (or "none"), grey when there is no guard, it is out,
// or (fusing) it is fused; the chosen place (clamped to 1..2) with the row
// bar (198, y - 4) 188 x 24 and its name again one pixel up and left. The
// fusion shows the chosen guard's box from (370, 170 + 24 n).
TEST_F(GuardLifePictureTest, GuardPanelsWhole) {
    Commander();
    ManRole& ward = Member(1, 1);
    ward.name = "Ward";
    ManRole& aide = Member(2, 2);
    aide.name = "Aide";
    struct Case {
        int guards, choice, outs, fused;
        bool fusion;
    };
    const Case cases[] = {
        {0, 1, 0, 0, false}, {1, 1, 0, 0, false}, {2, 2, 0, 0, false}, {2, 1, 2, 0, false}, {2, 2, 1, 0, false},
        {2, 1, 0, 1, true},  {2, 2, 0, 2, true},  {2, 1, 0, 1, false}, {2, 0, 0, 0, false}, {2, 3, 0, 0, true},
        {1, 2, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.guards << " guards, place " << c.choice << ", out " << c.outs << ", fused "
                                        << c.fused << (c.fusion ? " fusion" : ""));
        ManRole* both[2] = {&ward, &aide};
        for (int k = 0; k < 2; ++k) {
            both[k]->SetGuardFlag(k < c.guards ? 1 : 0);
            both[k]->SetOut(uint32_t((c.outs >> k) & 1));
            both[k]->state = ((c.fused >> k) & 1) ? uint32_t(kStateFused) : 0u;
        }
        gPlaceChoice = c.choice;
        fMenu = c.fusion ? kMenuFusion : kMenuGuardPlace;
        const Picture panel = MenuPicture();

        Fill();
        FillMenuRect(196, 176, 188, 88, 0, 4, 4, kFillTint);
        Frame(200, 180, 380, 260);
        Text(252, 180, c.fusion ? kTextFuseGuards : kTextPlaceGuards, kHudTextTitle);
        Frame(200, 212, 376, 260);
        const int chosen = std::clamp(c.choice, 1, 2);
        for (int p = 0; p < 2; ++p) {
            const int y = 216 + 22 * p;
            const bool guard = p < c.guards;
            const bool out = guard && ((c.outs >> p) & 1);
            const bool grey = !guard || out || (c.fusion && ((c.fused >> p) & 1));
            const char* name = guard && !out ? both[p]->name : kTextNone;
            if (p + 1 == chosen) FillMenuRect(198, y - 4, 188, 24, 31, 20, 0, kFillGradient);
            if (p + 1 == chosen)
                Chosen(210, y, name, grey ? HudGreyColour() : HudListColour());
            else
                Text(210, y, name, grey ? HudGreyColour() : HudListColour());
        }
        if (c.fusion) DrawGuardianInfo(370, 170 + 24 * chosen);
        ExpectPicture(panel);
    }
}

// The target's box at (x, y) (mirrored: from 630 - width - x), as wide as
// (name bytes / 2) 20 + 8 and 28 high: tinted, with the element's gradient
// from ten defeats, its frame (x + 4, y + 4)-(x + width, y + 28), the name
// at (x + 2, y + 4) in white; from ten defeats the life "n/m" at (x + width
// + 8, y + 6), from fifteen the life bar (80 at full life) 3 high under it.
TEST_F(GuardLifePictureTest, TargetLifeBoxWhole) {
    MonRole& e = BoxTarget();
    struct Case {
        const char* name;
        int element;  // 0 none, 1..5
        int defeats, life;
        bool mirrored;
        int x, y;
    };
    const Case cases[] = {
        {"Imp", 0, 10, 300, false, 12, 14},     {"Imp", 1, 10, 150, false, 12, 14}, {"Goblin", 2, 15, 150, false, 12, 14},
        {"Goblin", 3, 15, 299, true, 200, 14},   {"Ox", 4, 16, 1, false, 20, 30},    {"Orc", 5, 15, 0, false, 12, 14},
        {"Oxen", 5, 9, 300, false, 12, 14},     {"Oxen", 2, 14, 300, true, 240, 14}, {"O", 1, 0, 300, false, 12, 14},
        {"Wolves", 3, 15, 300, false, 100, 50},
        // A name counts at most 32 bytes for the width: 16 * 20 + 8.
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 2, 9, 300, false, 12, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " element " << c.element << ", " << c.defeats << " defeats, life "
                                        << c.life << (c.mirrored ? " mirrored" : ""));
        for (int k = 0; k < 5; ++k) SetMonElementOf(&e.monRecord, k, int8_t(k + 1 == c.element ? 50 : 0));
        ASSERT_EQ(e.GetMonElement(), c.element);
        SetMonLifeOf(e.objRecord, uint32_t(c.life));
        FreeFameLists();
        SetCount(&gFameList2, 1000, c.defeats);
        e.name = c.name;
        gBattleMirrored = c.mirrored ? 1 : 0;
        MS = 1;
        Fill();
        DrawTargetLifePanel(c.x, c.y);
        const Picture panel = Snap();

        static constexpr int kTints[6][3] = {{-8, -8, 1}, {31, 31, 1}, {14, 18, 7}, {2, 24, 31}, {31, 13, 9}, {21, 14, 8}};
        const int width = std::min<int>(int(std::strlen(c.name)), 32) / 2 * 20 + 8;
        const int bx = c.mirrored ? 630 - width - c.x : c.x;
        Fill();
        FillMenuRect(bx, c.y, width, 28, 0, 4, 4, kFillTint);
        if (c.defeats >= 10)
            FillMenuRect(bx, c.y, width, 28, kTints[c.element][0], kTints[c.element][1], kTints[c.element][2], kFillGradient);
        Frame(bx + 4, c.y + 4, bx + width, c.y + 28);
        Text(bx + 2, c.y + 4, c.name, kHudTextWhite);
        if (c.defeats >= 10) {
            char life[32];
            std::snprintf(life, sizeof life, kTextLifeOf, c.life, 300);
            Text(bx + width + 8, c.y + 6, life, kHudTextWhite);
        }
        if (c.defeats >= 15) FillMenuRect(bx + width + 8, c.y + 24, c.life * 80 / 300, 3, 28, 2, 2, kFillTint);
        ExpectPicture(panel);
    }
    gBattleMirrored = 0;
}

}  // namespace
