// A key or button read once a frame from the presses between two reads: each
// press the player makes is read as one press (a read down after a read up),
// a press already read is not read again, and a key held through a clear of
// the keyboard stays up until it is let go or pressed anew.
#include "platform/posix/press_latch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A script of what happens to one key, step by step:
//   'p' a press arrives (a key or button down, no auto-repeat)
//   'h' / 'u' the device holds the key / lets it go (no read)
//   'f' the keyboard is cleared (focus lost) with the key as now held or not
//   'H' / 'U' a read while the device holds the key / does not
// Returns what each read reported: 'D' down, '.' up.
std::string Reads(const char* script) {
    PressLatch latch;
    bool held = false;
    std::string reads;
    for (const char* c = script; *c; ++c) {
        switch (*c) {
        case 'p': latch.Press(); break;
        case 'h': held = true; break;
        case 'u': held = false; break;
        case 'f': latch.Forget(held); break;
        case 'H': held = true; reads += latch.Read(true) ? 'D' : '.'; break;
        case 'U': held = false; reads += latch.Read(false) ? 'D' : '.'; break;
        default: ADD_FAILURE() << "no step '" << *c << "'"; break;
        }
    }
    return reads;
}

struct LatchCase {
    const char* what;
    const char* script;
    const char* reads;
};

const LatchCase kCases[] = {
    {"a tap between two reads is down in one read", "UpUU", ".D."},
    {"a press held is down on every read", "UpHHHU", ".DDD."},
    // The fault: a tap read down, then the next tap before the next read,
    // read down again, made the game see one key held for two frames.
    {"a tap before each of two reads running is two presses", "pUpUUU", "D.D."},
    {"taps every other read are a press each", "pUUpUUpUU", "D.D.D."},
    {"a held key let go and pressed again before a read", "pHHpHHU", "DD.D."},
    // A read shows a key down or up, so a key shows at most one press in two
    // reads: a press before the read that shows the last one's release
    // joins the press that read keeps.
    {"a third tap before the second is read joins it", "pUpUpUU", "D.D."},
    {"two taps between two reads are one press", "UppUU", ".D."},
    {"a press already read is not read again", "pUUU", "D.."},
    {"a key held through a clear reads up until let go", "phfHHUpU", "...D"},
    {"a key held through a clear reads down when pressed anew", "phfHpHH", ".DD"},
    {"a tap not read when the keyboard is cleared is dropped", "pfUU", ".."},
    {"a press after a clear that followed a read down is read at once", "pHfUpUU", "D.D."},
};

TEST(PressLatch, EachPressIsReadOnce) {
    for (const LatchCase& c : kCases) EXPECT_EQ(Reads(c.script), c.reads) << c.what << " (" << c.script << ")";
}

TEST(PressLatch, DropForgetsOnlyThePressNotRead) {
    PressLatch latch;
    latch.Press();
    latch.Drop();
    EXPECT_FALSE(latch.Read(false));
    EXPECT_TRUE(latch.Read(true)); // a key held is still down
}

} // namespace
