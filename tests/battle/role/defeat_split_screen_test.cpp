// The defeat display's splits on the back buffer: at each frame the
// ground is darkened by the counter exactly in the moved parts' shapes (the
// left and right halves apart up and down for state 3, the top and bottom
// halves apart left and right for state 4, four bands in turn for state 13)
// and nowhere else.
#include <algorithm>
#include <vector>

#include "tests/battle/role/role_screen_fixture.h"

namespace {

using DefeatSplitPins = RoleScreenTest;

constexpr uint16_t kGrey16 = 16 * 0x421;
// The box looked at: the frame's corner 90 pixels in, 200 wide and tall.
constexpr int kMargin = 90, kBox = 200;

// The part of the 20 x 40 frame the frame pixel (fx, fy) belongs to, and
// how that part moves at counter c.
void Moved(int state, int fx, int fy, int c, int* dx, int* dy) {
    *dx = *dy = 0;
    if (state == 3) *dy = fx < kFrameW / 2 ? -2 * c : 2 * c;
    if (state == 4) *dx = fy < kFrameH / 2 ? -2 * c : 2 * c;
    if (state == 13) *dx = (fy / (kFrameH / 4)) % 2 == 0 ? -2 * c : 2 * c;
}

TEST_F(DefeatSplitPins, TheGroundIsDarkenedInTheMovedPartsOnly) {
    for (const int state : {3, 4, 13}) {
        SCOPED_TRACE(state);
        MonRole& e = DefeatedEnemy(state);
        const int x = 200 - kHotX, y = 300 - kHotY;
        for (int frame = 0; frame < 17; ++frame) {
            SCOPED_TRACE(frame);
            const int c = 2 * frame;
            Fill(kGrey16);
            e.RunDefeatEffect();
            // What each screen pixel round the frame should show.
            std::vector<uint16_t> want(size_t(kBox * kBox), kGrey16);
            for (int fy = 0; fy < kFrameH; ++fy)
                for (int fx = 0; fx < kFrameW; ++fx) {
                    int dx, dy;
                    Moved(state, fx, fy, c, &dx, &dy);
                    const int sx = fx + dx + kMargin, sy = fy + dy + kMargin;
                    want[size_t(sy * kBox + sx)] = uint16_t(std::max(0, 16 - c) * 0x421);
                }
            int wrong = 0;
            for (int sy = 0; sy < kBox; ++sy)
                for (int sx = 0; sx < kBox; ++sx)
                    wrong += Pixel(x - kMargin + sx, y - kMargin + sy) != want[size_t(sy * kBox + sx)] ? 1 : 0;
            EXPECT_EQ(wrong, 0);
        }
    }
}

}  // namespace
