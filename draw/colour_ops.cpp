/*
 * Colour rules applied in place to runs of 16-bit pixels. The tint of a whole run takes one of
 * three paths in TintRun: sixteen pixels at a time with AVX2 when gRuns16 is set and the run has
 * 16 or more pixels, eight at a time with SSE2 for 8 or more, or one by one through the PixelTint
 * rule. Both block paths work out the block over the run's last pixels first, from the pixels as
 * they were, then store it last. MakeWideLevelPlanes builds the masks that PremultipliedWide and
 * PremultipliedRun16 need, and gRuns16 is fixed once during static initialisation.
 */
#include "draw/colour_ops.h"

#include <algorithm>
#include <cstdlib>

#if KYV_RUNS16
#include <immintrin.h>
#endif

// Each field's offset is bounded to -32..32 by MakeFieldTint; the zero flag is set only when all
// three offsets are 0.
PixelTint MakePixelTint(int red, int green, int blue) {
    return {MakeFieldTint(gRedMask5, gRedUnit, red), MakeFieldTint(gGreenMask5, gGreenUnit, green),
            MakeFieldTint(gBlueMask5, gBlueUnit, blue), red == 0 && green == 0 && blue == 0};
}

WideLevelPlanes MakeWideLevelPlanes() {
    // Bit q lies in after[k] when bit q - k is in Mk: shift k keeps it in
    // its field. A bit kept by shift k is kept by every smaller one, so J is
    // the largest such k.
    const uint32_t masks[4] = {gShiftMask1, gShiftMask2, gShiftMask3, gShiftMask4};
    uint32_t after[5] = {};
    // after[4] is never written and stays 0, so the last plane gets every bit that all four shifts
    // keep.
    for (int k = 1; k <= 4; ++k) after[k - 1] = (masks[k - 1] << k) & 0xFFFF;
    uint32_t kept = 0xFFFF;
    uint32_t plane[4];
    for (int j = 1; j <= 4; ++j) {
        kept &= after[j - 1];
        // Plane J holds the bits kept by shifts 1 through J but dropped by shift J + 1.
        plane[j - 1] = kept & ~after[j];
    }
    return {SplatWide(plane[0]), SplatWide(plane[1]), SplatWide(plane[2]), SplatWide(plane[3])};
}

RunTint MakeRunTint(int red, int green, int blue) {
    auto field = [](int shift, int offset) {
        // The step count is |offset| capped at 31. For example, -4 gives 4 steps, a step of 0x2000
        // and add false, and -40 gives 31 steps.
        const int steps = offset < -31 ? 31 : (offset > 31 ? 31 : (offset < 0 ? -offset : offset));
        // back = 11 - shift moves a field from lane bits 11..15 down to its own place; a field at
        // shift 11 needs no move back.
        return RunField{shift, 11 - shift, static_cast<uint16_t>(steps << 11), offset >= 0};
    };
    return {field(gRedShift, red), field(gGreenShift, green), field(gBlueShift, blue), MakePixelTint(red, green, blue)};
}

void TintRun(uint16_t* pixels, int count, const RunTint& t) {
    // A null run or a count of 0 or less returns before any path is chosen.
    if (!pixels || count <= 0) return;
#if KYV_RUNS16
    // The sixteen-pixel path needs at least 16 pixels because its final block starts at count -
    // 16.
    if (gRuns16 && count >= 16) return TintRun16(pixels, count, t);
#endif
    int i = 0;
#if defined(__SSE2__)
    if (count >= kWideCount) {
        // Eight at a time; the last block, over the run's last eight pixels,
        // is worked out before the blocks before it change any of them.
        const int last = count - kWideCount;
        const Wide lastOut = TintWideSat(LoadWide(pixels + last), t);
        for (; i < last; i += kWideCount) StoreWide(pixels + i, TintWideSat(LoadWide(pixels + i), t));
        // Storing the final block last means pixels that a loop block also covered end up tinted
        // once, from their original values, not twice.
        StoreWide(pixels + last, lastOut);
        return;
    }
#endif
    // Runs under eight pixels, or builds without SSE2, take the one-pixel rule, which also clears
    // bits outside the three fields.
    for (; i < count; ++i) {
        const int32_t p = pixels[i];
        pixels[i] = static_cast<uint16_t>(TintPixelT<int32_t>(p, t.pixel));
    }
}

