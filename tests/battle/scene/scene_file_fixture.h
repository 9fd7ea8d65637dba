// Scene files written into a temporary folder as "battle.ffd".
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/scene/scene_file.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"

class SceneFileFixture : public ::testing::Test {
protected:
    explicit SceneFileFixture(const char* prefix) : folder(prefix) {}

    void SetUp() override { HeadlessReset(); }
    // Writes the bytes as the folder's "battle.ffd"; its path.
    std::string Write(const std::vector<uint8_t>& bytes) {
        std::string path = folder.Path() + "battle.ffd";
        EXPECT_TRUE(WriteBytesToFile(path.c_str(), bytes));
        return path;
    }
    TempFolder folder;
};
