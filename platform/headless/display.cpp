// Headless display: an in-memory frame buffer that records every present.
#include "platform/headless/headless.h"
#include "platform/plat_display.h"

#include <cstring>

#ifndef KYV_HEADLESS_LAYOUT
// The default pixel layout when the build gives none; only its low two bits are used.
#define KYV_HEADLESS_LAYOUT 0
#endif

namespace {

// The 64-bit FNV-1a offset basis and prime, used for the frame hashes.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// All of the display's state lives in this one global: tests steer it with the Headless setters
// and read it back with the getters, and HeadlessResetDisplay returns it to these defaults.
struct HeadlessDisplay {
    bool open = false;
    // openFails and presentFails make open and present fail on purpose; refusedPresents counts
    // only the presents refused that way.
    bool openFails = false;
    bool presentFails = false;
    uint32_t refusedPresents = 0;
    bool minimised = false;
    std::string title;
    // The size stays 640x480 until an open sets it, as the platform header promises.
    int width = 640;
    int height = 480;
    bool fullscreen = false;
    bool cursorShown = true;
    bool holdWanted = true;
    PlatPixelLayout layout = static_cast<PlatPixelLayout>(KYV_HEADLESS_LAYOUT & 3);
    uint32_t presents = 0;
    uint64_t lastHash = 0;
    uint64_t runHash = kFnvOffset;
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<uint16_t> frame;
    HeadlessPresentHook presentHook = nullptr;
};
HeadlessDisplay gHeadlessDisplay;

// One FNV-1a step: xor the byte in, then multiply by the prime.
uint64_t HashByte(uint64_t hash, uint8_t byte) { return (hash ^ byte) * kFnvPrime; }

// Folds a 64-bit value in, low byte first.
uint64_t HashWord(uint64_t hash, uint64_t word) {
    for (int i = 0; i < 8; ++i) hash = HashByte(hash, static_cast<uint8_t>(word >> (8 * i)));
    return hash;
}

} // namespace

PlatPixelLayout PlatDisplayLayout() { return gHeadlessDisplay.layout; }

// A headless run always has a display, so why is never written.
bool PlatDisplayAvailable(std::string*) { return true; }

bool PlatDisplayOpen(const char* title, int width, int height, bool fullscreen) {
    HeadlessDisplay& d = gHeadlessDisplay;
    // Refuses when told to fail or when either size is not positive; a null title becomes an empty
    // one.
    if (d.openFails || width <= 0 || height <= 0) return false;
    d.open = true;
    d.title = title != nullptr ? title : "";
    d.width = width;
    d.height = height;
    d.fullscreen = fullscreen;
    return true;
}

// Closing keeps the size and the last frame.
void PlatDisplayClose() { gHeadlessDisplay.open = false; }
bool PlatDisplayIsOpen() { return gHeadlessDisplay.open; }
int PlatScreenWidth() { return gHeadlessDisplay.width; }
int PlatScreenHeight() { return gHeadlessDisplay.height; }

bool PlatDisplayPresent(const uint16_t* pixels, int pitchBytes, int width, int height) {
    HeadlessDisplay& d = gHeadlessDisplay;
    // The frame must match the opened size exactly, and each row needs at least 2 bytes per pixel;
    // these failures are not counted as refused.
    if (!d.open || pixels == nullptr || width != d.width || height != d.height || pitchBytes < width * 2) return false;
    if (d.presentFails) {
        ++d.refusedPresents;
        return false;
    }
    // Copies row by row and drops any pitch padding, so the kept frame is tightly packed.
    d.frame.resize(static_cast<size_t>(width) * height);
    const char* row = reinterpret_cast<const char*>(pixels);
    for (int y = 0; y < height; ++y, row += pitchBytes) {
        std::memcpy(&d.frame[static_cast<size_t>(y) * width], row, static_cast<size_t>(width) * 2);
    }
    d.frameWidth = width;
    d.frameHeight = height;
    d.lastHash = HeadlessHashPixels(pixels, pitchBytes, width, height);
    // runHash chains each frame's hash in order, so a whole run of frames gives one value that
    // changes if any frame or their order changes.
    d.runHash = HashWord(d.runHash, d.lastHash);
    ++d.presents;
    // The hook sees the new count: 1 after the first frame.
    if (d.presentHook) d.presentHook(d.presents);
    return true;
}

