// An action with flag 14 shows the target's element percentages on the
// HUD's panel when it hits: the target's name and its five values, the
// panel's bit raised and the menus shut; without the flag nothing of it.
#include <cstring>

#include "battle/hud/hud_state.h"
#include "tests/battle/action/action_fixture.h"

namespace {

class PercentPanelPins : public ActionTest {};

TEST_F(PercentPanelPins, FlagFourteenShowsTheTargetsPercentages) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        ResetBattleServices();
        ResetActionState();
        gHud = HudState{};
        ManRole& m = Member(0, 0);
        ManRole& t = Member(1, 1);
        t.name = "target";
        const int8_t values[5] = {10, -20, 30, 0, 100};
        for (int e = 0; e < 5; ++e) t.SetElementPercent(e, values[e]);
        if (flag) m.action.flags |= 1u << 14;
        gBattleUiFlags = 0;
        fMenu = 4;
        ResolveTargetHit(&t, &m, 1, 1);
        EXPECT_EQ(gBattleUiFlags & kUiPercentPanel, flag ? uint32_t(kUiPercentPanel) : 0u);
        EXPECT_EQ(fMenu, flag ? 0 : 4);
        EXPECT_STREQ(gHud.percentName, flag ? "target" : "");
        for (int e = 0; e < 5; ++e) EXPECT_EQ(gHud.percentValues[e], flag ? values[e] : 0) << e;
    }
    fMenu = 0;
    gBattleUiFlags = 0;
}

}  // namespace
