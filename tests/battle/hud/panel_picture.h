// The command panels pinned as whole pictures: a panel is drawn on the
// ground-filled back buffer, the picture kept, and the same screen is built
// again from the drawing pieces at the places and colours the design gives
// (fills, window frames, pictures, one dot per character); the two must be
// equal pixel for pixel over the whole screen.
#pragma once
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/hud/hud_texts.h"
#include "battle/input/input_texts.h"
#include "battle/screen/battle_tint.h"
#include "draw/frame_window.h"
#include "draw/widgets.h"
#include "tests/battle/hud/panel_still_fixture.h"
#include "tools/maps_writer.h"
#include "world/game_buffers.h"
#include "world/maps_image.h"

class PanelPictureTest : public PanelStillTest {
protected:
    using Picture = std::vector<uint16_t>;
    static constexpr uint16_t kFramePicture = 9034;  // act 9110's picture

    void TearDown() override {
        gMapsImage = nullptr;
        gMapsImageSize = 0;
        PanelStillTest::TearDown();
    }

    // The item-name table (the description strip's names) of the maps image.
    void ItemNames(const std::map<uint16_t, std::string>& names) {
        const size_t ids = size_t(names.rbegin()->first) + 1;
        std::vector<uint8_t> table(ids * 4, 0);
        std::vector<size_t> at(ids, 0);
        for (const auto& [id, name] : names) {
            at[id] = table.size();
            table.insert(table.end(), name.begin(), name.end());
            table.push_back('%');
            table.push_back('Q');
        }
        MapsDatSpec spec;
        spec.raw[kTableItemNames] = table;
        image_ = BuildMapsImage(spec);
        ByteReader head(image_);
        head.seek(4 * kTableItemNames);
        const uint32_t base = head.u32();
        for (const auto& [id, name] : names) {
            const uint32_t offset = uint32_t(base + at[id]);
            for (int i = 0; i < 4; ++i) image_[base + 4 * id + size_t(i)] = uint8_t(offset >> (8 * i));
        }
        gMapsImage = image_.data();
        gMapsImageSize = uint32_t(image_.size());
    }

    static Picture Snap() {
        Picture out(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) out[size_t(y * 640 + x)] = *BackPixel(x, y);
        return out;
    }
    // The command menu as drawn on a cleared screen.
    static Picture MenuPicture() {
        Fill();
        DrawCommandMenu();
        return Snap();
    }
    // The panels' window frame: the border only, 8 pixels out.
    static void Frame(int left, int top, int right, int bottom) {
        DrawFrameWindow(kFramePicture, left, top, right, bottom, 0, kFrameNoFill | 8);
    }
    // `text` at (x, y) in `colour`, one dot a character.
    static void Text(int x, int y, const char* text, uint16_t colour) {
        for (auto [px, py] : TextDots(x, y, text))
            if (px >= 0 && px < 640 && py >= 0 && py < 480) *BackPixel(px, py) = colour;
    }
    // A chosen text: drawn, then again one pixel up and left.
    static void Chosen(int x, int y, const char* text, uint16_t colour) {
        Text(x, y, text, colour);
        Text(x - 1, y - 1, text, kHudTextSelected);
    }
    // The list panels' tabs: `count` tabs of pack 9108 standing on (x + 42 i,
    // y + 32), the active one's frame 4 on; the shaded window and its frame.
    static void Tabs(int x, int y, int count, int active, int width) {
        for (int i = 0; i < count; ++i) {
            const uint16_t frame = uint16_t(i == active ? i + 4 : i);
            const PicFrame* tab = GetTswPicture(9108, frame);
            DrawPackFrameAt(9108, frame, x + 42 * i, y + 32 - (tab ? tab->height : 0));
        }
        FillMenuRect(x, y + 36, width, 152, 0, 0, 0, kFillQuarter);
        Frame(x + 6, y + 40, x + width - 4, y + 184);
    }
    // A list's title box: shaded, framed, its title at (x + 80, y + 8).
    static void TitledList(int x, int y, const char* title, int listBottom) {
        FillMenuRect(x, y, 190, listBottom - y + 4, 0, 0, 0, kFillQuarter);
        Frame(x + 6, y + 8, x + 186, y + 24);
        Text(x + 80, y + 8, title, kHudTextTitle);
        Frame(x + 6, y + 40, x + 186, listBottom);
    }
    // The chosen row's bar and the description strip with its name centred.
    static void RowBar(int x, int rowY, int width, const char* name) {
        FillMenuRect(x - 8, rowY - 4, width, 24, 31, 20, 0, kFillGradient);
        FillMenuRect(0, 350, 640, 40, 0, 5, 31, kFillGradient);
        if (name) Text(320 - int(std::strlen(name)) * 4, 360, name, kHudTextWhite);
    }
    // How many pixels of the screen differ from `panel`; the first in `where`.
    static int Differ(const Picture& panel, std::pair<int, int>* where) {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (*BackPixel(x, y) != panel[size_t(y * 640 + x)] && n++ == 0) *where = {x, y};
        return n;
    }
    // The screen now (built from the pieces) equals `panel`.
    static void ExpectPicture(const Picture& panel) {
        std::pair<int, int> at{-1, -1};
        const int n = Differ(panel, &at);
        EXPECT_EQ(n, 0) << "first at (" << at.first << ", " << at.second << "): panel " << std::hex
                        << (at.first >= 0 ? panel[size_t(at.second * 640 + at.first)] : 0) << ", built "
                        << (at.first >= 0 ? *BackPixel(at.first, at.second) : 0);
    }

    std::vector<uint8_t> image_;
};
