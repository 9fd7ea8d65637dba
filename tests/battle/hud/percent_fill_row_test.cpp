// The percentage panel's tinted box starts on row 86, four rows above its
// name window's top: seen on the back buffer with the window frame's act
// (9110) left out of the art, so no frame covers the box's edge.
#include <algorithm>

#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_pieces.h"
#include "battle/hud/hud_state.h"
#include "battle/results/battle_results.h"
#include "tests/battle/hud/hud_film_fixture.h"

namespace hud_film {
namespace {

class PercentFillRow : public HudFilmTest {
protected:
    void AddArt(std::vector<TswEntryData>& pictures, std::vector<PackEntryData>& acts) override {
        HudFilmTest::AddArt(pictures, acts);
        acts.erase(std::remove_if(acts.begin(), acts.end(), [](const PackEntryData& a) { return a.index == 110; }),
                   acts.end());
    }
    void TearDown() override {
        gBattleUiFlags = 0;
        HudFilmTest::TearDown();
    }
};

TEST_F(PercentFillRow, TheBoxFillStartsOnRowEightySix) {
    static const int8_t values[5] = {10, 20, 30, 40, 50};
    SetPercentPanelRecord("FOE", values);
    gBattleUiFlags = kUiPercentPanel;
    gResultHeight = 0;
    const Shot s = Frame(DrawPercentPanel);
    EXPECT_EQ(CallsText(s.calls), "");  // no window frame
    const uint16_t tinted = At(300, 86);
    EXPECT_NE(tinted, kGround);
    for (int x = 230; x < 426; ++x) {
        const bool inside = x >= 236 && x < 420;
        ASSERT_EQ(At(x, 85), kGround) << x;
        ASSERT_EQ(At(x, 86), inside ? tinted : kGround) << x;
        ASSERT_EQ(At(x, 87), inside ? tinted : kGround) << x;
    }
}

}  // namespace
}  // namespace hud_film
