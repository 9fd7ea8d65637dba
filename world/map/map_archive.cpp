/*
 * Loads one map of the "HUGE.lmf" archive into gMap and its side tables. LoadMap3 closes the
 * archive, frees the previous map's tables and reopens the archive. It then looks up the map's
 * block in the directory at the start of the file and checks the header and every section against
 * the file size. Only after that does it read the pixel layer, tiles, cells and the optional
 * sections. Every section offset is relative to gMapOffset, and every file read goes through
 * ReadLmfAt on the shared gLmfFile, which stays open so the picture packs can later fetch map
 * pictures through FindPicture and ReadPicture.
 */
#include "world/map/map_archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/bytes.h"
#include "base/errorbox.h"
#include "base/game_state.h"
#include "base/lzo.h"
#include "base/memory.h"
#include "base/settings.h"
#include "draw/act_pack.h"
#include "draw/rle.h"
#include "draw/tsw_pack.h"
#include "world/map/draw_order.h"
#include "world/map/map.h"
#include "world/map/map_cache.h"
#include "world/map/map_texts.h"
#include "world/map/zone_table.h"
#include "world/role/role_record.h"
#include "world/story_flags.h"

// Left open after LoadMap3 succeeds, because ReadPicture and the head reads in LoadObjects read
// from it.
cFile gLmfFile;
MapPics gMapPics;
std::vector<MapPoint> gMapPoints;
std::vector<MapPicture> gMapPictures;
// Taken from the header word at block offset 0x110 on each load; ResetMapArchive sets it back to
// 0.
uint32_t gShadowMode = 0;

