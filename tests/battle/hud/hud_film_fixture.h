// Whole frames of the HUD and the result pages: what a frame drew (its
// texts with their points, the pictures with their points, frames, flags
// and alpha) and a digest of the whole back buffer, so a film of a page or
// a piece, frame by frame, pins its fills, tints and colours as well as its
// positions.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/battle/hud/hud_draw_fixture.h"
#include "tests/support/draw_recorder.h"

namespace hud_film {

using drawhud::Drawn;
using drawhud::TextLog;

// One frame: the texts drawn, the pictures drawn and the screen's digest.
struct Shot {
    std::vector<Drawn> texts;
    std::vector<DrawCallInfo> calls;
    uint64_t screen = 0;
};

// One piece filmed on its own screen: what it drew and the screen's digest.
struct Piece {
    const char* name;
    std::function<void()> draw;
    const char* calls;
    uint64_t screen;
};

// The window frames' picture (act 9110's in the sample).
constexpr uint16_t kWindowPicture = 9034;

// The pictures of a frame in a short form: "number/frame@x,y f flags a alpha"
// with tints when any is set; a window frame (the pieces of kWindowPicture
// from its frame 0 to its frame 8) as "box@x,y-x,y", the points of its
// first and last pieces.
inline std::string CallsText(const std::vector<DrawCallInfo>& calls) {
    std::string s;
    char one[96];
    for (size_t i = 0; i < calls.size(); ++i) {
        const DrawCallInfo& c = calls[i];
        if (c.number == kWindowPicture && c.frame == 0) {
            size_t j = i;
            while (j + 1 < calls.size() && calls[j + 1].number == kWindowPicture && calls[j + 1].frame != 0 &&
                   calls[j].frame != 8)
                ++j;
            if (calls[j].frame == 8) {
                std::snprintf(one, sizeof one, "box@%d,%d-%d,%d;", int(c.x), int(c.y), int(calls[j].x), int(calls[j].y));
                s += one;
                i = j;
                continue;
            }
        }
        std::snprintf(one, sizeof one, "%u/%u@%d,%d", unsigned(c.number), unsigned(c.frame), int(c.x), int(c.y));
        s += one;
        if (c.flags != 0 || c.alpha != 0) {
            std::snprintf(one, sizeof one, " f%X a%d", unsigned(c.flags), int(c.alpha));
            s += one;
        }
        if (c.tintRed != 0 || c.tintGreen != 0 || c.tintBlue != 0) {
            std::snprintf(one, sizeof one, " t%d,%d,%d", int(c.tintRed), int(c.tintGreen), int(c.tintBlue));
            s += one;
        }
        s += ";";
    }
    return s;
}

class HudFilmTest : public drawhud::DrawHudTest {
protected:
    // Act 9154: the marked scroll bar, with the styled caps (qq 30, 31) of
    // the row icons and a life bar.
    void AddArt(std::vector<TswEntryData>& pictures, std::vector<PackEntryData>& acts) override {
        drawhud::DrawHudTest::AddArt(pictures, acts);
        std::vector<ActStreamData> bar = MarkedScrollBar(32);
        bar[30] = StillStream(9118, 2);
        bar[31] = StillStream(9069, 0);
        acts.push_back({154, BuildActData(bar)});
    }
    // FNV-1a over every pixel of the back buffer.
    static uint64_t ScreenDigest() { return Hash(0, 480); }
    // Runs one frame of `draw` on a cleared screen and records it.
    template <typename F>
    static Shot Frame(F draw) {
        Fill(kGround);
        Shot s;
        {
            TextLog texts;
            DrawRecorder pictures;
            draw();
            s.texts = texts.Texts();
            s.calls = pictures.calls;
        }
        s.screen = ScreenDigest();
        return s;
    }
    // Each piece on its own screen; a mismatch prints the case as it stands.
    static void Check(const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces) {
            SCOPED_TRACE(p.name);
            const Shot s = Frame(p.draw);
            const std::string calls = CallsText(s.calls);
            const bool same = calls == (p.calls ? p.calls : "") && s.screen == p.screen;
            EXPECT_TRUE(same) << "{\"" << p.name << "\", ..., \"" << calls << "\", 0x" << std::hex << s.screen << "ull},";
        }
    }
};

}  // namespace hud_film
