// A flown act asked for with a block or a slot out of range is refused on
// its own account: each bad argument alone ends the call at once, with one
// trace naming both, nothing drawn and no flight started.
#include <string>

#include "battle/role/role_act.h"
#include "platform/headless/headless.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

class ActRecordRangeTest : public RoleScreenTest {
protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        Acts({{40, "SD 0 XY 4 40 RF 1 PA 0 ED OV"}});
    }
};

TEST_F(ActRecordRangeTest, EachBadArgumentAloneIsRefused) {
    struct Case {
        int block, slot;
        const char* trace;
    };
    const Case cases[] = {
        {-1, 1, "PlayActRecord: block -1 or slot 1 out of range"},
        {kRoleActBlocks, 1, "PlayActRecord: block 20 or slot 1 out of range"},
        {int(kActPerform), -1, "PlayActRecord: block 1 or slot -1 out of range"},
        {int(kActPerform), kScreenEffectSlots, "PlayActRecord: block 1 or slot 4 out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        ResetBattleServices();
        ManRole& m = PlacedMember(0, 500, 300);
        MonRole& e = PlacedEnemy(0, 100, 300);
        ASSERT_TRUE(StartBlockAct(&m.acts[kActPerform], kRoleSprite, 40));
        const size_t before = HeadlessTraces().size();
        DrawRecorder drawn;
        EXPECT_EQ(m.PlayActRecord(&e, c.block, c.slot, kRoleSprite, 500, 300, 1, 0, 0), 1);
        EXPECT_TRUE(drawn.calls.empty());
        ASSERT_EQ(HeadlessTraces().size(), before + 1);
        EXPECT_EQ(HeadlessTraces().back(), c.trace);
        for (int s = 0; s < kScreenEffectSlots; ++s) EXPECT_EQ(m.flyStarted[s], 0u);
        EXPECT_EQ(m.acts[kActPerform].rec.act, kRoleSprite);
    }
}

}  // namespace
