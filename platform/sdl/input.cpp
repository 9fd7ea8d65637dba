// Keyboard and mouse state, read from SDL's own state when the game asks,
// as the game's devices are read (not from the window's messages).
#include "platform/plat_input.h"
#include "platform/posix/posix.h"
#include "platform/posix/press_latch.h"

#include <SDL.h>

#include <cstring>

// SDL's scancodes are USB HID usages; the table relies on that.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_UP == 82);
static_assert(SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_KP_ENTER == 88 && SDL_SCANCODE_AUDIONEXT == 258);

namespace {

struct SdlInput {
    PlatMouseState mouse = {};
    // Every key and the left and right buttons, kept from the presses a
    // watch on SDL's event queue sees as they arrive: a tap or a click
    // between two reads is not lost, and two between three reads are two.
    PressLatch keys[SDL_NUM_SCANCODES];
    PressLatch buttons[2];
    bool watching = false;
};
SdlInput gSdlInput;

int SDLCALL WatchButtons(void*, SDL_Event* e) {
    if (e->type == SDL_MOUSEBUTTONDOWN) {
        if (e->button.button == SDL_BUTTON_LEFT) gSdlInput.buttons[0].Press();
        if (e->button.button == SDL_BUTTON_RIGHT) gSdlInput.buttons[1].Press();
    }
    if (e->type == SDL_KEYDOWN && !e->key.repeat) {
        const int sc = e->key.keysym.scancode;
        if (sc > 0 && sc < SDL_NUM_SCANCODES) gSdlInput.keys[sc].Press();
    }
    return 1;
}

} // namespace

void SdlInputAttach() {
    if (gSdlInput.watching) return;
    SDL_AddEventWatch(WatchButtons, nullptr);
    gSdlInput.watching = true;
}

void SdlInputDetach() {
    if (gSdlInput.watching) SDL_DelEventWatch(WatchButtons, nullptr);
    gSdlInput.watching = false;
    for (PressLatch& b : gSdlInput.buttons) b.Drop();
    for (PressLatch& k : gSdlInput.keys) k.Drop();
}

void PlatReadKeyboard(uint8_t state[256]) {
    SDL_PumpEvents();
    int count = 0;
    const Uint8* down = SDL_GetKeyboardState(&count);
    std::memset(state, 0, 256);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        if (!gSdlInput.keys[sc].Read(sc < count && down[sc])) continue;
        uint8_t code = PlatScanCodeFromUsbUsage(sc);
        if (code != 0) state[code] = 0x80;
    }
}

void PlatClearKeyboard() {
    int count = 0;
    const Uint8* down = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) gSdlInput.keys[sc].Forget(sc < count && down[sc]);
}

void PlatReadMouse(PlatMouseState* state) {
    SDL_PumpEvents();
    int dx = 0, dy = 0;
    Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    PlatMouseState& m = gSdlInput.mouse;
    m.x += dx;
    m.y += dy;
    m.button[0] = gSdlInput.buttons[0].Read((buttons & SDL_BUTTON_LMASK) != 0) ? 0x80 : 0;
    m.button[1] = gSdlInput.buttons[1].Read((buttons & SDL_BUTTON_RMASK) != 0) ? 0x80 : 0;
    if (state != nullptr) *state = m;
}
