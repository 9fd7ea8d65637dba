/*
 * Creates, frees, copies and locks 16-bit surfaces, each owning a zeroed width × height pixel
 * array with rows two bytes per pixel apart. Freeing the back buffer also clears gBackBuffer, so
 * the global never points at freed pixels.
 */
#include "draw/surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

Surface* gBackBuffer = nullptr;

Surface* CreateSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    Surface* s = new (std::nothrow) Surface{};
    if (!s) return nullptr;
    // The product is taken in size_t so a large width times height cannot overflow int, and the
    // trailing () zero-fills the pixels.
    s->pixels = new (std::nothrow) uint16_t[static_cast<size_t>(width) * height]();
    if (!s->pixels) {
        delete s;
        return nullptr;
    }
    s->width = width;
    s->height = height;
    s->pitch = width * 2;
    return s;
}

void FreeSurface(Surface* surface) {
    if (!surface) return;
    if (gBackBuffer == surface) gBackBuffer = nullptr;
    delete[] surface->pixels;
    delete surface;
}

void CopySurface(Surface* to, const Surface* from) {
    if (!to || !from || !from->pixels || !to->pixels) return;
    const int rows = std::min(to->height, from->height);
    // Each row is addressed through its own surface's pitch, so surfaces of different widths copy
    // correctly, clipped to the narrower row.
    const size_t bytes = size_t(std::min(to->width, from->width)) * 2;
    for (int y = 0; y < rows; ++y)
        std::memcpy(reinterpret_cast<uint8_t*>(to->pixels) + size_t(y) * size_t(to->pitch),
                    reinterpret_cast<const uint8_t*>(from->pixels) + size_t(y) * size_t(from->pitch), bytes);
}

bool LockSurface(Surface* surface, uint16_t** pixels, int* pitch) {
    if (!surface) return false;
    // Locking only counts; the pixels never move, and unlocking stops at zero rather than going
    // negative.
    ++surface->lockCount;
    if (pixels) *pixels = surface->pixels;
    if (pitch) *pitch = surface->pitch;
    return true;
}

void UnlockSurface(Surface* surface) {
    if (surface && surface->lockCount > 0) --surface->lockCount;
}
