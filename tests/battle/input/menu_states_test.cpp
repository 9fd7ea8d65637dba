// Which panel the command menu draws by its state, with the state it
// leaves: who commands, the automatic attack, the charging member's
// counts.
#include "base/memory.h"
#include "battle/role/effect_node.h"
#include "tests/battle/hud/panel_picture.h"
#include "tests/battle/role/carried_effect.h"

namespace {

class MenuStatePictureTest : public PanelPictureTest {
protected:
    static void Carry(Role& r, uint32_t kind) { CarryEffect(r, kind); }
};

// Nothing in state 103, nor when nobody commands without the automatic
// attack; otherwise the HUD counts as shown. A commanding member in state
// 0 opens the icon menu (not under the automatic attack); only a party
// role (SEL 20 on) draws it.
TEST_F(MenuStatePictureTest, WhatTheMenuDrawsByState) {
    Commander();
    struct Case {
        int menu, sel, autoAttack;
        int menuAfter, ending;
        bool drawn;
    };
    const Case cases[] = {
        {103, 20, 0, 103, 0, false}, {0, 0, 0, 0, 0, false},  {0, 0, 1, 0, 1, false},   {0, 20, 0, 1, 1, true},
        {0, 20, 1, 0, 1, false},     {0, 19, 0, 1, 1, false}, {1, 19, 0, 1, 1, false},  {1, 30, 0, 1, 1, false},
        {1, 20, 1, 1, 1, true},      {0, 29, 0, 1, 1, true},  {6, 20, 0, 6, 1, false},  {102, 20, 0, 102, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.menu << ", SEL " << c.sel << ", auto " << c.autoAttack);
        if (c.sel == 29) Party(9, 1).name = "Nine";
        fMenu = c.menu;
        SEL = c.sel;
        gAutoAttack = c.autoAttack;
        gBattleEnding = 0;
        gPanelOpenStep = 0;
        gMenuPosX = 7;
        gMenuPosY = 9;
        Stop = mStop = 0;
        Fill();
        DrawCommandMenu();
        EXPECT_EQ(fMenu, c.menuAfter);
        EXPECT_EQ(SEL, c.sel);
        EXPECT_EQ(gBattleEnding, c.ending);
        EXPECT_EQ(Touched(0, 0, 640, 480), c.drawn);
        // The icon menu's first step: placed at (240, 140), one step on.
        EXPECT_EQ(gPanelOpenStep, c.drawn ? 1 : 0);
        EXPECT_EQ(gMenuPosX, c.drawn ? 240 : 7);
        EXPECT_EQ(gMenuPosY, c.drawn ? 140 : 9);
        EXPECT_EQ(Stop, c.drawn ? 1 : 0);
        EXPECT_EQ(mStop, c.drawn ? 1 : 0);
    }
    gAutoAttack = 0;
}

// The charging member's menu: only the two counts at (origin + 50,
// origin), the panel counted open. Once the charge's effect (512) is on
// the member, the charge is over and the icon panel opens as usual.
TEST_F(MenuStatePictureTest, TheChargingMembersMenu) {
    ManRole& r = Commander();
    for (int choice : {1, 2}) {
        SCOPED_TRACE(choice);
        fMenu = kMenuIcons;
        gChargingAlly = 20;
        gPanelOpenStep = 3;
        gMenuPosX = 200;
        gMenuPosY = 120;
        si = choice;
        Stop = mStop = 0;
        const Picture panel = MenuPicture();
        EXPECT_EQ(gPanelOpenStep, 6);
        EXPECT_EQ(gChargingAlly, 20);
        EXPECT_EQ(Stop, 0);
        Fill();
        DrawItemCounts(250, 120, choice);
        ExpectPicture(panel);
    }
    // Another member charging: this one's own panel.
    gChargingAlly = 21;
    gPanelOpenStep = 0;
    Fill();
    DrawCommandMenu();
    EXPECT_EQ(gChargingAlly, 21);
    EXPECT_EQ(gPanelOpenStep, 1);
    Carry(r, 512);
    gChargingAlly = 20;
    gPanelOpenStep = 0;
    gMenuPosX = 200;
    DrawRecorder drawn;
    const Picture panel = MenuPicture();
    EXPECT_EQ(gChargingAlly, -1);
    EXPECT_EQ(gPanelOpenStep, 1);
    EXPECT_EQ(Stop, 1);
    Fill();
    DrawNinePartFrame(9095, 240, 140, 9, 0, 255);
    ExpectPicture(panel);
}

}  // namespace
