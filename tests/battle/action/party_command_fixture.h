// Set-up shared by the tests of the party's command application: a beast
// (record 1000) and a herb (record 300) in the object table, and a command
// run frame by frame until it is done.
#pragma once

#include <cstdint>

#include "tests/battle/action/action_fixture.h"

class PartyCommandFixture : public ActionTest {
protected:
    static constexpr uint16_t kMonster = 1000;

    void SetUp() override {
        ActionTest::SetUp();
        Table({{kMonster, ObjectRecordBytes("beast", 0, {})}, {300, ObjectRecordBytes("herb", 0, {})}});
    }
    // The frames party slot `slot`'s command takes on `target` (up to `limit`).
    int Run(int slot, int target, int limit = 100) {
        return FramesUntilDone([&] { return PartyFrame(slot, target); }, limit);
    }
};
