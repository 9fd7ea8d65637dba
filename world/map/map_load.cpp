/*
 * Loads and switches maps using the maps.dat image held in memory. Bounded little-endian readers
 * fetch table offsets and records from the image. LoadCity runs the steps in a fixed order: clear
 * per-map state, apply the map record, pick the music, set the arrival flags, load the archive
 * map, name it, seed the clouds, collect the fight areas and place the roles. The globals below
 * carry what later frames need. ChooseRandomFight depends on gBattleGroup, set by ApplyMapRecord,
 * and on gFightAreas, filled by CollectMapEntries for gCurrentMap.
 */
#include "world/map/map_load.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/errorbox.h"
#include "base/game_state.h"
#include "base/random.h"
#include "base/settings.h"
#include "draw/act_pack.h"
#include "draw/dialog_node.h"
#include "draw/pixel_format.h"
#include "draw/surface.h"
#include "draw/tsw_pack.h"
#include "media/music.h"
#include "media/sound_bank.h"
#include "world/game_buffers.h"
#include "world/map/draw_order.h"
#include "world/map/floater.h"
#include "world/map/load_progress.h"
#include "world/map/map.h"
#include "world/map/map_archive.h"
#include "world/map/map_effects.h"
#include "world/map/map_render.h"
#include "world/map/map_texts.h"
#include "world/new_game.h"
#include "world/role/role_def.h"
#include "world/role/role_record.h"
#include "world/script/path_slot.h"
#include "world/walk/key_state.h"
#include "world/story_flags.h"
#include "world/walk/player_walk.h"

// Filled by CollectMapEntries with front insertion, and ChooseRandomFight takes the first area
// containing the player, so later table records win where areas overlap.
std::vector<FightArea> gFightAreas;
MapMusic gMapMusic;
// Zeroed after every PlayMusic call; a 1 in element 0 lets PlayMapMusic start the map's tracks
// even while story music (mode 2) is playing.
uint32_t gMusicResume[3];
uint32_t gMusicState = 0;
uint32_t gBattleGroup = 0;
uint32_t gMapOptions = 0;
// Defaults to 1; ApplyMapRecord sets it to 0 when bit 0x10 of the record's byte4 is set.
uint32_t gEscapeAllowed = 1;
uint32_t gMapScriptGuid = 0;
// Pixel rectangle of the map: elements 0 and 1 are zero, 2 and 3 are width and height times
// kCellPixels.
uint32_t gMapBounds[4];

namespace {

// The image begins with 26 little-endian u32 table offsets, so table i's offset sits at byte 4*i.
constexpr int kMapsTables = 26;
constexpr uint16_t kMapListEnd = 0xFFFF;
constexpr uint16_t kNameSeparator = 0x5125;
// The number of clouds that SeedClouds fills.
constexpr uint32_t kCloudCount = 4;

// The sum is 64-bit, so it cannot wrap: at=0xFFFFFFFF with bytes=4 gives 0x100000003, which fails
// against any 32-bit size. Null data also fails.
bool Inside(const MapsImage& im, uint64_t at, uint64_t bytes) { return im.data && at + bytes <= im.size; }

} // namespace

MapsImage CurrentMapsImage() { return {gMapsImage, gMapsImageSize}; }

bool MapsU16(const MapsImage& im, uint32_t at, uint16_t* v) {
    if (!Inside(im, at, 2)) return false;
    *v = uint16_t(im.data[at] | (im.data[at + 1] << 8));
    return true;
}

bool MapsU32(const MapsImage& im, uint32_t at, uint32_t* v) {
    if (!Inside(im, at, 4)) return false;
    *v = uint32_t(im.data[at]) | uint32_t(im.data[at + 1]) << 8 | uint32_t(im.data[at + 2]) << 16 |
         uint32_t(im.data[at + 3]) << 24;
    return true;
}

bool MapsTable(const MapsImage& im, int index, uint32_t* offset) {
    if (index < 0 || index >= kMapsTables) return false;
    // Both the entry and the offset it holds must lie inside the image; index 3 reads bytes
    // 12..15.
    return MapsU32(im, uint32_t(index) * 4, offset) && *offset < im.size;
}

