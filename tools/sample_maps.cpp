#include "tools/sample_maps.h"

#include "tools/act_writer.h"
#include "tools/rle_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kWall = 0x40000000;
constexpr uint32_t kNoTile = 0x08000000;
enum SampleTile { kGrass, kPath, kWallTile, kWater, kWaterB, kTileCount };

std::vector<uint8_t> PatternTile(uint16_t a, uint16_t b) {
    std::vector<uint8_t> out;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint16_t c = ((x / 4 + y / 4) % 2) ? a : b;
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
        }
    return out;
}

std::vector<uint16_t> Disc(int size, uint16_t colour) {
    std::vector<uint16_t> px(size_t(size) * size, 0x026B);
    const int r = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - r) * (x - r) + (y - r) * (y - r) < r * r) px[size_t(y) * size + x] = colour;
    return px;
}

LmfMap FieldMap() {
    LmfMap m;
    m.code = 1;
    m.width = 60;
    m.height = 45;
    m.frames = 2;
    m.shadow = 1;
    const uint32_t cells = 60u * 45u;
    m.cells.assign(cells, 0);
    m.tiles.assign(cells * 2, kGrass);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 60; ++x) {
            const size_t i = size_t(y) * 60 + x;
            const bool border = x == 0 || y == 0 || x == 59 || y == 44;
            const bool gap = y == 0 && (x == 29 || x == 30);
            uint32_t tile = kGrass;
            if (border && !gap) {
                tile = kWallTile;
                m.cells[i] = kWall;
            } else if (y == 12 || x == 12) {
                tile = kPath;
            } else if (x >= 40 && x < 50 && y >= 30 && y < 38) {
                tile = kWater;
            }
            m.tiles[i] = tile;
            m.tiles[cells + i] = tile == kWater ? uint32_t(kWaterB) : tile;
        }
    m.cells[size_t(kSampleEventY) * 60 + kSampleEventX] |= 5;
    m.cells[size_t(kSampleHoleY) * 60 + kSampleHoleX] |= kNoTile;
    std::vector<uint8_t> layer;
    for (auto tile : {PatternTile(0x0260, 0x02A0), PatternTile(0x5AC8, 0x5288), PatternTile(0x4210, 0x318C),
                      PatternTile(0x0019, 0x001F), PatternTile(0x001F, 0x0019)})
        layer.insert(layer.end(), tile.begin(), tile.end());
    m.pixels = layer;
    m.points = {{5, {1, 0, 0}, "well"}};
    m.pictures = {{1, RleFromPixels(Disc(24, 0x7C00), 24, 24)},
                  {2, RleFromPixels(Disc(32, 0x7FE0), 32, 32)},
                  {3, RleFromPixels(Disc(16, 0x7C1F), 16, 16)}};
    // One object in each plane, near the start.
    m.objects = {{1, 16 * 15, 16 * 14, 16 * 15, 0}, {2, 16 * 17, 16 * 14, 16 * 16, 1}, {3, 16 * 19, 16 * 15, 16 * 16, 2}};
    std::vector<uint16_t> sky(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) sky[size_t(y) * 64 + x] = uint16_t(((y / 2) << 0) | ((x / 4) << 5) | (8 << 10));
    m.mapPictures = {{RleFromPixels(sky, 64, 48), 1, 4, 4, 30, 2, 45, 10}};
    m.zoneMode = 2;
    for (int row = 0; row < 45; ++row) m.zoneWords.push_back(uint32_t(768 + row * 256 / 44));
    return m;
}

LmfMap CaveMap() {
    LmfMap m;
    m.code = 2;
    m.width = 40;
    m.height = 30;
    m.depth = 8;
    const uint32_t cells = 40u * 30u;
    m.cells.assign(cells, 0);
    m.tiles.assign(cells, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) m.tiles[size_t(y) * 40 + x] = uint32_t((x + y) % 3);
    std::vector<uint16_t> palette(256, 0);
    palette[10] = 0x1084;
    palette[11] = 0x2108;
    palette[12] = 0x318C;
    m.pixels = SolidTiles8(palette, {10, 11, 12});
    m.zoneA = true;
    m.zoneValues.assign(256, 0);
    m.zoneValues[1] = 1;
    m.zoneValues[2] = 2;
    std::vector<uint16_t> mask(size_t(640) * 480, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) mask[size_t(y) * 640 + x] = y < 160 ? 1 : (y < 320 ? 2 : 0);
    m.zoneMask = RleFromPixels(mask, 640, 480);
    m.zoneMode = 1;
    m.zoneWords.assign(256, 1024);
    m.zoneWords[1] = 768;
    m.zoneWords[2] = 896;
    return m;
}

} // namespace

