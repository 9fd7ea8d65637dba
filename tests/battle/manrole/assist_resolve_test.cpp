// A party magic that lays an assist on its target does that alone: the
// assist is on the target and nothing is dealt (-1), unless the magic also
// brings a regeneration, which then heals as usual.
#include "tests/battle/manrole/resolve_fixture.h"
#include "tests/battle/role/scripted_random.h"

namespace {

class AssistResolvePinTest : public ResolvePinTest {};

TEST_F(AssistResolvePinTest, AnAssistIsLaidAndDealsNothing) {
    struct Case {
        const char* what;
        int16_t life;
        int16_t amount;
    };
    const Case cases[] = {
        {"an assist alone", 0, -1},
        {"an assist with a heal of 40", 40, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        ManRole& m = Attacker(0, 0, 2);
        m.action = battle_rules::Assist(0x1000000, 5);
        m.action.value = 60;
        m.regenAmount[0] = c.life;
        ManRole& ally = PartyTarget(0);
        ScriptRandom({});
        EXPECT_EQ(m.ResolveManRoleAction(&ally, nullptr, nullptr), c.amount);
        EXPECT_NE(battle_rules::NodeOf(ally, 0x1000000), nullptr);
    }
}

}  // namespace