// Records are 14 bytes (seven words) with the map number in word 0. The scan ends at the 0xFFFF
// sentinel or when a read would run past the image.
bool FindMapRecord(const MapsImage& im, uint32_t map, MapRecord* out) {
    uint32_t at = 0;
    if (!MapsTable(im, kTableMapList, &at)) return false;
    for (;; at += 14) {
        MapRecord r{};
        for (int i = 0; i < 7; ++i)
            if (!MapsU16(im, at + 2 * uint32_t(i), &r.words[i])) return false;
        if (r.words[0] == kMapListEnd) return false;
        if (r.words[0] == map) {
            *out = r;
            return true;
        }
    }
}

// Entries are 6 bytes: guid, sound id, interval. A guid of 0 ends the list, so guid 0 is never
// found.
bool FindRoleSound(const MapsImage& im, uint16_t guid, uint16_t* id, uint16_t* interval) {
    uint32_t at = 0;
    if (!MapsTable(im, kTableRoleSounds, &at)) return false;
    for (;; at += 6) {
        uint16_t g = 0, s = 0, i = 0;
        if (!MapsU16(im, at, &g) || g == 0 || !MapsU16(im, at + 2, &s) || !MapsU16(im, at + 4, &i)) return false;
        if (g == guid) {
            *id = s;
            *interval = i;
            return true;
        }
    }
}

uint32_t BattleGroupRows(const MapsImage& im) {
    uint32_t at = 0;
    if (!MapsTable(im, kTableBattleSteps, &at)) return 0;
    uint32_t count = 0;
    uint16_t v = 0;
    while (MapsU16(im, at + 2 * count, &v) && v != 0xFFFF) ++count;
    // A row is 8 words (16 bytes): 24 words give 3 rows, while 25 words give 0, so a malformed
    // table yields no battle groups.
    return count % 8 == 0 ? count / 8 : 0;
}

int32_t TintNibble(uint32_t nibble) {
    nibble &= 15;
    // 8 stays 8; 9 becomes -7 and 15 becomes -1.
    return nibble <= 8 ? int32_t(nibble) : int32_t(nibble) - 16;
}

// ---- Music ---------------------------------------------------------------------------

namespace {
// nameIndex points at an array of u32 offsets, one per track; each name starts 4 bytes after its
// offset and ends at a NUL. Needs size > 0. A name cut short by size still returns true; an empty
// name, or one that runs off the image, returns false.
bool TrackName(const MapsImage& im, uint32_t nameIndex, uint32_t track, char* out, size_t size) {
    uint32_t at = 0;
    if (!MapsU32(im, nameIndex + 4 * track, &at)) return false;
    at += 4;
    size_t n = 0;
    while (n + 1 < size && Inside(im, at + n, 1) && im.data[at + n] != 0) {
        out[n] = char(im.data[at + n]);
        ++n;
    }
    out[n] = '\0';
    return Inside(im, at + n, 1) && n > 0;
}
} // namespace

bool FindMusicTrackName(uint32_t track, char* out, size_t size) {
    const MapsImage im = CurrentMapsImage();
    uint32_t table = 0, nameIndex = 0;
    // Checked before out[0] is written.
    if (size == 0) return false;
    out[0] = '\0';
    return MapsTable(im, kTableMusic, &table) && MapsU32(im, table, &nameIndex) &&
           TrackName(im, nameIndex, track, out, size);
}

bool FindMapMusicRecord(uint32_t map, uint32_t* found) {
    const MapsImage im = CurrentMapsImage();
    uint32_t table = 0, listPlace = 0, list = 0;
    // Double indirection: table+4 holds where the list pointer is stored.
    if (!MapsTable(im, kTableMusic, &table) || !MapsU32(im, table + 4, &listPlace) || !MapsU32(im, listPlace, &list))
        return false;
    // 8-byte entries: map key, track A, track B, mode. Key 0 ends the list, and the mode word at
    // +6 must also be readable before a record is returned.
    for (uint32_t at = list;; at += 8) {
        uint16_t key = 0, last = 0;
        if (!MapsU16(im, at, &key) || !MapsU16(im, at + 6, &last) || key == 0) return false;
        if (key == map) {
            *found = at;
            return true;
        }
    }
}

