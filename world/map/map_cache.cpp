/*
 * Keeps unpacked pixel layers of the archive's maps in 24 numbered slot files, indexed by a fixed
 * directory file. On first use it picks where they live: the install's data folder, a user cache
 * folder, or memory alone. GetCachedMap reads the layer's size and ages every directory entry. On
 * a hit it maps the slot; on a miss it evicts entries until the layer fits the budget and a slot
 * is free, unpacks the LZO blocks into that slot and records the entry. gPixelMapping holds the
 * single current view, either a file mapping or a memory buffer, and ReleasePixelMapping drops it
 * before any new one is taken. ResetMapCache uses a mark byte and the colour masks kept in the
 * settings file to decide when the whole cache is emptied.
 */
#include "world/map/map_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/bytes.h"
#include "base/errorbox.h"
#include "base/lzo.h"
#include "base/settings.h"
#include "draw/pixel_format.h"
#include "platform/plat_file.h"
#include "world/map/load_progress.h"
#include "world/map/map.h"
#include "world/map/map_archive.h"
#include "world/map/map_texts.h"

PixelMapping gPixelMapping;
MapCacheState gMapCache;

namespace {

constexpr char kDirectoryName[] = "mcache.dat";
// An evicted slot file is cut to this many bytes, while a stale or failed slot is cut to 0;
// neither length can equal a real layer size, so SlotFileSize never confirms a hit on it.
constexpr uint32_t kEvictedSlotBytes = 16;

// With folder F, slot 3 gives "F3.cm"; calling MapCacheFolder here makes the first path built also
// choose the place.
void SlotPath(int slot, char* out, size_t size) { std::snprintf(out, size, "%s%d.cm", MapCacheFolder(), slot); }
void DirectoryPath(char* out, size_t size) { std::snprintf(out, size, "%s%s", MapCacheFolder(), kDirectoryName); }

// True when the directory can be opened for writing in folder (made when missing).
bool FolderWritable(const std::string& folder) {
    if (!PlatMakeFolder(folder.c_str())) return false;
    cFile probe;
    return probe.Open((folder + kDirectoryName).c_str(), kOpenAlways, kGenericRead | kGenericWrite) != 0;
}

// Only the first note of a run reaches stderr; later reasons are dropped until ResetMapCacheState
// clears `noted`.
void Note(const char* text) {
    if (gMapCache.noted) return;
    gMapCache.noted = true;
    std::fprintf(stderr, "Map cache: %s\n", text);
}

void ChoosePlace() {
    // "Data" is the name the launcher gives the folder; an existing "data"
    // of any case is matched.
    std::string install = std::string(gInstallPath) + "Data\\";
    if (FolderWritable(install)) {
        gMapCache.place = kCacheInstall;
        std::snprintf(gMapCache.folder, sizeof gMapCache.folder, "%s", install.c_str());
        return;
    }
    std::string base;
    // Only absolute values are used, so a relative XDG_CACHE_HOME falls through to HOME/.cache.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/') base = std::string(home) + "/.cache";
    // Under 200 bytes the base plus "/kyv-map-cache/" stays inside the 260-byte folder field, so
    // the snprintf below never cuts it.
    if (!base.empty() && base.size() < 200) {
        // The base may not exist yet; its result is not checked because FolderWritable on the full
        // path decides.
        PlatMakeFolder(base.c_str());
        const std::string user = base + "/kyv-map-cache/";
        if (FolderWritable(user)) {
            gMapCache.place = kCacheUser;
            std::snprintf(gMapCache.folder, sizeof gMapCache.folder, "%s", user.c_str());
            const std::string note = "the install's data folder cannot be written; maps are cached in " + user;
            Note(note.c_str());
            return;
        }
    }
    // An empty folder marks the memory place; GetCachedMap and ResetMapCache test the place before
    // building any path.
    gMapCache.place = kCacheMemory;
    gMapCache.folder[0] = '\0';
    Note("no folder can be written; maps are unpacked in memory");
}

// The directory as held in memory: one 16-byte entry per slot, indexed by slot number.
struct Directory {
    MapCacheEntry e[kCacheSlots];
};

void FreeEntries(Directory* d) {
    for (int i = 0; i < kCacheSlots; ++i) d->e[i] = {kCacheFreeCode, 0, 0, uint32_t(i)};
}

// Reads the directory; a file shorter than its 24 entries is taken as empty
// (a broken directory is rebuilt, never walked).
bool ReadDirectory(cFile& f, Directory* d) {
    // Entries are freed first, so a short or unreadable file leaves an all-free directory;
    // GetCachedMap ignores the result and works from that.
    FreeEntries(d);
    const uint32_t size = f.GetSize();
    if (size < kCacheDirectoryBytes) return false;
    uint8_t bytes[kCacheDirectoryBytes];
    if (f.SeekSet(0) == 0 || !f.ReadExact(bytes, sizeof bytes)) return false;
    ByteReader r(bytes, sizeof bytes);
    for (int i = 0; i < kCacheSlots; ++i) {
        d->e[i].code = r.u32();
        d->e[i].size = r.u32();
        d->e[i].age = r.u32();
        // The stored slot word is read past and not trusted.
        r.u32();
        d->e[i].slot = uint32_t(i);  // the slot is the entry's position, whatever was stored
        // A free entry's size is zeroed so it adds nothing to the cache sum in GetCachedMap.
        if (d->e[i].code == kCacheFreeCode) d->e[i].size = 0;
    }
    return true;
}

bool WriteDirectory(cFile& f, const Directory& d) {
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (const MapCacheEntry& e : d.e) {
        w.u32(e.code);
        w.u32(e.size);
        w.u32(e.age);
        w.u32(e.slot);
    }
    // Truncating at the end of the 384 written bytes drops any longer old tail, so the file holds
    // exactly one directory.
    return f.SeekSet(0) != 0 && f.WriteExact(bytes.data(), uint32_t(bytes.size())) && f.Truncate();
}

// Shortens a slot file to `bytes` when it is longer; a missing file stays missing.
void CutSlot(int slot, uint32_t bytes) {
    char path[kPathMax + 32];
    SlotPath(slot, path, sizeof path);
    cFile f;
    if (!f.Open(path, kOpenExisting, kGenericRead | kGenericWrite)) return;
    if (f.GetSize() > bytes) {
        f.SeekSet(int32_t(bytes));
        f.Truncate();
    }
}

// Returns 0 both for a missing file and for an empty one; ReadMapSize never yields 0, so such a
// slot never counts as a hit.
uint32_t SlotFileSize(int slot) {
    char path[kPathMax + 32];
    SlotPath(slot, path, sizeof path);
    cFile f;
    return f.Open(path, kOpenExisting, kGenericRead) ? f.GetSize() : 0;
}

// The first used entry aged past a quarter of gMapCacheMB is taken at once: with 64, an entry at
// 17 lookups wins. Otherwise the smallest used entry is chosen, and -1 comes back when every entry
// is free.
int PickVictim(const Directory& d) {
    int victim = -1;
    for (int i = 0; i < kCacheSlots; ++i) {
        const MapCacheEntry& e = d.e[i];
        if (e.code == kCacheFreeCode) continue;
        if (e.age > gMapCacheMB / 4) return i;
        if (victim < 0 || e.size < d.e[victim].size) victim = i;
    }
    return victim;
}

// With slot -1, DecompressMap fills gPixelMapping.memory, and the view points into that vector. It
// stays valid until ReleasePixelMapping or the next unpacking replaces the buffer; mappedSlot
// stays -1.
const uint8_t* UnpackInMemory(uint32_t mapOffset, uint32_t pixelOffset, int layout, uint32_t* size) {
    uint32_t t = 0;
    if (!DecompressMap(-1, mapOffset, pixelOffset, layout, &t)) {
        gPixelMapping.memory.clear();
        return nullptr;
    }
    gPixelMapping.view = gPixelMapping.memory.data();
    gPixelMapping.size = t;
    if (size) *size = t;
    return gPixelMapping.view;
}

const uint8_t* MapSlot(int slot, uint32_t* size) {
    // The slot is remembered only when its view opened, and the size reported is the slot file's
    // length.
    const uint8_t* view = GetCacheMapUnit(slot);
    gMapCache.mappedSlot = view ? slot : -1;
    if (view && size) *size = gPixelMapping.size;
    return view;
}

// Where the blocks of a layer are and how large they unpack.
struct LayerHead {
    // blocks is total divided by blockSize, rounded up; `at` offsets count from the map block, not
    // from the layer.
    uint32_t blockSize = 0, total = 0, blocks = 0;
    uint32_t at[kLayout1024Blocks] = {};  // block offsets from the map block (1024-byte layout)
    uint32_t packed[kLayout1024Blocks] = {};
};

// Every block must lie inside the archive and be able to unpack to its share
// of the layer, so a head claiming far more than the archive holds is
// refused before the layer's room is made.
bool BlocksFitArchive(uint32_t mapOffset, const LayerHead& h) {
    // With total 100000 and blockSize 65536 the two blocks want 65536 and 34464 bytes; `left`
    // never wraps because blocks was rounded up from total.
    uint32_t left = h.total;
    for (uint32_t k = 0; k < h.blocks; ++k) {
        const uint32_t want = std::min(h.blockSize, left);
        // Each block must have packed bytes, be no larger than a full block could pack to, end
        // inside the archive (summed in 64 bits so it cannot wrap), and hold enough packed bytes
        // to reach its share.
        if (h.packed[k] == 0 || h.packed[k] > LzoPackedBound(h.blockSize) ||
            uint64_t(mapOffset) + h.at[k] + h.packed[k] > LmfSize() || want > LzoUnpackedBound(h.packed[k]))
            return false;
        left -= want;
    }
    return true;
}

bool ReadLayerHead(uint32_t mapOffset, uint32_t pixelOffset, int layout, LayerHead* h) {
    // Layout 1024 holds the block size at 4, the total at 8, then offset and packed-size pairs
    // from 16. Layout 424 holds the total at 16, the block size at 20, then packed size and an
    // ignored word per block from 28.
    const uint32_t headBytes = layout == kLayout1024 ? kLayout1024Head : kLayout424Head;
    std::vector<uint8_t> head(headBytes);
    if (!ReadLmfAt(uint64_t(mapOffset) + pixelOffset, head.data(), headBytes)) return false;
    ByteReader r(head);
    uint32_t maxBlocks = 0;
    if (layout == kLayout1024) {
        r.skip(4);
        h->blockSize = r.u32();
        h->total = r.u32();
        r.skip(4);
        maxBlocks = kLayout1024Blocks;
    } else {
        r.skip(16);
        h->total = r.u32();
        h->blockSize = r.u32();
        r.skip(4);
        maxBlocks = kLayout424Blocks;
    }
    // A block size of 0 would divide by zero; a layer needing more blocks
    // than its head lists is broken.
    if (h->blockSize == 0 || h->blockSize > kMaxPixelLayer || h->total == 0 || h->total > kMaxPixelLayer) return false;
    // Rounding up is done in 64 bits so total + blockSize - 1 cannot wrap; for example, 100000
    // over 65536 gives 2 blocks.
    h->blocks = uint32_t((uint64_t(h->total) + h->blockSize - 1) / h->blockSize);
    if (h->blocks > maxBlocks) return false;
    for (uint32_t k = 0; k < h->blocks; ++k) {
        if (layout == kLayout1024) {
            h->at[k] = r.u32();
            h->packed[k] = r.u32();
        } else {
            h->packed[k] = r.u32();
            r.skip(4);
        }
    }
    if (layout != kLayout1024) {
        // The packed blocks follow the head in order.
        uint64_t at = uint64_t(pixelOffset) + kLayout424Head;
        for (uint32_t k = 0; k < h->blocks; ++k) {
            if (at > 0xFFFFFFFFu) return false;
            h->at[k] = uint32_t(at);
            at += h->packed[k];
        }
    }
    return r.ok() && BlocksFitArchive(mapOffset, *h);
}

} // namespace