namespace {

constexpr char kArchiveName[] = "HUGE.lmf";
constexpr char kCaptionArchive[] = "LoadMap3";

// The fields of the map header this loader reads (offsets from the block).
struct MapHeader {
    // Each *At is a byte offset from the start of the map block, and ReadSection adds gMapOffset
    // to it; cellsPacked and zoneBPacked are LZO-packed sizes.
    uint32_t cellsAt, cellsPacked;
    uint32_t pointsAt, pointsSize;
    uint32_t picsAt, picsSize;
    uint32_t objectsAt, objectsSize;
    uint32_t picturesAt, picturesSize;
    uint32_t pixelAt;
    uint32_t zoneAAt, zoneASize;
    uint32_t zoneBAt, zoneBPacked, zoneBUnpacked;
    // Read as consecutive u16 words from block offset 0x104, except shadow, which is read at
    // 0x110.
    uint16_t width, height, depth, kept, frames, shadow;
};

bool ReadHeader(const std::vector<uint8_t>& head, MapHeader* h) {
    // head holds the block from +4.
    ByteReader r(head);
    // head starts at block offset 4, so at(0x0C) seeks to index 8 of head.
    auto at = [&](uint32_t blockOffset) { r.seek(blockOffset - 4); };
    at(0x0C);
    h->cellsAt = r.u32(); h->cellsPacked = r.u32();
    h->pointsAt = r.u32(); h->pointsSize = r.u32();
    h->picsAt = r.u32(); h->picsSize = r.u32();
    h->objectsAt = r.u32(); h->objectsSize = r.u32();
    h->picturesAt = r.u32(); h->picturesSize = r.u32();
    at(0x3C);
    h->pixelAt = r.u32();
    at(0x44);
    h->zoneAAt = r.u32(); h->zoneASize = r.u32();
    h->zoneBAt = r.u32(); h->zoneBPacked = r.u32(); h->zoneBUnpacked = r.u32();
    at(0x104);
    h->width = r.u16(); h->height = r.u16(); h->depth = r.u16(); h->kept = r.u16(); h->frames = r.u16();
    at(0x110);
    h->shadow = r.u16();
    // False when any read ran past the bytes given, for example a head cut short near the end of
    // the file.
    return r.ok();
}

// True when `size` bytes at `at` from the map block lie inside the archive.
bool SectionInArchive(uint32_t at, uint32_t size) { return uint64_t(gMapOffset) + at + size <= LmfSize(); }

// Reads a section of the current map; false when it lies outside the file,
// which is checked before anything is allocated for it.
bool ReadSection(uint32_t at, uint32_t size, std::vector<uint8_t>* out) {
    // Cleared first, so a refused section leaves an empty vector behind.
    out->clear();
    // The bounds test comes before assign, so a corrupt size cannot cause a large allocation.
    if (!SectionInArchive(at, size)) return false;
    out->assign(size, 0);
    // A zero-size section succeeds without reading anything.
    return size == 0 || ReadLmfAt(uint64_t(gMapOffset) + at, out->data(), size);
}

// The name of the first section the header places outside the archive, or
// null. The cells are always read; the other sections only when their offset
// is not 0.
const char* SectionOutside(const MapHeader& h) {
    struct Section {
        uint32_t at, size;
        bool always;
        const char* name;
    };
    const Section sections[] = {
        {h.cellsAt, h.cellsPacked, true, "cell attribute"},
        {h.pointsAt, h.pointsSize, false, "named point"},
        {h.picsAt, h.picsSize, false, "picture table"},
        {h.objectsAt, h.objectsSize, false, "object"},
        {h.picturesAt, h.picturesSize, false, "map picture"},
        {h.zoneAAt, h.zoneASize, false, "zone A"},
        {h.zoneBAt, h.zoneBPacked, false, "zone B"},
    };
    // Optional sections with offset 0 are skipped, so their size fields may hold anything.
    for (const Section& s : sections)
        if ((s.always || s.at != 0) && !SectionInArchive(s.at, s.size)) return s.name;
    return nullptr;
}

// A section that starts with a u16 record count and 6 reserved bytes; the
// count is cut to the records the section holds.
bool ReadCountedSection(uint32_t at, uint32_t size, uint32_t recordBytes, std::vector<uint8_t>* data, ByteReader* r,
                        uint32_t* count) {
    // An offset of 0 means the section is absent; the caller then loads nothing from it.
    if (at == 0 || !ReadSection(at, size, data)) return false;
    *r = ByteReader(*data);
    *count = r->u16();
    r->skip(6);
    *count = std::min<uint32_t>(*count, uint32_t(r->remaining() / recordBytes));
    return true;
}

// Unpacks LZO data into exactly `expected` bytes.
bool UnpackExact(const uint8_t* packed, uint32_t packedSize, uint8_t* out, uint32_t expected) {
    uint32_t length = expected;
    // Requiring length == expected rejects data that unpacks to fewer bytes than asked for.
    return packedSize > 0 && DecompressBuffer(packed, out, packedSize, &length) == kLzoOk && length == expected;
}

void Refuse(uint32_t mapCode, const char* what) {
    ErrorBox(kCaptionArchive, "Map %u: %s.", unsigned(mapCode), what);
}

void FreeMapTables() {
    gMap.cells.clear();
    gMap.cells.shrink_to_fit();
    gMap.tiles.clear();
    gMap.tiles.shrink_to_fit();
    gMap.tileCount = 0;
    ResetZoneTable();
    gMapPoints.clear();
    // Zeroing the table makes FindPicture refuse every id until a new table is read.
    std::memset(&gMapPics, 0, sizeof gMapPics);
    FreeMapPictures();
}

bool LoadTiles(const MapHeader& h, uint32_t mapCode) {
    // For example, 2 frames of a 100 x 80 map give 16000 tile numbers, stored as 64000 bytes at
    // kMapTilesAt.
    const uint64_t count = uint64_t(h.frames) * h.width * h.height;
    std::vector<uint8_t> raw;
    // The size test against the file runs before the uint32_t cast, so a huge count cannot wrap
    // into a small read.
    if (count * 4 > LmfSize() || !ReadSection(kMapTilesAt, uint32_t(count * 4), &raw)) {
        Refuse(mapCode, "the tile numbers lie outside the archive");
        return false;
    }
    gMap.tiles.resize(size_t(count));
    uint16_t largest = 0;
    for (size_t i = 0; i < gMap.tiles.size(); ++i) {
        // Only the low two bytes of each 4-byte entry are kept, in little-endian order.
        gMap.tiles[i] = uint16_t(raw[i * 4] | (raw[i * 4 + 1] << 8));
        largest = std::max(largest, gMap.tiles[i]);
    }
    // Checked once here, so the renderer indexes the layer without a test.
    if (largest >= gMap.tileCount) {
        ErrorBox(kCaptionArchive, "Map %u: tile %u lies beyond the %u tiles of its pixel layer.", unsigned(mapCode),
                 unsigned(largest), unsigned(gMap.tileCount));
        return false;
    }
    return true;
}

bool LoadCells(const MapHeader& h, uint32_t mapCode) {
    std::vector<uint8_t> packed;
    const uint32_t cells = uint32_t(h.width) * h.height;
    std::vector<uint8_t> unpacked;
    // The packed bytes must be able to hold the cells before room is made for them.
    bool ok = uint64_t(cells) * 4 <= LzoUnpackedBound(h.cellsPacked) && ReadSection(h.cellsAt, h.cellsPacked, &packed);
    if (ok) {
        unpacked.resize(size_t(cells) * 4);
        // The cells must unpack to exactly cells * 4 bytes, one u32 attribute per cell.
        ok = UnpackExact(packed.data(), h.cellsPacked, unpacked.data(), cells * 4);
    }
    if (!ok) {
        Refuse(mapCode, "the cell attributes do not unpack");
        return false;
    }
    gMap.cells.resize(cells);
    ByteReader r(unpacked);
    for (uint32_t& c : gMap.cells) c = r.u32();
    return true;
}

void LoadPoints(const MapHeader& h) {
    std::vector<uint8_t> data;
    if (h.pointsAt == 0 || !ReadSection(h.pointsAt, h.pointsSize, &data)) return;
    ByteReader r(data);
    // The u32 count is cut to the records that fit after it.
    const uint32_t count = std::min<uint32_t>(r.u32(), uint32_t(r.remaining() / kNamedPointBytes));
    for (uint32_t i = 0; i < count; ++i) {
        MapPoint p{};
        p.number = r.u32();
        for (uint32_t& v : p.values) v = r.u32();
        r.bytes(p.name, sizeof p.name);
        p.name[sizeof p.name - 1] = '\0';
        // Inserting at the front reverses the file order, so FindNodeById returns the point stored
        // last among those sharing a number.
        gMapPoints.insert(gMapPoints.begin(), p);
    }
}

void LoadPicTable(const MapHeader& h) {
    std::vector<uint8_t> data;
    ByteReader r;
    uint32_t count = 0;
    if (!ReadCountedSection(h.picsAt, h.picsSize, 16, &data, &r, &count)) return;
    for (uint32_t i = 0; i < count; ++i) {
        // Each 16-byte record holds offset, second, size, id and flags; a later record with the
        // same id overwrites an earlier one.
        const uint32_t offset = r.u32(), second = r.u32(), size = r.u32();
        const uint16_t id = r.u16();
        const uint16_t flags = r.u16();
        if (id >= kMapPicIds) continue;  // the table has 768 places
        gMapPics.offset[id] = offset;
        gMapPics.second[id] = second;
        gMapPics.size[id] = size;
        gMapPics.flags[id] = flags;
    }
}

// Reads the low four bits as two's complement: 0x7 gives 7, 0xE gives 14 - 16 = -2.
int SignedNibble(uint32_t v) { return int(v & 0xF) - ((v & 0x8) ? 16 : 0); }

void LoadObjects(const MapHeader& h, uint32_t mapCode) {
    std::vector<uint8_t> data;
    ByteReader r;
    uint32_t count = 0;
    if (!ReadCountedSection(h.objectsAt, h.objectsSize, kMapObjectBytes, &data, &r, &count)) return;
    // Bits 8 and 9 of w[5] pick the plane: code 0 gives 2, 1 gives 0, and 2 or 3 give 1.
    static constexpr int kPlaneOfCode[4] = {2, 0, 1, 1};
    // Positions may run 40 columns and 30 rows of 16 past the map; for a width of 100, maxX is
    // 2240.
    const int64_t maxX = (int64_t(h.width) + 40) * 16, maxY = (int64_t(h.height) + 30) * 16;
    bool full = false;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t w[8];
        for (uint16_t& v : w) v = r.u16();
        // Objects outside these bounds are skipped and do not use up a role.
        if (w[1] > maxX || w[4] > maxY) continue;
        // Stops at the role limit; the drop is reported once, after the loop.
        if (TotalRole >= kMaxRoles) {
            full = true;
            break;
        }
        RoleRecord& role = gRole[TotalRole];
        role = RoleRecord{};
        ResetActRecord(&role.act);
        role.act.act = 0;
        const int plane = kPlaneOfCode[(w[5] >> 8) & 3];
        role.flags = 0x9000 | uint32_t(plane);
        role.drawOffsetX = int16_t(SignedNibble(w[5] >> 4));
        role.drawOffsetY = int16_t(SignedNibble(w[5]));
        role.x = w[1];
        role.y = w[4];
        role.guid = kGuidMapObject;
        role.cellIndex = -1;
        const uint16_t id = w[0];
        // A picture whose flags include kMapPicHeadFlags is drawn as an act: its act and qq come
        // from the first four bytes of its data, and act stays 0 if that read fails.
        if (id < kMapPicIds && (gMapPics.flags[id] & kMapPicHeadFlags)) {
            uint8_t head[kMapPicHeadBytes] = {};
            if (ReadLmfAt(uint64_t(gMapOffset) + gMapPics.offset[id], head, sizeof head)) {
                role.act.act = head[0] | (head[1] << 8);
                role.act.qq = head[2] | (head[3] << 8);
            }
            role.act.hotX = role.act.hotY = 0;
        } else {
            role.act.picNumber = kMapPictureNumber;
            role.act.picFrame = id;
            role.act.hotX = 0;
            // Otherwise the object shows frame id of the map picture pack, with its hot point
            // lifted by w[4] - w[2]; y 300 with w[2] 260 gives hotY 40.
            role.act.hotY = uint32_t(int32_t(w[4]) - int32_t(w[2]));
        }
        // Needs the draw order made by AllocDrawOrder, which LoadMap3 calls before this.
        InsertDrawOrder(&role, plane);
        ++TotalRole;
    }
    if (full) ErrorBox(kCaptionArchive, "Map %u: more objects than the %u roles of a map; the rest are dropped.",
                       unsigned(mapCode), unsigned(kMaxRoles));
}

