// What the whole-game tests on the sample install share: the world's
// modules back to their start, and start-up with a new game.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "shell_fixture.h"

#include "base/game_state.h"
#include "base/random.h"
#include "draw/dialog_node.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "media/sound_bank.h"
#include "menu/menu_services.h"
#include "platform/headless/headless.h"
#include "platform/plat_display.h"
#include "platform/plat_clock.h"
#include "shell/game_frame.h"
#include "shell/game_start.h"
#include "world/new_game.h"
#include "world/role/role_helpers.h"
#include "world/spirit/spirit.h"
#include "world/script/path_run.h"
#include "world/script/talk_machine.h"
#include "world/talk_state.h"
#include "world/walk/key_cole.h"
#include "world/walk/key_state.h"
#include "world/walk/player_walk.h"
#include "world/world_reset.h"

// The presented pixel at (x, y) as 5-bit red, green and blue (the display's
// layout may be 555 or 565).
struct ScreenRgb {
    int r = 0, g = 0, b = 0;
};
inline ScreenRgb PresentedRgb(int x, int y) {
    const PlatLayoutMasks m = PlatMasksOf(PlatDisplayLayout());
    const auto channel = [](uint16_t p, uint16_t mask) {
        return int((((p & mask) >> __builtin_ctz(mask)) << 5) >> __builtin_popcount(mask));
    };
    const uint16_t p = HeadlessPixel(x, y);
    return {channel(p, m.red), channel(p, m.green), channel(p, m.blue)};
}
// How many presented pixels of the rectangle show the stored 555 colour.
inline int PresentedCount(int x0, int y0, int w, int h, uint16_t stored555) {
    const int r = (stored555 >> 10) & 31, g = (stored555 >> 5) & 31, b = stored555 & 31;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const ScreenRgb p = PresentedRgb(x, y);
            n += (p.r == r && p.g == g && p.b == b) ? 1 : 0;
        }
    return n;
}

// The back buffer of the running game, cleared to one colour, to draw a
// picture on by itself; and a pixel of it.
inline void ClearBackBuffer(uint16_t colour) {
    gBackPixels = LockBackBuffer(gBackBuffer);
    UnlockBackBuffer(gBackBuffer, gBackPixels);
    ASSERT_NE(gBackPixels, nullptr);
    for (int y = 0; y < gScreenHeight; ++y)
        for (int x = 0; x < gScreenWidth; ++x) *BackPixel(x, y) = colour;
}
inline uint16_t BackAt(int x, int y) { return *BackPixel(x, y); }

inline void ResetSampleGameModules() {
    ResetWorld();
    ResetPathScripts();
    ResetKeyCole();
    BindTalkSeams();  // as the shell's hooks do: the frame draws the talk's dialogs
    ResetKeyStates();
    ResetPlayerWalk();
    ResetTalkState();
    ResetRoleHelpers();
    ResetTswPacks();
    ResetActPacks();
    ResetSoundBank();
    ResetSpirit();  // the start-up record, as a fresh program has it
}

// Start-up on the install folder already chosen, then a new game with a
// fixed seed, the title screen closed and the game running.
inline void StartSampleGame() {
    OpenInstallPicturePacks();  // as the set-up before the launcher does
    ASSERT_EQ(OnStartGame(), 1);
    InitRandom(7);
    ASSERT_EQ(NewGame(1), 1);
    gMenuRequest = 0;  // the title screen has closed
    gAppActive = 1;
    gGameRunning = 1;
    gLastFrame = PlatTicks();
}

// A test on a freshly written sample install, driven through the game
// frame. A page test resets its own page in ResetPages (SetUp and TearDown
// call it beside the world's resets).
class SampleGameTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetSampleGameModules();
        ResetPages();
        const std::string tool = BuildTreeProgram("make_sample");
        ASSERT_EQ(access(tool.c_str(), X_OK), 0) << "no command at " << tool;
        ASSERT_EQ(std::system(("'" + tool + "' '" + install.Path() + "' > /dev/null").c_str()), 0);
    }
    void TearDown() override {
        ReleaseGameAndShell();
        ResetPages();
        ResetSampleGameModules();
        ShellTest::TearDown();
    }
    virtual void ResetPages() {}
    void StartNewGame() {
        UseInstallFolder();
        StartSampleGame();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            HeadlessAdvanceClock(kFrameMs);
            GameFrame();
        }
    }
    static void Key(int record, bool down) { HeadlessQueueKey(uint8_t(gKeyMap.k[record]), down); }
    // Presses of a game key: down for a frame, then up for a frame.
    static void Press(int record, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Key(record, true);
            Frames(1);
            Key(record, false);
            Frames(1);
        }
    }
    // A game key held down for `ms` milliseconds of the clock (a frame every
    // 35 ms, as on a player's machine), then let go and left up for `upMs`.
    static void Hold(int record, int ms, int upMs = 70) {
        Key(record, true);
        for (int held = 0; held < ms; held += int(kFrameMs)) Frames(1);
        Key(record, false);
        for (int up = 0; up < upMs; up += int(kFrameMs)) Frames(1);
    }
    // Plays a talk of the story from its start, confirming its pages (a
    // choice takes its first answer) until it ends.
    static void PlayStoryTalk(uint32_t talk, uint16_t guid) {
        StartStoryTalk(talk, guid);
        for (int frame = 0; frame < 3000 && !TalkIdle(); frame += 2) {
            if (gDialogList != nullptr) Press(kKeyConfirm);
            else Frames(2);
        }
        ASSERT_TRUE(TalkIdle());
    }
    // The texts one frame draws.
    static std::vector<TextDrawn> FrameTexts() {
        std::vector<TextDrawn> texts;
        gTextDrawLog = &texts;
        Frames(1);
        gTextDrawLog = nullptr;
        return texts;
    }
    // Confirms the opening talk's dialogs until the talk ends.
    static void FinishOpening() {
        for (int frame = 0; frame < 3000 && !TalkIdle(); frame += 2) {
            if (gDialogList != nullptr) Press(kKeyConfirm);
            else Frames(2);
        }
        ASSERT_TRUE(TalkIdle());
    }
};
