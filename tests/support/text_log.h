// The three fonts on a stand-in face whose every glyph is one pixel at
// (2, 2) of its cell, and the texts they draw while the log lives: tests of
// a page assert what it writes where, on the screen of tests/support/
// screen_buffer.h. One log at a time; Close (or the destructor) puts the
// fonts back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/edition.h"
#include "draw/text_font.h"
#include "platform/plat_font.h"

struct TextLog {
    std::vector<TextDrawn> texts;

    void Open() {
        ResetTextFonts();
        OpenDotFonts();
        texts.clear();
        gTextDrawLog = &texts;
    }
    void Close() {
        if (gTextDrawLog == &texts) gTextDrawLog = nullptr;
        ResetTextFonts();
        PlatFontSetRasteriser(nullptr);
    }
    ~TextLog() { Close(); }

    // The texts drawn with their left edge at x and their top at y.
    std::vector<std::string> At(int x, int y) const {
        std::vector<std::string> out;
        for (const TextDrawn& t : texts)
            if (t.left == x && t.top == y) out.push_back(t.text);
        return out;
    }
    // Whether `text` was drawn anywhere, and where first.
    const TextDrawn* Find(const std::string& text) const {
        for (const TextDrawn& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }

    // The three fonts made on the one-dot face, drawing onto the 640x480
    // screen without a text box.
    static void OpenDotFonts() {
        PlatFontSetRasteriser(Dot);
        for (cTextFont* f : {&gFontLarge, &gFontMedium, &gFontSmall}) {
            f->Init(nullptr);
            f->SetFont(gEdition.fontFace, f == &gFontLarge ? 20 : f == &gFontMedium ? 16 : 12);
            f->SetTarget(640, 480);
            f->SetTextColour(kNoTextBox);
        }
    }
    static bool Dot(int, int, uint16_t, uint8_t* cell, int, int, int rowBytes) {
        cell[2 * rowBytes] |= 0x20;
        return true;
    }
};
