// A summoned guard's set-up reads whether its sprite set has act 38, and
// leaves the block it probed with empty.
#include "tests/battle/role/enemy_fixture.h"
#include "tools/mon_writer.h"

namespace perform_trace {
namespace {

// Checks that SetupGuardRole records in noAct38 whether the packed act table of the slot's sprite
// set holds act 38, empties the second act block and takes the set's id and life. Of the two
// registered sets, one packs act 38 and the other only act 36, and both cases reuse party role 2.
constexpr uint16_t kWithAct38 = 2001, kWithoutAct38 = 2002;

class GuardSetupPins : public EnemyTest {};

TEST_F(GuardSetupPins, TheGuardKnowsWhetherItHasAct38) {
    MonsterSpec spec;
    spec.life = 300;
    Table({{kWithAct38, MonsterRecordBytes("Ward", spec)}, {kWithoutAct38, MonsterRecordBytes("Wisp", spec)}});
    Pack("all_char.act", {{kWithAct38, Entry({{38, "SD 0 PA 0 ED O2"}})},
                          {kWithoutAct38, Entry({{36, "SD 0 PA 0 ED O2"}})}});
    const struct {
        uint16_t id;
        uint32_t noAct38;
    } cases[] = {{kWithAct38, 0}, {kWithoutAct38, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ManRole& r = gManRoles[2];
        // Filling the second block first lets Empty() prove that set-up cleared it.
        r.acts[kActSecond].rec.act = 5;
        BattleSlot s{};
        s.spriteSet = c.id;
        s.side = 1;
        EXPECT_EQ(r.SetupGuardRole(&s), 0);
        EXPECT_EQ(r.noAct38, c.noAct38);
        EXPECT_TRUE(r.acts[kActSecond].Empty());
        EXPECT_EQ(r.spriteSet, c.id);
        // 300 is the spec.life given to both records.
        EXPECT_EQ(r.stats->gauge[0], 300);
    }
}

}  // namespace
}  // namespace perform_trace
