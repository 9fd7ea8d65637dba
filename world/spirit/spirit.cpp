/*
 * Keeps the one talisman spirit record in gSpirit and moves it between memory and a slot of the
 * shared spirit file in the install folder. A start record is built from a table shared by every
 * element, followed by the fields that differ by element. A load reads the whole file and hands it
 * to SpiritSlotInFile, which checks the slot's bounds, that it is not all zeros, and its element
 * field, then clamps the record. If any check fails, the element's start values are applied
 * instead. A save puts a 16-byte time stamp in front of the record and rewrites the whole file,
 * keeping every other byte. SpiritSlowStep advances the stage position and lowers the fullness.
 */
#include "world/spirit/spirit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/bytes.h"
#include "base/file.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/whole_file.h"
#include "platform/plat_clock.h"

namespace {

constexpr char kGhostFile[] = "kyvghost.dat";
// The largest spirit file a save rewrites (five slots take 1,720 bytes; the
// desktop companion may keep more behind them).
constexpr uint32_t kSpiritFileMaxBytes = 1u << 20;

// "金符鬼", "木符鬼", "水符鬼", "火符鬼", "土符鬼"
constexpr const char* kSpiritNames[kSpiritElements] = {
    "\xAA\xF7\xB2\xC5\xB0\xAD", "\xA4\xEC\xB2\xC5\xB0\xAD", "\xA4\xF4\xB2\xC5\xB0\xAD",
    "\xA4\xF5\xB2\xC5\xB0\xAD", "\xA4\x67\xB2\xC5\xB0\xAD"};

// Field holds a dk number, not an index into d: Field(k) subtracts 4, so entry {24, 90} sets
// d[20].
struct StartValue {
    int field;
    int32_t value;
};
// Start values every element shares; the element's own follow in InitSpirit.
constexpr StartValue kStart[] = {
    {4, 50},  {24, 90}, {25, 100}, {26, 1},  {27, 90}, {28, 100}, {30, 14}, {31, 0},  {35, 1},
    {36, 50}, {37, 50}, {38, 50},  {39, 50}, {40, 0},  {41, 0},   {43, 0},  {44, 0},  {47, 6},
    {48, 10}, {50, 0},  {51, 600}, {52, 0},  {56, 0},  {61, 20},  {62, 15}, {63, 8},  {64, 6},
    {68, 0},  {69, 40}, {70, 0},   {71, 0},  {72, 0},  {73, 0},   {74, 0},  {75, 0},  {76, 0}};

struct FieldRange {
    int first, last;
    int32_t low, high;
};
// Both field bounds and value bounds are inclusive; ClampSpiritFields applies each entry to fields
// first..last.
constexpr FieldRange kFieldRanges[] = {
    {47, 50, 0, 100},  // stage ends and the stage position
    {61, 61, 0, 500},  // first type number
    {62, 64, 0, 100},  // the other type numbers
};

// A slot of all zeros counts as never written, because SaveSpirit pads a short file with zeros.
bool AllZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i]) return false;
    }
    return true;
}

std::string GhostPath(const char* name) { return std::string(gInstallPath) + name; }

// The steps run in order: d6..d21 are zeroed, then the shared table is applied, then the element's
// own fields. Fields outside these keep whatever the record held, so on gSpirit they survive.
// Element 2 gets d49 = 18 and every other element 24; element 0 gets d58 = 1 and d60 = 10, the
// others 2 and 18. The name is zeroed to all 16 bytes first, so the bytes after the copied string
// are zero.
void ApplyStartValues(SpiritRecord& s, int element) {
    for (int k = 6; k <= 21; ++k) s.Field(k) = 0;
    for (const StartValue& v : kStart) s.Field(v.field) = v.value;
    s.Field(kSpiritElementField) = element;
    s.Field(49) = element == 2 ? 18 : 24;
    bool metal = element == 0;
    s.Field(57) = 1;
    s.Field(58) = metal ? 1 : 2;
    s.Field(59) = 1;
    s.Field(60) = metal ? 10 : 18;
    std::memset(s.name, 0, sizeof s.name);
    std::memcpy(s.name, kSpiritNames[element], std::strlen(kSpiritNames[element]));
}