void PlayMapMusic(uint32_t map) {
    const MapsImage im = CurrentMapsImage();
    uint32_t table = 0, nameIndex = 0, at = 0;
    uint16_t rec[4] = {};
    bool found = MapsTable(im, kTableMusic, &table) && MapsU32(im, table, &nameIndex) && FindMapMusicRecord(map, &at);
    for (int i = 0; found && i < 4; ++i) found = MapsU16(im, at + 2 * uint32_t(i), &rec[i]);
    if (!found) {
        // No record: the music of the previous map goes on.
        gMapMusic.trackA = gMapMusic.trackB = 0;
        gMusicState &= ~kMusicStateMapBits;
        return;
    }
    const uint32_t mode = rec[3];
    // Same pair as the music already queued: nothing is requeued, and the tracks restart only if
    // story music is playing and a resume was asked for.
    if (rec[1] == gMapMusic.trackA && rec[2] == gMapMusic.trackB) {
        if (gMusic.currentMode == 2 && gMusicResume[0] == 1) {
            gMusic.PlayMusic(1, mode & 3, 15);
            std::memset(gMusicResume, 0, sizeof gMusicResume);
        }
        return;
    }
    gMapMusic = {mode, rec[1], rec[2]};
    // The new pair replaces the old one whole: a track number 0 (no track)
    // or a name that cannot be found leaves its slot empty, not holding the
    // previous map's track.
    gMusic.ClearTracks(1);
    // Channel 0 takes track A (rec[1]) and channel 1 takes track B (rec[2]).
    for (int channel = 0; channel < 2; ++channel) {
        const uint32_t track = rec[1 + channel];
        char name[64];
        if (!TrackName(im, nameIndex, track, name, sizeof name)) continue;
        char path[kPathMax + 80];
        // snprintf truncates a long install path rather than overrunning path.
        std::snprintf(path, sizeof path, "%smusic\\%s", gInstallPath, name);
        gMusic.QueueTrack(path, track, channel, 1);
    }
    gMusicState = 0;
    // Story music (mode 2) plays on over the new map's tracks unless the
    // story asked for the map's music to come back.
    if (gMusic.currentMode == 2 && gMusicResume[0] != 1) return;
    gMusic.PlayMusic(1, mode & 3, 15);
    std::memset(gMusicResume, 0, sizeof gMusicResume);
}

// ---- Fight areas and random fights ---------------------------------------------------------

void CollectMapEntries() {
    // Table records are 14 bytes: map, left, top, right, bottom, then the fight-list offset split
    // into low and high words.
    gFightAreas.clear();
    const MapsImage im = CurrentMapsImage();
    uint32_t at = 0;
    if (!MapsTable(im, kTableFightAreas, &at)) return;
    for (;; at += 14) {
        uint16_t w[7];
        bool ok = true;
        for (int i = 0; i < 7; ++i) ok = ok && MapsU16(im, at + 2 * uint32_t(i), &w[i]);
        if (!ok || w[0] == 0xFFFF) break;
        if (w[0] != gCurrentMap) continue;
        gFightAreas.insert(gFightAreas.begin(), FightArea{w[1], w[2], w[3], w[4], uint32_t(w[5]) | uint32_t(w[6]) << 16});
    }
}

