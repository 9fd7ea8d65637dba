// The opening draws the battle once for its new picture (the HUD strip at
// (0, 384) among it) and, for kinds 0 and 2, once more for the wipe.
#include "tests/battle/script/script_op_fixture.h"

#include "base/input.h"
#include "battle/battle_start.h"
#include "draw/act_pack.h"
#include "draw/tsw_pack.h"
#include "tests/support/draw_recorder.h"
#include "tools/act_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"

namespace script_ops {
namespace {

// Writes the sample's system pictures and acts as all_sys.tsw and all_sys.act in the install
// folder, points the pack path there and opens the picture packs; the tear-down resets both pack
// sets so the next test starts without them.
class OpeningDrawTest : public ScriptPinTest {
protected:
    void SetUp() override {
        ScriptPinTest::SetUp();
        ResetTswPacks();
        ResetActPacks();
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.tsw").c_str(), BuildTswPack(SystemPictures())));
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.act").c_str(), BuildActPack(SystemActs())));
        ASSERT_NE(MakePackPath(install_.Path().c_str()), nullptr);
        OpenTswPacks();
    }
    void TearDown() override {
        ResetTswPacks();
        ResetActPacks();
        ScriptPinTest::TearDown();
    }
};

TEST_F(OpeningDrawTest, TheOpeningDrawsTheBattleForItsPictures) {
    const struct {
        int kind;
        // strips is how many times picture 9077 is drawn over the whole opening: once by the
        // start, and once more for the wipe of kinds 0 and 2.
        size_t strips;
    } cases[] = {{0, 2}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        LoadBattleScene(1);
        DrawRecorder rec;
        StartBattle(c.kind);
        ASSERT_EQ(rec.Count(9077), 1u);
        EXPECT_EQ(rec.Of(9077)[0].x, 0);
        EXPECT_EQ(rec.Of(9077)[0].y, 384);
        // Steps until the opening reports it is done; the 500-frame cap makes a stuck opening fail
        // the checks below instead of hanging the test.
        for (int frames = 0; StepBattleOpening() == 0 && frames < 500; ++frames) {
        }
        EXPECT_EQ(rec.Count(9077), c.strips);
        for (const DrawCallInfo& d : rec.Of(9077)) {
            EXPECT_EQ(d.x, 0);
            EXPECT_EQ(d.y, 384);
        }
        EXPECT_EQ(IsBattleOpeningRunning(), 0);
    }
}

}  // namespace
}  // namespace script_ops
