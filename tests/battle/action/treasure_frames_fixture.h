// Set-up shared by the treasure strike's pins: the beast's record and a
// picture screen open in its own install folder.
#pragma once

#include "tests/battle/action/perform_rows_fixture.h"
#include "tests/support/picture_screen.h"

class TreasurePinsTest : public PerformPinsTest {
protected:
    explicit TreasurePinsTest(const char* folder) : screen_(folder) {}
    void SetUp() override {
        PerformPinsTest::SetUp();
        Table({{1000, ObjectRecordBytes("beast", 0, {})}});
        screen_.Open();
    }
    void TearDown() override {
        screen_.Close();
        PerformPinsTest::TearDown();
    }
    PictureScreen screen_;
};