void LoadMapPictures(const MapHeader& h) {
    std::vector<uint8_t> data;
    ByteReader r;
    uint32_t count = 0;
    if (!ReadCountedSection(h.picturesAt, h.picturesSize, kMapPictureRecordBytes, &data, &r, &count)) return;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = r.u32(), packedSize = r.u32(), unpackedSize = r.u32();
        const uint16_t kind = r.u16();
        const uint8_t left = r.u8(), top = r.u8(), right = r.u8(), bottom = r.u8();
        r.skip(6);
        // Sizes that are zero, larger than a pixel layer, or inconsistent with each other under
        // the LZO bounds are refused before anything is read or allocated.
        if (packedSize == 0 || unpackedSize == 0 || unpackedSize > kMaxPixelLayer ||
            packedSize > LzoPackedBound(unpackedSize) || unpackedSize > LzoUnpackedBound(packedSize))
            continue;
        std::vector<uint8_t> packed;
        if (!ReadSection(at, packedSize, &packed)) continue;
        // On success the block is owned by the MapPicture and freed by FreeMapPictures; on any
        // failure it is freed here.
        uint8_t* block = static_cast<uint8_t*>(AllocZero(int(unpackedSize)));
        int width = 0, height = 0, depth = 0;
        if (!block || !UnpackExact(packed.data(), packedSize, block, unpackedSize) ||
            !ConvertRleToScreen(block, int(unpackedSize), &width, &height, &depth)) {
            FreeMem(block);
            continue;
        }
        MapPicture p;
        p.picture = block;
        p.pictureSize = unpackedSize;
        // kind packs the type in bits 0-2, rateX in bits 3-6 and rateY in bits 7-10; 0x18A gives
        // kind 2, rateX 1, rateY 3.
        p.kind = kind & 7;
        p.width = uint16_t(width);
        p.height = uint16_t(height);
        // Edges are stored in units of 16: a left of 5 becomes 80.
        p.left = uint16_t(left * 16);
        p.top = uint16_t(top * 16);
        p.right = uint16_t(right * 16);
        p.bottom = uint16_t(bottom * 16);
        p.rateX = (kind >> 3) & 15;
        p.rateY = (kind >> 7) & 15;
        gMapPictures.insert(gMapPictures.begin(), p);
    }
}

