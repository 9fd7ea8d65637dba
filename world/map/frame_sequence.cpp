#include "world/map/frame_sequence.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "base/errorbox.h"
#include "base/file.h"
#include "base/game_state.h"
#include "base/lzo.h"
#include "draw/colour_ops.h"
#include "draw/dialog_node.h"
#include "draw/draw_kernel.h"
#include "draw/pixel_format.h"
#include "world/map/map_effects.h"
#include "world/map/map_render.h"
#include "world/story_flags.h"

FrameSequence gFrameSequence;

namespace {

constexpr int32_t kLetterboxStart = -13;  // bars of 52 + 4 x step rows
constexpr int32_t kEndStep = 10000;
constexpr int32_t kFadeFrames = 16;
constexpr int32_t kOpenFrames = 30;
constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

uint16_t PaletteColour(const uint8_t* rgb) {
    const uint16_t stored = uint16_t(((rgb[0] & 0xF8) << 7) | ((rgb[1] & 0xF8) << 2) | (rgb[2] >> 3));
    return ToScreenPixel(stored);
}

bool Paletted() { return gFrameSequence.depth == kSequencePaletted; }

// Where palette `number` stands: the one palette is the file's last 768
// bytes; listed palettes stand one after another before the list.
uint64_t PaletteAt(uint32_t number) {
    const FrameSequence& s = gFrameSequence;
    const uint64_t end = s.file.size();
    if (s.palettes == 0) return end - kSequencePaletteBytes;
    return end - (uint64_t(s.palettes - number) * kSequencePaletteBytes + kSequencePaletteList);
}

// Reads the next palette into the colours in use. The sizes were checked
// at the start, so the palette is inside the file.
void TakeNextPalette() {
    FrameSequence& s = gFrameSequence;
    const uint8_t* rgb = s.file.data() + PaletteAt(s.paletteNext);
    for (int c = 0; c < 256; ++c) s.palette[c] = PaletteColour(rgb + 3 * c);
    ++s.paletteNext;
}

// The frame from which listed palette i is in use.
uint32_t PaletteFrame(uint32_t i) {
    const FrameSequence& s = gFrameSequence;
    ByteReader r(s.file);
    r.seek(s.file.size() - kSequencePaletteList + 4 * i);
    return r.u32();
}

// Takes the palettes listed for frames up to n that are not taken yet.
void TakePalettes(uint32_t n) {
    FrameSequence& s = gFrameSequence;
    if (!Paletted()) return;
    while (s.paletteNext < s.palettes && PaletteFrame(s.paletteNext) <= n) TakeNextPalette();
}

void ClearRows(int from, int to) {
    for (int y = std::max(0, from); y < std::min(to, int(gScreenHeight)); ++y)
        std::memset(BackPixel(0, y), 0, size_t(gScreenWidth) * 2);
}

void DrawBars(int rows) {
    if (rows <= 0) return;
    ClearRows(0, rows);
    ClearRows(kViewHeight - rows, kViewHeight);
}

void SaveBack() {
    FrameSequence& s = gFrameSequence;
    s.saved.resize(size_t(kViewWidth) * kViewHeight);
    for (int y = 0; y < kViewHeight; ++y) std::memcpy(&s.saved[size_t(y) * kViewWidth], BackPixel(0, y), kViewWidth * 2);
}

void RestoreBack() {
    FrameSequence& s = gFrameSequence;
    for (int y = 0; y < kViewHeight; ++y) std::memcpy(BackPixel(0, y), &s.saved[size_t(y) * kViewWidth], kViewWidth * 2);
}

bool Held() {
    return gDialogList != nullptr || !gParticleLists.empty() || !gRoleHeads.empty() ||
           (gFrameSequence.mode & kSequenceHold);
}

} // namespace

// Reads the head and walks the frame chain (docs/maps.md); every count and
// offset is checked against the file before the sequence starts.
bool StartFrameSequence(const uint8_t* data, size_t size) {
    StopFrameSequence();
    FrameSequence& s = gFrameSequence;
    if (!data || size < kSequenceHeadBytes) return false;
    ByteReader r(data, size);
    r.seek(4);
    s.firstFrame = r.u32();
    s.depth = r.u16();
    r.seek(14);
    s.frames = r.u16();
    s.height = r.u16();
    r.seek(20);
    s.palettes = r.u16();
    r.seek(24);
    s.mode = r.u32();
    s.head28 = r.u32();
    s.head32 = r.u32();
    // The frames end where the palettes begin.
    uint64_t chainEnd = size;
    if (Paletted()) {
        const uint64_t tail = s.palettes == 0 ? kSequencePaletteBytes
                                              : uint64_t(s.palettes) * kSequencePaletteBytes + kSequencePaletteList;
        chainEnd = tail + kSequenceHeadBytes <= size ? size - tail : 0;
    }
    bool good = r.ok() && s.height != 0 && s.height <= uint32_t(kSequenceMaxHeight) && s.frames != 0 &&
                (!Paletted() || s.palettes <= kSequenceMaxPalettes) && chainEnd != 0 && s.firstFrame >= kSequenceHeadBytes &&
                s.firstFrame <= chainEnd;
    uint64_t at = s.firstFrame;
    for (uint32_t i = 0; good && i < s.frames; ++i) {
        ByteReader f(data, size_t(chainEnd));
        f.seek(size_t(at));
        const uint32_t packed = f.u32();
        good = f.ok() && packed <= kSequenceFrameBytes && at + kSequenceFrameHead + packed <= chainEnd;
        s.frameAt.push_back(uint32_t(at));
        at += kSequenceFrameHead + packed;
    }
    if (!good) {
        s = FrameSequence{};
        return false;
    }
    s.file.assign(data, data + size);
    if (Paletted()) TakeNextPalette();
    // The first frame is read now: a file whose frames do not unpack never starts.
    if (!LoadSequenceFrame(0)) {
        s = FrameSequence{};
        return false;
    }
    s.step = kLetterboxStart;
    s.running = true;
    gGameMode |= kModeFrameSequence;
    return true;
}