const char* MapCacheFolder() {
    if (gMapCache.place == kCacheUnset) ChoosePlace();
    return gMapCache.folder;
}

// A view is unmapped only when no memory buffer exists, so the view came from a file mapping. The
// view is closed before the mapping and the mapping before the file. shrink_to_fit returns a
// memory layer's bytes.
void ReleasePixelMapping() {
    PixelMapping& m = gPixelMapping;
    gMapCache.mappedSlot = -1;
    if (m.view && m.memory.empty()) m.file.CloseView(m.view);
    m.file.CloseMapping();
    m.file.Close();
    m.view = nullptr;
    m.size = 0;
    m.memory.clear();
    m.memory.shrink_to_fit();
}

// Reads only the layer's total word (offset 8 or 16 by layout) without reading the whole head. The
// same limit applies as in ReadLayerHead, which checks the rest later.
int ReadMapSize(uint32_t mapOffset, uint32_t pixelOffset, int layout, uint32_t* size) {
    if (pixelOffset == 0) {
        ErrorBox(kCaptionMapCache, "%s", kTextOldPixelLayer);
        return 0;
    }
    uint8_t word[4] = {};
    const uint32_t at = layout == kLayout1024 ? 8 : 16;
    if (!ReadLmfAt(uint64_t(mapOffset) + pixelOffset + at, word, 4)) return 0;
    const uint32_t t = ByteReader(word, 4).u32();
    if (t == 0 || t > kMaxPixelLayer) return 0;
    *size = t;
    return 1;
}

