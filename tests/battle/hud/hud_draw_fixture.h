// The screen of the HUD, the message queue and the result pages pinned by
// their drawing: a 640 x 480 back buffer in the 5-5-5 layout, the sample
// install's system pictures and acts (bars, digits, icons, the window frame
// of act 9110), the three fonts on a stand-in face, the draw recorder and a
// log of the texts drawn (text, point), so a test asserts what stands where.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/errorbox.h"
#include "base/random.h"
#include "base/settings.h"
#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/role/roles.h"
#include "draw/act_pack.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/text_font.h"
#include "draw/tsw_pack.h"
#include "platform/headless/headless.h"
#include "platform/plat_font.h"
#include "tests/battle/hud/frame_edges.h"
#include "tests/battle/hud/hud_screen_fixture.h"
#include "tests/support/draw_recorder.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"
#include "world/org/count_list.h"
#include "world/party/member_stats.h"

namespace drawhud {

// One text drawn: its bytes and its top-left point.
struct Drawn {
    std::string text;
    int x = 0, y = 0;
    bool operator==(const Drawn&) const = default;
};
inline void PrintTo(const Drawn& d, std::ostream* os) { *os << "\"" << d.text << "\" at (" << d.x << ", " << d.y << ")"; }

// Collects the texts drawn while it lives.
class TextLog {
public:
    TextLog() { gTextDrawLog = &log_; }
    ~TextLog() { gTextDrawLog = nullptr; }
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;
    std::vector<Drawn> Texts() const {
        std::vector<Drawn> out;
        for (const TextDrawn& t : log_) out.push_back({t.text, t.left, t.top});
        return out;
    }
    void Clear() { log_.clear(); }

private:
    std::vector<TextDrawn> log_;
};

// Records the pictures drawn while it lives, as the draw recorder does, and
// with each the width of it that the clip in force lets show (a bar's fill
// is its picture cut to the bar's width by the clip).
class ShownRecorder {
public:
    ShownRecorder() {
        self_ = this;
        gDrawCallWatcher = &Record;
    }
    ~ShownRecorder() {
        gDrawCallWatcher = nullptr;
        self_ = nullptr;
    }
    ShownRecorder(const ShownRecorder&) = delete;
    ShownRecorder& operator=(const ShownRecorder&) = delete;

    std::vector<DrawCallInfo> calls;
    std::vector<int> widths;

    std::vector<DrawCallInfo> Of(uint16_t number) const {
        std::vector<DrawCallInfo> out;
        for (const DrawCallInfo& c : calls)
            if (c.number == number) out.push_back(c);
        return out;
    }
    size_t Count(uint16_t number) const { return Of(number).size(); }
    // The width shown of the last draw of frame `frame` of `number` at
    // (x, y); 0 when there is none.
    int Shown(uint16_t number, uint16_t frame, int x, int y) const {
        int w = 0;
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].number == number && calls[i].frame == frame && calls[i].x == x && calls[i].y == y) w = widths[i];
        return w;
    }

private:
    static inline ShownRecorder* self_ = nullptr;
    static void Record(const DrawCallInfo& c) {
        if (!self_) return;
        const PicFrame* f = GetTswPicture(c.number, c.frame);
        const int w = f ? int(f->width) : 0;
        const int left = std::max<int>(c.x, gClip.left), right = std::min<int>(c.x + w, gClip.left + gClip.width);
        self_->calls.push_back(c);
        self_->widths.push_back(std::max(0, right - left));
    }
};

class DrawHudTest : public HudScreenTest {
protected:
    DrawHudTest() : HudScreenTest("drawhud") {}

    void AddArt(std::vector<TswEntryData>&, std::vector<PackEntryData>& acts) override { acts.push_back(RewardAct()); }
    void SetUp() override {
        HudScreenTest::SetUp();
        if (HasFatalFailure()) return;
        for (cTextFont* f : {&gFontLarge, &gFontMedium, &gFontSmall}) f->SetTextShadow(0);
    }

    // The colour of a text drawn at (x, y) in the plain style (the dot of
    // its first glyph).
    static uint16_t TextColour(const Drawn& d) { return At(d.x + 2, d.y + 2); }
    // The run of pixels of `colour` on row y from x on: how far it reaches.
    static int RunFrom(int x, int y, uint16_t colour) {
        int n = 0;
        while (x + n < 640 && At(x + n, y) == colour) ++n;
        return n;
    }


    // A member's current life, spirit and stamina, in both its records.
    static void SetGauges(ManRole& r, int16_t life, int16_t spirit, int16_t stamina) {
        const int16_t v[3] = {life, spirit, stamina};
        for (int i = 0; i < 3; ++i) r.baseStats->gauge[i] = r.statsCopy.gauge[i] = v[i];
    }
};

}  // namespace drawhud