uint16_t SampleTileColour(int n) {
    static const uint16_t kFirst[kTileCount] = {0x0260, 0x5AC8, 0x4210, 0x0019, 0x001F};
    return kFirst[n];
}

std::vector<LmfMap> SampleMaps() { return {FieldMap(), CaveMap()}; }

MapsTables SampleMapTables(MapsTables base) {
    MapsTables t = std::move(base);
    MapListRecord field;
    field.map = 1;
    field.code = 1;
    field.shadow = 1;
    field.weather = 0x04;  // rain
    field.walkStep = 4;
    field.tilePeriod = 8;
    field.battleGroup = 1;
    MapListRecord cave;
    cave.map = 2;
    cave.code = 2;
    cave.weather = 0x40 | 0x01;  // clouds and sparkles
    cave.walkStep = 4;
    cave.tint[0] = 2;
    t[3] = MapListTable({field, cave});
    t[4] = WordTable({kSampleStartMap, kSampleStartX, kSampleStartY, kSampleWalkerAct, 0, 1, 1});
    t[18] = WordTable({20, 10, 20, 20, 40, 30, 100, 50, 0xFFFF});
    t[20] = MapNamesTable({{1, "Field"}, {2, "Cave"}});
    t[21] = WordTable({0});
    t[25] = WordTable({1, 400, 2, 401, 0, 0});
    const std::vector<std::string> tracks = {"none", "1.mp3"};
    const std::vector<std::vector<uint16_t>> music = {{1, 1, 1, 1}, {2, 1, 1, 1}};
    t[2] = MusicTable(0, tracks, music);
    t[2] = MusicTable(MapsTableAt(t, 2), tracks, music);
    const std::vector<FightAreaRecord> areas = {{1, 1, 1, 58, 43, {1, 2}}};
    t[7] = FightAreaTable(0, areas);
    t[7] = FightAreaTable(MapsTableAt(t, 7), areas);
    return t;
}

std::vector<uint8_t> SampleWalkerAct() {
    std::vector<ActStreamData> streams;
    for (int i = 0; i < 24; ++i) {
        // Standing shows one frame; walking and running step through all four.
        const std::string text = i < 8 ? "SD 6 RF 1 XY 24 48 WH 1 1 SM PA 0 OV"
                                       : std::string("SD ") + (i < 16 ? "3" : "2") +
                                             " RF 1 XY 24 48 WH 1 1 SM PA 0 ED PA 1 ED PA 2 ED PA 3 OV";
        streams.push_back({true, ActWords(text.c_str())});
    }
    return BuildActData(streams);
}