void AddRgbToPixels(uint16_t* pixels, int count, int red, int green, int blue) {
    if (!pixels || count <= 0) return;
    // The RunTint is rebuilt on every call; a caller that tints many runs builds it once and calls
    // TintRun.
    TintRun(pixels, count, MakeRunTint(red, green, blue));
}

namespace {

// One field with the pixel's other bits kept. Each pixel saturates by itself.
void AddToField(uint16_t* pixels, int count, uint32_t mask, uint32_t unit, int offset) {
    if (!pixels) return;
    const FieldTint f = MakeFieldTint(mask, unit, offset);
    // keep is every bit outside the field, so the field's saturated result is merged back without
    // touching the others.
    const int32_t keep = ~f.mask;
    for (int i = 0; i < count; ++i) {
        const int32_t p = pixels[i];
        pixels[i] = static_cast<uint16_t>((p & keep) | TintFieldT<int32_t>(p, f));
    }
}

}  // namespace

void AddRedToPixels(uint16_t* pixels, int count, int offset) {
    AddToField(pixels, count, gRedMask5, gRedUnit, offset);
}

void AddGreenToPixels(uint16_t* pixels, int count, int offset) {
    AddToField(pixels, count, gGreenMask5, gGreenUnit, offset);
}

void AddBlueToPixels(uint16_t* pixels, int count, int offset) {
    AddToField(pixels, count, gBlueMask5, gBlueUnit, offset);
}

void BlendPixels(const uint16_t* source, uint16_t* destination, int count) {
    if (!source || !destination) return;
    const uint32_t rm = gRedMask5, gm = gGreenMask5, bm = gBlueMask5;
    const int rs = gRedShift, gs = gGreenShift, bs = gBlueShift;
    for (int i = 0; i < count; ++i) {
        const uint32_t s = source[i], t = destination[i];
        // The sum of two fields indexes 0..62; the table saturates above 31.
        const uint32_t r = gRedSatTable[32 + (((s & rm) + (t & rm)) >> rs)];
        const uint32_t g = gGreenSatTable[32 + (((s & gm) + (t & gm)) >> gs)];
        const uint32_t b = gBlueSatTable[32 + (((s & bm) + (t & bm)) >> bs)];
        // Each table entry is added, not ORed, so it is taken to hold only its own field's bits.
        destination[i] = static_cast<uint16_t>(r + g + b);
    }
}

void GreyPixels(uint16_t* pixels, int count) {
    if (!pixels) return;
    for (int i = 0; i < count; ++i) pixels[i] = GreyPixel(pixels[i]);
}

void BlendColourQuarter(uint16_t* pixels, uint32_t colour, int count) {
    if (!pixels) return;
    const LevelMasks m = LoadLevelMasks();
    // The colour enters once as the shift-2 term (4/16); the pixel supplies the shift 1, 3 and 4
    // terms, 8/16 + 2/16 + 1/16 = 11/16.
    const uint32_t c = ((colour & 0xFFFF) >> 2) & m.m2;
    for (int i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        pixels[i] = static_cast<uint16_t>(((p >> 1) & m.m1) + c + ((p >> 3) & m.m3) + ((p >> 4) & m.m4));
    }
}

#if KYV_RUNS16

