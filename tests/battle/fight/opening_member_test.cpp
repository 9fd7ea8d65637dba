// The opening member when every draw lands on slot 0 and it is out: the
// search moves on slot by slot upwards to the first standing member.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/battle_start.h"
#include "tests/battle/role/scripted_random.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, EveryDrawOnAnOutMemberOpensTheNextSlotUp) {
    SetFlag(31);
    SetFlag(32);
    SetFlag(33);
    struct Case {
        int out;  // the members out, as a mask of slots
        int opening;
    } cases[] = {
        {0x1, 1},
        {0x3, 2},
        {0x7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        for (int m = 0; m < 4; ++m) gMemberStats[m].gauge[0] = (c.out >> m) & 1 ? 0 : 200;
        ScriptRandom({});  // every draw gives slot 0
        LoadBattleScene(1);
        ASSERT_EQ(gBattleManCount, 4u);
        EXPECT_EQ(int(gOpeningSlot), c.opening);
    }
}

}  // namespace
}  // namespace script_ops
