// The six animation packs, whole but without an entry, in a folder of their
// own that is the install folder while this lives: an act the test asks for
// is a missing stream of a sound pack, reported by the code that asked for
// it (a pack missing altogether is named in one box instead).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>

#include "base/settings.h"
#include "draw/act_pack.h"
#include "tests/support/temp_folder.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"

class EmptyActPacks {
public:
    EmptyActPacks() {
        static const char* const kNames[] = {"all_char.act", "all_item.act", "all_magic.act",
                                             "all_sys.act",  "all_map1.act", "all_map2.act"};
        for (const char* name : kNames)
            EXPECT_TRUE(WriteBytesToFile((folder_.Path() + name).c_str(), BuildActPack({})));
        std::snprintf(gInstallPath, sizeof gInstallPath, "%s", folder_.Path().c_str());
        ReleaseActCache();  // the packs open again from here
    }
    ~EmptyActPacks() {
        ReleaseActCache();
        gInstallPath[0] = 0;
    }
    EmptyActPacks(const EmptyActPacks&) = delete;
    EmptyActPacks& operator=(const EmptyActPacks&) = delete;

private:
    TempFolder folder_{"acts"};
};
