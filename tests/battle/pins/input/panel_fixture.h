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
#include "tests/battle/hud/panel_screen_fixture.h"
#include "tests/battle/manrole/man_fixture.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"

class PanelPinTest : public PanelScreenTest {
protected:
    PanelPinTest() : PanelScreenTest("pins-panels") {}

    // The points of `colour` inside [x0, x1) x [y0, y1), row by row.
    static std::vector<std::pair<int, int>> Dots(uint16_t colour, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) {
        std::vector<std::pair<int, int>> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (*BackPixel(x, y) == colour) out.push_back({x, y});
        return out;
    }
};