int DecompressMap(int slot, uint32_t mapOffset, uint32_t pixelOffset, int layout, uint32_t* size) {
    if (pixelOffset == 0) {
        ErrorBox(kCaptionMapCache, "%s", kTextOldPixelLayer);
        return 0;
    }
    LayerHead h;
    if (!ReadLayerHead(mapOffset, pixelOffset, layout, &h)) return 0;

    cFile out;
    if (slot >= 0) {
        char path[kPathMax + 32];
        SlotPath(slot, path, sizeof path);
        // kCreateAlways empties the slot file before unpacking, so a failure partway leaves a
        // partial file; GetCachedMap cuts it to 0.
        if (!out.Open(path, kCreateAlways, kGenericRead | kGenericWrite)) return 0;
    } else {
        gPixelMapping.memory.assign(h.total, 0);
    }
    // A block can unpack to no more than its packed bytes allow.
    uint32_t blockRoom = 0;
    // The scratch buffer takes the largest amount any block can unpack to, capped at blockSize, so
    // it is allocated once for every block.
    for (uint32_t k = 0; k < h.blocks; ++k)
        blockRoom = uint32_t(std::max<uint64_t>(blockRoom, std::min<uint64_t>(h.blockSize, LzoUnpackedBound(h.packed[k]))));
    std::vector<uint8_t> packed, block(blockRoom);
    uint32_t done = 0;
    for (uint32_t k = 0; k < h.blocks; ++k) {
        const uint32_t want = std::min(h.blockSize, h.total - done);
        packed.resize(h.packed[k]);
        if (!ReadLmfAt(uint64_t(mapOffset) + h.at[k], packed.data(), h.packed[k])) return 0;
        uint32_t length = blockRoom;
        // A block may unpack to more than its share, and the extra bytes are dropped; fewer bytes
        // than `want` fail the whole layer.
        if (DecompressBuffer(packed.data(), block.data(), h.packed[k], &length) != kLzoOk || length < want) return 0;
        // 16-bit layers are converted to the screen's format before they are stored, so the cached
        // files depend on the screen's masks; this is why ResetMapCache mode 1 empties the cache
        // when they change.
        if (gMap.depth == 16) ToScreenFormat(reinterpret_cast<uint16_t*>(block.data()), int(want / 2));
        if (slot >= 0) {
            if (!out.WriteExact(block.data(), want)) return 0;
        } else {
            std::memcpy(gPixelMapping.memory.data() + done, block.data(), want);
        }
        done += want;
        // Progress runs from 15 to 60 over the blocks; with 4 blocks it shows 26, 37, 48 and 60.
        ShowMapLoadProgress(int(15 + 45 * (k + 1) / h.blocks));
    }
    *size = h.total;
    return 1;
}

