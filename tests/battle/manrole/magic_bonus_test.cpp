// The magic bonus at its bound: a spell of any value above 0, 1 too, takes
// the bonus of its roll plus one before the target's element percentages;
// a spell of value 0 takes none.
#include "tests/battle/manrole/resolve_fixture.h"

namespace {

// Magic (command 2) of metal at level 0 on an enemy of defence 0 and
// wood 50, every roll 0: value 1 becomes 2 and the wood takes it to 3.
TEST_F(ResolvePinTest, TheMagicBonusFromValueOne) {
    struct Case {
        uint32_t value;
        int16_t hit;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 3}, Case{2, 4}, Case{3, 6}}) {
        SCOPED_TRACE(c.value);
        Fresh();
        ManRole& m = Attacker(0, 0, 2);
        m.action.value = c.value;
        m.action.element = 1;
        MonRole& e = EnemyTarget(0, {0, 50, 0, 0, 0});
        ScriptRandom({});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
    }
}

}  // namespace
