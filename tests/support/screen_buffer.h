// A 640 x 480 back buffer for tests that draw: the surface, the draw kernel
// on it in the 555 format and the locked pixels in gBackPixels. Open in a
// fixture's SetUp, Close in its TearDown. Open(true) also makes the surface
// gBackBuffer, for the code that locks the back buffer itself.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"

struct ScreenBuffer {
    Surface* surface = nullptr;
    bool asBack = false;

    void Open(bool asBackBuffer = false) {
        ResetPixelFormat();
        ResetDrawKernel();
        surface = CreateSurface(640, 480);
        ASSERT_NE(surface, nullptr);
        asBack = asBackBuffer;
        if (asBack) gBackBuffer = surface;
        ASSERT_EQ(InitDrawKernel(surface, kFormat555), 1);
        gBackPixels = LockBackBuffer(surface);
        ASSERT_NE(gBackPixels, nullptr);
    }
    void Close() {
        if (surface != nullptr) {
            UnlockBackBuffer(surface, gBackPixels);
            if (asBack) gBackBuffer = nullptr;
            FreeSurface(surface);
        }
        gBackPixels = nullptr;
        surface = nullptr;
        asBack = false;
        ResetDrawKernel();
        ResetPixelFormat();
    }

    // Every pixel of the screen set to `v`.
    static void Fill(uint16_t v) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) *BackPixel(x, y) = v;
    }
    static uint16_t At(int x, int y) { return *BackPixel(x, y); }
};