const uint8_t* GetCacheMapUnit(int slot) {
    // Releasing first keeps a single mapping open at a time; each failure below releases again, so
    // no half-open file is left.
    ReleasePixelMapping();
    char path[kPathMax + 32];
    SlotPath(slot, path, sizeof path);
    PixelMapping& m = gPixelMapping;
    if (!m.file.Open(path, kOpenExisting, kGenericRead) || !m.file.CreateMapping()) {
        ReleasePixelMapping();
        return nullptr;
    }
    m.view = static_cast<const uint8_t*>(m.file.MapView(0, 0));
    if (!m.view) {
        ReleasePixelMapping();
        return nullptr;
    }
    // The size is the slot file's length, which callers compare with the layer size they expect.
    m.size = m.file.GetSize();
    return m.view;
}

const uint8_t* GetCachedMap(uint32_t mapCode, uint32_t mapOffset, uint32_t pixelOffset, int layout, uint32_t* size) {
    ReleasePixelMapping();
    // The request is recorded before any check, so ReopenMapView can retry it even when this call
    // fails.
    gMapCache.layer = {true, mapCode, mapOffset, pixelOffset, layout};
    uint32_t need = 0;
    if (!ReadMapSize(mapOffset, pixelOffset, layout, &need)) return nullptr;
    MapCacheFolder();
    if (gMapCache.place == kCacheMemory) return UnpackInMemory(mapOffset, pixelOffset, layout, size);

    char path[kPathMax + 32];
    DirectoryPath(path, sizeof path);
    cFile dir;
    if (!dir.Open(path, kOpenAlways, kGenericRead | kGenericWrite)) {
        Note("the directory cannot be opened; maps are unpacked in memory");
        return UnpackInMemory(mapOffset, pixelOffset, layout, size);
    }
    Directory d;
    ReadDirectory(dir, &d);
    // Every entry ages by one each lookup, free entries included; a hit sets its own age back to
    // 0.
    for (MapCacheEntry& e : d.e) ++e.age;

    uint64_t sum = 0;
    for (MapCacheEntry& e : d.e) {
        if (e.code != mapCode) {
            // The sum counts every entry but those for this map; a stale entry for this map is
            // freed and its file emptied instead.
            sum += e.size;
            continue;
        }
        // A hit needs the size the archive gives now and a slot file that holds it.
        if (e.size == need && SlotFileSize(int(e.slot)) == need) {
            e.age = 0;
            WriteDirectory(dir, d);
            return MapSlot(int(e.slot), size);
        }
        e = {kCacheFreeCode, 0, 0, e.slot};
        CutSlot(int(e.slot), 0);
    }

    // For example, gMapCacheMB 64 gives a budget of 67108864 bytes.
    const uint64_t budget = uint64_t(gMapCacheMB) << 20;
    auto anyFree = [&] { return std::any_of(std::begin(d.e), std::end(d.e), [](auto& e) { return e.code == kCacheFreeCode; }); };
    for (;;) {
        const int victim = PickVictim(d);
        // Eviction stops once the layer fits with a free entry, or nothing is left to evict. A
        // layer larger than the whole budget therefore clears every entry and is stored anyway.
        if (victim < 0 || (need + sum <= budget && anyFree())) break;
        sum -= d.e[victim].size;
        d.e[victim] = {kCacheFreeCode, 0, 0, uint32_t(victim)};
        CutSlot(victim, kEvictedSlotBytes);
    }
    // Either exit of the loop leaves at least one free entry, so `slot` always lies in 0..23.
    const auto it = std::find_if(std::begin(d.e), std::end(d.e), [](auto& e) { return e.code == kCacheFreeCode; });
    const int slot = int(it - std::begin(d.e));
    uint32_t t = 0;
    // The entry is written only once the slot holds the whole layer, so a
    // failed unpacking never leaves a hit behind.
    if (!DecompressMap(slot, mapOffset, pixelOffset, layout, &t)) {
        CutSlot(slot, 0);
        WriteDirectory(dir, d);
        return nullptr;
    }
    d.e[slot] = {mapCode, t, 0, uint32_t(slot)};
    WriteDirectory(dir, d);
    // The directory is closed before the slot is mapped, and the entry is already written.
    dir.Close();
    return MapSlot(slot, size);
}

