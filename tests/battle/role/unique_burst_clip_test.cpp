// The unique enemy's burst (state 101) and tremble (state 100) in detail:
// the clip each burst frame is drawn under (4 pixels wider than the frame
// each side, within the screen, as the frame lies near each edge), and a
// held display, which draws its frame again without moving on: the burst's
// counter, music and sounds, the tremble's swing.
#include <vector>

#include "base/settings.h"
#include "battle/role/mon_record.h"
#include "media/music.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

class UniqueBurstPins : public RoleScreenTest {
protected:
    // The clip and point of each draw while a recorder lives.
    struct Seen {
        int32_t x, y;
        ClipRect clip;
    };
    static inline std::vector<Seen>* seen_ = nullptr;
    static void Watch(const DrawCallInfo& c) {
        if (seen_ != nullptr) seen_->push_back({c.x, c.y, gClip});
    }
    std::vector<Seen> Watched(Role& r, uint32_t* result) {
        std::vector<Seen> out;
        seen_ = &out;
        gDrawCallWatcher = &Watch;
        *result = r.RunDefeatEffect();
        gDrawCallWatcher = nullptr;
        seen_ = nullptr;
        return out;
    }
    // The first enemy at (x, y), defeated, showing the given display.
    MonRole& Defeated(int16_t x, int16_t y, uint8_t display) {
        MonRole& e = PlacedEnemy(0, x, y);
        e.defeated = 1;
        e.defeatOverride = display;
        return e;
    }
};

// The frame is 20 x 40 with its feet 4 from its left edge.
TEST_F(UniqueBurstPins, TheBurstIsDrawnInsideAClipFourPixelsWiderThanItsFrame) {
    const struct {
        const char* where;
        int16_t x, y;
        ClipRect clip;
    } cases[] = {
        {"middle", 200, 300, {192, 260, 28, 40}},
        {"four from the left", 8, 300, {0, 260, 28, 40}},
        {"at the left", 4, 300, {0, 260, 24, 40}},
        {"past the left", 2, 300, {0, 260, 22, 40}},
        {"at the right", 624, 300, {616, 260, 24, 40}},
        {"past the right", 630, 300, {622, 260, 18, 40}},
        {"at the top", 200, 40, {192, 0, 28, 40}},
        {"past the top", 200, 20, {192, 0, 28, 20}},
        {"at the bottom", 200, 480, {192, 440, 28, 40}},
        {"past the bottom", 200, 490, {192, 450, 28, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        MonRole& e = Defeated(c.x, c.y, 101);
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            uint32_t result = 9;
            const auto seen = Watched(e, &result);
            EXPECT_EQ(result, 0u);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].x, c.x - kHotX + k);
            EXPECT_EQ(seen[0].y, c.y - kHotY);
            EXPECT_EQ(seen[0].clip.left, c.clip.left);
            EXPECT_EQ(seen[0].clip.top, c.clip.top);
            EXPECT_EQ(seen[0].clip.width, c.clip.width);
            EXPECT_EQ(seen[0].clip.height, c.clip.height);
            // The clip is given back.
            EXPECT_EQ(gClip.left, 0);
            EXPECT_EQ(gClip.top, 0);
            EXPECT_EQ(gClip.width, 640);
            EXPECT_EQ(gClip.height, 480);
        }
        e.FreeRoleParticles();
        e.defeatStarted = 0;
        e.defeatOverride = 0;
    }
}

// Held at its counter (30 here) the burst draws the same frame call after
// call, the music stays where the counter puts it and the burst's sound
// plays with each call; let go, it runs on to its end at 1000.
TEST_F(UniqueBurstPins, AHeldBurstStandsAtItsCounter) {
    gMusicVolume = 11;
    MonRole& e = Defeated(200, 300, 101);
    for (int k = 0; k < 30; ++k) ASSERT_EQ(e.RunDefeatEffect(), 0u);
    ASSERT_EQ(e.defeatCounter, 30);
    e.holdFlag = 1;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        SoundRecorder heard;
        DrawRecorder drawn;
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        EXPECT_EQ(e.defeatCounter, 30);
        ASSERT_EQ(drawn.Of(1).size(), 1u);
        EXPECT_EQ(drawn.Of(1)[0].x, 200 - kHotX + 0);
        EXPECT_EQ(heard.Count(553), 1);
        EXPECT_EQ(gMusic.masterVolume, 127 * (1000 - 30) / 1000);
    }
    e.holdFlag = 0;
    // 970 calls more: the last gives the music back and ends the display.
    for (int k = 0; k < 969; ++k) ASSERT_EQ(e.RunDefeatEffect(), 0u) << k;
    EXPECT_EQ(e.defeatCounter, 999);
    EXPECT_EQ(e.defeatStarted & 0x2, 0x2u);
    EXPECT_EQ(e.RunDefeatEffect(), 1u);
    EXPECT_EQ(gMusic.masterVolume, 127);
    EXPECT_EQ(e.defeatStarted, 0u);
    EXPECT_EQ(e.defeated, 0u);
    EXPECT_EQ(e.out, 1u);
}

// A held tremble tints the frame's shape at its second counter again and
// again, without swinging or a sound.
TEST_F(UniqueBurstPins, AHeldTrembleStandsAtItsSwing) {
    MonRole& e = Defeated(200, 300, 100);
    ASSERT_EQ(e.RunDefeatEffect(), 0u);  // the shatter's first frame
    e.FreeRoleParticles();
    e.defeatStarted |= 0x10;
    e.defeatCounter = 2;
    e.defeatCounter2 = 13;
    e.holdFlag = 1;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        SoundRecorder heard;
        DrawRecorder drawn;
        ASSERT_EQ(e.RunDefeatEffect(), 0u);
        ASSERT_EQ(drawn.Of(1).size(), 1u);
        EXPECT_EQ(drawn.Of(1)[0].flags & 0x3C, 16u);
        EXPECT_EQ(drawn.Of(1)[0].tintRed, 13);
        EXPECT_EQ(e.defeatCounter2, 13);
        EXPECT_EQ(e.defeatCounter, 2);
        EXPECT_EQ(heard.sounds.size(), 0u);
    }
    e.holdFlag = 0;
    ASSERT_EQ(e.RunDefeatEffect(), 0u);
    EXPECT_EQ(e.defeatCounter2, 17);
}

}  // namespace
