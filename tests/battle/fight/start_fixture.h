// Set-up shared by the tests of a battle's start: a 640x480 back buffer (a
// plain surface, or the display's off surface where a test presents), an
// install folder with a slime in the enemy file, four members with life, and
// the scenes written to the scene file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "base/errorbox.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/battle_frame.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "draw/act_pack.h"
#include "draw/display.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/tsw_pack.h"
#include "media/music.h"
#include "platform/headless/headless.h"
#include "tests/battle/scene_homes.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/obj_db_writer.h"
#include "tools/refine_writer.h"
#include "tools/scene_writer.h"
#include "world/org/obj_tables.h"
#include "world/party/member_stats.h"
#include "world/story_flags.h"

class StartFixture : public ::testing::Test {
protected:
    static constexpr uint16_t kSlime = 2001;

    // `folder` names the install folder; `onDisplay` makes the back buffer
    // the display's off surface.
    StartFixture(const char* folder, bool onDisplay) : install_(folder), onDisplay_(onDisplay) {}

    void SetUp() override {
        HeadlessReset();
        ResetErrorBoxes();
        ResetPixelFormat();
        ResetDrawKernel();
        if (onDisplay_) ResetDisplay();
        ResetStoryFlags();
        ResetMemberStats();
        ResetMusic();
        ResetBattleServices();
        CloseObjFiles();
        ResetRandom();
        InitRandom(77);
        if (onDisplay_) {
            ASSERT_EQ(gDisplay.InitDDraw("KYV3", kModeFullScreen, 640, 480, 16), 1);
            surface_ = gDisplay.CreateOffSurface(640, 480);
        } else {
            surface_ = CreateSurface(640, 480);
        }
        ASSERT_NE(surface_, nullptr);
        gBackBuffer = surface_;
        ASSERT_EQ(InitDrawKernel(surface_, kFormat555), 1);
        gBackPixels = LockBackBuffer(surface_);
        UnlockBackBuffer(surface_, gBackPixels);
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install_.Path().c_str());
        WriteMonDat(install_.Path(), {{kSlime, BlockObjectBytes("Slime", 0, {{90, 30}, {92, 10}, {94, 20}, {104, 150}})}},
                    {});
        for (int m = 0; m < 4; ++m) {
            gMemberStats[m].gauge[0] = gMemberStats[m].gaugeMax[0] = 200;
            gMemberStats[m].stat[3] = 30;
        }
    }
    void TearDown() override {
        ResetBattleServices();
        CloseObjFiles();
        ResetTswPacks();
        ResetActPacks();
        gBackBuffer = nullptr;
        FreeSurface(surface_);  // the surface is the test's, the display's off surface too
        if (onDisplay_) ResetDisplay();
        ResetDrawKernel();
        ResetStoryFlags();
        gInstallPath[0] = 0;
        HeadlessReset();
    }
    // Scene `n`: slimes at the home positions given (scenes written before
    // stay in the file).
    void WriteScene(uint16_t n, std::vector<std::pair<int, int>> enemies) {
        scenes_[n] = {EnemiesAt(kSlime, enemies)};
        ASSERT_TRUE(WriteScenes(install_.Path(), scenes_));
    }
    static void Members(std::initializer_list<int> present) {
        for (int m : present) SetFlag(30 + m);
    }
    static size_t Boxes() { return HeadlessMessageBoxes().size(); }
    // The end test run a frame at a time while the battle goes on (result
    // 1), 100 frames at the most; the frames it took.
    static int FramesToEnd() {
        int frames = 0;
        while (gBattleResult == 1 && frames < 100) {
            CheckBattleOver();
            ++frames;
        }
        return frames;
    }
    // Every pixel of the back buffer to `v`.
    static void Fill(uint16_t v) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) *BackPixel(x, y) = v;
    }

    TempFolder install_;
    Surface* surface_ = nullptr;
    std::map<uint16_t, std::vector<BattleSceneRecord>> scenes_;

private:
    bool onDisplay_;
};