namespace {
// A settings file refused as damaged is left as it is: its last byte and the
// bytes at 30 may be anything, and are neither read as the marks nor written.
bool OpenSettings(cFile& f) {
    // Only an existing, non-empty env.dat is used, because the running mark is its last byte.
    if (SettingsFileRefused()) return false;
    char path[kPathMax + 16];
    std::snprintf(path, sizeof path, "%senv.dat", gInstallPath);
    return f.Open(path, kOpenExisting, kGenericRead | kGenericWrite) != 0 && f.GetSize() > 0;
}

// The red, green and blue masks of the screen's pixels.
CacheMasks ScreenMasks() {
    uint32_t r = 0, g = 0, b = 0;
    GetRgbMasks(&r, &g, &b);
    return {uint16_t(r), uint16_t(g), uint16_t(b)};
}

// The running mark is 1 between SetCacheDirtyFlag and ClearCacheDirtyFlag; a 1 found at start
// means the last run never cleared it.
void WriteRunningMark(uint8_t value) {
    cFile f;
    if (!OpenSettings(f)) return;
    if (f.SeekEnd(-1) != 0) f.WriteByte(value);
}
} // namespace

uint32_t ResetMapCache(int mode) {
    cFile env;
    // A settings file refused as damaged holds no marks to trust, and is not
    // written: the start empties the cache as after an unclean end (it is
    // only a cache), and the screen's masks are kept in memory alone.
    const bool refused = SettingsFileRefused();
    const bool open = OpenSettings(env);
    bool reset = false;
    if (mode == 0) {
        uint8_t last = 0;
        if (refused) {
            reset = true;
        } else if (open && env.SeekEnd(-1) != 0 && env.ReadByte(&last) && last != 0) {
            env.SeekEnd(-1);
            env.WriteByte(0);
            reset = true;
        }
    } else if (open || refused) {
        const CacheMasks screen = ScreenMasks();
        // Mode 1 resets when the screen's masks differ from gCacheMasks. The new masks are written
        // at kEnvMaskOffset only when the file reaches past those 6 bytes.
        if (screen.red != gCacheMasks.red || screen.green != gCacheMasks.green || screen.blue != gCacheMasks.blue) {
            std::vector<uint8_t> masks;
            ByteWriter w(masks);
            w.u16(screen.red);
            w.u16(screen.green);
            w.u16(screen.blue);
            if (open && env.GetSize() >= kEnvMaskOffset + 6 && env.SeekSet(int32_t(kEnvMaskOffset)) != 0)
                env.WriteExact(masks.data(), 6);
            gCacheMasks = screen;
            reset = true;
        }
    }
    env.Close();
    MapCacheFolder();
    // In memory nothing lies on disk, so there is nothing to clear and no bytes to count.
    if (gMapCache.place == kCacheMemory) return 0;
    if (reset) {
        // Every slot is emptied and an existing directory is rewritten all free; a missing
        // directory is left for GetCachedMap to create.
        for (int i = 0; i < kCacheSlots; ++i) CutSlot(i, 0);
        char path[kPathMax + 32];
        DirectoryPath(path, sizeof path);
        cFile dir;
        if (dir.Open(path, kOpenExisting, kGenericRead | kGenericWrite)) {
            Directory d;
            FreeEntries(&d);
            WriteDirectory(dir, d);
        }
    }
    uint64_t total = 0;
    for (int i = 0; i < kCacheSlots; ++i) total += SlotFileSize(i);
    // The bytes of every slot file, clamped to 32 bits.
    return uint32_t(std::min<uint64_t>(total, 0xFFFFFFFFu));
}

