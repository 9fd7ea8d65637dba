// The command panels drawn onto a 640 x 480 back buffer with the sample
// install's pictures and a font that puts one dot per character, so a test
// reads where each text went and in which colour; the draw recorder gives
// the pictures.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "base/settings.h"
#include "battle/hud/hud_pieces.h"
#include "battle/input/command_menu.h"
#include "battle/input/command_panels.h"
#include "battle/input/input_state.h"
#include "battle/input/menu_choice.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "platform/plat_font.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"

class PanelPinTest : public ManRoleTest {
protected:
    static constexpr uint16_t kGround = 0x0C63;

    void SetUp() override {
        ManRoleTest::SetUp();
        ResetTextFonts();
        screen_.Open(true);
        ASSERT_FALSE(HasFatalFailure());
        ResetTswPacks();
        ResetActPacks();
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.tsw").c_str(), BuildTswPack(SystemPictures())));
        ASSERT_TRUE(WriteBytesToFile((install_.Path() + "all_sys.act").c_str(), BuildActPack(SystemActs())));
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install_.Path().c_str());
        ASSERT_NE(MakePackPath(install_.Path().c_str()), nullptr);
        OpenTswPacks();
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
        ResetTswPacks();
        ResetActPacks();
        ResetSettings();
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
    // The points of `colour` inside [x0, x1) x [y0, y1), row by row.
    static std::vector<std::pair<int, int>> Dots(uint16_t colour, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) {
        std::vector<std::pair<int, int>> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (*BackPixel(x, y) == colour) out.push_back({x, y});
        return out;
    }
    static bool Touched(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (*BackPixel(x, y) != kGround) return true;
        return false;
    }

    TempFolder install_{"pins-panels"};
    ScreenBuffer screen_;
};
