// The command panels standing still (no slide) on the pins' screen.
#pragma once
#include "battle/hud/hud_pieces.h"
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
};
