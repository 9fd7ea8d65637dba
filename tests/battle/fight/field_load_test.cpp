// The load of the field's background and scene sprites.
#include "tests/battle/script/script_op_fixture.h"

#include <malloc.h>

#include <algorithm>
#include <set>

#include "base/bytes.h"
#include "base/game_state.h"
#include "base/input.h"
#include "battle/battle_frame.h"
#include "battle/battle_start.h"
#include "battle/effects/effect_layers.h"
#include "battle/hud/battle_hud.h"
#include "battle/turn/turn_state.h"
#include "draw/act_pack.h"
#include "draw/frame_scroll.h"
#include "draw/rle.h"
#include "draw/tsw_pack.h"
#include "media/music.h"
#include "base/settings.h"
#include "battle/turn/turn_state.h"
#include "battle/scene/scene_file.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/sound_recorder.h"
#include "draw/surface.h"
#include "tests/battle/role/scripted_random.h"
#include "tools/act_writer.h"
#include "world/role/dialog_setup.h"
#include "draw/pixel_format.h"
#include "tools/rle_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"
#include "world/dialog/story_timer.h"
#include "world/walk/key_state.h"

namespace perform_trace {
namespace {

using script_ops::ScriptPinTest;

class StartFramePins : public ScriptPinTest {
protected:
    void TearDown() override {
        ResetTswPacks();
        ResetActPacks();
        ScriptPinTest::TearDown();
    }
    // Records the clip in force at each draw (the recorder's watcher is
    // chained behind it).
    struct ClipWatch {
        ClipWatch() {
            clips.clear();
            chained = gDrawCallWatcher;
            gDrawCallWatcher = &Record;
        }
        ~ClipWatch() { gDrawCallWatcher = chained; }
        static void Record(const DrawCallInfo& call) {
            clips.push_back(gClip);
            if (chained) chained(call);
        }
        static inline std::vector<ClipRect> clips;
        static inline DrawCallWatcher chained = nullptr;
    };
    static void ExpectClip(const ClipRect& r, int left, int top, int width, int height) {
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.top, top);
        EXPECT_EQ(r.width, width);
        EXPECT_EQ(r.height, height);
    }
    // The bytes the heap holds in use.
    static size_t HeapInUse() {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    }
    // Background 1 (picture 15001): 640 x 2, each pixel of a row the column
    // plus 1000.
    void WriteBackground() {
        std::vector<uint16_t> px;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 640; ++x) px.push_back(uint16_t(x + 1000));
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_map2.tsw").c_str(),
                                     BuildTswPack({{1, 16, {}, {{RleFromPixels(px, 640, 2), 640, 2}}}})));
        ASSERT_NE(MakePackPath(install_.Path().c_str()), nullptr);
        OpenTswPacks();
    }
    static int BackgroundPixel(int x, int row) {
        const PicFrame& bg = gBattleStart.background;
        const size_t rowBytes = (640 + 3) * 2;
        return LoadU16(bg.data + kRleHeaderBytes + size_t(row) * rowBytes + 4 + 2 * size_t(x));
    }
};

