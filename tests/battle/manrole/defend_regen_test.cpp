// A defending (turn-over) target takes a third off an element hit only when
// the action brings no life regeneration: a spirit or stamina regeneration
// alone leaves the third taken off, a life one gives its heal whole.
#include "tests/battle/manrole/resolve_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class DefendRegenPinTest : public ResolvePinTest {};

// Power 150 at level 0 rolls 2: 153 - 37 = 116; element 7 defending: 78.
TEST_F(DefendRegenPinTest, TheThirdOffByTheRegeneration) {
    struct Case {
        const char* what;
        int16_t regen[3];
        uint32_t turnOver;
        int16_t hit;
        uint16_t digits;
    };
    const Case cases[] = {
        {"no regeneration", {0, 0, 0}, 1, 78, resolve::kDigitsDamage},
        {"spirit only", {0, 5, 0}, 1, 78, resolve::kDigitsDamage},
        {"stamina only", {0, 0, 5}, 1, 78, resolve::kDigitsDamage},
        {"spirit only, not defending", {0, 5, 0}, 0, 116, resolve::kDigitsDamage},
        {"life: its heal whole", {30, 0, 0}, 1, -30, resolve::kDigitsHeal},
        {"life 1: its heal whole", {1, 0, 0}, 1, -1, resolve::kDigitsHeal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(150, 0);
        m.action.element = 7;
        for (int i = 0; i < 3; ++i) m.regenAmount[i] = c.regen[i];
        MonRole& e = EnemyTarget(37);
        e.turnOver = c.turnOver;
        ScriptRandom({2});
        uint16_t spirit = 99, stamina = 99;
        EXPECT_EQ(m.ResolveManRoleAction(&e, &spirit, &stamina), c.hit);
        EXPECT_EQ(spirit, 0);
        EXPECT_EQ(stamina, 0);
        EXPECT_EQ(ShownSprite(e), c.digits);
    }
}

}  // namespace
