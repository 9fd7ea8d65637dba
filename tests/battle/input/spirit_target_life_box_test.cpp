// The spirit target choice drawn through the command menu's frame draw: the
// target's life box sits at (12, 14), and only once a target is chosen.
#include "battle/hud/hud_texts.h"
#include "tests/battle/input/panel_fixture.h"

namespace {

using SpiritTargetLifeBoxTest = PanelPinTest;

TEST_F(SpiritTargetLifeBoxTest, LifeBoxAtTwelveFourteenOnlyWhenChosen) {
    Commander();
    Enemy(0, 300).name = "Imp";
    for (int seld : {1, 0}) {
        SCOPED_TRACE(seld);
        Fill();
        fMenu = kMenuSpiritTarget;
        gTargetEnemy = 0;
        MS = 1;
        Seld = seld;
        DrawCommandMenu();
        // The name's dots: box left 12 plus 2, top 14 plus 4.
        EXPECT_EQ(Has(kHudTextWhite, TextDots(14, 18, "Imp")), seld == 1);
        EXPECT_EQ(Dots(kHudTextWhite, 0, 0, 640, 60).empty(), seld != 1);
    }
}

}  // namespace