// A battle-group row holds four (span, percent) pairs. The running sum of spans picks the first
// pair whose total exceeds steps; force == 1 takes pair 0 and skips the percent roll. Then the
// first fight area holding the player's cell supplies a fight id drawn at random from its list.
uint32_t ChooseRandomFight(uint32_t steps, int force) {
    // Group 0 means the map has no random fights.
    if (gBattleGroup == 0) return 0;
    const int r = Random(100);
    const MapsImage im = CurrentMapsImage();
    uint32_t table = 0;
    // A group beyond the rows the table holds gives no fight.
    if (!MapsTable(im, kTableBattleSteps, &table) || gBattleGroup > BattleGroupRows(im)) return 0;
    // Groups are 1-based: group 1 is the row at the table's start.
    const uint32_t row = table + (gBattleGroup - 1) * 16;
    uint32_t sum = 0;
    int pair = -1;
    for (int k = 0; k < 4; ++k) {
        uint16_t span = 0;
        if (!MapsU16(im, row + 4 * uint32_t(k), &span)) return 0;
        // Negative spans count as 0. Example: spans 10, 20 with steps 15: the sum is 10 after pair
        // 0, which is not above 15; it is 30 after pair 1, so pair 1 is chosen.
        sum += int16_t(span) > 0 ? uint32_t(int16_t(span)) : 0;
        if (force == 1 || steps < sum) {
            pair = k;
            break;
        }
    }
    if (pair < 0) return 0;
    uint16_t percent = 0;
    MapsU16(im, row + 4 * uint32_t(pair) + 2, &percent);
    if (int16_t(percent) <= r && force != 1) return 0;
    // An out-of-range player index falls back to role 0 so the lookup stays inside gRole.
    const RoleRecord& p = gRole[gPlayerRole < kMaxRoles ? gPlayerRole : 0];
    const uint32_t cx = uint32_t(p.x / kCellPixels), cy = uint32_t(p.y / kCellPixels);
    for (const FightArea& a : gFightAreas) {
        if (cx < a.left || cx > a.right || cy < a.top || cy > a.bottom) continue;
        uint16_t count = 0;
        if (!MapsU16(im, a.list, &count) || count == 0) return 0;  // an empty list has no fight
        uint16_t fight = 0;
        // The list is a count word followed by that many fight ids.
        if (!MapsU16(im, a.list + 2 + 2 * uint32_t(Random(count)), &fight)) return 0;
        // The step counter is reset only when a fight is actually returned.
        gFightStep = 0;
        return fight;
    }
    return 0;
}

// ---- Roles ---------------------------------------------------------------------------------

bool RegisterChimney(RoleRecord* role) {
    if (gChimneyCount >= kChimneys) {
        ErrorBox(kCaptionReadRoles, kTextTooManyChimneys, int(gCurrentMap));
        role->flags &= ~kRoleChimney;
        return false;
    }
    // The count is advanced before the record is filled; the position is truncated to 16 bits.
    Chimney& c = gChimneys[gChimneyCount++];
    c = Chimney{};
    c.x = uint16_t(role->x);
    c.y = uint16_t(role->y);
    c.guid = role->guid;
    return true;
}

// ---- LoadCity --------------------------------------------------------------------------------

