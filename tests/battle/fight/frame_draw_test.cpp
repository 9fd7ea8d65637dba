// The battle frame's drawing with the sample's HUD pictures: what is drawn,
// where, and in which order (the HUD strip, the commanding ally's frame
// over it, the pointer last).
#include "tests/battle/fight/sample_packs_fixture.h"

#include <algorithm>
#include <vector>

#include "base/input.h"
#include "battle/battle_frame.h"
#include "battle/input/input_state.h"
#include "world/dialog/story_timer.h"
#include "tests/support/draw_recorder.h"
#include "world/walk/key_state.h"

namespace script_ops {
namespace {

class FrameDrawTest : public SamplePacksTest {
protected:
    void SetUp() override {
        SamplePacksTest::SetUp();
        ResetInput();
        LoadBattleScene(1);
        for (AttackOrderEntry& e : gAttackOrder) e = EmptyOrderEntry();
        gCurRole = EmptyOrderEntry();
        GetCom = 1;
    }
    void TearDown() override {
        ResetInput();
        SamplePacksTest::TearDown();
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

// The countdown of story flag 74 is drawn over the field from (10, 8),
// after the HUD and before the pointer, as the story draws it.
TEST_F(FrameDrawTest, TheFrameDrawsTheCountdownBeforeThePointer) {
    SEL = 0;
    fMenu = 0;
    gKeyInput.mouseX = 300;
    gKeyInput.mouseY = 150;
    gFrame.idleCursor = 0;
    gFrame.clickWord = 0;
    SetFlag(kFlagCountdownArmed);
    gFlagCountdown = (60 + 5) * 30;  // 1:05
    std::vector<DrawCallInfo> timer;
    {
        ResetStoryTimer();
        DrawRecorder rec;
        ASSERT_EQ(DrawStoryTimer(10, 8, 1), 4);
        timer = rec.calls;
    }
    ASSERT_EQ(timer.size(), 4u);
    EXPECT_EQ(timer[0].number, 9078);
    EXPECT_EQ(timer[0].frame, 1);
    ResetStoryTimer();
    DrawRecorder rec;
    BattleFrame();
    const auto same = [](const DrawCallInfo& a, const DrawCallInfo& b) {
        return a.number == b.number && a.frame == b.frame && a.x == b.x && a.y == b.y && a.flags == b.flags &&
               a.alpha == b.alpha;
    };
    const auto at = std::search(rec.calls.begin(), rec.calls.end(), timer.begin(), timer.end(), same);
    ASSERT_NE(at, rec.calls.end());
    size_t hud = 0;
    for (size_t i = 0; i < rec.calls.size(); ++i)
        if (rec.calls[i].number == 9077) hud = i;
    EXPECT_GT(size_t(at - rec.calls.begin()), hud);
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls.back().number, 9100);
    EXPECT_LT(size_t(at - rec.calls.begin()) + timer.size(), rec.calls.size());
    // Hidden by flag 76: not drawn.
    SetFlag(kStoryTimerHidden);
    rec.Clear();
    BattleFrame();
    EXPECT_EQ(rec.Count(9078) , 0u);
    ClearFlag(kStoryTimerHidden);
    ClearFlag(kFlagCountdownArmed);
}

}  // namespace
}  // namespace script_ops