// The background is shifted right by 640 / variant pixels (a variant of 1
// or 0 leaves it as it is); each row turns round at the edge.
TEST_F(StartFramePins, TheBackgroundIsShiftedByItsVariant) {
    WriteBackground();
    const struct {
        int variant;
        int shift;
    } cases[] = {{0, 0}, {1, 0}, {2, 320}, {3, 213}, {4, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        gBattleScene = BattleSceneRecord{};
        LoadBattleBackground(1, c.variant);
        ASSERT_NE(gBattleStart.background.data, nullptr);
        EXPECT_EQ(gBattleStart.background.width, 640);
        EXPECT_EQ(gBattleStart.background.height, 2);
        ASSERT_TRUE(IsScrollableRle(gBattleStart.background.data, gBattleStart.background.size));
        for (const int x : {0, 1, 159, 160, 212, 213, 319, 320, 639})
            for (const int row : {0, 1}) {
                SCOPED_TRACE(testing::Message() << x << " " << row);
                EXPECT_EQ(BackgroundPixel(x, row), (x - c.shift + 640) % 640 + 1000);
            }
    }
    // A background the packs do not hold: none.
    LoadBattleBackground(2, 1);
    EXPECT_EQ(gBattleStart.background.data, nullptr);
    EXPECT_EQ(gBattleStart.background.width, 0);
    LoadBattleBackground(0, 1);
    EXPECT_EQ(gBattleStart.background.data, nullptr);
}

// The scene's sprites stand where the scene puts them, as many as it has;
// the slots past them are emptied.
TEST_F(StartFramePins, TheScenesSpritesTakeTheirPlaces) {
    for (SceneSprite& s : gBattleStart.sprites) s.x = 77;
    gBattleScene = BattleSceneRecord{};
    gBattleScene.spriteCount = 2;
    gBattleScene.spriteX[0] = 11;
    gBattleScene.spriteY[0] = 22;
    gBattleScene.spriteX[1] = 33;
    gBattleScene.spriteY[1] = 44;
    LoadBattleBackground(1, 1);
    EXPECT_EQ(gBattleStart.spriteCount, 2u);
    EXPECT_EQ(gBattleStart.sprites[0].x, 11);
    EXPECT_EQ(gBattleStart.sprites[0].y, 22);
    EXPECT_EQ(gBattleStart.sprites[1].x, 33);
    EXPECT_EQ(gBattleStart.sprites[1].y, 44);
    for (size_t i = 2; i < std::size(gBattleStart.sprites); ++i) EXPECT_EQ(gBattleStart.sprites[i].x, 0) << i;
}

// The background scrolls in place by the frame's step (right for a positive
// step, left for a negative one) and is drawn from the corner.
TEST_F(StartFramePins, TheSceneScrollsTheBackgroundByTheStep) {
    WriteBackground();
    gBattleScene = BattleSceneRecord{};
    LoadBattleBackground(1, 1);
    gEffects.backgroundOn = 0;
    gEffects.quake = 0;
    const struct {
        int32_t step;
        int first;  // the pixel at column 0 after the frame
    } steps[] = {{5, 1635}, {0, 1635}, {-7, 1002}, {-1, 1003}, {1, 1002}, {-2, 1004}};
    for (const auto& c : steps) {
        SCOPED_TRACE(c.step);
        DrawRecorder rec;
        DrawBattleScene(c.step);
        EXPECT_EQ(BackgroundPixel(0, 0), c.first);
        EXPECT_EQ(BackgroundPixel(0, 1), c.first);
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0].x, 0);
        EXPECT_EQ(rec.calls[0].y, 0);
        EXPECT_EQ(rec.calls[0].flags, 0u);
    }
}

