// A scripted enemy action on a party role that is out: another member that
// fits (standing, no guard, not flagged) is drawn; with none the word stays.
#include "tests/battle/script/script_op_fixture.h"

#include "battle/role/mon_battle.h"

namespace script_ops {
namespace {

TEST_F(ScriptPinTest, AnEnemysPartyTargetMovesToAMemberThatFits) {
    const struct {
        int target;
        bool out0, out1, flag1, guard1;
        int want;  // -1: either member
    } cases[] = {
        {20, false, false, false, false, 0}, {21, false, false, false, false, 1}, {20, true, false, false, false, 1},
        {21, false, true, false, false, 0},  {20, true, true, false, false, 0},   {21, true, true, false, false, 1},
        {20, true, false, true, false, 0},   {20, true, false, false, true, 0},   {22, false, false, false, false, -1},
        {22, true, false, false, false, 1},  {29, false, true, false, false, 0},
    };
    SetFlag(31);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " out " << c.out0 << c.out1 << " flag " << c.flag1 << " guard "
                                        << c.guard1);
        for (int m = 0; m < 2; ++m) {  // a member put out stays out in its record
            gMemberStats[m] = MemberStats{};
            gMemberStats[m].gauge[0] = gMemberStats[m].gaugeMax[0] = 200;
            gMemberStats[m].stat[3] = 30;
        }
        LoadOne("attack 1 " + std::to_string(c.target));
        ASSERT_EQ(gBattleManCount, 2u);
        if (c.out0) gManRoles[0].SetOut(1);
        if (c.out1) gManRoles[1].SetOut(1);
        gManRoles[1].spareFlag = c.flag1 ? 1 : 0;
        gManRoles[1].guard = c.guard1 ? 1 : 0;
        gMonBattle.triggerHold = 1;
        RunFightScript();
        gMonBattle.triggerHold = 0;
        const int got = gMonScriptTarget[1] & 0xFF;
        if (c.want >= 0) EXPECT_EQ(got, c.want);
        else EXPECT_TRUE(got == 0 || got == 1) << got;
        EXPECT_EQ(gMonScriptTarget[1] & 0xFF00, 0x8000);
        gManRoles[1].spareFlag = 0;
        gManRoles[1].guard = 0;
    }
}

}  // namespace
}  // namespace script_ops