// Value-initialised first, so every field the start values skip is zero, unlike InitSpirit, which
// keeps gSpirit's other fields.
SpiritRecord StartRecord(int element) {
    SpiritRecord s{};
    ApplyStartValues(s, element);
    return s;
}

} // namespace

// The program starts with the earth spirit's record.
SpiritRecord gSpirit = StartRecord(4);

void InitSpirit(int element) {
    if (element < 0 || element >= kSpiritElements) return;
    ApplyStartValues(gSpirit, element);
}

// Writes the 16 name bytes and then the 78 fields d4..d81 as 32-bit values: 16 + 78 * 4 = 328
// bytes.
void WriteSpiritRecord(const SpiritRecord& s, std::vector<uint8_t>& out) {
    ByteWriter w(out);
    w.bytes(s.name, sizeof s.name);
    for (int32_t v : s.d) w.i32(v);
}

// Reads into a local record and copies it out only if the reader stayed ok, so a short input
// leaves *out unchanged.
bool ReadSpiritRecord(ByteReader& in, SpiritRecord* out) {
    SpiritRecord s{};
    in.bytes(s.name, sizeof s.name);
    for (int32_t& v : s.d) v = in.i32();
    if (!in.ok()) return false;
    *out = s;
    return true;
}

// For slot n = 2, the record starts at 2 * 344 + 16 = 704 and needs size >= 1032. An empty buffer
// fails the size test before AllZero reads anything. The element check rejects a record stored in
// the wrong slot.
bool SpiritSlotInFile(const uint8_t* file, size_t size, int n, SpiritRecord* out) {
    if (n < 0 || n >= kSpiritElements) return false;
    size_t pos = size_t(n) * kSpiritSlotBytes + kSpiritStampBytes;
    if (pos + kSpiritRecordBytes > size || AllZero(file + pos, kSpiritRecordBytes)) return false;
    ByteReader in(file + pos, kSpiritRecordBytes);
    SpiritRecord s{};
    if (!ReadSpiritRecord(in, &s) || s.Field(kSpiritElementField) != n) return false;
    ClampSpiritFields(&s);
    *out = s;
    return true;
}

// A stored d61 of 9000 becomes 500, and a d62 of -3 becomes 0.
void ClampSpiritFields(SpiritRecord* spirit) {
    for (const FieldRange& r : kFieldRanges)
        for (int k = r.first; k <= r.last; ++k) spirit->Field(k) = std::clamp(spirit->Field(k), r.low, r.high);
}

// The slot is chosen by gSpirit's own element field, so saving after a load writes back to the
// slot that was read.
int SaveSpirit(const char* name) {
    int element = gSpirit.Field(kSpiritElementField);
    if (element < 0 || element >= kSpiritElements) return 0;
    PlatLocalTime t = PlatGetLocalTime();
    std::vector<uint8_t> slot;
    ByteWriter w(slot);
    // Each of the eight time values is cut to 16 bits, giving the 16 stamp bytes; the 328-byte
    // record follows, for a 344-byte slot.
    for (int v : {t.year, t.month, t.weekday, t.day, t.hour, t.minute, t.second, t.millis}) w.u16(uint16_t(v));
    WriteSpiritRecord(gSpirit, slot);
    // The file is written whole (base/whole_file.h), the other slots and
    // anything behind them as they were: a crash, a kill or a full disk
    // leaves the old file or the new one. A file too short for the slot grows
    // with zeros (slots never written read as zeros).
    std::string path = GhostPath(name);
    std::vector<uint8_t> file;
    bool missing = false;
    // Any read failure other than a missing file stops the save rather than replacing a file whose
    // contents are unknown; a missing file starts from an empty buffer.
    if (!ReadWholeFile(path, kSpiritFileMaxBytes, &file, &missing, nullptr) && !missing) return 0;
    const size_t at = size_t(element) * kSpiritSlotBytes;
    // For element 3, the slot starts at 1032, so a shorter file grows to 1376 bytes with zeros
    // before the copy.
    if (file.size() < at + slot.size()) file.resize(at + slot.size(), 0);
    std::copy(slot.begin(), slot.end(), file.begin() + long(at));
    return WriteFileReplacing(path, file, nullptr) ? 1 : 0;
}