// The quake draws the background twice more, moved up and down by its
// offset (mode 40); the offset doubles from 1 below 20, then grows by 22
// up to 192.
TEST_F(StartFramePins, TheQuakeMovesTheBackgroundByItsGrowingOffset) {
    WriteBackground();
    gBattleScene = BattleSceneRecord{};
    LoadBattleBackground(1, 1);
    gEffects.backgroundOn = 0;
    const struct {
        int from, to;
    } cases[] = {{0, 1}, {1, 2}, {2, 4}, {10, 20}, {19, 38}, {20, 42}, {21, 43}, {169, 191}, {170, 192}, {171, 192}, {192, 192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        gEffects.quake = 1;
        gEffects.quakeOffset = c.from;
        DrawRecorder rec;
        ClipWatch clips;
        DrawBattleScene(0);
        EXPECT_EQ(gEffects.quakeOffset, c.to);
        ASSERT_EQ(rec.calls.size(), 3u);
        // The upper copy shows in the band above the middle, the lower one
        // in the band below it; the clip is whole again after.
        ASSERT_EQ(ClipWatch::clips.size(), 3u);
        ExpectClip(ClipWatch::clips[0], 0, 0, 640, 480);
        ExpectClip(ClipWatch::clips[1], 0, 192 - c.to, 640, c.to);
        ExpectClip(ClipWatch::clips[2], 0, 192, 640, c.to);
        ExpectClip(gClip, 0, 0, 640, 480);
        EXPECT_EQ(rec.calls[0].y, 0);
        EXPECT_EQ(rec.calls[0].flags, 0u);
        EXPECT_EQ(rec.calls[1].x, 0);
        EXPECT_EQ(rec.calls[1].y, -c.to);
        EXPECT_EQ(rec.calls[1].flags, 40u);
        EXPECT_EQ(rec.calls[2].x, 0);
        EXPECT_EQ(rec.calls[2].y, c.to);
        EXPECT_EQ(rec.calls[2].flags, 40u);
    }
    // Another quake value, or no background: nothing more.
    gEffects.quake = 2;
    gEffects.quakeOffset = 4;
    {
        DrawRecorder rec;
        DrawBattleScene(0);
        EXPECT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(gEffects.quakeOffset, 4);
    }
    gEffects.quake = 0;
}

// The end of the opening: the battle's music unless the script chose one
// (the choice is for this fight only), and a visit counted up to one past
// the repeat limit.
TEST_F(StartFramePins, TheEndOfTheOpeningStartsTheMusicAndCountsTheVisit) {
    const struct {
        bool scriptMusic;
        uint32_t volume;
        int masterVolume;
    } music[] = {{false, 11, 127}, {false, 5, 57}, {false, 0, 0}, {true, 5, 127}};
    for (const auto& c : music) {
        SCOPED_TRACE(testing::Message() << c.scriptMusic << " " << c.volume);
        ResetMusic();
        gMusicVolume = c.volume;
        gBattleOptions = c.scriptMusic ? kOptionMusicSet : 0;
        Stop = 1;
        gBattleStart.openingPhase = 1;
        EXPECT_EQ(StepBattleOpening(), 1);
        EXPECT_EQ(gBattleStart.openingPhase, 0);
        EXPECT_EQ(Stop, 0);
        EXPECT_EQ(gBattleOptions & kOptionMusicSet, 0u);
        const MusicTrack& t = gMusic.slots[2][0];
        if (c.scriptMusic) {
            EXPECT_TRUE(t.name.empty());
        } else {
            EXPECT_EQ(t.name, install_.Path() + "music\\Battle01.mp3");
            EXPECT_EQ(t.id, 1u);
        }
        EXPECT_EQ(gMusic.masterVolume, c.masterVolume);
    }
    ResetMusic();
    const struct {
        uint16_t scene;
        uint32_t repeat;
        uint8_t visits, after;
    } visits[] = {{1, 0, 0, 0}, {1, 3, 0, 1}, {1, 3, 2, 3}, {1, 3, 3, 4}, {1, 3, 4, 4},
                  {1, 255, 254, 255}, {1, 255, 255, 255}, {uint16_t(kSceneCount - 1), 2, 1, 2}};
    for (const auto& c : visits) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.repeat << " " << int(c.visits));
        gSceneNo = c.scene;
        gSceneRepeat = c.repeat;
        gSceneVisits[c.scene] = c.visits;
        gBattleStart.openingPhase = 1;
        EXPECT_EQ(StepBattleOpening(), 1);
        EXPECT_EQ(gSceneVisits[c.scene], c.after);
        gSceneVisits[c.scene] = 0;
    }
    gSceneRepeat = 0;
    gSceneNo = 0;
    gBattleOptions = 0;
}

// A background loaded again, or released with the battle, gives its memory
// back: forty loads of a whole-screen background hold no more than one.
TEST_F(StartFramePins, TheBackgroundIsFreedWhenLoadedAgainOrReleased) {
    std::vector<uint16_t> px(size_t(640) * 480);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint16_t(i % 640 + 1000);
    ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_map2.tsw").c_str(),
                                 BuildTswPack({{1, 16, {}, {{RleFromPixels(px, 640, 480), 640, 480}}}})));
    ASSERT_NE(MakePackPath(install_.Path().c_str()), nullptr);
    OpenTswPacks();
    gBattleScene = BattleSceneRecord{};
    LoadBattleBackground(1, 2);
    ReleaseBattle();
    const size_t before = HeapInUse();
    for (int k = 0; k < 40; ++k) LoadBattleBackground(1, 2);
    ASSERT_NE(gBattleStart.background.data, nullptr);
    EXPECT_LT(HeapInUse(), before + 2 * 1024 * 1024);
    for (int k = 0; k < 40; ++k) {
        LoadBattleBackground(1, 2);
        ReleaseBattle();
    }
    EXPECT_EQ(gBattleStart.background.data, nullptr);
    EXPECT_LT(HeapInUse(), before + 2 * 1024 * 1024);
}

