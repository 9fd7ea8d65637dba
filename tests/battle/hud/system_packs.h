// The system pictures and acts of a test's install: written into its folder
// as "all_sys.tsw" and "all_sys.act", the folder made the install and the
// packs opened as the game's; closed again with the settings.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/settings.h"
#include "draw/act_pack.h"
#include "draw/tsw_pack.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/tsw_writer.h"

inline void OpenSystemPacks(const TempFolder& install, const std::vector<TswEntryData>& pictures,
                            const std::vector<PackEntryData>& acts) {
    ResetTswPacks();
    ResetActPacks();
    ASSERT_TRUE(WriteBytesToFile((install.Path() + "all_sys.tsw").c_str(), BuildTswPack(pictures)));
    ASSERT_TRUE(WriteBytesToFile((install.Path() + "all_sys.act").c_str(), BuildActPack(acts)));
    std::snprintf(gInstallPath, sizeof gInstallPath, "%s", install.Path().c_str());
    ASSERT_NE(MakePackPath(install.Path().c_str()), nullptr);
    OpenTswPacks();
}

inline void CloseSystemPacks() {
    ResetTswPacks();
    ResetActPacks();
    ResetSettings();
}