void LoadZones(const MapHeader& h) {
    std::vector<uint8_t> data;
    // The zone A section is 4 skipped bytes, a u32 unpacked size, then the packed data, so it
    // needs more than 8 bytes.
    if (h.zoneAAt != 0 && ReadSection(h.zoneAAt, h.zoneASize, &data) && data.size() > 8) {
        ByteReader r(data);
        r.skip(4);
        const uint32_t unpacked = r.u32();
        if (unpacked >= 512 && unpacked <= kMaxPixelLayer && unpacked <= LzoUnpackedBound(data.size() - 8)) {
            std::vector<uint8_t> out(unpacked);
            if (UnpackExact(data.data() + 8, uint32_t(data.size() - 8), out.data(), unpacked))
                LoadZoneA(out.data(), unpacked);
        }
    }
    // Zone B's sizes come from the header instead; if either zone fails, the table stays as
    // ResetZoneTable left it.
    if (h.zoneBAt != 0 && h.zoneBUnpacked <= kMaxPixelLayer && h.zoneBUnpacked <= LzoUnpackedBound(h.zoneBPacked) &&
        ReadSection(h.zoneBAt, h.zoneBPacked, &data)) {
        std::vector<uint8_t> out(h.zoneBUnpacked);
        if (UnpackExact(data.data(), h.zoneBPacked, out.data(), h.zoneBUnpacked)) LoadZoneB(out.data(), h.zoneBUnpacked);
    }
}

