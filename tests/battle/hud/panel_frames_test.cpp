// The panels built of the nine-part frame (pack 9095, filled with colour
// 255): the controlled enemy's panel and the icon panel show exactly the
// frames the rule gives, pixel for pixel beside their texts.
#include "tests/battle/input/panel_fixture.h"

namespace {

class PanelFramePinTest : public PanelPinTest {
protected:
    static std::vector<uint16_t> Picture() {
        std::vector<uint16_t> out(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) out[size_t(y * 640 + x)] = *BackPixel(x, y);
        return out;
    }
    static bool IsText(uint16_t v) {
        return v == HudListColour() || v == kHudTextTitle || v == kHudTextSelected || v == HudGreyColour();
    }
    // The pixels that differ, leaving out those where the panel drew text.
    static int Differ(const std::vector<uint16_t>& panel, const std::vector<uint16_t>& frame) {
        int n = 0;
        for (size_t i = 0; i < panel.size(); ++i) n += !IsText(panel[i]) && panel[i] != frame[i];
        return n;
    }
};

TEST_F(PanelFramePinTest, TheControlPanelsFrames) {
    ManRole& r = Party(0, 0);
    r.name = "Hero";
    SEL = 20;
    Enemy(0, 300);
    MS = 1;
    DrawGuardianCommandPanel(252, 148, 0);
    const std::vector<uint16_t> panel = Picture();
    Fill();
    DrawNinePartFrame(9095, 252, 108, 6, 1, 255);
    DrawNinePartFrame(9095, 252, 148, 6, (2 * 20 + 15) / 16, 255);
    EXPECT_EQ(Differ(panel, Picture()), 0);
    // The fill shows: another colour gives another picture.
    Fill();
    DrawNinePartFrame(9095, 252, 108, 6, 1, 256);
    DrawNinePartFrame(9095, 252, 148, 6, (2 * 20 + 15) / 16, 256);
    EXPECT_GT(Differ(panel, Picture()), 0);
}

TEST_F(PanelFramePinTest, TheIconPanelsFrame) {
    ManRole& r = Party(0, 0);
    r.name = "Hero";
    r.spriteSet = 0;
    SEL = 20;
    fMenu = kMenuIcons;
    for (int step : {3, 6}) {
        SCOPED_TRACE(step);
        Fill();
        gPanelOpenStep = step;
        gMenuPosX = 240;
        gMenuPosY = 140;
        DrawCommandMenu();
        const std::vector<uint16_t> panel = Picture();
        Fill();
        DrawNinePartFrame(9095, 240, 140, 9, 4 * step / 6, 255);
        if (step == 6) DrawHudAct9130(0, 270, 173);
        EXPECT_EQ(Differ(panel, Picture()), 0);
    }
}

}  // namespace
