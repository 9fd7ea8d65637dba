// The action timer call by call: it runs down by the action's rate, is done
// on the call it reaches 0 (a call that leaves 1 is not), stands while the
// role is held or its command is chosen, and stops for a defeated role but
// for the spirit's.
#include <vector>

#include "tests/battle/role/role_fixture.h"

namespace {

using ActionTimerPins = RoleTest;

TEST_F(ActionTimerPins, EachCallOfTheTimer) {
    struct Step {
        uint32_t result;
        uint16_t timer;
        uint16_t running, done;
    };
    const struct {
        const char* what;
        uint16_t start, rate;
        uint16_t status;
        uint32_t out, defeated, spirit;
        std::vector<Step> steps;
    } cases[] = {
        {"by 1000", 2400, 1000, 0, 0, 0, 0, {{0, 1400, 1, 0}, {0, 400, 1, 0}, {1, 0, 0, 1}}},
        {"to exactly 0", 2000, 1000, 0, 0, 0, 0, {{0, 1000, 1, 0}, {1, 0, 0, 1}}},
        {"one left", 2001, 1000, 0, 0, 0, 0, {{0, 1001, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}}},
        {"held", 2400, 1000, kStatusHeld, 0, 0, 0, {{0, 2400, 7, 7}, {0, 2400, 7, 7}}},
        {"held by the second hold", 2400, 1000, kStatusHeld2, 0, 0, 0, {{0, 2400, 7, 7}}},
        {"another status", 2400, 1000, kStatusBanner, 0, 0, 0, {{0, 1400, 1, 0}}},
        {"defeated", 2400, 1000, 0, 0, 1, 0, {{0, 0, 0, 7}}},
        {"out", 2400, 1000, 0, 1, 0, 0, {{0, 0, 0, 7}}},
        {"the defeated spirit", 2400, 1000, 0, 0, 1, 1, {{0, 1400, 1, 0}}},
        {"no rate", 2400, 0, kStatusHeld, 0, 0, 0, {{1, 0, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MonRole& e = Enemy(0);
        e.action.word24 = c.rate;
        e.actionTimer = c.start;
        e.actionTimerRunning = 7;
        e.actionTimerDone = 7;
        e.commandChosen = 0;
        e.status = c.status;
        e.out = c.out;
        e.defeated = c.defeated;
        e.spirit = c.spirit;
        for (size_t k = 0; k < c.steps.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(e.StepActionTimer(), c.steps[k].result);
            EXPECT_EQ(e.actionTimer, c.steps[k].timer);
            EXPECT_EQ(e.actionTimerRunning, c.steps[k].running);
            EXPECT_EQ(e.actionTimerDone, c.steps[k].done);
        }
        e.status = 0;
        e.out = e.defeated = e.spirit = 0;
    }
    MonRole& e = Enemy(0);
    e.action.word24 = 1000;
    e.actionTimer = 2400;
    e.actionTimerRunning = 7;
    e.commandChosen = 1;
    EXPECT_EQ(e.StepActionTimer(), 0u);
    EXPECT_EQ(e.actionTimer, 2400);
    EXPECT_EQ(e.actionTimerRunning, 7);
}

}  // namespace
