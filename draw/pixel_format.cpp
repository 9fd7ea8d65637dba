/*
 * Keeps the screen's pixel layout and everything derived from it. SetPixelMasks matches the
 * reported masks against the four rows of kLayouts and takes that row's working fields, shifts and
 * converters. From the working fields it then builds the shift masks, units, steps, saturation
 * tables and reserved colours. ToScreenFormat, ToScreenPixel and MakeColour run stored 555 pixels
 * through gToScreenConv, so they follow the layout set last.
 */
#include "draw/pixel_format.h"

RgbMasks gRgbMasks;
uint32_t gRedMask5, gGreenMask5, gBlueMask5;
uint32_t gRedMask5Not, gGreenMask5Not, gBlueMask5Not;
int gRedShift, gGreenShift, gBlueShift;
uint32_t gRedUnit, gGreenUnit, gBlueUnit;
uint32_t gShiftMask1, gShiftMask2, gShiftMask3, gShiftMask4, gShiftMask5;
uint32_t gRedSteps[6], gGreenSteps[6], gBlueSteps[6];
uint32_t gRedSatTable[96], gGreenSatTable[96], gBlueSatTable[96];
uint32_t gColourKey, gShadowColour, gEdgeColour;
uint16_t gRleMagic = 0xFFFF;
int gPixelFormat;

static void IdentityConv(uint16_t*, int) {}

PixelConverter gToScreenConv = IdentityConv;
PixelConverter gFromScreenConv = IdentityConv;

void ConvertPixels555To556(uint16_t* p, int count) {
    // Each field moves up one bit: 0x7FFF becomes 0xFFFE, and blue gains a zero low bit.
    for (int i = 0; i < count; ++i) p[i] = static_cast<uint16_t>(p[i] << 1);
}

void ConvertPixels555To565(uint16_t* p, int count) {
    // Red and green move up one bit and blue stays: full green 0x03E0 becomes 0x07C0, leaving bit
    // 5 zero.
    for (int i = 0; i < count; ++i) p[i] = static_cast<uint16_t>((p[i] & 0x001F) | ((p[i] & 0xFFE0) << 1));
}

void ConvertPixels565To555(uint16_t* p, int count) {
    // Drops the low bit of the six-bit green, undoing the conversion above.
    for (int i = 0; i < count; ++i) p[i] = static_cast<uint16_t>(((p[i] >> 1) & 0xFFE0) | (p[i] & 0x001F));
}

void ConvertPixels555To655(uint16_t* p, int count) {
    // Green and blue stay and red moves up one bit: 0x7C00 becomes 0xF800.
    for (int i = 0; i < count; ++i) p[i] = static_cast<uint16_t>((p[i] & 0x03FF) | ((p[i] & 0x7C00) << 1));
}

void ToScreenFormat(uint16_t* pixels, int count) {
    if (pixels && count > 0) gToScreenConv(pixels, count);
}

void FromScreenFormat(uint16_t* pixels, int count) {
    if (pixels && count > 0) gFromScreenConv(pixels, count);
}

uint16_t ToScreenPixel(uint16_t stored) {
    gToScreenConv(&stored, 1);
    return stored;
}

RgbMasks MasksOfFormat(int format) {
    switch (format) {
    case kFormat556: return {0xF800, 0x07C0, 0x003F};
    case kFormat565: return {0xF800, 0x07E0, 0x001F};
    case kFormat655: return {0xFC00, 0x03E0, 0x001F};
    default: return {0x7C00, 0x03E0, 0x001F};
    }
}

namespace {

struct LayoutRow {
    RgbMasks read;
    uint32_t red5, green5, blue5;
    int redShift, greenShift, blueShift;
    PixelConverter toScreen;
    PixelConverter fromScreen;  // null: keeps what it held
};

const LayoutRow kLayouts[4] = {
    {{0x7C00, 0x03E0, 0x001F}, 0x7C00, 0x03E0, 0x001F, 10, 5, 0, IdentityConv, IdentityConv},
    {{0xF800, 0x07C0, 0x003F}, 0xF800, 0x07C0, 0x003E, 11, 6, 1, ConvertPixels555To556, nullptr},
    {{0xF800, 0x07E0, 0x001F}, 0xF800, 0x07C0, 0x001F, 11, 6, 0, ConvertPixels555To565, ConvertPixels565To555},
    {{0xFC00, 0x03E0, 0x001F}, 0xF800, 0x03E0, 0x001F, 11, 5, 0, ConvertPixels555To655, nullptr},
};

// The bits of a field that stay inside it after a shift right by k.
uint32_t FieldAfterShift(uint32_t field, int k) {
    uint32_t f = field;
    // Masking after each single shift drops bits that would cross into the field below: red 0x7C00
    // with k = 4 goes 0x3C00, 0x1C00, 0x0C00, 0x0400.
    for (int i = 0; i < k; ++i) f = (f >> 1) & field;
    return f;
}

// Repeats the low 16-bit pixel in both halves of a 32-bit word.
uint32_t Doubled(uint32_t low) { return (low & 0xFFFF) | ((low & 0xFFFF) << 16); }

void FillSatTable(uint32_t* table, uint32_t unit, uint32_t field) {
    for (int i = -32; i < 64; ++i) {
        // Entry i + 32 is 0 for i < 0, i units for 0..31 and the whole field from 32 up; with red
        // in 555, i = 3 gives 0x0C00 and i = 40 gives 0x7C00.
        uint32_t v = i < 0 ? 0 : (i < 32 ? static_cast<uint32_t>(i) * unit : field);
        table[i + 32] = v;
    }
}

}  // namespace

