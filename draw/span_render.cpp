/*
 * Builds the wave table and the span renderers of the run-length draw modes. Each RenderSpanModeN
 * creates one pixel operation and passes it with the frame width to WalkRle. The odd modes set
 * WalkRle's first flag, the mirrored draw. An operation writes each visible run in Literal, takes
 * the frame row index in Row where it has one, and paints shadow runs in Shadow where
 * kPaintsShadow is set.
 */
#include "draw/span_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "draw/colour_ops.h"
#include "draw/draw_kernel.h"
#include "draw/span_walk.h"

void FillWaveTable() {
    const double kTwoPi = 6.283185307179586;
    for (int n = 1; n <= kWaveWindows; ++n) {
        for (int i = 0; i < kWaveEntries; ++i) {
            // Table n - 1 holds n x sin(2 pi i / kWaveEntries) rounded half up, an amplitude of n
            // pixels: at i = kWaveEntries / 4, table 2 gives 3.
            gWaveTable[n - 1][i] = static_cast<int32_t>(std::floor(n * std::sin(kTwoPi * i / kWaveEntries) + 0.5));
        }
    }
}

namespace {

using namespace spanwalk;

// ---- Pixel operations --------------------------------------------------------------
struct OpCopy : OpBase {
    template <int kDir>
    void Literal(uint16_t* d, const uint8_t* s, int n, int) { CopyRun<kDir>(d, s, n); }
};

// Per-pixel levels from an alpha map of one byte (4 x level) per frame pixel:
// level 0 keeps d, 1 to 14 add the premultiplied source, 15 copies.
struct OpAlphaMap : OpBase {
    const uint8_t* map;
    int32_t width;
    uint16_t shadow;
    LevelMasks m = LoadLevelMasks();
    WideLevelPlanes planes = MakeWideLevelPlanes();
    // This is null until Row sets it; Literal reads the map through it.
    const uint8_t* mapRow = nullptr;
    OpAlphaMap(const uint8_t* alphaMap, int32_t w, uint16_t shadowColour) : map(alphaMap), width(w), shadow(shadowColour) {}

    // The map has one byte per frame pixel, so row r starts r x width bytes in.
    void Row(int r) { mapRow = map + static_cast<size_t>(r) * width; }
    template <int kDir>
    void Literal(uint16_t* d, const uint8_t* s, int n, int c) {
        const uint8_t* levels = mapRow + c;
#if KYV_RUNS16
        if constexpr (kDir > 0) {
            // Forward runs of sixteen or more pixels take the AVX2 path.
            if (gRuns16 && n >= 16) return PremultipliedRun16(d, s, levels, n, planes);
        }
#endif
        // These are copied into locals so the lambdas capture them by value.
        const LevelMasks lm = m;
        const WideLevelPlanes wp = planes;
        EachPixelWide<kDir>(
            d, s, n,
            [levels, wp](Wide sp, Wide dp, int i) {
                return PremultipliedWide(sp, dp, LoadWideBytes(levels + i), wp);
            },
            [levels, lm](auto sp, auto dp, int i) {
                using T = decltype(sp);
                T level;
                // The level is bits 2..5 of the map byte: a byte of 40 gives level 10.
                if constexpr (std::is_same_v<T, Lanes>) level = (LoadLaneBytes(levels + i) >> 2) & 15;
                else level = (levels[i] >> 2) & 15;
                const T blended = sp + LevelBlendT<T>(T{}, dp, level, lm);
                // Level 0 keeps the destination; any other level adds the source to LevelBlendT's
                // blend of the destination.
                return Select<T>(MaskEq(level, T{}), dp, blended);
            });
    }
};

struct OpAlphaMapShadow : OpAlphaMap {
    static constexpr bool kPaintsShadow = true;
    using OpAlphaMap::OpAlphaMap;
    template <int kDir>
    void Shadow(uint16_t* d, int n) {
        // This steps along kDir, so in a mirrored draw the run is painted leftward from d.
        for (int i = 0; i < n; ++i) d[kDir * i] = shadow;
    }
};

// Translucent at one level for the whole draw (1..14).
struct OpLevel : OpBase {
    LevelSelect sel;
    LevelMasks m = LoadLevelMasks();
    WideLevel wide;
    explicit OpLevel(int level) : sel(level), wide(MakeWideLevel(level)) {}
    template <int kDir>
    void Literal(uint16_t* d, const uint8_t* s, int n, int) {
        // Copies of the constants: the stores could alias the members.
        const LevelSelect cs = sel;
        const LevelMasks cm = m;
        const WideLevel cw = wide;
        LevelRun<kDir>(d, s, n, cs, cm, cw);
    }
};

// A copy whose visible span ends are painted in the edge colour.
struct OpEdge : OpBase {
    // The low half of gEdgeColour, read when the operation is built.
    uint16_t edge = static_cast<uint16_t>(gEdgeColour);
    template <int kDir>
    void Literal(uint16_t* d, const uint8_t* s, int n, int) {
        CopyRun<kDir>(d, s, n);
        d[0] = edge;
        // These are the run's first and last pixels in drawing order; a one-pixel run gets a
        // single edge pixel.
        d[kDir * (n - 1)] = edge;
    }
};

// Fades out down the frame: frame row r at level 15 - (r + 1) / p.
struct OpFade : OpBase {
    int perLevel;
    int level = 15;
    LevelSelect sel{15};
    LevelMasks m = LoadLevelMasks();
    // Rows per level, at least 1 for any positive height: height 16 gives 2, so row 15 is drawn at
    // level 7.
    explicit OpFade(int32_t height) : perLevel((height + 16) >> 4) {}
    void Row(int r) {
        // Clamped at 0, where Literal draws nothing; level 15 copies.
        level = std::max(0, 15 - (r + 1) / perLevel);
        sel = LevelSelect(level);
    }
    template <int kDir>
    void Literal(uint16_t* d, const uint8_t* s, int n, int) {
        if (level == 0) return;
        if (level == 15) return CopyRun<kDir>(d, s, n);
        LevelRun<kDir>(d, s, n, sel, m);
    }
};

template <bool kMirror>
void RenderLevel(int32_t w) {
    const int level = gAlphaLevel;
    // Levels 0 and below draw nothing and 15 and above copy; 1..14 blend at that level.
    if (level <= 0) return;
    if (level >= 15) {
        OpCopy op;
        return WalkRle<kMirror, true>(w, op);
    }
    OpLevel op(level);
    WalkRle<kMirror, true>(w, op);
}

}  // namespace

