// The defeat display's flight (state 16) frame by frame: the frame drawn
// through the zoom (draw flag 128) at the flight's point less the hot spot,
// the point moving toward (-160, -160) for an enemy and (800, -160) for the
// party side by 2 more points each frame (2, 4, 6 ...), the zoom shrinking
// by twice the way flown from 1024; the display ends on the frame the
// flight arrives, however its line runs.
#include <vector>

#include "draw/zoom_render.h"
#include "tests/battle/role/role_screen_fixture.h"

namespace {

using DefeatFlightPins = RoleScreenTest;

TEST_F(DefeatFlightPins, TheFlightDrawsEachFrameOnItsLineAndEndsWhereItArrives) {
    const struct {
        const char* what;
        bool enemy;
        int16_t x, y;
        int dx, dy;  // the way a point of flight moves the frame: a diagonal, or straight up
        int frames;
    } cases[] = {
        {"enemy, a diagonal", true, 300, 300, -1, -1, 21},
        {"guard, a diagonal", false, 340, 300, 1, -1, 21},
        {"enemy, nearly straight up", true, -159, 300, 0, -1, 21},
        {"guard, nearly straight up", false, 799, 300, 0, -1, 21},
        {"enemy, a short diagonal", true, -100, -100, -1, -1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Role* r = nullptr;
        if (c.enemy) {
            r = &PlacedEnemy(0, c.x, c.y);
        } else {
            ManRole& g = PlacedMember(1, c.x, c.y);
            g.member = 0;
            g.guard = 1;
            r = &g;
        }
        r->defeated = 1;
        r->defeatEffect = 16;
        const int hotX = c.enemy ? kHotX : kFrameW - kHotX;  // mirrored on the party side
        int frames = 0, flown = 0;
        for (; frames < 100; ++frames) {
            SCOPED_TRACE(frames);
            DrawRecorder drawn;
            const uint32_t done = r->RunDefeatEffect();
            ASSERT_EQ(drawn.calls.size(), 1u);
            const DrawCallInfo& d = drawn.calls[0];
            if (c.dx != 0) {
                EXPECT_EQ(d.x, c.x + c.dx * flown - hotX);
            }
            EXPECT_EQ(d.y, c.y + c.dy * flown - kHotY);
            EXPECT_EQ(d.flags & ~kFlagRle, 128u | (c.enemy ? 0u : kFlagMirror));
            EXPECT_EQ(gZoomX, std::max(1, (512 - flown) * 2));
            EXPECT_EQ(gZoomY, gZoomX);
            EXPECT_EQ(gZoomShear, 0);
            EXPECT_EQ(gZoomAnchorX, hotX);  // about the role's point inside the frame
            EXPECT_EQ(gZoomAnchorY, kHotY);
            flown += 2 * (frames + 1);
            if (done == 1) break;
        }
        EXPECT_EQ(frames + 1, c.frames);
        EXPECT_EQ(r->defeated, 0u);
        EXPECT_EQ(r->out, 1u);
        EXPECT_EQ(r->defeatLine.endX, 0);
        EXPECT_EQ(r->defeatLine.endY, 0);
    }
}

}  // namespace