void SetPixelMasks(uint32_t red, uint32_t green, uint32_t blue) {
    gRgbMasks = {red, green, blue};
    gRedMask5 = red;
    gGreenMask5 = green;
    gBlueMask5 = blue;
    gPixelFormat = -1;
    for (int i = 0; i < 4; ++i) {
        const LayoutRow& row = kLayouts[i];
        // Only an exact match of all three masks selects a row; without one, gPixelFormat stays -1
        // and only the working masks change.
        if (row.read.red != red || row.read.green != green || row.read.blue != blue) continue;
        gPixelFormat = i;
        gRedMask5 = row.red5;
        gGreenMask5 = row.green5;
        gBlueMask5 = row.blue5;
        gRedShift = row.redShift;
        gGreenShift = row.greenShift;
        gBlueShift = row.blueShift;
        // This is set before the reserved colours below are computed, so they come out in this
        // layout.
        gToScreenConv = row.toScreen;
        if (row.fromScreen) gFromScreenConv = row.fromScreen;
    }
    gRedMask5Not = ~gRedMask5;
    gGreenMask5Not = ~gGreenMask5;
    gBlueMask5Not = ~gBlueMask5;

    uint32_t* shiftMasks[5] = {&gShiftMask1, &gShiftMask2, &gShiftMask3, &gShiftMask4, &gShiftMask5};
    for (int k = 1; k <= 5; ++k) {
        // For 555 and k = 1 the fields give 0x3C00 | 0x01E0 | 0x000F, stored as 0x3DEF3DEF.
        uint32_t m = FieldAfterShift(gRedMask5, k) | FieldAfterShift(gGreenMask5, k) |
                     FieldAfterShift(gBlueMask5, k);
        *shiftMasks[k - 1] = Doubled(m);
    }
    // One step of each 5-bit field: four shifts leave only the field's lowest bit, 0x0400 for red
    // in 555.
    gRedUnit = FieldAfterShift(gRedMask5, 4);
    gGreenUnit = FieldAfterShift(gGreenMask5, 4);
    gBlueUnit = FieldAfterShift(gBlueMask5, 4);
    for (uint32_t i = 1; i <= 5; ++i) {
        gRedSteps[i] = i << gRedShift;
        gGreenSteps[i] = i << gGreenShift;
        gBlueSteps[i] = i << gBlueShift;
    }
    FillSatTable(gRedSatTable, gRedUnit, gRedMask5);
    FillSatTable(gGreenSatTable, gGreenUnit, gGreenMask5);
    FillSatTable(gBlueSatTable, gBlueUnit, gBlueMask5);

    // The edge colour is the working green field; like the two reserved
    // colours its low half goes through the converter, while its high half
    // keeps the field as it is.
    gEdgeColour = (gGreenMask5 << 16) | ToScreenPixel(static_cast<uint16_t>(gGreenMask5));
    gColourKey = Doubled(ToScreenPixel(kStoredColourKey));
    gShadowColour = Doubled(ToScreenPixel(kStoredShadowColour));
    gRleMagic = 0xFFFF;
}

void ResetPixelFormat() {
    gToScreenConv = IdentityConv;
    gFromScreenConv = IdentityConv;
    gRedShift = 10;
    gGreenShift = 5;
    gBlueShift = 0;
    SetPixelMasks(0x7C00, 0x03E0, 0x001F);
}

void GetRgbMasks(uint32_t* red, uint32_t* green, uint32_t* blue) {
    if (red) *red = gRgbMasks.red;
    if (green) *green = gRgbMasks.green;
    if (blue) *blue = gRgbMasks.blue;
}

uint32_t MakeColour(int red, int green, int blue) {
    // Each channel keeps its low five bits and is packed as 555 before conversion: (31, 0, 0)
    // gives 0x7C00, and 0xF800F800 under 565.
    uint16_t stored = static_cast<uint16_t>(((red & 31) << 10) | ((green & 31) << 5) | (blue & 31));
    return Doubled(ToScreenPixel(stored));
}
