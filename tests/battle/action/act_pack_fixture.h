// The action tests on a character pack of their own: picture 1 (20 x 40,
// a red frame and a green one) and the acts a test writes beside it.
#pragma once
#include <cstdio>
#include <vector>

#include "base/settings.h"
#include "draw/act_pack.h"
#include "draw/tsw_pack.h"
#include "tests/battle/action/action_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/rle_writer.h"
#include "tools/tsw_writer.h"

class ActPackTest : public ActionTest {
protected:
    static constexpr uint16_t kPackPicture = 1;

    void SetUp() override {
        ActionTest::SetUp();
        ResetTswPacks();
        ResetActPacks();
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install_.Path().c_str());
    }
    void TearDown() override {
        ResetTswPacks();
        ResetActPacks();
        ActionTest::TearDown();
    }
    // Writes the picture and `acts` as the install's character pack and
    // opens it.
    void WritePack(const std::vector<PackEntryData>& acts) {
        auto solid = [](uint16_t colour) {
            return TswFrameData{RleFromPixels(std::vector<uint16_t>(20 * 40, colour), 20, 40), 20, 40};
        };
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.tsw").c_str(),
                                     BuildTswPack({{kPackPicture, 16, {}, {solid(0x7C00), solid(0x03E0)}}})));
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.act").c_str(), BuildActPack(acts)));
        MakePackPath(install_.Path().c_str());
        OpenTswPacks();
        ResetActPacks();
    }
    // Writes `acts` alone as the install's character acts (no picture) and
    // reads them afresh.
    void WriteActs(const std::vector<PackEntryData>& acts) {
        ASSERT_TRUE(WriteBytesToFile((install_ / "all_char.act").c_str(), BuildActPack(acts)));
        ResetActPacks();
    }
    // One act of a single stream written in words.
    static std::vector<uint8_t> Entry(const char* text) { return BuildActData({ActStreamData{true, ActWords(text)}}); }

    TempFolder install_{"actpack"};
};
