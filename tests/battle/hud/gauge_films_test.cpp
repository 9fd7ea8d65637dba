// The special commands' gauges and the elemental panel pinned whole: the
// pictures each draws (number, frame, point, flags, alpha) and the screen's
// digest, at the bounds of their counts, styles and values, and the timing
// bar's cursor frame by frame with the mark it hits.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battle/hud/battle_hud.h"
#include "battle/hud/hud_pieces.h"
#include "battle/hud/hud_state.h"
#include "battle/results/battle_results.h"
#include "tests/battle/hud/hud_film_fixture.h"

namespace hud_film {
namespace {

// Each test here calls Check or Frame from HudFilmTest to compare what is drawn with pinned
// values. TearDown clears gBattleUiFlags before the base teardown, so the percent panel flag set
// below does not carry into later tests.
class GaugeFilms : public HudFilmTest {
protected:
    void TearDown() override {
        gBattleUiFlags = 0;
        HudFilmTest::TearDown();
    }
};

// Each case gives a name, the draw, the expected calls ("picture/frame@x,y" plus flags f and alpha
// a) and the screen's 64-bit digest. Counts -1 and 0 give the same result, and so do 6 and 7,
// which pins the bounds at 0 and 6. In style 0, piece 1 moves up 16 per count: it is at 192 for
// none, 176 for one and 96 for six.
TEST_F(GaugeFilms, TheChargeGaugeByCountAndStyle) {
    Check({
        {"n -1 style 0", [] { DrawChargeGauge(100, 50, -1, 0); }, "9082/0@100,50;9082/1@104,192;9082/3@114,129 f14 a8;", 0x17a3b187ab2a5ba3ull},
        {"n 0 style 0", [] { DrawChargeGauge(100, 50, 0, 0); }, "9082/0@100,50;9082/1@104,192;9082/3@114,129 f14 a8;", 0x17a3b187ab2a5ba3ull},
        {"n 1 style 0", [] { DrawChargeGauge(100, 50, 1, 0); }, "9082/0@100,50;9082/2@104,128;9082/1@104,176;9082/3@114,129 f14 a8;", 0x90e72f812bb8adc3ull},
        {"n 6 style 0", [] { DrawChargeGauge(100, 50, 6, 0); }, "9082/0@100,50;9082/2@104,128;9082/1@104,96;9082/3@114,129 f14 a8;", 0xb9a6dc7a2ab93fbbull},
        {"n 7 style 0", [] { DrawChargeGauge(100, 50, 7, 0); }, "9082/0@100,50;9082/2@104,128;9082/1@104,96;9082/3@114,129 f14 a8;", 0xb9a6dc7a2ab93fbbull},
        {"n 3 style 4", [] { DrawChargeGauge(100, 50, 3, 4); }, "9082/0@100,50;9082/2@104,128;9082/1@104,162;9082/3@114,129 f14 a8;", 0xe0580fb73f36c533ull},
        {"n 3 style 5", [] { DrawChargeGauge(100, 50, 3, 5); }, "9082/0@100,50;9082/2@104,128;9082/1@104,144;9082/3@114,129 f14 a8;", 0x10521490d70816c3ull},
        {"n 3 style 6", [] { DrawChargeGauge(100, 50, 3, 6); }, "9082/0@100,50;9082/2@104,128;9082/1@104,176;9082/3@114,159 f14 a8;", 0xb3a20f6128f8f94bull},
        {"n 6 style 6", [] { DrawChargeGauge(200, 300, 6, 6); }, "9082/0@200,300;9082/2@204,378;9082/1@204,378;9082/3@214,409 f14 a8;", 0xe4000cbd85ee0befull},
    });
}

TEST_F(GaugeFilms, ThePercentPanelOpening) {
    // The record's values lie on both sides of 0 and of 100.
    static const int8_t values[5] = {-5, 0, 1, 100, 101};
    SetPercentPanelRecord("FOE", values);
    // With the panel flag clear, nothing is drawn.
    Check({{"off", [] { DrawPercentPanel(); }, "", 0xe0d7177a74e54383ull}});
    gBattleUiFlags = kUiPercentPanel;
    // The opening starts from height 0, so the first frame's step is 100 / 3 = 33.
    gResultHeight = 0;
    // The lower box grows by a third of what is left toward 100 rows and
    // stands at 98 (a step of 0); the rows show from the frame it stands.
    struct Row {
        int height;
        const char* calls;
        uint64_t screen;
    };
    // Each step adds (100 - height) / 3 with integer division: 33, 55 (+22), 70 (+15), 80, 86, 90,
    // 93, 95, 96, 97, 98. From 98 the step 2 / 3 is 0, so it stays. The lower box's bottom is 114
    // + height. The two later rows at 98 share a digest that differs from the first frame at 98.
    const Row rows[] = {
        {33, "box@232,82-408,98;box@232,114-408,147;", 0x81c3a5e2c881b21eull},
        {55, "box@232,82-408,98;box@232,114-408,169;", 0xbb0f9e0d2a8543f6ull},
        {70, "box@232,82-408,98;box@232,114-408,184;", 0xb574d0dd9bcfd218ull},
        {80, "box@232,82-408,98;box@232,114-408,194;", 0xcdc6ebca3ea67da0ull},
        {86, "box@232,82-408,98;box@232,114-408,200;", 0x880fa9a627b81b58ull},
        {90, "box@232,82-408,98;box@232,114-408,204;", 0x29891183a25ad8a8ull},
        {93, "box@232,82-408,98;box@232,114-408,207;", 0xdf444cf206fb6e6eull},
        {95, "box@232,82-408,98;box@232,114-408,209;", 0xc9ff2adcd4a0e656ull},
        {96, "box@232,82-408,98;box@232,114-408,210;", 0x3582bc3c5546e6e0ull},
        {97, "box@232,82-408,98;box@232,114-408,211;", 0x1b1136e149037d1eull},
        {98, "box@232,82-408,98;box@232,114-408,212;", 0x5932b02fc785fc8ull},
        {98, "box@232,82-408,98;box@232,114-408,212;", 0x52e49f9e850f758aull},
        {98, "box@232,82-408,98;box@232,114-408,212;", 0x52e49f9e850f758aull},
    };
    for (const Row& r : rows) {
        const Shot s = Frame(DrawPercentPanel);
        const std::string calls = CallsText(s.calls);
        // One check covers all three values so that a failing row prints itself in the table's own
        // form, ready to paste. A null calls entry stands for an empty string.
        EXPECT_TRUE(gResultHeight == r.height && calls == (r.calls ? r.calls : "") && s.screen == r.screen)
            << "{" << gResultHeight << ", \"" << calls << "\", 0x" << std::hex << s.screen << "ull},";
    }
}

TEST_F(GaugeFilms, TheTimingBarsCursor) {
    // The second flag of timingTaken is set before the frames run.
    StartTimingBar();
    gHud.timingTaken[1] = 1;
    std::vector<std::string> got;
    int hit = -1;
    // The loop is capped at 130 frames and stops on the first frame whose draw reports done.
    for (int f = 0; f < 130; ++f) {
        int done = 0;
        const Shot s = Frame([&] { done = DrawTimingBar(10, 40); });
        char line[64];
        // Each line reads "frame:done:mark hit:counter". The counter runs one ahead of the frame,
        // and the cursor piece advances 8 pixels every 16 frames: 11, 19, 27 and so on.
        std::snprintf(line, sizeof line, "%d:%d:%d:%d", f, done, int(gHud.timingHit), int(gHud.timingCounter));
        // Every change of the mark hit, and the pictures every 16 frames.
        if (gHud.timingHit != hit || done) got.push_back(line);
        if (f % 16 == 0) got.push_back(std::string(line) + " " + CallsText(s.calls));
        // The last mark is kept so that only changes are recorded. The expected list shows the
        // mark rising to 1 at frame 38, falling back to 0 at 78 and reaching 3 at 108. The draw
        // reports done at 122 with the counter at 32768.
        hit = gHud.timingHit;
        if (done) break;
    }
    const std::vector<std::string> want = {
        "0:0:0:1",
        "0:0:0:1 9088/0@10,40;9088/1@30,40;9088/1@50,40;9088/1@65,40;9088/1@11,40;",
        "16:0:0:17 9088/0@10,40;9088/1@30,40;9088/1@50,40;9088/1@65,40;9088/1@19,40;",
        "32:0:0:33 9088/0@10,40;9088/1@30,40;9088/1@50,40;9088/1@65,40;9088/1@27,40;",
        "38:0:1:39",
        "48:0:1:49 9088/0@10,40;9088/1@30,40;9088/1@50,40;9088/1@65,40;9088/1@35,40;",
        "64:0:1:65 9088/0@10,40;9088/1@30,40;9088/1@50,40;9088/1@65,40;9088/1@43,40;",
        "78:0:0:79",
        "80:0:0:81 9088/0@10,40;9088/1@30,40;9088/1@50,40;9088/1@65,40;9088/1@51,40;",
        "96:0:0:97 9088/0@10,40;9088/1@30,40;9088/1@50,40;9088/1@65,40;9088/1@59,40;",
        "108:0:3:109",
        "112:0:3:113 9088/0@10,40;9088/1@30,40;9088/1@50,40;9088/1@65,40;9088/1@67,40;",
        "122:1:3:32768",
    };
    EXPECT_EQ(got, want);
    // On a mismatch, the lines actually recorded are printed in the form of the want list, so the
    // list can be updated from them.
    if (got != want)
        for (const std::string& g : got) std::printf("        \"%s\",\n", g.c_str());
}

}  // namespace
}  // namespace hud_film
