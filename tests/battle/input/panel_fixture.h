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

    using Points = std::vector<std::pair<int, int>>;

    // The points of `colour` inside [x0, x1) x [y0, y1), row by row.
    static std::vector<std::pair<int, int>> Dots(uint16_t colour, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) {
        std::vector<std::pair<int, int>> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (*BackPixel(x, y) == colour) out.push_back({x, y});
        return out;
    }
    // The dots of `text` drawn at (x, y): one per character.
    static Points TextDots(int x, int y, const char* text) {
        Points out;
        for (int i = 0; text[i] != 0;) {
            const bool wide = (uint8_t(text[i]) & 0x80) != 0;
            out.push_back({x + 2 + 8 * i, y + 2});
            i += wide ? 2 : 1;
        }
        return out;
    }
    static void Append(Points& to, const Points& from) { to.insert(to.end(), from.begin(), from.end()); }
    // Whether every one of the points is in `colour`.
    static bool Has(uint16_t colour, const Points& points) {
        for (auto [x, y] : points)
            if (*BackPixel(x, y) != colour) return false;
        return true;
    }
    // The commanding member, "Hero" in party slot 0.
    ManRole& Commander() {
        ManRole& r = Party(0, 0);
        r.name = "Hero";
        SEL = 20;
        return r;
    }
};
