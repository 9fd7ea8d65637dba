// The command panels standing still (no slide) on the pins' screen.
#pragma once
#include "battle/action/action_state.h"
#include "battle/battle_state.h"
#include "battle/hud/hud_pieces.h"
#include "battle/input/menu_choice.h"
#include "battle/turn/attack_order.h"
#include "tests/battle/input/panel_fixture.h"

class PanelStillTest : public PanelPinTest {
protected:
    void SetUp() override {
        PanelPinTest::SetUp();
        SetPanelSlide(0, 0, 0);
    }

    // The target markers' scene: the commander and member 1 at home (500,
    // 300) and (560, 320), three enemies of 300 life at (100 + 100 i, 200).
    void MarkerScene() {
        Commander();
        Party(1, 1);
        for (int i = 0; i < 3; ++i) {
            MonRole& e = Enemy(i, 300);
            e.slot.homeX = int16_t(100 + 100 * i);
            e.slot.homeY = 200;
        }
        gManRoles[0].slot.homeX = 500;
        gManRoles[0].slot.homeY = 300;
        gManRoles[1].slot.homeX = 560;
        gManRoles[1].slot.homeY = 320;
    }
    // The target box's scene: the commander and enemy 0 (300 life, sprite
    // set 1000), which it returns.
    MonRole& BoxTarget() {
        Commander();
        MonRole& e = Enemy(0, 300);
        e.spriteSet = 1000;
        return e;
    }
    // The target menu open on command `si` of the commander's set
    // `commandSet` (the whole side when `wholeSide`), MS `ms`, the enemy
    // target `target`, the choice not armed.
    static void TargetMenu(int si_, int wholeSide, int commandSet, int ms, int target) {
        fMenu = kMenuTarget;
        si = si_;
        gWholeSide = wholeSide;
        gManCommands[0].commandSet = uint8_t(commandSet);
        MS = ms;
        gTargetEnemy = target;
        Seld = 0;
    }
};