bool OpenFrameSequence(const char* path) {
    cFile f;
    if (!f.Open(path, kOpenExisting, kGenericRead)) return false;
    std::vector<uint8_t> bytes(f.GetSize());
    if (bytes.empty() || !f.ReadExact(bytes.data(), uint32_t(bytes.size()))) return false;
    if (!StartFrameSequence(bytes.data(), bytes.size())) return false;
    gFrameSequence.path = path;
    return true;
}

void StopFrameSequence() {
    const bool was = gFrameSequence.running;
    gFrameSequence = FrameSequence{};
    if (was) {
        gGameMode &= ~kModeFrameSequence;
        SetFrameInterval(kFrameMs);
    }
}

bool FrameSequenceRuns() { return gFrameSequence.running && !gFrameSequence.inScene; }

// Spans are u32 size (its 8-byte head included), u32 byte offset into the
// letterbox area (two bytes a screen pixel, for either depth), then the
// pixels; a frame is nothing but spans, each inside the area.
bool LoadSequenceFrame(uint32_t n) {
    FrameSequence& s = gFrameSequence;
    if (n >= s.frames || n >= s.frameAt.size()) return false;
    if (s.loaded == n) return true;
    s.loaded = kNoFrame;
    ByteReader t(s.file);
    t.seek(s.frameAt[n]);
    const uint32_t packed = t.u32();
    const uint8_t* block = t.view(packed);
    if (!t.ok() || (packed != 0 && !block)) return false;
    uint32_t length = 0;
    if (packed != 0) {
        s.unpacked.resize(kSequenceFrameBytes);
        length = kSequenceFrameBytes;
        if (DecompressBuffer(block, s.unpacked.data(), packed, &length) != kLzoOk) return false;
    }
    const uint32_t bpp = Paletted() ? 1 : 2;
    const uint64_t area = uint64_t(s.height) * kViewWidth;  // pixels
    ByteReader r(s.unpacked.data(), length);
    while (r.remaining() > 0) {
        const uint32_t spanSize = r.u32(), offset = r.u32();
        if (!r.ok() || spanSize < kSequenceSpanHead || spanSize - kSequenceSpanHead > r.remaining()) return false;
        const uint32_t bytes = spanSize - kSequenceSpanHead;
        r.view(bytes);
        if (offset % 2 != 0 || bytes % bpp != 0 || uint64_t(offset / 2) + bytes / bpp > area) return false;
    }
    s.unpackedLength = length;
    s.loaded = n;
    return true;
}

bool DrawSequenceFrame(uint32_t n) {
    FrameSequence& s = gFrameSequence;
    if (!gBackPixels || !LoadSequenceFrame(n)) return false;
    const bool paletted = Paletted();
    const uint32_t bpp = paletted ? 1 : 2;
    const uint32_t top = (kViewHeight - s.height) / 2;
    ByteReader r(s.unpacked.data(), s.unpackedLength);
    while (r.remaining() >= kSequenceSpanHead) {
        const uint32_t bytes = r.u32() - kSequenceSpanHead;
        uint32_t pixel = r.u32() / 2;
        const uint8_t* src = r.view(bytes);
        for (uint32_t k = 0; k < bytes / bpp; ++k, ++pixel) {
            const uint16_t v = paletted ? s.palette[src[k]] : ToScreenPixel(uint16_t(src[2 * k] | (src[2 * k + 1] << 8)));
            *BackPixel(int32_t(pixel % kViewWidth), int32_t(top + pixel / kViewWidth)) = v;
        }
    }
    return true;
}

void PlayFrameSequence() {
    FrameSequence& s = gFrameSequence;
    if (!s.running || !gBackPixels) return;
    if (Held()) {
        if (s.saved.empty()) SaveBack();
        RestoreBack();
        return;
    }
    s.saved.clear();
    if (s.step < 0) {
        // The letterbox closes in over the frame as it is.
        DrawBars(52 + 4 * s.step);
        ++s.step;
        return;
    }
    if (s.step < kEndStep) {
        // A frame each game frame.
        if (s.frame < s.frames) {
            TakePalettes(s.frame);
            if (DrawSequenceFrame(s.frame)) {
                ++s.frame;
            } else {
                // A broken frame ends the sequence, once told.
                ErrorBox(kSequenceErrorCaption, kSequenceErrorText, s.path.c_str());
                s.frame = s.frames;
            }
        }
        DrawBars(52);
        if (s.frame >= s.frames) s.step = kEndStep;
        return;
    }
    if (s.mode & kSequenceFade) {
        const int32_t k = kEndStep - s.step;
        if (k < kFadeFrames) {
            for (int y = 0; y < kViewHeight; ++y) AddRgbToPixels(BackPixel(0, y), kViewWidth, -2 * (k + 1), -2 * (k + 1), -2 * (k + 1));
            --s.step;
            return;
        }
    } else if (s.closing < kOpenFrames) {
        // The map again under opening bars; the nested scene must not come
        // back here.
        s.inScene = true;
        gViewFlags |= kViewMapChange;
        RenderScene();
        gViewFlags &= ~kViewMapChange;
        s.inScene = false;
        DrawBars(kOpenFrames - s.closing);
        ++s.closing;
        return;
    }
    StopFrameSequence();
}
