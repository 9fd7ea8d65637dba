// The pixel rule of every blend slot, one pixel at a time: a source pixel,
// the pixel under it and the pixel the draw leaves, worked out by hand from
// each rule and written down as numbers. The other renderer tests compare
// whole pictures against a reference; these check the arithmetic itself.
#include <gtest/gtest.h>

#include <vector>

#include "draw_test_util.h"

using namespace drawtest;

namespace {

struct PixelCase {
    const char* rule;
    int layout;
    uint32_t mode;     // flags of DrawPic; kFlagRle set for a run-length frame
    uint16_t source;   // stored 555 value (0x319F: a shadow run, 0x026B: a key run)
    uint16_t under;    // the screen pixel before the draw, in the layout
    uint16_t want;     // the screen pixel after it
    int tintRed = 0, tintGreen = 0, tintBlue = 0;
    int alpha = 0;     // gAlphaLevel
    uint8_t map = 0;   // the alpha-map byte of modes 8 and 9 (4 x level)
    uint32_t colour = 0;  // the flat colour of modes 36 to 39, both halves
};

constexpr uint32_t R = kFlagRle;
constexpr int k555 = kFormat555, k565 = kFormat565;

// 555: red << 10 | green << 5 | blue; 565: red << 11 | green << 6 | blue,
// the lowest green bit unused. Every expected value below comes from the
// rule by hand, channel by channel.
const PixelCase kCases[] = {
    // Copy: d = s.
    {"copy (10,20,30)", k555, R | 0, 0x2A9E, 0x1234, 0x2A9E},
    {"copy mirrored", k555, R | 1, 0x2A9E, 0x1234, 0x2A9E},
    {"copy 565: the load converted (10,20,30)", k565, R | 0, 0x2A9E, 0x1234, 0x551E},
    // Additive light without tints: c = s + d per field, full field above 31.
    {"add (31,0,0)+(31,0,0) saturates red alone", k555, R | 4, 0x7C00, 0x7C00, 0x7C00},
    {"add (20,31,5)+(20,1,31) = (31,31,31)", k555, R | 4, 0x53E5, 0x503F, 0x7FFF},
    {"add (10,3,7)+(5,4,8) = (15,7,15)", k555, R | 5, 0x2867, 0x1488, 0x3CEF},
    {"add 565 (20,31,5)+(20,1,31)", k565, R | 4, 0x53E5, 0xA05F, 0xFFDF},
    // Additive with tints (-6, 3, 40): the source tinted and clamped first,
    // (4,29,0) -> (0,31,31), then added to (10,2,3) -> (10,31,31).
    {"add tinted", k555, R | 4, 0x13A0, 0x2843, 0x2BFF, -6, 3, 40},
    // Tint of the background (-6, 3, 40); the frame's colour is not used.
    {"tint (4,29,0) -> (0,31,31)", k555, R | 16, 0x7FFF, 0x13A0, 0x03FF, -6, 3, 40},
    {"tint (10,2,3) -> (4,5,31)", k555, R | 17, 0x0001, 0x2843, 0x10BF, -6, 3, 40},
    {"tint 565 (10,2,3) -> (4,5,31)", k565, R | 16, 0x0001, 0x5083, 0x215F, -6, 3, 40},
    // Level blend at a fixed level: s (31,31,31) over d (16,8,0).
    // Level 8 = s/2 + d/4 + d/8 + d/16: (15+4+2+1, 15+2+1+0, 15+0) = (22,18,15).
    {"level 8", k555, R | 20, 0x7FFF, 0x4100, 0x5A4F, 0, 0, 0, 8},
    {"level 8 mirrored", k555, R | 21, 0x7FFF, 0x4100, 0x5A4F, 0, 0, 0, 8},
    // Level 3 = d/2 + d/4 + s/8 + s/16: (8+4+3+1, 4+2+3+1, 0+0+3+1) = (16,10,4).
    {"level 3", k555, R | 20, 0x7FFF, 0x4100, 0x4144, 0, 0, 0, 3},
    {"level 15 copies", k555, R | 20, 0x2A9E, 0x4100, 0x2A9E, 0, 0, 0, 15},
    {"level 16 is an opaque copy", k555, R | 20, 0x2A9E, 0x4100, 0x2A9E, 0, 0, 0, 16},
    {"level 0 draws nothing", k555, R | 20, 0x2A9E, 0x4100, 0x4100, 0, 0, 0, 0},
    // 565: (31,31,31) over (16,8,0) at level 8 is (22,18,15) too.
    {"level 8 565", k565, R | 20, 0x7FFF, 0x8200, 0xB48F, 0, 0, 0, 8},
    // Alpha map: s plus the destination terms of the clear bits of the
    // level. Level 12 (byte 48): s + d/8 + d/16; s (8,8,8), d (16,31,8):
    // (8+2+1, 8+3+1, 8+1+0) = (11,12,9).
    {"alpha map level 12", k555, R | 8, 0x2108, 0x43E8, 0x2D89, 0, 0, 0, 0, 48},
    // Level 4 (byte 16): s + d/2 + d/8 + d/16; s (2,2,2): (2+8+2+1, 2+15+3+1, 2+4+1+0) = (13,21,7).
    {"alpha map level 4", k555, R | 9, 0x0842, 0x43E8, 0x36A7, 0, 0, 0, 0, 16},
    {"alpha map level 0 keeps", k555, R | 8, 0x0842, 0x43E8, 0x43E8, 0, 0, 0, 0, 0},
    {"alpha map level 15 copies", k555, R | 8, 0x0842, 0x43E8, 0x0842, 0, 0, 0, 0, 60},
    // Shadow runs: mode 8 paints the value 0xFFF0 itself, in any layout;
    // mode 9 leaves them.
    {"alpha map shadow", k555, R | 8, kStoredShadowColour, 0x43E8, 0xFFF0, 0, 0, 0, 0, 60},
    {"alpha map shadow 565", k565, R | 8, kStoredShadowColour, 0x87C8, 0xFFF0, 0, 0, 0, 0, 60},
    {"alpha map shadow mirrored", k555, R | 9, kStoredShadowColour, 0x43E8, 0x43E8, 0, 0, 0, 0, 60},
    // Outline: a run of one is its own first and last pixel: the working
    // green field through the stored-to-screen converter (565: 0x07C0 -> 0x0F80).
    {"edge", k555, R | 24, 0x2A9E, 0x1234, 0x03E0},
    {"edge 565", k565, R | 25, 0x2A9E, 0x1234, 0x0F80},
    // Glow: the tinted frame added to the background, as mode 4.
    {"glow (10,3,7)+(5,4,8)", k555, R | 32, 0x2867, 0x1488, 0x3CEF},
    {"glow white saturates", k555, R | 33, 0x7FFF, 0x1488, 0x7FFF},
    {"glow tinted (-31,-31,-31) adds nothing", k555, R | 32, 0x7FFF, 0x1488, 0x1488, -31, -31, -31},
    // Flat colour: the shape in the colour (1,2,3), whatever the frame holds.
    {"flat colour", k555, R | 36, 0x7FFF, 0x1488, 0x0443, 0, 0, 0, 0, 0, 0x04430443},
    {"flat colour mirrored", k555, R | 37, 0x7FFF, 0x1488, 0x0443, 0, 0, 0, 0, 0, 0x04430443},
    {"flat colour 565", k565, R | 36, 0x7FFF, 0x1488, 0x0883, 0, 0, 0, 0, 0, 0x08830883},
    // Grey of the background: (r + g + b) >> 2 in every field.
    {"grey (8,4,0) -> 3", k555, R | 40, 0x7C00, 0x2080, 0x0C63},
    {"grey white -> 23", k555, R | 41, 0x0001, 0x7FFF, 0x5EF7},
    {"grey 565 (8,4,0) -> 3", k565, R | 40, 0x7C00, 0x4100, 0x18C3},
    // Subtractive shadow: the tinted frame taken from the background, never
    // below 0. White takes everything; (2,3,4) from (10,2,8) leaves (8,0,4);
    // tinted (1,-5,0) it is (3,0,4) and leaves (7,2,4).
    {"subtract white", k555, R | 44, 0x7FFF, 0x2848, 0x0000},
    {"subtract (2,3,4)", k555, R | 45, 0x0864, 0x2848, 0x2004},
    {"subtract tinted", k555, R | 44, 0x0864, 0x2848, 0x1C44, 1, -5, 0},
    // Key runs are transparent in every mode.
    {"key run", k555, R | 0, kStoredColourKey, 0x1234, 0x1234},
    {"key run additive", k555, R | 4, kStoredColourKey, 0x1234, 0x1234},
    {"shadow run copy", k555, R | 0, kStoredShadowColour, 0x1234, 0x1234},
    // Raw frames: opaque, keyed (0x026B is skipped), translucent at a level.
    {"raw opaque", k555, 0, 0x2A9E, 0x1234, 0x2A9E},
    {"raw opaque mirrored", k555, 1, 0x2A9E, 0x1234, 0x2A9E},
    {"raw opaque draws the key", k555, 0, kStoredColourKey, 0x1234, kStoredColourKey},
    {"raw keyed", k555, 4, 0x2A9E, 0x1234, 0x2A9E},
    {"raw keyed skips the key", k555, 4, kStoredColourKey, 0x1234, 0x1234},
    {"raw keyed mirrored skips the key", k555, 5, kStoredColourKey, 0x1234, 0x1234},
    {"raw level 8", k555, 20, 0x7FFF, 0x4100, 0x5A4F, 0, 0, 0, 8},
    {"raw level 3", k555, 20, 0x7FFF, 0x4100, 0x4144, 0, 0, 0, 3},
    {"raw level 8 skips the key", k555, 20, kStoredColourKey, 0x4100, 0x4100, 0, 0, 0, 8},
    {"raw level 8 565", k565, 20, 0x7FFF, 0x8200, 0xB48F, 0, 0, 0, 8},
    // The one-colour gradient starts at level 15: the colour itself.
    {"raw gradient first row", k555, 8, 0x2A9E, 0x1234, 0x2A9E},
};

// Each case as a run of one pixel and as a run of 19 alike, which the
// renderers take in blocks of sixteen, eight and four with an overlapping
// last block: every pixel of the run must come out the same.
TEST(PixelRules, EachSlotGivesTheHandWorkedPixel) {
    for (const PixelCase& c : kCases) {
        for (int n : {1, 19}) {
            SCOPED_TRACE(testing::Message() << c.rule << ", run of " << n);
            Target t(c.layout);
            const int x = 12, y = 16;
            for (int i = 0; i < n; ++i) t.At(x + i, y) = t.Expect(x + i, y) = c.under;
            std::vector<uint8_t> bytes;
            std::vector<uint16_t> raw;
            if (c.mode & kFlagRle) {
                bytes = MakeFrame(std::vector<uint16_t>(size_t(n), c.source), n, 1).Screen();
                gCurPic = bytes.data();
            } else {
                raw.assign(size_t(n), ToLayout(c.layout, c.source));
                gCurPic = reinterpret_cast<const uint8_t*>(raw.data());
            }
            gTintRed = c.tintRed;
            gTintGreen = c.tintGreen;
            gTintBlue = c.tintBlue;
            gAlphaLevel = c.alpha;
            const std::vector<uint8_t> map(size_t(n), c.map);
            const bool flat = (c.mode & 0x3C) == 36;
            DrawPic(x, y, n, 1, c.mode, flat ? static_cast<const void*>(&c.colour) : map.data());
            for (int i = 0; i < n; ++i) t.Expect(x + i, y) = c.want;
            if (n > 1 && (c.mode & ~(kFlagRle | kFlagMirror)) == 24) {
                // The outline marks only the two ends of a longer run.
                for (int i = 1; i + 1 < n; ++i) t.Expect(x + i, y) = ToLayout(c.layout, c.source);
            }
            EXPECT_TRUE(t.Matches());
        }
    }
}

// The scaled shadow (mode 12): a two-row frame at its own height draws its
// second row on the row below y with the tint rule of the background:
// tints (-6, -6, -6) on (4, 20, 31) give (0, 14, 25) (red clamps at 0).
TEST(PixelRules, ScaledShadowTintsTheGround) {
    for (int layout : {k555, k565}) {
        Target t(layout);
        const uint16_t under = layout == k555 ? 0x129F : 0x251F;
        const uint16_t want = layout == k555 ? 0x01D9 : 0x0399;
        t.At(16, 16) = t.Expect(16, 16) = under;
        const std::vector<uint8_t> bytes = MakeFrame({0x2A9E, 0x2A9E}, 1, 2).Screen();
        gCurPic = bytes.data();
        gScaleHeight = 2;
        gTintRed = gTintGreen = gTintBlue = -6;
        DrawPic(16, 15, 1, 2, 12);
        t.Expect(16, 16) = want;
        EXPECT_TRUE(t.Matches()) << "layout " << layout;
    }
}

}  // namespace
