// The end of a script resets every role in the fight for the next battle
// (and no role past the fight's counts); a head comes in with its act
// record reset.
#include "tests/battle/script/script_trace_fixture.h"

#include "world/map/map_effects.h"

namespace script_trace {
namespace {

TEST_F(TraceTest, TheEndResetsTheRolesInTheFight) {
    for (const char* line : {"end", "fight 0"}) {
        SCOPED_TRACE(line);
        Load(std::string("battle 1\n  ") + line + "\n  end\n");
        Role* roles[] = {&gMonRoles[0], &gMonRoles[1], &gManRoles[0], &gMonRoles[2], &gManRoles[1]};
        for (Role* r : roles) {
            r->scriptAct = 5;
            r->target = 3;
            r->fadeCounter = 2;
        }
        for (int i = 0; i < 4 && FigScriptState().running; ++i) RunFightScript();
        ASSERT_FALSE(FigScriptState().running);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const bool inFight = i < 3;
            EXPECT_EQ(roles[i]->scriptAct, inFight ? 0 : 5);
            EXPECT_EQ(roles[i]->target, inFight ? -1 : 3);
            EXPECT_EQ(roles[i]->fadeCounter, inFight ? 15 : 2);
        }
    }
}

TEST_F(TraceTest, AHeadComesInWithItsActRecordReset) {
    gRoleHeads.clear();
    LoadOne("headin 9040 3 100 10");
    RunFightScript();
    ASSERT_EQ(gRoleHeads.size(), 1u);
    EXPECT_EQ(gRoleHeads[0].act.savedAct, -1);
    EXPECT_EQ(gRoleHeads[0].act.savedQq, -1);
    EXPECT_EQ(gRoleHeads[0].act.savedDir, -1);
}

}  // namespace
}  // namespace script_trace