// The block offset of mapCode from the directory; false when it is not there.
bool FindMapBlock(uint32_t mapCode, uint32_t* offset) {
    // The file's first u32 is the directory offset; the directory runs to the end of the file in
    // 16-byte entries of offset, unused word, map code, unused word.
    uint8_t word[4] = {};
    const uint32_t size = LmfSize();
    if (!ReadLmfAt(0, word, 4)) return false;
    const uint32_t d = ByteReader(word, 4).u32();
    // A directory offset at or past the end leaves no entries (not a negative count).
    if (d < 4 || d >= size) return false;
    // For example, a size of 10000 and d of 9000 give 999 / 16 = 62 entries.
    const uint32_t count = (size - d - 1) / 16;
    std::vector<uint8_t> dir(size_t(count) * 16);
    if (count == 0 || !ReadLmfAt(d, dir.data(), uint32_t(dir.size()))) return false;
    ByteReader r(dir);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = r.u32();
        r.skip(4);
        const uint32_t code = r.u32();
        r.skip(4);
        // The first entry with the code wins.
        if (code == mapCode) {
            *offset = at;
            return true;
        }
    }
    return false;
}

bool FindPicture(uint16_t n, uint32_t* packed, uint32_t* unpacked) {
    // Entries with kMapPicHeadFlags are act references, not picture data, so they are refused
    // here.
    if (n >= kMapPicIds || gMapPics.size[n] == 0 || (gMapPics.flags[n] & kMapPicHeadFlags)) return false;
    // Checked here, before the picture packs make room for the packed bytes.
    if (!SectionInArchive(gMapPics.offset[n], gMapPics.size[n])) return false;
    *packed = gMapPics.size[n];
    *unpacked = gMapPics.second[n];
    return true;
}

