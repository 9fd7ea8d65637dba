// A summoned guard whose gauge fills weighs the standing enemies' average
// level (whole levels, the fallen left out) against its own.
#include <vector>

#include "battle/turn/turn_state.h"
#include "battle/turn/turn_steps.h"
#include "tests/battle/role/rules_fixture.h"
#include "tests/battle/role/role_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class GuardTurnPinsTest : public NoGuardsTest<RoleTest> {};

TEST_F(GuardTurnPinsTest, TheGuardWeighsTheStandingEnemiesAverageLevel) {
    struct Case {
        const char* what;
        std::vector<uint16_t> levels;
        int outIndex;  // -1 none
        uint16_t command;
    };
    // Guard level 10; both rolls 84: below 85 (20 levels up) it gives up,
    // never below 50 or 20.
    const Case cases[] = {
        {"one at 30", {30}, -1, 17},
        {"29 and 31", {29, 31}, -1, 17},
        {"29 and 30: 29", {29, 30}, -1, 1},
        {"30 and a fallen 0", {30, 0}, 1, 17},
        {"a fallen 0 and 30", {0, 30}, 0, 17},
        {"one at 29", {29}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleServices();
        gOpeningSlot = 0x80;
        gGaugeFull = 14;
        Member(0, 0);
        ManRole& g = Member(1, 1);
        g.member = 0;
        g.guard = 1;
        g.stats->level = 10;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            MonRole& e = Enemy(int(i));
            SetObjWordAt(e.objRecord, mon::kLevel, c.levels[i]);
            if (int(i) == c.outIndex) e.out = 1;
        }
        gLastPlayerTarget = c.outIndex == 0 ? 2 : 1;  // a standing enemy: no draw
        gBattleLive = 1;
        gCurRole.id = -1;
        Stop = mStop = 0;
        g.gauge = uint16_t(gGaugeFull);
        ScriptRandom({84, 84});
        RunPartyMemberStep(1);
        EXPECT_EQ(g.GetCommand(), c.command);
    }
}

}  // namespace
