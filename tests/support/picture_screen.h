// A ScreenBuffer with the sample install's system pictures opened from a
// temporary install folder. Open in a fixture's SetUp, Close in its TearDown.
#pragma once
#include <gtest/gtest.h>

#include "draw/tsw_pack.h"
#include "tests/support/screen_buffer.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"
#include "tools/tsw_writer.h"

struct PictureScreen {
    explicit PictureScreen(const char* folder) : install(folder) {}

    // asBackBuffer: the screen is gBackBuffer as well (ScreenBuffer::Open).
    void Open(bool asBackBuffer = false) {
        screen.Open(asBackBuffer);
        if (::testing::Test::HasFatalFailure()) return;
        ResetTswPacks();
        ASSERT_TRUE(WriteBytesToFile((install.Path() + "all_sys.tsw").c_str(), BuildTswPack(SystemPictures())));
        ASSERT_NE(MakePackPath(install.Path().c_str()), nullptr);
        OpenTswPacks();
    }
    void Close() {
        ResetTswPacks();
        screen.Close();
    }

    TempFolder install;
    ScreenBuffer screen;
};
