// The battle frame's drawing with the sample's HUD pictures: what is drawn,
// where, and in which order (the HUD strip, the commanding ally's frame
// over it, the pointer last).
#include "tests/battle/script/script_op_fixture.h"

#include "base/input.h"
#include "battle/battle_frame.h"
#include "battle/input/input_state.h"
#include "draw/act_pack.h"
#include "draw/tsw_pack.h"
#include "tests/support/draw_recorder.h"
#include "tools/act_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"
#include "world/walk/key_state.h"

namespace script_ops {
namespace {

class FrameDrawTest : public ScriptPinTest {
protected:
    void SetUp() override {
        ScriptPinTest::SetUp();
        ResetTswPacks();
        ResetActPacks();
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.tsw").c_str(), BuildTswPack(SystemPictures())));
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.act").c_str(), BuildActPack(SystemActs())));
        ASSERT_NE(MakePackPath(install_.Path().c_str()), nullptr);
        OpenTswPacks();
        ResetInput();
        LoadBattleScene(1);
        for (AttackOrderEntry& e : gAttackOrder) e = EmptyOrderEntry();
        gCurRole = EmptyOrderEntry();
        GetCom = 1;
    }
    void TearDown() override {
        ResetInput();
        ResetTswPacks();
        ResetActPacks();
        ScriptPinTest::TearDown();
    }
    // The pictures drawn at or below the field's bottom row, and the pointers.
    static std::vector<DrawCallInfo> Hud(const DrawRecorder& d) {
        std::vector<DrawCallInfo> out;
        for (const DrawCallInfo& c : d.calls)
            if (c.number == 9077 || c.number == 9119 || (c.number >= 9100 && c.number <= 9107)) out.push_back(c);
        return out;
    }
};

TEST_F(FrameDrawTest, TheHudStripThenTheAllysFrameThenThePointer) {
    const struct {
        int32_t sel;
        int allyX;  // -1: no ally frame
        uint16_t pointer;
    } cases[] = {{0, -1, 9100}, {20, 239, 9102}};  // a member choosing: its panel opens, the panels' pointer
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sel);
        SEL = c.sel;
        fMenu = 0;
        gKeyInput.mouseX = 300;
        gKeyInput.mouseY = 150;
        gFrame.idleCursor = 0;
        gFrame.clickWord = 0;
        DrawRecorder rec;
        BattleFrame();
        const std::vector<DrawCallInfo> hud = Hud(rec);
        ASSERT_FALSE(hud.empty());
        EXPECT_EQ(hud.front().number, 9077);
        EXPECT_EQ(hud.front().x, 0);
        EXPECT_EQ(hud.front().y, 384);
        EXPECT_EQ(rec.Count(9077), 1u);
        size_t at = 1;
        if (c.allyX >= 0) {
            ASSERT_GT(hud.size(), at);
            EXPECT_EQ(hud[at].number, 9119);
            EXPECT_EQ(hud[at].x, c.allyX);
            EXPECT_EQ(hud[at].y, 384);
            ++at;
        } else {
            EXPECT_EQ(rec.Count(9119), 0u);
        }
        ASSERT_FALSE(rec.calls.empty());
        const DrawCallInfo& last = rec.calls.back();
        EXPECT_EQ(last.number, c.pointer);
    }
}

}  // namespace
}  // namespace script_ops