bool ReadPicture(uint16_t n, uint8_t* destination, uint32_t packedLength) {
    // ReadLmfAt bounds the read against the file and returns 0 past its end.
    if (n >= kMapPicIds) return false;
    return ReadLmfAt(uint64_t(gMapOffset) + gMapPics.offset[n], destination, packedLength) != 0;
}

} // namespace

const MapPoint* FindNodeById(uint32_t n) {
    for (const MapPoint& p : gMapPoints)
        if (p.number == n) return &p;
    return nullptr;
}

void FreeMapPictures() {
    // Frees the pixel block each picture owns before the list is emptied.
    for (MapPicture& p : gMapPictures) FreeMem(p.picture);
    gMapPictures.clear();
}

void MapArchivePath(char* out, size_t size) {
    // The disc's "kyv3e" folder for a kind-1 install with its disc, else the
    // install folder: kind 2 keeps its maps on the hard disk, and an install
    // without its disc or of an unknown kind reads the install folder too.
    if (gInstallKind == 1 && !ReadsFromInstallFolder())
        std::snprintf(out, size, "%skyv3e\\%s", gCdPath, kArchiveName);
    else
        std::snprintf(out, size, "%s%s", gInstallPath, kArchiveName);
}

// A closed archive has size 0, so ReadLmfAt refuses every read.
uint32_t LmfSize() { return gLmfFile.IsOpen() ? gLmfFile.GetSize() : 0; }

int ReadLmfAt(uint64_t at, void* buffer, uint32_t count) {
    const uint64_t size = LmfSize();
    // count is compared with size - at rather than at + count, so the sum cannot overflow.
    if (at > size || count > size - at) return 0;
    // A zero-byte read succeeds without seeking, even at the end of the file.
    if (count == 0) return 1;
    if (gLmfFile.SeekSet(int32_t(at)) == 0) return 0;
    return gLmfFile.ReadExact(buffer, count);
}

void ReopenLmf() {
    gLmfFile.Close();
    char path[kPathMax + 32];
    MapArchivePath(path, sizeof path);
    // An empty path leaves the archive closed, which the callers test with IsOpen.
    if (path[0]) gLmfFile.Open(path, kOpenExisting, kGenericRead);
}

namespace {
// Reads the header of the map block at `offset` of the open archive. Null
// when it is usable, else why not.
const char* ReadMapBlockHeader(uint32_t offset, MapHeader* h) {
    // The header is up to 1024 bytes; a block near the end of the file has less.
    const uint64_t available = LmfSize() > uint64_t(offset) + 4 ? LmfSize() - offset - 4 : 0;
    // The header is up to kMapHeaderBytes long; a block too close to the end gives an empty head
    // and is refused.
    std::vector<uint8_t> head(size_t(std::min<uint64_t>(kMapHeaderBytes, available)));
    if (head.empty() || !ReadLmfAt(uint64_t(offset) + 4, head.data(), uint32_t(head.size())) || !ReadHeader(head, h))
        return "the map header is cut short";
    if (h->width == 0 || h->height == 0 || h->width > kMaxMapCells || h->height > kMaxMapCells ||
        (h->depth != 8 && h->depth != 16) || h->frames == 0)
        return "the map header has no usable size, depth or tile frame";
    return nullptr;
}
} // namespace

