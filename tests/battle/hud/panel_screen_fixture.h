// The command panels' screen: the party fixture with a 640 x 480 back
// buffer in the 5-5-5 layout filled with kGround, the sample install's
// system pictures and acts, and the three fonts at 16 on a face that puts
// one dot at (2, 2) of each character cell, so a test reads where each text
// went and in which colour.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>

#include "base/edition.h"
#include "base/settings.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "platform/plat_font.h"
#include "tests/battle/hud/system_packs.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"

class PanelScreenTest : public ManRoleTest {
protected:
    static constexpr uint16_t kGround = 0x0C63;

    explicit PanelScreenTest(const char* folder) : install_(folder) {}

    void SetUp() override {
        ManRoleTest::SetUp();
        ResetTextFonts();
        screen_.Open(true);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(OpenSystemPacks(install_, SystemPictures(), SystemActs()));
        PlatFontSetRasteriser(Dot);
        for (cTextFont* f : {&gFontLarge, &gFontMedium, &gFontSmall}) {
            f->Init(nullptr);
            f->SetFont(gEdition.fontFace, 16);
            f->SetTarget(640, 480);
            f->SetTextColour(kNoTextBox);
        }
        Fill();
    }
    void TearDown() override {
        CloseSystemPacks();
        screen_.Close();
        ResetTextFonts();
        PlatFontSetRasteriser(nullptr);
        ManRoleTest::TearDown();
    }

    static bool Dot(int, int, uint16_t, uint8_t* cell, int, int, int rowBytes) {
        cell[2 * rowBytes] |= 0x20;
        return true;
    }
    static void Fill() { ScreenBuffer::Fill(kGround); }
    // Whether anything was drawn in [x0, x1) x [y0, y1).
    static bool Touched(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (*BackPixel(x, y) != kGround) return true;
        return false;
    }

    TempFolder install_;
    ScreenBuffer screen_;
};
