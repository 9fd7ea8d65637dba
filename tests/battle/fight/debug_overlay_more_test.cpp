// The debug overlay's enemy rows: the line's words and the gauge bar drawn
// at the enemy's home, two rows, cut at 200 pixels and at the screen.
#include "tests/battle/script/script_op_fixture.h"

#include "base/edition.h"
#include "battle/battle_debug.h"
#include "draw/text_font.h"
#include "platform/plat_font.h"
#include "tests/battle/medium_font.h"

namespace script_ops {
namespace {

// Each test starts with the back buffer cleared to 0, so any 0xEEEE pixel found later was drawn by
// the overlay; TearDown detaches the text log and the rasteriser so no later test inherits them.
class OverlayBarTest : public ScriptPinTest {
protected:
    void SetUp() override {
        ScriptPinTest::SetUp();
        ResetBattleDebug();
        ResetTextFonts();
        OpenMediumFont();
        LoadBattleScene(1);
        ScreenBuffer::Fill(0);
        gDebugOverlay = 1;
    }
    void TearDown() override {
        gTextDrawLog = nullptr;
        ResetBattleDebug();
        ResetTextFonts();
        PlatFontSetRasteriser(nullptr);
        ScriptPinTest::TearDown();
    }
};

TEST_F(OverlayBarTest, TheGaugeBarStandsAtTheEnemysHome) {
    const struct {
        int16_t x, y;
        int gaugeShare;  // percent of full
    } cases[] = {{120, 200, 50}, {630, 100, 100}, {-5, 300, 25}, {100, 479, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ScreenBuffer::Fill(0);
        MonRole& e = gMonRoles[1];
        e.SetRolePos(c.x, c.y);
        // The gauge is a share of full, e.g. 50 gives gGaugeFull / 2.
        e.gauge = uint16_t(gGaugeFull * c.gaugeShare / 100);
        e.actionTimer = 0;
        // The expected bar is the role's gauge width, cut at 200 pixels.
        const int w = std::min(e.GaugeBarWidth(), 200);
        ASSERT_GT(w, 0);
        DrawBattleDebugInfo();
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < w; ++k) {
                const int x = c.x + k, y = c.y + r;
                // Only on-screen pixels are checked; for x = -5 the first five columns (k = 0..4)
                // are skipped.
                if (x >= 0 && x < 640 && y < 480) ASSERT_EQ(*BackPixel(x, y), 0xEEEE) << k << " " << r;
            }
        // The four pixels just outside the bar, to its right, left, below and above, must not have
        // the bar's colour.
        if (c.x + w < 640) EXPECT_NE(*BackPixel(c.x + w, c.y), 0xEEEE);
        if (c.x > 0) EXPECT_NE(*BackPixel(c.x - 1, c.y), 0xEEEE);
        if (c.y + 2 < 480 && c.x >= 0) EXPECT_NE(*BackPixel(c.x, c.y + 2), 0xEEEE);
        if (c.x >= 0) EXPECT_NE(*BackPixel(c.x, c.y - 1), 0xEEEE);
    }
}

// The bar stops at the screen's edges as the draw kernel has them.
TEST_F(OverlayBarTest, TheGaugeBarStopsAtTheScreensEdges) {
    // The screen is shrunk to 600 x 400 and restored before the checks, so BackPixel reads from
    // the normal layout.
    const int32_t width = gScreenWidth, height = gScreenHeight;
    gScreenWidth = 600;
    gScreenHeight = 400;
    MonRole& e = gMonRoles[1];
    e.SetRolePos(590, 399);
    e.gauge = uint16_t(gGaugeFull);
    e.actionTimer = 0;
    // The bar is wider than 11, so from x = 590 it would reach past x = 600; its second row, y =
    // 400, falls off the screen.
    ASSERT_GT(e.GaugeBarWidth(), 11);
    DrawBattleDebugInfo();
    gScreenWidth = width;
    gScreenHeight = height;
    EXPECT_EQ(*BackPixel(590, 399), 0xEEEE);
    EXPECT_EQ(*BackPixel(599, 399), 0xEEEE);
    EXPECT_NE(*BackPixel(600, 399), 0xEEEE);
    EXPECT_NE(*BackPixel(590, 400), 0xEEEE);
}

TEST_F(OverlayBarTest, TheEnemyLineShowsLifeRepeatsCommandAndLevel) {
    std::vector<TextDrawn> log;
    gTextDrawLog = &log;
    gMonRoles[0].repeatCount = 3;
    gMonRoles[0].command = 7;
    gMonRoles[0].SetMonLife(42);
    DrawBattleDebugInfo();
    gTextDrawLog = nullptr;
    ASSERT_GE(log.size(), 2u);
    char want[64];
    // The level is padded on the right to two columns by %-2d, as the overlay's line is.
    std::snprintf(want, sizeof want, "\xA5\xCD\xA9\x52:42  \xC2\xEA:3 \xA5\x4F:7 lv:%-2d", ObjLevel(*gMonRoles[0].objRecord));
    EXPECT_EQ(log[0].text, want);
    // The member's line: repeats and command.
    bool member = false;
    for (const TextDrawn& t : log)
        if (t.left == 520 && t.top == 10) {
            member = true;
            EXPECT_EQ(t.text, "\xC2\xEA\xA9\x77:0 \xA9\x52\xA5\x4F:0  ");
        }
    EXPECT_TRUE(member);
}

}  // namespace
}  // namespace script_ops
