// The party's plain attack after the defence: the special 0x4 of the
// attacker counts it two and a half times, a frozen target (a freeze effect
// node) takes it twice, and both together five times.
#include "battle/role/effect_node.h"
#include "base/memory.h"
#include "tests/battle/manrole/resolve_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class HitDoublersPinTest : public ResolvePinTest {};

// Power 150 at level 0 rolls 2: 153 - 37 = 116, no element.
TEST_F(HitDoublersPinTest, TheSpecialAndTheFreezeMultiplyTheHit) {
    struct Case {
        const char* what;
        uint32_t statusDword;
        uint32_t node;
        int16_t hit;
    };
    const Case cases[] = {
        {"plain", 0, 0, 116},
        {"special 0x4: 116 x 5 / 2", 0x4, 0, 290},
        {"other specials", 0x2 | 0x8 | 0x40, 0, 116},
        {"frozen: twice", 0, resolve::kNodeFreeze, 232},
        {"stunned (another node): plain", 0, 0x1, 116},
        {"both: 290 x 2", 0x4, resolve::kNodeFreeze, 580},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(150, 0);
        m.statusDword = c.statusDword;
        MonRole& e = EnemyTarget(37);
        if (c.node != 0) {
            auto* n = static_cast<EffectNode*>(AllocZero(int(sizeof(EffectNode))));
            ASSERT_NE(n, nullptr);
            n->kind = c.node;
            e.effects = n;
        }
        ScriptRandom({2});
        EXPECT_EQ(m.ResolveManRoleAction(&e, nullptr, nullptr), c.hit);
        EXPECT_EQ(ShownSprite(e), resolve::kDigitsDamage);
        if (c.node != 0) e.RemoveRoleEffect(c.node);
    }
}

}  // namespace
