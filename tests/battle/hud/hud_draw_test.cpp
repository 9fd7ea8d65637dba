// The charge gauge's fill is clipped to the column of its frame, n sixths
// of it up from the bottom; a scene sprite whose act gives no picture is
// given up (its number cleared) and draws nothing.
#include <vector>

#include "battle/hud/battle_hud.h"
#include "draw/draw_kernel.h"
#include "tests/battle/hud/hud_screen_fixture.h"
#include "tests/support/draw_recorder.h"

namespace {

class HudDrawPins : public HudScreenTest {
protected:
    HudDrawPins() : HudScreenTest("hud-draw-pins") {}

    static std::vector<ClipRect>* fillClips_;
    // The clip each draw of the gauge's fill (frame 2) is drawn under.
    static void Watch(const DrawCallInfo& d) {
        if (d.number == 9082 && d.frame == 2) fillClips_->push_back(gClip);
    }
};
std::vector<ClipRect>* HudDrawPins::fillClips_ = nullptr;

TEST_F(HudDrawPins, TheChargeGaugesFillIsClippedToItsColumn) {
    const PicFrame* f0 = GetTswPicture(9082, 0);
    const PicFrame* f2 = GetTswPicture(9082, 2);
    ASSERT_NE(f0, nullptr);
    ASSERT_NE(f2, nullptr);
    const int h0 = f0->height, h2 = f2->height, w2 = f2->width;
    ASSERT_GT(w2, 8);
    const struct {
        int n, style;
        int bottom, shown;
    } cases[] = {
        {3, 6, 50 + h0 - 2 + h2, 3 * (h2 / 6)},
        {6, 6, 50 + h0 - 2 + h2, 6 * (h2 / 6)},
        {2, 0, 50 + h0 - 2 + h2 - 32, 2 * (h2 / 6)},
        {5, 4, 50 + h0 - 2 + h2 - 32, 5 * ((h2 - 32) / 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << " " << c.style);
        std::vector<ClipRect> clips;
        fillClips_ = &clips;
        gDrawCallWatcher = &Watch;
        DrawChargeGauge(100, 50, c.n, c.style);
        gDrawCallWatcher = nullptr;
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].left, 104);
        EXPECT_EQ(clips[0].width, w2);
        EXPECT_EQ(clips[0].top, c.bottom - c.shown);
        EXPECT_EQ(clips[0].height, c.shown);
        EXPECT_EQ(gClip.left, 0);
        EXPECT_EQ(gClip.width, 640);
    }
}

TEST_F(HudDrawPins, ASceneSpriteWithoutPicturesIsGivenUp) {
    SceneSprite sprite{};
    LoadSceneSprite(&sprite, 300, 200, 9199, 0);  // no such act
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_EQ(sprite.number, 0);
    DrawRecorder drawn;
    EXPECT_EQ(DrawSceneSprite(&sprite), 1);
    ShadeSceneSprite(&sprite, 10);
    EXPECT_TRUE(drawn.calls.empty());
    FreeSceneSprite(&sprite);
}

}  // namespace
