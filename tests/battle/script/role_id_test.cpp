// Which role words name a combatant of the fight (enemies 0 and 1, member
// 20 here): the others are one trace with the word and the offset each.
#include "tests/battle/script/script_trace_fixture.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, RoleWordsNameOnlyTheFightsCombatants) {
    const struct {
        int role;
        bool named;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}, {19, false}, {20, true}, {21, false}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        LoadOne("turn " + std::to_string(c.role));
        const int64_t at = FigScriptState().pc;
        for (uint32_t i = 0; i < gBattleMonCount; ++i) gMonRoles[i].facing = 0;
        gManRoles[0].facing = 0;
        const size_t traces = HeadlessTraces().size();
        EXPECT_EQ(Call(), "46/0 [] L1 S0 =1");
        const std::string want = "battle script: role " + std::to_string(c.role) + " at offset " +
                                 std::to_string(at) + " is not in the fight";
        if (c.named) {
            EXPECT_EQ(HeadlessTraces().size(), traces);
            EXPECT_EQ(RoleById(c.role)->facing, 1u);
        } else {
            ASSERT_EQ(HeadlessTraces().size(), traces + 1);
            EXPECT_EQ(HeadlessTraces().back(), want);
            EXPECT_EQ(gMonRoles[0].facing + gMonRoles[1].facing + gManRoles[0].facing, 0u);
        }
    }
}

}  // namespace
}  // namespace script_trace