namespace {

// A fatal failure: the box, then the game ends through the frame's own quit
// (the map is emptied so the rest of this frame draws nothing from it).
void FailLoad() {
    QuitAfterFailure();
    gMap.width = gMap.height = 0;
    gMap.cells.clear();
    gMap.tiles.clear();
    gMap.pixel = nullptr;
    // One role and player index 0 leave the role loops with a minimal valid range.
    TotalRole = 1;
    gPlayerRole = 0;
}

void ApplyMapRecord(const MapRecord& rec, const MapsImage& im) {
    // byte4 and byte5 are the low and high bytes of word 2; byte6 is the low byte of word 3.
    const uint8_t byte4 = uint8_t(rec.words[2]), byte5 = uint8_t(rec.words[2] >> 8), byte6 = uint8_t(rec.words[3]);
    gShadowMode = byte4 & 15;
    uint32_t step = byte6 & 15;
    // Only powers of two from 1 to 16 are kept; any other value, such as 3 or 0, becomes 4.
    if (step != 1 && step != 2 && step != 4 && step != 8 && step != 16) step = 4;
    gMapWalkStep = step;
    // A period of 0 in the record becomes 1.
    gTileAnimPeriod = std::max<uint32_t>(1, rec.words[4]);
    gBattleGroup = rec.words[5];
    gMapOptions = rec.words[6];
    gEscapeAllowed = (byte4 & 0x10) ? 0 : 1;
    SetFlagTo(15, (byte5 & 0x80) ? 1 : 0);
    gWeather.cloudBase = 96;
    gWeather.cloudSpread = 4;
    SetFlagTo(5, (byte5 & 0x40) ? 1 : 0);
    // Bit 0x20 forces flag 5 on whatever bit 0x40 said, and switches the cloud act range from base
    // 96, spread 4 to base 64, spread 8.
    if (byte5 & 0x20) {
        SetFlag(5);
        gWeather.cloudBase = 64;
        gWeather.cloudSpread = 8;
    }
    SetFlagTo(6, (byte5 & 0x10) ? 1 : 0);
    SetFlagTo(7, (byte5 & 0x08) ? 1 : 0);
    SetFlagTo(8, (byte5 & 0x04) ? 1 : 0);
    SetFlagTo(19, (byte5 & 0x02) ? 1 : 0);
    SetFlagTo(22, (byte5 & 0x01) ? 1 : 0);
    // The first two tint values come from the top two nibbles of word 3, the third from byte6's
    // high nibble.
    gMapTint = {TintNibble(rec.words[3] >> 12), TintNibble(rec.words[3] >> 8), TintNibble(byte6 >> 4)};
    const uint32_t rows = BattleGroupRows(im);
    if (gBattleGroup > rows) {
        ErrorBox(kCaptionLoadMap, kTextBadBattleGroup, int(gBattleGroup));
        // Group 1 only when the table has a row; an empty table has no fights.
        gBattleGroup = rows > 0 ? 1 : 0;
    }
}

// Pairs of (map, flag), ended by map 0. Flag 25 is cleared first, so afterwards it means this
// arrival set at least one flag that was not already set.
void SetArrivalFlags(const MapsImage& im, uint32_t map) {
    ClearFlag(25);
    uint32_t at = 0;
    if (!MapsTable(im, kTableArrivalFlags, &at)) return;
    for (;; at += 4) {
        uint16_t m = 0, flag = 0;
        if (!MapsU16(im, at, &m) || m == 0 || !MapsU16(im, at + 2, &flag)) return;
        if (m == map && !IsFlag(flag)) {
            SetFlag(flag);
            SetFlag(25);
        }
    }
}

void ClearMapLists() {
    gFightStep = 0;
    gFightAreas.clear();
    ResetMapEffects();
    FreeEventRects();
    FreeDialogList();
    ClearKeyStates();
    // The roles' own texts and attached acts go with them (and the draw order).
    FreeRoleBuffers();
    ClearPathSlots();
    // The party is emptied here; LoadCity sets the count back to 1 before placing roles.
    for (uint32_t& slot : gPartyLine) slot = kPartyLineEmpty;
    gPartyCount = 0;
    FreeMapPictures();
}

// Uses the cloud base and spread chosen by ApplyMapRecord, and positions clouds within the map's
// pixel size, so it must run after LoadMap3.
void SeedClouds() {
    for (uint32_t i = 0; i < kCloudCount; ++i) {
        Cloud& c = gWeather.clouds[i];
        c.targetDelay = Random(3) + 1;
        c.targetBrightness = 0;
        c.act = Random(gWeather.cloudSpread) + gWeather.cloudBase;
        c.x = Random(int(gMap.width) * kCellPixels);
        c.y = Random(int(gMap.height) * kCellPixels);
        c.dx = Random(2) - 2;
        c.dy = Random(2) - 2;
    }
}

} // namespace