namespace {

bool DetectRuns16() {
    // gRuns16 calls this during static initialisation, when the processor data may not be set up
    // yet, so __builtin_cpu_init runs before the feature test.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

struct Planes16 {
    __m256i p1, p2, p3, p4;
};

KYV_AVX2 inline __m256i Splat16(int v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }

// One plane's share: (d AND plane) x c, the high halves.
KYV_AVX2 inline __m256i PlaneTerm(__m256i d, __m256i plane, __m256i c) {
    return _mm256_mulhi_epu16(_mm256_and_si256(d, plane), c);
}

KYV_AVX2 inline __m256i PremultipliedBlock16(const uint16_t* d, const uint8_t* s, const uint8_t* levels,
                                             const Planes16& p) {
    const __m256i top = Splat16(0xF000);
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i map = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(levels)));
    // Shifting the map byte left 10 places bits 2..5 at bits 12..15; inverting them there gives
    // (15 - level) << 12. For byte 20 (level 5), 20 << 10 is 0x5000 and c is 0xA000, which is 10
    // << 12.
    const __m256i c = _mm256_andnot_si256(_mm256_slli_epi16(map, 10), top);
    // Plane J is multiplied by c keeping its top J bits, which is (c >> (4 - J)) << (16 - J), as
    // the eight-pixel form does.
    const __m256i terms =
        _mm256_add_epi16(_mm256_add_epi16(PlaneTerm(dv, p.p1, _mm256_and_si256(c, Splat16(0x8000))),
                                          PlaneTerm(dv, p.p2, _mm256_and_si256(c, Splat16(0xC000)))),
                         _mm256_add_epi16(PlaneTerm(dv, p.p3, _mm256_and_si256(c, Splat16(0xE000))),
                                          PlaneTerm(dv, p.p4, c)));
    const __m256i blended = _mm256_add_epi16(sv, terms);
    // Where c equals the full top (level 0), the destination pixel is kept unchanged.
    return _mm256_blendv_epi8(blended, dv, _mm256_cmpeq_epi16(c, top));
}

// One field of sixteen pixels moved to the top five bits of its lane, where
// an unsigned saturating add or subtract of the tint clamps it, and moved
// back (TintFieldSat with sixteen lanes).
struct FieldTint16 {
    __m128i down, back;  // shift counts: to bit 0, and from the top to the field
    __m256i step;        // |tint| << 11
    bool add;
};

KYV_AVX2 inline __m256i TintField16(__m256i v, const FieldTint16& f) {
    // Shifting down and then left by 11 leaves only the 5-bit field, in bits 11..15; every other
    // bit is shifted out.
    const __m256i top = _mm256_slli_epi16(_mm256_srl_epi16(v, f.down), 11);
    // A saturated add gives 0xFFFF, so the 0xF800 mask drops the low bits before the move back. A
    // saturated subtract stops at 0 and needs no mask.
    const __m256i moved = f.add ? _mm256_and_si256(_mm256_adds_epu16(top, f.step), Splat16(0xF800))
                                : _mm256_subs_epu16(top, f.step);
    return _mm256_srl_epi16(moved, f.back);
}

KYV_AVX2 inline FieldTint16 MakeFieldTint16(const RunField& f) {
    return {_mm_cvtsi32_si128(f.down), _mm_cvtsi32_si128(f.back), Splat16(f.step), f.add};
}

KYV_AVX2 inline __m256i TintBlock16(const uint16_t* p, const FieldTint16& r, const FieldTint16& g, const FieldTint16& b) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_or_si256(_mm256_or_si256(TintField16(v, r), TintField16(v, g)), TintField16(v, b));
}

KYV_AVX2 inline __m256i SplatPlane(Wide w) { return _mm256_broadcastsi128_si256(reinterpret_cast<__m128i>(w)); }

}  // namespace

const bool gRuns16 = DetectRuns16();

KYV_AVX2 void TintRun16(uint16_t* pixels, int count, const RunTint& t) {
    const FieldTint16 r = MakeFieldTint16(t.red), g = MakeFieldTint16(t.green), b = MakeFieldTint16(t.blue);
    // The caller guarantees count >= 16; the final block is worked out from the original pixels
    // before any store.
    const int last = count - 16;
    const __m256i lastOut = TintBlock16(pixels + last, r, g, b);
    for (int i = 0; i < last; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), TintBlock16(pixels + i, r, g, b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + last), lastOut);
}

KYV_AVX2 void PremultipliedRun16(uint16_t* d, const uint8_t* s, const uint8_t* levels, int n, const WideLevelPlanes& wp) {
    const Planes16 p{SplatPlane(wp.p1), SplatPlane(wp.p2), SplatPlane(wp.p3), SplatPlane(wp.p4)};
    const int last = n - 16;
    // The source holds two bytes per pixel, so its offset is 2 * last while the map has one byte
    // per pixel.
    const __m256i lastOut = PremultipliedBlock16(d + last, s + 2 * last, levels + last, p);
    for (int i = 0; i < last; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), PremultipliedBlock16(d + i, s + 2 * i, levels + i, p));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + last), lastOut);
}

#endif
