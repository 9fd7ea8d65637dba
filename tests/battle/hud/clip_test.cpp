// A bar's fill is cut to its width inside the clip its caller set, and the
// caller's clip is its own again afterwards.
#include <vector>

#include "battle/hud/hud_pieces.h"
#include "tests/battle/hud/hud_draw_fixture.h"

namespace drawhud {
namespace {

using ClipPins = DrawHudTest;

// Each case sets a caller's clip and draws bar 9069 at (x, 100) with width w; a width past 48 is
// cut to 48, so width 60 at x 80 still fills only 80..128.
TEST_F(ClipPins, ABarsFillStaysInsideItsWidthAndTheCallersClip) {
    struct Case {
        int clipLeft, clipTop, clipRight, clipBottom;
        int x, w;
        int left, right;  // the fill's columns on screen; -1 none
        // False when only row 103 shows, as with a clip top of 102.
        bool rows;        // its rows 100..103 shown
    };
    const Case cases[] = {
        {0, 0, 640, 480, 80, 20, 80, 100, true},   {0, 0, 640, 480, 80, 48, 80, 128, true},
        {0, 0, 640, 480, 80, 60, 80, 128, true},   {100, 0, 640, 480, 80, 48, 100, 128, true},
        {0, 0, 110, 480, 80, 48, 80, 110, true},   {90, 0, 120, 480, 80, 48, 90, 120, true},
        {200, 0, 640, 480, 80, 48, -1, -1, false}, {0, 0, 60, 480, 80, 48, -1, -1, false},
        {0, 0, 640, 480, 80, 0, -1, -1, false},    {0, 102, 640, 480, 80, 48, 80, 128, false},
        {0, 0, 640, 100, 80, 48, -1, -1, false},
    };
    const uint16_t fill = ArtRgb(28, 4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clipLeft << "," << c.clipTop << " " << c.clipRight << ","
                                          << c.clipBottom << " at " << c.x << " width " << c.w);
        Fill(kGround);
        // The clip holds left, top, width and height, so the right and bottom edges become sizes:
        // a clip from 90 to 120 has width 30.
        gClip = {c.clipLeft, c.clipTop, c.clipRight - c.clipLeft, c.clipBottom - c.clipTop};
        DrawPackFrame(9069, 1, c.x, 100, c.w);
        // left is the first fill column and right is one past the last, so width 20 at x 80 gives
        // 80..100.
        int left = -1, right = -1;
        for (int x = 0; x < 640; ++x)
            if (At(x, 103) == fill || At(x, 101) == fill) {
                if (left < 0) left = x;
                right = x + 1;
            }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        if (c.left >= 0) {
            EXPECT_EQ(At(c.left, 101) == fill, c.rows);
            EXPECT_EQ(At(c.left, 103), fill);
        }
        // The draw must hand back the caller's clip unchanged, whatever it cut.
        EXPECT_EQ(gClip.left, c.clipLeft);
        EXPECT_EQ(gClip.top, c.clipTop);
        EXPECT_EQ(gClip.width, c.clipRight - c.clipLeft);
        EXPECT_EQ(gClip.height, c.clipBottom - c.clipTop);
    }
    // Restores the full-screen clip for the tests after this one.
    gClip = {0, 0, 640, 480};
}

}  // namespace
}  // namespace drawhud