void RenderSpanMode0(int32_t, int32_t, int32_t w, int32_t, const void*) {
    OpCopy op;
    WalkRle<false, true>(w, op);
}

void RenderSpanMode1(int32_t, int32_t, int32_t w, int32_t, const void*) {
    OpCopy op;
    WalkRle<true, true>(w, op);
}

void RenderSpanMode4(int32_t, int32_t, int32_t w, int32_t, const void*) {
    OpAdd op;
    WalkRle<false, false>(w, op);
}

void RenderSpanMode5(int32_t, int32_t, int32_t w, int32_t, const void*) {
    OpAdd op;
    WalkRle<true, false>(w, op);
}

// The alpha map holds width bytes per frame row; without one nothing is drawn.
void RenderSpanMode8(int32_t, int32_t, int32_t w, int32_t, const void* extra) {
    if (!extra) return;
    // Shadow runs are painted in kAlphaShadowColour; mode 9 uses OpAlphaMap, which sets no
    // kPaintsShadow of its own.
    OpAlphaMapShadow op(static_cast<const uint8_t*>(extra), w, kAlphaShadowColour);
    WalkRle<false, false>(w, op);
}

void RenderSpanMode9(int32_t, int32_t, int32_t w, int32_t, const void* extra) {
    if (!extra) return;
    OpAlphaMap op(static_cast<const uint8_t*>(extra), w, 0);
    WalkRle<true, false>(w, op);
}

// With all tints 0 there is nothing to do: not even the wave moves on.
void RenderSpanMode16(int32_t, int32_t, int32_t w, int32_t, const void*) {
    OpTint op;
    if (op.t.pixel.zero) return;
    WalkRle<false, false>(w, op);
}

void RenderSpanMode17(int32_t, int32_t, int32_t w, int32_t, const void*) {
    OpTint op;
    if (op.t.pixel.zero) return;
    WalkRle<true, false>(w, op);
}

void RenderSpanMode20(int32_t, int32_t, int32_t w, int32_t, const void*) { RenderLevel<false>(w); }

void RenderSpanMode21(int32_t, int32_t, int32_t w, int32_t, const void*) { RenderLevel<true>(w); }

void RenderSpanMode24(int32_t, int32_t, int32_t w, int32_t, const void*) {
    OpEdge op;
    WalkRle<false, false>(w, op);
}

void RenderSpanMode25(int32_t, int32_t, int32_t w, int32_t, const void*) {
    OpEdge op;
    WalkRle<true, false>(w, op);
}

void RenderSpanMode28(int32_t, int32_t, int32_t w, int32_t h, const void*) {
    // A positive height keeps perLevel at least 1, so Row never divides by zero.
    if (h <= 0) return;
    OpFade op(h);
    WalkRle<false, false>(w, op);
}
