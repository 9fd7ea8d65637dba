// Numbers drawn right-aligned with digit pictures (money, talk variable 0).
#pragma once
#include <cstdint>

constexpr uint16_t kDigitPicture = 9079;     // frames 0..9: the digits
constexpr uint16_t kNumberSignPicture = 9045; // frame 0: the sign left of the number
constexpr int32_t kPicNumberFull = 16;        // alpha level of a number shown whole

// Draws value right-aligned so that its last digit ends at x: from the lowest
// digit up, each digit picture moves x left by its width and is drawn at
// (x, y + 1); 0 draws one digit; then the sign at (x - 24, y). Everything is
// drawn in blend mode 20 at the display fade level of the player's control
// (gFadeLevel, 0..16): the money on the map fades while the player walks and
// comes back once they stand. A negative value is drawn as 0 (the numbers
// shown never go below 0). Returns the number of digits drawn.
int DrawPicNumber(int32_t x, int32_t y, int32_t value);
// The same at a given alpha level (0..16), for screens where the walking
// fade does not run (the battle).
int DrawPicNumberAt(int32_t x, int32_t y, int32_t value, int32_t alpha);

// The digits of value, lowest first (negative as 0); returns their count.
int PicNumberDigits(int32_t value, uint8_t digits[10]);