bool MapSizeInArchive(uint32_t mapCode, uint32_t* width, uint32_t* height) {
    // Opens the archive if needed and leaves it open.
    if (!gLmfFile.IsOpen()) ReopenLmf();
    uint32_t offset = 0;
    MapHeader h{};
    if (!gLmfFile.IsOpen() || !FindMapBlock(mapCode, &offset) || ReadMapBlockHeader(offset, &h) != nullptr) return false;
    *width = h.width;
    *height = h.height;
    return true;
}

int LoadMap3(uint32_t mapCode, MapData* map) {
    (void)map;  // always gMap
    // Everything of the previous map is released first, so any early return leaves gMap empty, not
    // half old.
    gLmfFile.Close();
    FreeMapTables();
    ReleasePixelMapping();
    gMap.pixel = nullptr;
    gMap.pixelSize = 0;

    ReopenLmf();
    // A missing archive returns 0 without a message.
    if (!gLmfFile.IsOpen()) return 0;
    uint32_t offset = 0;
    if (!FindMapBlock(mapCode, &offset)) {
        // A map code absent from the directory ends the game through QuitAfterFailure.
        QuitAfterFailure();
        return 0;
    }
    // Set before any section is read, because every section read adds it.
    gMapOffset = offset;

    uint8_t m[4] = {};
    const uint32_t magic = ReadLmfAt(offset, m, 4) ? ByteReader(m, 4).u32() : 0;
    // A wrong magic only warns; loading goes on.
    if (magic != kMsf3Magic) ErrorBox(kCaptionLoadMap3, kTextOldFormatMap, int(mapCode));

    MapHeader h{};
    if (const char* fault = ReadMapBlockHeader(offset, &h)) {
        Refuse(mapCode, fault);
        return 0;
    }
    if (const char* section = SectionOutside(h)) {
        ErrorBox(kCaptionArchive, "Map %u: its %s section lies outside the archive.", unsigned(mapCode), section);
        return 0;
    }
    gMap.width = h.width;
    gMap.height = h.height;
    gMap.depth = h.depth;
    gMap.keptWord = h.kept;
    gMap.tileFrames = h.frames;
    gMap.tileFrame = 0;
    gShadowMode = h.shadow;
    // Must come before LoadObjects, which inserts roles into the draw order.
    AllocDrawOrder();

    std::memset(gMap.name, 0, sizeof gMap.name);
    uint32_t pixelSize = 0;
    gMap.pixel = GetCachedMap(mapCode, offset, h.pixelAt, kLayout1024, &pixelSize);
    if (!gMap.pixel) {
        Refuse(mapCode, "its pixel layer cannot be unpacked");
        return 0;
    }
    gMap.pixelSize = pixelSize;
    // 16-bit layers take 512 bytes a tile, so 1048576 bytes give 2048 tiles; 8-bit layers take 256
    // bytes a tile less 2, so 65536 bytes give 254.
    gMap.tileCount = h.depth == 16 ? pixelSize / 512 : (pixelSize >= 512 ? pixelSize / 256 - 2 : 0);

    // tileCount must be set before LoadTiles, which checks every tile number against it.
    if (!LoadTiles(h, mapCode) || !LoadCells(h, mapCode)) return 0;
    LoadPoints(h);
    // The picture table must be read before LoadObjects, which tests its flags for each object.
    LoadPicTable(h);
    LoadObjects(h, mapCode);
    LoadMapPictures(h);
    LoadZones(h);
    // Registered last, so the picture packs see this map's table.
    RegisterMapPictureSource();
    return 1;
}

void RegisterMapPictureSource() {
    const MapPictureSource source{FindPicture, ReadPicture};
    SetMapPictureSource(&source);
}

// Closes the archive and clears the tables without touching the pixel layer mapping.
void ResetMapArchive() {
    gLmfFile.Close();
    FreeMapTables();
    gMapOffset = 0;
    gShadowMode = 0;
}
