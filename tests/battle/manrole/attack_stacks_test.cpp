// The stacks an attacker has raised multiply its plain attack's power (by
// the stacks + 1, before the roll) and are spent by the hit; no stacks (or
// a count below 0) leave the power and the count as they are.
#include "tests/battle/manrole/resolve_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class AttackStacksPinTest : public ResolvePinTest {};

// Power 150 at level 0, roll 2 (+3), defence 37.
TEST_F(AttackStacksPinTest, TheStacksMultiplyThePowerAndAreSpent) {
    struct Case {
        const char* what;
        int16_t stacks;
        int16_t hit;
        int16_t stacksAfter;
    };
    const Case cases[] = {
        {"none: 153 - 37", 0, 116, 0},
        {"below 0: as none, kept", -1, 116, -1},
        {"one: 300 + 3 - 37", 1, 266, 0},
        {"two: 450 + 3 - 37", 2, 416, 0},
        {"four: 750 + 3 - 37", 4, 716, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(150, 0);
        m.stackCount = c.stacks;
        MonRole& e = EnemyTarget(37);
        ScriptRandom({2});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
        EXPECT_EQ(m.stackCount, c.stacksAfter);
    }
}

}  // namespace