void SetCacheDirtyFlag() { WriteRunningMark(1); }
void ClearCacheDirtyFlag() { WriteRunningMark(0); }

void CloseMapView() {
    // A layer held in memory stays as it is, and gMap.pixel keeps pointing at it.
    if (!gPixelMapping.memory.empty()) return;
    const int slot = gMapCache.mappedSlot;
    ReleasePixelMapping();
    // ReleasePixelMapping sets the slot to -1, so it is restored here to let ReopenMapView map the
    // same slot again.
    gMapCache.mappedSlot = slot;
    gMap.pixel = nullptr;
}

void ReopenMapView() {
    // Nothing to reopen: a layer in memory stays open, and a map that showed
    // no layer shows none now.
    if (!gPixelMapping.memory.empty() || gMap.pixel || !gMapCache.layer.known || gMap.pixelSize == 0) return;
    uint32_t size = 0;
    // The remembered slot is tried first. A missing view, or a file whose size no longer matches
    // gMap.pixelSize, falls back to the recorded request, which may unpack the layer again.
    const uint8_t* view = gMapCache.mappedSlot >= 0 ? MapSlot(gMapCache.mappedSlot, &size) : nullptr;
    if (!view || size != gMap.pixelSize) {
        const LayerRequest r = gMapCache.layer;
        view = GetCachedMap(r.mapCode, r.mapOffset, r.pixelOffset, r.layout, &size);
    }
    // gMap.pixel is set only when the size matches what the map expects; otherwise the map shows
    // no layer.
    if (view && size == gMap.pixelSize) gMap.pixel = view;
}

void ResetMapCacheState() {
    ReleasePixelMapping();
    gMapCache = MapCacheState{};
}
