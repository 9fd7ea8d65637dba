// Writes one of the game's files once, as the game writes it, for the tests
// that kill the write at each of its steps (tests/shell/whole_writes_test.cpp):
//
//   write_once settings <install folder>   the option menu's rewrite of "Env.dat"
//   write_once keys <install folder>       the key menu's rewrite of "Env.dat"
//   write_once spirit <install folder>     a save's write of the fire spirit into "kyvghost.dat"
//
// Exit 0 when the write was asked for, 2 for bad arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/settings.h"
#include "world/spirit/spirit.h"

EditionFacts gEdition = {
    kEditionSimplified, true, 134, "\xCB\xCE\xCC\xE5", 0x0500, "v2.02", "D:\\KYV3E\\Simp\\",
};

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_once settings|keys|spirit <install folder>\n");
        return 2;
    }
    std::string folder = argv[2];
    if (folder.empty() || folder.back() != '/') folder += '/';
    ResetSettings();
    if (!CopyFolderText(gInstallPath, folder.c_str())) return 2;
    const std::string what = argv[1];
    if (what == "settings") {
        WriteEnv(gInstallPath, "", 9, 8, 30, 100, 1, 3, 12);
    } else if (what == "keys") {
        gKeyMap.k[4] = 17;  // Up becomes W
        SaveKeyMap();
    } else if (what == "spirit") {
        InitSpirit(3);
        gSpirit.Field(4) = 77;
        SaveSpirit();
    } else {
        std::fprintf(stderr, "write_once: nothing called %s\n", argv[1]);
        return 2;
    }
    return 0;
}
