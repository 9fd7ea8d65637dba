/*
 * Saves a file whole through a temporary sibling named by ReplacingTempPath: the bytes are
 * written, synced and closed there, then renamed over the target, and the temporary is deleted on
 * any failure. ReadWholeFile loads a file into a vector under a size limit. RemoveLeftoverTemp
 * deletes a temporary that an interrupted save left behind, found by the same name.
 */
#include "base/whole_file.h"

#include "base/file.h"
#include "platform/plat_file.h"

std::string ReplacingTempPath(const std::string& gamePath) { return gamePath + ".tmp"; }

bool WriteFileReplacing(const std::string& gamePath, const std::vector<uint8_t>& bytes, std::string* error) {
    std::string ignored;
    // A null error binds why to a local string, so each failure branch below can set the reason
    // without checking.
    std::string& why = error ? *error : ignored;
    if (gamePath.empty() || bytes.size() >= kFileInvalid) {
        why = "no file name, or too many bytes";
        return false;
    }
    // A target that may not be written (a read-only file) is left as it is,
    // as writing into it would leave it.
    if (PlatPathExists(gamePath.c_str())) {
        cFile target;
        if (!target.Open(gamePath.c_str(), kOpenExisting, kGenericWrite)) {
            why = std::string("cannot write ") + gamePath + ": " + target.GetErrorText();
            return false;
        }
    }
    const std::string temp = ReplacingTempPath(gamePath);
    cFile file;
    if (!file.Open(temp.c_str(), kCreateAlways, kGenericRead | kGenericWrite)) {
        why = std::string("cannot create ") + temp + ": " + file.GetErrorText();
        return false;
    }
    // Sync runs only after a complete write, because of the short-circuit; both calls return 1 on
    // success.
    const bool written = file.WriteExact(bytes.data(), static_cast<uint32_t>(bytes.size())) == 1 && file.Sync() == 1;
    if (!written) why = std::string("cannot write ") + temp + ": " + file.GetErrorText();
    const bool closed = file.Close() == 1;
    if (written && !closed) why = std::string("cannot close ") + temp;
    // The rename is tried only when the write and the close both succeeded. Only a rename failure
    // still needs its reason set here, since the earlier steps already set theirs.
    if (!written || !closed || !PlatRenameFile(temp.c_str(), gamePath.c_str())) {
        if (written && closed) why = std::string("cannot replace ") + gamePath + ": " + PlatLastErrorText();
        PlatRemoveFile(temp.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& gamePath, uint32_t maxSize, std::vector<uint8_t>* bytes, bool* missing,
                   std::string* error) {
    if (missing) *missing = false;
    bytes->clear();
    cFile file;
    if (!file.Open(gamePath.c_str(), kOpenExisting, kGenericRead)) {
        if (missing) *missing = !PlatPathExists(gamePath.c_str());
        if (error) *error = file.GetErrorText();
        return false;
    }
    const uint32_t size = file.GetSize();
    if (size == kFileInvalid || size > maxSize) {
        if (error) *error = "the file is too large";
        return false;
    }
    bytes->resize(size);
    // An empty file skips the read and succeeds with an empty vector.
    if (size && !file.ReadExact(bytes->data(), size)) {
        if (error) *error = file.GetErrorText();
        bytes->clear();
        return false;
    }
    return true;
}

void RemoveLeftoverTemp(const std::string& gamePath) {
    const std::string temp = ReplacingTempPath(gamePath);
    if (PlatPathExists(temp.c_str())) PlatRemoveFile(temp.c_str());
}
