// The system animation pack of the sample install (the cursors, the talk
// icons, the menus' sheets, ...), written into a test's install folder: a new
// game there makes its fixed acts without a box, as on a player's install.
#pragma once
#include <string>

#include "draw/act_pack.h"
#include "tools/act_writer.h"
#include "tools/file_writer.h"
#include "tools/sample_art.h"

inline bool WriteSystemActPack(const std::string& folder) {
    ResetActPacks();  // the packs open again from this folder
    return WriteBytesToFile((folder + "all_sys.act").c_str(), BuildActPack(SystemActs()));
}
