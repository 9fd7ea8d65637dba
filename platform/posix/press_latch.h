// One key or mouse button of a device that the game reads as a state, down
// or up, once a frame, kept from the press events that arrive between two
// reads. A press that came and went between two reads reads as down once;
// a new press after a read that reported the key down reads as a new press:
// the read between them reports the key up (its release), so the game sees
// an edge for each press, however close the presses come to its reads.
#pragma once

class PressLatch {
public:
    // A new press (an auto-repeat is no press).
    void Press() {
        pressed_ = true;
        forgotten_ = false;
    }
    // The state this read reports, from whether the device holds the key now.
    bool Read(bool held);
    // The focus went: a key held now reads as up until it is released or
    // pressed anew, and a press not read yet is dropped.
    void Forget(bool held) {
        forgotten_ = held;
        pressed_ = false;
        reported_ = false;
    }
    // A press not read yet is dropped (the window goes).
    void Drop() { pressed_ = false; }

private:
    bool pressed_ = false;   // pressed since the last read
    bool reported_ = false;  // the last read reported it down
    bool forgotten_ = false; // held through Forget, not released since
};
