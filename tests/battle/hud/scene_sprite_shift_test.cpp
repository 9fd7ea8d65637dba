// A scene sprite's frames are shifted once, when it is loaded, by 640 /
// divisor pixels to the right (the row wraps round); a divisor of 0 or
// below, or one above 640, leaves them as they are.
#include <cstring>
#include <vector>

#include "battle/hud/battle_hud.h"
#include "draw/frame_scroll.h"
#include "draw/tsw_pack.h"
#include "tests/battle/hud/hud_film_fixture.h"

namespace hud_film {
namespace {

class SceneSpriteShift : public HudFilmTest {
protected:
    // Act 9155: one still frame of the HUD's base strip (a picture whose
    // rows are plain runs, so it can be shifted).
    void AddArt(std::vector<TswEntryData>& pictures, std::vector<PackEntryData>& acts) override {
        HudFilmTest::AddArt(pictures, acts);
        acts.push_back({155, BuildActData({ActStreamData{true, ActWords("SD 3 RF 9077 PA 0 ED PA 0 OV")}})});
    }
};

TEST_F(SceneSpriteShift, TheFramesShiftBy640OverTheDivisor) {
    const PicFrame* cached = GetTswPicture(9077, 0);
    ASSERT_NE(cached, nullptr);
    ASSERT_TRUE(IsScrollableRle(cached->data, cached->size));
    struct Case {
        int divisor, shift;
    };
    const Case cases[] = {{0, 0}, {-1, 0}, {1, 640}, {2, 320}, {3, 213}, {7, 91}, {640, 1}, {641, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        SceneSprite sprite{};
        LoadSceneSprite(&sprite, 30, 40, 9155, c.divisor);
        ASSERT_EQ(sprite.frameCount, 1);
        EXPECT_EQ(sprite.x, 30);
        EXPECT_EQ(sprite.y, 40);
        EXPECT_EQ(sprite.number, 9155);
        EXPECT_EQ(sprite.framePic[0], 9077);
        EXPECT_EQ(sprite.frameIndex[0], 0);
        std::vector<uint8_t> want(cached->data, cached->data + cached->size);
        if (c.shift != 0) ASSERT_EQ(ConvertRlePic(want.data(), want.size(), kScrollRight, c.shift), 1);
        ASSERT_EQ(sprite.frames[0].size, cached->size);
        EXPECT_EQ(std::memcmp(sprite.frames[0].data, want.data(), want.size()), 0);
        FreeSceneSprite(&sprite);
    }
}

}  // namespace
}  // namespace hud_film