// The load takes a variant of 1 to 4 by chance: over twenty fights every
// shift of the background is seen, and no other.
TEST_F(StartFramePins, TheLoadShiftsTheBackgroundByAVariantOfOneToFour) {
    WriteBackground();
    BattleSceneRecord r = EnemiesAt(script_ops::kSlime, {{120, 200}});
    r.background = 1;
    ASSERT_TRUE(WriteScenes(install_.Path(), {{1, {r}}}));
    std::set<int> firsts;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        InitRandom(seed);
        LoadBattleScene(1);
        ASSERT_NE(gBattleStart.background.data, nullptr) << seed;
        firsts.insert(BackgroundPixel(0, 0));
        ReleaseBattle();
    }
    EXPECT_EQ(firsts, (std::set<int>{1000, 1320, 1427, 1480}));
}

// The gauges the load gives: one draw of ten for the whole fight; below 7
// each enemy's gauge is drawn (360 / (1 + a draw of ten) + 50), from 7 each
// enemy's gauge runs a drawn number of frames; the opening member starts
// 300 short of full. The load also takes the screen's colour key and puts
// the dialogs' camera at the corner.
TEST_F(StartFramePins, TheLoadsGaugesByItsDraws) {
    const struct {
        int draw;  // every draw gives this value modulo its range
        uint16_t enemyGauge;
    } cases[] = {{3, 140}, {6, 101}, {7, 0}, {8, 0}};
    std::vector<uint16_t> stepped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        gColourKey = 0x1234;
        gDialogScene.cameraLeft = 50;
        gDialogScene.cameraTop = 60;
        ScriptRandom(std::vector<int>(50, c.draw));
        LoadBattleScene(1);
        EXPECT_EQ(gBattleColourKey, 0x1234u);
        EXPECT_EQ(gDialogScene.cameraLeft, 0);
        EXPECT_EQ(gDialogScene.cameraTop, 0);
        ASSERT_EQ(gBattleMonCount, 2u);
        if (c.enemyGauge != 0) {
            EXPECT_EQ(gMonRoles[0].gauge, c.enemyGauge);
            EXPECT_EQ(gMonRoles[1].gauge, c.enemyGauge);
        } else {
            // c.draw frames of the gauge from empty, pinned below.
            stepped.push_back(gMonRoles[0].gauge);
            EXPECT_GT(gMonRoles[0].gauge, 0);
        }
        EXPECT_EQ(int(gManRoles[0].gauge), gGaugeFull - 300);
        ReleaseBattle();
    }
    ASSERT_EQ(stepped.size(), 2u);
    EXPECT_EQ(stepped, (std::vector<uint16_t>{35, 40}));  // 5 a frame
}

// The start of the opening: its sound, time stopped, the kind (its low word;
// past 2 it is 0), the old picture taken and the new one for kinds 1 and 2.
// Without a back buffer the opening ends at once.
TEST_F(StartFramePins, TheOpeningStartsWithItsSoundAndPictures) {
    const struct {
        int kind;
        int taken;
        bool newPicture;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {3, 0, false}, {0x10001, 1, true}, {-1, 0, false}};
    gSfxVolume = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        LoadBattleScene(1);
        Stop = 0;
        SoundRecorder heard;
        StartBattle(c.kind);
        ASSERT_EQ(heard.sounds.size(), 1u);
        EXPECT_EQ(heard.sounds[0].id, 192);
        EXPECT_EQ(heard.sounds[0].volume, 6);
        EXPECT_EQ(Stop, 1);
        EXPECT_EQ(gBattleStart.openingKind, c.taken);
        EXPECT_EQ(gBattleStart.openingPhase, 1);
        EXPECT_EQ(gBattleStart.openingFrame, 0);
        EXPECT_NE(gBattleStart.oldPicture, nullptr);
        EXPECT_EQ(gBattleStart.newPicture != nullptr, c.newPicture);
        EXPECT_EQ(IsBattleOpeningRunning(), 1);
        ReleaseBattle();
    }
    LoadBattleScene(1);
    Surface* back = gBackBuffer;
    gBackBuffer = nullptr;
    Stop = 0;
    StartBattle(1);
    gBackBuffer = back;
    EXPECT_EQ(gBattleStart.openingPhase, 0);
    EXPECT_EQ(Stop, 0);
    EXPECT_EQ(gBattleStart.oldPicture, nullptr);
    EXPECT_EQ(IsBattleOpeningRunning(), 0);
}

}  // namespace
}  // namespace perform_trace
