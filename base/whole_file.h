// Files the game writes, written whole: the bytes go to a temporary file
// beside the target (its name and ".tmp"), are pushed to the disk and then
// renamed over the target, so a crash, a kill or a full disk at any moment
// leaves the old file or the new one, never a part of either. The saved
// games, the fame file, the settings file and the spirit file are all
// written through here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes to the target's temporary file, checking every write,
// syncs it and renames it over the target. On failure the old file is
// untouched, the temporary file is removed and false comes back with the
// reason. A target that exists but may not be written (read-only) is left
// as it is: the write fails, as writing into it would.
bool WriteFileReplacing(const std::string& gamePath, const std::vector<uint8_t>& bytes, std::string* error);
// Reads a whole file of at most maxSize bytes. *missing: it does not exist.
bool ReadWholeFile(const std::string& gamePath, uint32_t maxSize, std::vector<uint8_t>* bytes, bool* missing,
                   std::string* error);
// The temporary file WriteFileReplacing writes for the target.
std::string ReplacingTempPath(const std::string& gamePath);
// Removes the temporary file that a write of the target left behind when it
// was cut short (a crash or a kill between its creation and its rename).
void RemoveLeftoverTemp(const std::string& gamePath);