int SaveSpirit() { return SaveSpirit(kGhostFile); }

void RemoveLeftoverSpiritWrite() { RemoveLeftoverTemp(GhostPath(kGhostFile)); }

// An out-of-range n returns 0 and leaves gSpirit untouched.
int LoadSpirit(const char* name, int n) {
    if (n < 0 || n >= kSpiritElements) return 0;
    std::vector<uint8_t> bytes;
    cFile file;
    std::string path = GhostPath(name);
    if (file.Open(path.c_str(), kOpenExisting, kGenericRead)) {
        uint32_t size = file.GetSize();
        if (size != kFileInvalid) {
            bytes.resize(size);
            // A short read empties the buffer, so the slot check fails and the start record is
            // used.
            if (size && !file.ReadExact(bytes.data(), size)) bytes.clear();
        }
    }
    SpiritRecord s{};
    if (!SpiritSlotInFile(bytes.data(), bytes.size(), n, &s)) {
        // Only the element's start fields are reapplied; gSpirit's other fields stay as they were
        // before the load.
        InitSpirit(n);
        return 0;
    }
    gSpirit = s;
    return 1;
}

int LoadSpirit(int n) { return LoadSpirit(kGhostFile, n); }

// Indexes 0..15 read the mapped fields, with index 0 giving the element. Index 22 clears d46.
// Every index outside 0..15 returns 0.
int GetSpiritValue(int index) {
    static constexpr int kFieldOfValue[16] = {kSpiritElementField, 35, 36, 4, 37, 38, 39, 56, 57, 58, 59, 60, 61, 62, 63, 64};
    if (index >= 0 && index < 16) return gSpirit.Field(kFieldOfValue[index]);
    if (index == 22) gSpirit.Field(46) = 0;
    return 0;
}

void SetSpiritWord(SpiritRecord* spirit, int i, int32_t value) {
    if (i >= 0 && i < 5) spirit->Field(kSpiritFeedField + i) = value;
}

int32_t GetSpiritWord(const SpiritRecord& spirit, int i) {
    return (i >= 0 && i < 5) ? spirit.Field(kSpiritFeedField + i) : 0;
}

void SetSpiritWord(int i, int32_t value) { SetSpiritWord(&gSpirit, i, value); }
int32_t GetSpiritWord(int i) { return GetSpiritWord(gSpirit, i); }

// The sum and the comparison are done in 64 bits, so a stored extreme cannot overflow. With length
// 24, stage 22 becomes 23 and stage 23 becomes 0; a negative stage also becomes 0.
void SpiritSlowStep() {
    int32_t& stage = gSpirit.Field(kSpiritStageField);
    const int32_t length = gSpirit.Field(kSpiritStageEndField);
    // Values come from the companion file: any number keeps the sums in range.
    stage = (stage >= 0 && int64_t(stage) + 1 < length) ? stage + 1 : 0;
    int32_t& fullness = gSpirit.Field(kSpiritFullnessField);
    // The subtraction is also done in 64 bits and floored at zero, so fullness 4 with a drop of 5
    // ends at 0.
    fullness = int32_t(std::max<int64_t>(0, int64_t(fullness) - (3 + Random(5))));
}

// Unlike InitSpirit(4), this replaces the whole record, so fields the start values skip become
// zero.
void ResetSpirit() { gSpirit = StartRecord(4); }
