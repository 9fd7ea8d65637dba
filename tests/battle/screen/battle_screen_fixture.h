// A 640 x 480 back buffer (gBackBuffer) in the 5-5-5 layout, locked for
// drawing (gBackPixels), and the battle's state reset around each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "base/errorbox.h"
#include "battle/battle_services.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "platform/headless/headless.h"
#include "platform/plat_font.h"
#include "tests/support/screen_buffer.h"

class BattleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessReset();
        ResetErrorBoxes();
        ResetTextFonts();
        ResetBattleServices();
        // An assertion that fails inside Open is fatal only within that call, so the check here
        // ends SetUp and gtest skips the test body.
        screen_.Open(true);
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override {
        ResetBattleServices();
        screen_.Close();
        ResetTextFonts();
        // Derived fixtures install their own rasteriser, such as a one-dot face; clearing it keeps
        // it from reaching later tests.
        PlatFontSetRasteriser(nullptr);
        HeadlessReset();
    }

    static void Fill(uint16_t v) { ScreenBuffer::Fill(v); }
    static uint16_t At(int x, int y) { return ScreenBuffer::At(x, y); }
    // In 5-5-5 layout red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; bit 15 is
    // masked off, so 0x8000 | Rgb(8, 8, 8) still reads 8.
    static int Red(uint16_t p) { return (p >> 10) & 31; }
    static int Green(uint16_t p) { return (p >> 5) & 31; }
    static int Blue(uint16_t p) { return p & 31; }
    static uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(MakeColour(r, g, b)); }

    ScreenBuffer screen_;
};
