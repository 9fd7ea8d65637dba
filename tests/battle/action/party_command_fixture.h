// Set-up shared by the tests of the party's command application: a beast
// (record 1000) and a herb (record 300) in the object table, and a command
// run frame by frame until it is done.
#pragma once

#include <cstdint>

#include "battle/turn/bookkeeping.h"
#include "tests/battle/action/action_fixture.h"

class PartyCommandFixture : public ActionTest {
protected:
    static constexpr uint16_t kMonster = 1000;

    void SetUp() override {
        ActionTest::SetUp();
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}, {300, ObjectRecordBytes("herb", 0, {})}});
    }
    // Member `m` (slot 0) on its turn over the whole enemy side with the
    // kill-all magic (action flag 15); each target's hit ends at once.
    static void KillAllTurn(ManRole& m) {
        Turn(20, 0, 1, 0, 2);
        m.action.flags = 1u << 15;
        m.SetCommand(2);
        gPerformers.targetHit = [](Role*, Role*, int, int) { return 1; };
    }
    // Enemy `index`'s defeat booked, frame by frame (at most 400 frames).
    static void ExpectDefeatBooked(int index) {
        int booked = 0;
        for (int frame = 0; frame < 400 && booked == 0; ++frame) booked = BookDefeat(index, 0);
        ASSERT_EQ(booked, 1) << index;
    }
    // The frames party slot `slot`'s command takes on `target` (up to `limit`).
    int Run(int slot, int target, int limit = 100) {
        return FramesUntilDone([&] { return PartyFrame(slot, target); }, limit);
    }
};