void PlatDisplayToggleFullscreen() { gHeadlessDisplay.fullscreen = !gHeadlessDisplay.fullscreen; }
bool PlatDisplayIsFullscreen() { return gHeadlessDisplay.fullscreen; }
void PlatDisplayMinimise(bool minimise) { gHeadlessDisplay.minimised = minimise; }
void PlatShowCursor(bool show) { gHeadlessDisplay.cursorShown = show; }
void PlatHoldMouse(bool hold) { gHeadlessDisplay.holdWanted = hold; }

// Hashes each pixel low byte then high byte and skips pitch padding, so the same pixels at
// different pitches hash alike; memcpy lets a pixel be read at any byte offset.
uint64_t HeadlessHashPixels(const uint16_t* pixels, int pitchBytes, int width, int height) {
    uint64_t hash = kFnvOffset;
    const char* row = reinterpret_cast<const char*>(pixels);
    for (int y = 0; y < height; ++y, row += pitchBytes) {
        for (int x = 0; x < width; ++x) {
            uint16_t p;
            std::memcpy(&p, row + 2 * x, 2);
            hash = HashByte(hash, static_cast<uint8_t>(p));
            hash = HashByte(hash, static_cast<uint8_t>(p >> 8));
        }
    }
    return hash;
}

void HeadlessSetPresentHook(HeadlessPresentHook hook) { gHeadlessDisplay.presentHook = hook; }

void HeadlessSetLayout(PlatPixelLayout layout) { gHeadlessDisplay.layout = layout; }
void HeadlessSetDisplayOpenFails(bool fails) { gHeadlessDisplay.openFails = fails; }
void HeadlessSetPresentFails(bool fails) { gHeadlessDisplay.presentFails = fails; }
uint32_t HeadlessRefusedPresentCount() { return gHeadlessDisplay.refusedPresents; }
bool HeadlessDisplayMinimised() { return gHeadlessDisplay.minimised; }
const std::string& HeadlessWindowTitle() { return gHeadlessDisplay.title; }
uint32_t HeadlessPresentCount() { return gHeadlessDisplay.presents; }
uint64_t HeadlessLastFrameHash() { return gHeadlessDisplay.lastHash; }
uint64_t HeadlessRunHash() { return gHeadlessDisplay.runHash; }
const std::vector<uint16_t>& HeadlessLastFrame() { return gHeadlessDisplay.frame; }
int HeadlessFrameWidth() { return gHeadlessDisplay.frameWidth; }
int HeadlessFrameHeight() { return gHeadlessDisplay.frameHeight; }

uint16_t HeadlessPixel(int x, int y) {
    const HeadlessDisplay& d = gHeadlessDisplay;
    // Outside the frame, or before any present, a pixel reads as 0.
    if (x < 0 || y < 0 || x >= d.frameWidth || y >= d.frameHeight) return 0;
    return d.frame[static_cast<size_t>(y) * d.frameWidth + x];
}

bool HeadlessCursorShown() { return gHeadlessDisplay.cursorShown; }
// The mouse counts as held only when the cursor is hidden and holding is wanted.
bool HeadlessMouseHeld() { return !gHeadlessDisplay.cursorShown && gHeadlessDisplay.holdWanted; }

void HeadlessResetDisplay() {
    // Keep the buffer's memory between tests; only its contents go.
    std::vector<uint16_t> frame;
    // Swapping the vector out before the reset and back after keeps its capacity, which assigning
    // a fresh HeadlessDisplay would drop.
    frame.swap(gHeadlessDisplay.frame);
    gHeadlessDisplay = HeadlessDisplay{};
    frame.clear();
    gHeadlessDisplay.frame.swap(frame);
}
