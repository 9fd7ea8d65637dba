// The icon panel with all four extra entries: the capture and the spirit of
// the first member in a scene that allows captures, then its two treasures'
// skills. Entries 7..9 fill the third row ((origin + 14 + 48 c, origin + 88)),
// an extra the member cannot use is grey, and the frame and a sub-menu's
// shade are the two-extras size.
#include "battle/role/mon_record.h"
#include "tests/battle/hud/panel_picture.h"
#include "world/story_flags.h"

namespace {

using IconFourExtrasTest = PanelPictureTest;

TEST_F(IconFourExtrasTest, TheThirdRowOfTheIconPanel) {
    struct Case {
        int entry;
        bool invisible;  // the fourth extra (invisibility) refused
        int capture;     // the capture sub-menu's cursor, 0 closed
    };
    const Case cases[] = {{8, true, 0}, {7, false, 0}, {9, true, 0}, {9, false, 0}, {6, true, 2}, {7, false, 0}};
    const char* labels[9] = {kCommandLabels[0], kCommandLabels[1], kCommandLabels[2], kCommandLabels[3],
                             kCommandLabels[4], kCaptureLabel,     kSpiritLabel,      kSkillNames[27 - kFirstSkillCode],
                             kSkillNames[28 - kFirstSkillCode]};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << ", invisible " << c.invisible << ", capture "
                                        << c.capture);
        ManRole& r = Commander();
        gCaptureAllowed = 1;
        SetFlag(90);
        r.spriteSet = 1;
        r.treasureId[0] = 700;
        r.treasure[0].w[17] = 27;
        r.treasureId[1] = 701;
        r.treasure[1].w[17] = 28;
        if (c.invisible) r.effectBits |= kEffectInvisible;
        else r.effectBits &= ~uint32_t(kEffectInvisible);
        ResetCommandFlags();
        gBattleEnding = 0;
        fMenu = kMenuIcons;
        gPanelOpenStep = 6;
        gMenuPosX = 240;
        gMenuPosY = 140;
        si = c.entry;
        gCaptureMenuOpen = c.capture ? 1 : 0;
        gCaptureChoice = c.capture;
        Fill();
        DrawCommandMenu();
        const Picture panel = Snap();
        ASSERT_EQ(gExtraCount, 4);
        EXPECT_EQ(gExtraCodes[0], 6);
        EXPECT_EQ(gExtraCodes[1], 7);
        EXPECT_EQ(gExtraCodes[2], 27);
        EXPECT_EQ(gExtraCodes[3], 28);
        EXPECT_EQ(gIconEnabled[6], 1);
        EXPECT_EQ(gIconEnabled[7], 1);
        EXPECT_EQ(gIconEnabled[8], 1);
        EXPECT_EQ(gIconEnabled[9], c.invisible ? 0 : 1);
        EXPECT_EQ(si, c.entry);

        Fill();
        DrawNinePartFrame(9095, 240, 140, 9, 6, 255);
        Text(240 + (12 - 2) * 8, 154, "Hero", kHudTextTitle);
        const int gx = 254, gy = 180;
        for (int i = 0; i < 9; ++i) {
            const int ex = gx + 48 * (i % 3), ey = gy + 24 * (i / 3);
            const bool grey = i == 8 ? c.invisible : !gIconEnabled[i + 1];
            Text(ex, ey, labels[i], grey ? HudGreyColour() : HudListColour());
            if (i + 1 == c.entry) Text(ex - 1, ey - 1, labels[i], kHudTextSelected);
        }
        if (c.capture) {
            FillMenuRect(gx - 4, gy - 6, 148, 84, 0, 0, 0, kFillQuarter);
            const int px = DrawSlidingPanelSquare(380, 200);
            for (int k = 0; k < 2; ++k) {
                Text(px + 10, 203 + 24 * k, kCaptureLabels[k], HudListColour());
                if (k + 1 == c.capture) Text(px + 9, 202 + 24 * k, kCaptureLabels[k], kHudTextSelected);
            }
        }
        DrawHudAct9130(0, 270, 173);
        ExpectPicture(panel);
    }
    gCaptureMenuOpen = 0;
    gCaptureAllowed = 0;
    ClearFlag(90);
}

}  // namespace