// Bit 0 of options calls WriteBackRole(x, y) before the role buffers are freed. Music and arrival
// flags run even when the map then fails to load.
void LoadCity(uint32_t map, uint32_t x, uint32_t y, uint16_t act0, uint16_t act1, uint16_t act2, uint32_t options) {
    ClearFrameInterval(0);
    if (gBackBuffer) StartLoadingScreen();
    gViewFlags = 0;
    ClearFlag(5);
    ClearFlag(6);
    ClearFlag(7);
    ClearFlag(8);
    ClearFlag(22);
    ResetWeatherForMap();
    ReleaseActCache();
    ClearTswCache();
    StopAllSfx();

    const MapsImage im = CurrentMapsImage();
    MapRecord rec{};
    const bool found = FindMapRecord(im, map, &rec);
    if (found) ApplyMapRecord(rec, im);
    PlayMapMusic(map);
    FreeFloater();
    SetArrivalFlags(im, map);
    // A record whose archive index is 0xFFFF counts as no map.
    if (!found || rec.words[1] == 0xFFFF) {
        ErrorBox(kCaptionGameStart, kTextNoStartMap, int(map));
        FailLoad();
        return;
    }

    ShowMapLoadProgress(2);
    gCurrentMap = map;
    gMap.tileAnimDir = 1;
    // Map 12, for example, sets flag 5012.
    SetFlag(int(5000 + map));
    if (options & 1) WriteBackRole(int(x), int(y));
    // Saved around ClearMapLists so the values ApplyMapRecord chose survive it.
    const int32_t cloudBase = gWeather.cloudBase, cloudSpread = gWeather.cloudSpread;
    ClearMapLists();
    gWeather.cloudBase = cloudBase;
    gWeather.cloudSpread = cloudSpread;

    ShowMapLoadProgress(10);
    TotalRole = 1;
    // Word 1 of the record is the archive map index.
    if (!LoadMap3(rec.words[1], &gMap)) {
        ErrorBox(kCaptionLoadMap, "%s", kTextLoadFailed);
        FailLoad();
        return;
    }
    if (gMap.depth == 8 && gMap.pixel && gMap.pixelSize >= 512) {
        // For 8-bit maps the first 512 bytes of pixel data are 256 two-byte palette entries,
        // converted in place.
        std::memcpy(gMap.palette, gMap.pixel, 512);
        ToScreenFormat(gMap.palette, 256);
    }
    gMap.tileFrame = 0;
    gMap.tileAnimTick = 1;

    if (!FindMapName(uint16_t(gCurrentMap), gMap.name, sizeof gMap.name)) {
        // The lookup uses gCurrentMap, but the box reports the archive index.
        ErrorBox(kCaptionMapName, kTextNoMapName, int(rec.words[1]));
        std::snprintf(gMap.name, sizeof gMap.name, "%s", kTextUnknownName);
    }
    ShowMapLoadProgress(85);
    ShowMapLoadProgress(90);
    // Clouds are seeded only when ApplyMapRecord left flag 5 set.
    if (IsFlag(5)) SeedClouds();
    gMapBounds[0] = gMapBounds[1] = 0;
    gMapBounds[2] = gMap.width * kCellPixels;
    gMapBounds[3] = gMap.height * kCellPixels;
    CollectMapEntries();
    ShowMapLoadProgress(95);

    gPartyCount = 1;
    PlaceMapRoles(map, x, y, act0, act1, act2);
    ShowMapLoadProgress(100);
    // Role 0 is skipped, and the loop also stops at kMaxRoles if TotalRole exceeds it.
    for (uint32_t i = 1; i < TotalRole && i < kMaxRoles; ++i) newRoleInit(&gRole[i]);
    gSfxListener = PlayerListener;
    CenterView();
    // Restores the frame timer that was cleared at the start of the load.
    SetFrameInterval(kFrameMs);
}

// Returns this file's globals to their initial values; gMap and the role tables are left as they
// are.
void ResetMapLoad() {
    gFightAreas.clear();
    gMapMusic = {};
    std::memset(gMusicResume, 0, sizeof gMusicResume);
    gMusicState = 0;
    gBattleGroup = 0;
    gMapOptions = 0;
    gEscapeAllowed = 1;
    gFightStep = 0;
    gMapScriptGuid = 0;
    std::memset(gMapBounds, 0, sizeof gMapBounds);
}
