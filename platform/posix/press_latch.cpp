#include "platform/posix/press_latch.h"

bool PressLatch::Read(bool held) {
    if (!held) forgotten_ = false;
    if (pressed_ && reported_) {
        // Released and pressed again since the last read reported it down:
        // two reads down running would make the two presses one held key.
        // This read shows the release; the press waits for the next one.
        reported_ = false;
        return false;
    }
    const bool down = pressed_ || (held && !forgotten_);
    pressed_ = false;
    reported_ = down;
    return down;
}