namespace {

// The opening's picture: morning over the village. A sky from night blue to
// the dawn's orange, the sun rising from behind the hills, the houses'
// roofs dark against it. The frames hold palette indices; the second
// palette, from the sun's clearing the hills on, is the lighter morning.
constexpr int kSeqWidth = 640, kSeqHeight = 240;
constexpr int kSunRadius = 26;
constexpr int kSkyShades = 33;                  // indices 0..32, night to horizon
constexpr uint8_t kSunIndex = 40, kHillIndex = 48, kHouseIndex = 60;
constexpr int kMorningFrame = kSampleSequenceFrames / 2;

// The top of the hills at column x: two low hills across the picture.
int HillTop(int x) { return 170 + int(std::lround(8 * std::cos(x * 2 * 3.14159265 / 320))); }

// Whether (x, y) is in a house: walls 28 wide and 18 high on the hill, a
// roof rising 12 rows over them.
bool InHouse(int x, int y) {
    for (const int left : {96, 140, 452, 500, 548}) {
        const int base = HillTop(left + 14) + 4, wallTop = base - 18;
        if (x < left - 4 || x >= left + 32) continue;
        if (y >= wallTop && y < base && x >= left && x < left + 28) return true;
        const int fromMiddle = x < left + 14 ? left + 14 - x : x - (left + 14);
        if (y < wallTop && y >= wallTop - 12 + fromMiddle * 12 / 18) return true;
    }
    return false;
}

// The picture with the sun's centre at row sunY, as palette indices.
std::vector<uint8_t> MorningPicture(int sunY) {
    std::vector<uint8_t> px(size_t(kSeqWidth) * kSeqHeight);
    for (int y = 0; y < kSeqHeight; ++y) {
        // Night blue at the top to orange at the horizon.
        const uint8_t sky = uint8_t(std::min(y, 180) * (kSkyShades - 1) / 180);
        for (int x = 0; x < kSeqWidth; ++x) {
            uint8_t c = sky;
            const int dx = x - kSeqWidth / 2, dy = y - sunY;
            if (dx * dx + dy * dy < kSunRadius * kSunRadius) c = kSunIndex;
            if (y >= HillTop(x)) c = uint8_t(kHillIndex + (y - HillTop(x)) / 16);
            if (InHouse(x, y)) c = kHouseIndex;
            px[size_t(y) * kSeqWidth + x] = c;
        }
    }
    return px;
}

// The palette of dawn (morning false) or of the lighter morning, 8 bits a
// channel from 5-bit colours.
std::vector<uint8_t> MorningPalette(bool morning) {
    std::vector<uint8_t> rgb(768, 0);
    auto put = [&rgb](int index, int r, int g, int b) {
        rgb[3 * index] = uint8_t(r << 3);
        rgb[3 * index + 1] = uint8_t(g << 3);
        rgb[3 * index + 2] = uint8_t(b << 3);
    };
    for (int t = 0; t < kSkyShades; ++t) {
        if (morning) put(t, 8 + 20 * t / 32, 13 + 13 * t / 32, 25 - 9 * t / 32);
        else put(t, 3 + 25 * t / 32, 5 + 13 * t / 32, 16 - 10 * t / 32);
    }
    put(kSunIndex, 31, 30, 14);
    for (int k = 0; k < 8; ++k) put(kHillIndex + k, morning ? 3 : 2, (morning ? 11 : 9) + k, morning ? 4 : 3);
    put(kHouseIndex, 6, 3, 2);
    return rgb;
}

// The rows of `now` that differ from `before` (all rows when before is
// empty), one span a row over the columns that changed.
SequenceFrame FrameFrom(const std::vector<uint8_t>& before, const std::vector<uint8_t>& now) {
    SequenceFrame frame;
    for (int y = 0; y < kSeqHeight; ++y) {
        int first = kSeqWidth, last = -1;
        for (int x = 0; x < kSeqWidth; ++x) {
            const size_t i = size_t(y) * kSeqWidth + x;
            if (before.empty() || before[i] != now[i]) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (last < 0) continue;
        SequenceSpan span;
        span.offset = uint32_t((y * kSeqWidth + first) * 2);
        span.pixels.assign(now.begin() + (size_t(y) * kSeqWidth + first), now.begin() + (size_t(y) * kSeqWidth + last + 1));
        frame.spans.push_back(std::move(span));
    }
    return frame;
}

} // namespace

SequenceData SampleSequence() {
    SequenceData d;
    d.depth = 8;
    d.height = kSeqHeight;
    d.palettes = {{0, MorningPalette(false)}, {uint32_t(kMorningFrame), MorningPalette(true)}};
    std::vector<uint8_t> shown;
    for (int f = 0; f < kSampleSequenceFrames; ++f) {
        // The sun climbs from behind the hills to well above them; the frame
        // that the new palette starts at is drawn whole.
        const std::vector<uint8_t> now = MorningPicture(200 - f * 110 / (kSampleSequenceFrames - 1));
        d.frames.push_back(FrameFrom(f == kMorningFrame ? std::vector<uint8_t>() : shown, now));
        shown = now;
    }
    return d;
}
