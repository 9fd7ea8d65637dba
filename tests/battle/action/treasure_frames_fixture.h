// Set-up shared by the treasure strike's pins: the beast's record and a
// picture screen open in its own install folder.
#pragma once

#include "tests/battle/action/perform_rows_fixture.h"
#include "tests/support/picture_screen.h"

class TreasurePinsTest : public BeastRowsTest {
protected:
    explicit TreasurePinsTest(const char* folder) : screen_(folder) {}
    void SetUp() override {
        BeastRowsTest::SetUp();
        screen_.Open();
    }
    void TearDown() override {
        screen_.Close();
        BeastRowsTest::TearDown();
    }
    PictureScreen screen_;
};
