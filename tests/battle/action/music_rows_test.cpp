// Which rows duck the music while they run: magic, the techniques, the
// group technique and the special techniques; an item, an attack or a
// skill leaves it.
#include "base/settings.h"
#include "tests/battle/action/perform_rows_fixture.h"

namespace {

class MusicRowsPins : public BeastRowsTest {
protected:
    void SetUp() override {
        BeastRowsTest::SetUp();
        volume_ = gMusicVolume;
        gMusicVolume = 11;
    }
    void TearDown() override {
        gMusicVolume = volume_;
        gMusicLevel = -1;
        BeastRowsTest::TearDown();
    }
    uint32_t volume_ = 0;
};

TEST_F(MusicRowsPins, TheRowsThatDuckTheMusic) {
    struct Case {
        uint16_t code;
        int32_t level;  // after the first frame
    };
    const Case cases[] = {{2, 10}, {3, -1}, {4, 10}, {22, 10}, {400, 10}, {404, 10}, {1, -1}, {38, -1}, {23, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ResetBattleServices();
        ResetActionState();
        gFakes = {};
        for (FakeKind& f : gFakes) f.frames = 3;
        MemberOn(c.code, 1000);
        gActionFlags = 0;
        gMusicLevel = -1;
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(gMusicLevel, c.level);
        gActionFlags = 0;
    }
}

// Magic or an item whose running bit was lost before its action ended
// raises it again on its next frame, and runs on.
TEST_F(MusicRowsPins, ALostHandOffIsRaisedAgain) {
    for (uint16_t code : {uint16_t(2), uint16_t(3)}) {
        SCOPED_TRACE(code);
        ResetBattleServices();
        ResetActionState();
        ManRole& m = MemberOn(code, 1000);
        gActionFlags = 0;
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(gActionFlags, uint32_t(kActionRunning));
        gActionFlags = 0;
        EXPECT_EQ(ApplyBattleCommand(0, 0), 0);
        EXPECT_EQ(gActionFlags, uint32_t(kActionRunning));
        EXPECT_EQ(m.command, code);
        gActionFlags = 0;
    }
}

}  // namespace
