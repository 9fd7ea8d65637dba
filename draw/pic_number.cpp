/*
 * Draws numbers from digit pictures: PicNumberDigits splits the value lowest digit first,
 * DrawPicNumberAt steps leftward from x drawing each digit and then the sign, and DrawPicNumber
 * passes the fade level as alpha.
 */
#include "draw/pic_number.h"

#include "base/game_state.h"
#include "draw/act_pack.h"
#include "draw/tsw_pack.h"

#include <algorithm>

namespace {
constexpr uint32_t kAlphaMode = 20;
} // namespace

int PicNumberDigits(int32_t value, uint8_t digits[10]) {
    uint32_t v = value < 0 ? 0u : static_cast<uint32_t>(value);
    int n = 0;
    // The do-while gives 0 one digit; ten slots cover every non-negative int32 value.
    do {
        digits[n++] = static_cast<uint8_t>(v % 10);
        v /= 10;
    } while (v > 0);
    return n;
}

int DrawPicNumberAt(int32_t x, int32_t y, int32_t value, int32_t alpha) {
    uint8_t digits[10];
    const int n = PicNumberDigits(value, digits);
    alpha = std::clamp<int32_t>(alpha, 0, kPicNumberFull);
    for (int i = 0; i < n; ++i) {
        const PicFrame* pic = GetTswPicture(kDigitPicture, digits[i]);
        // A missing digit frame is skipped without moving x.
        if (!pic) continue;
        x -= pic->width;
        DrawPictureFrame(kDigitPicture, digits[i], x, y + 1, kAlphaMode, alpha);
    }
    DrawPictureFrame(kNumberSignPicture, 0, x - 24, y, kAlphaMode, alpha);
    return n;
}

int DrawPicNumber(int32_t x, int32_t y, int32_t value) {
    return DrawPicNumberAt(x, y, value, int32_t(std::min<uint32_t>(gFadeLevel, kPicNumberFull)));
}
