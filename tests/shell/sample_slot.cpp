/*
 * Builds the bytes of a ready save file for the sample story: a SaveFixture is filled with a fixed
 * stamp, a banded thumbnail, story flags, one role definition, the position, four members' stats,
 * equipment, magic, bag and names, then BuildSaveFile turns it into bytes. `place` decides the
 * map, cell, act, party size, extra flags and spirit slot.
 */
#include "sample_slot.h"

#include <cstring>

#include "tools/save_writer.h"

std::vector<uint8_t> SampleReadySlot(const SampleSlotPlace& place) {
    SaveFixture f;
    f.stamp = "202612101200";
    f.mapName = place.mapName;
    f.thumbnail.assign(160 * 120 * 2, 0);
    // The thumbnail is 160 x 120 two-byte pixels; only each pixel's second byte is set, rising one
    // every eight rows: row 0 gives 0x20, row 119 gives 0x2E.
    for (size_t i = 0; i < f.thumbnail.size(); i += 2) f.thumbnail[i + 1] = uint8_t(0x20 + (i / 2 / 160) / 8); // blue rows
    f.storyFlags.assign(1024, 0);
    std::vector<int> flags = {1, 3, 4, 70};
    for (int m = 0; m < place.members && m < 4; ++m) flags.push_back(30 + m);
    flags.insert(flags.end(), place.flags.begin(), place.flags.end());
    // Flag n sets bit n & 7 of byte n >> 3, so flag 70 is bit 6 of byte 8; the 1024 bytes hold
    // flags up to 8191.
    for (int n : flags) f.storyFlags[size_t(n) >> 3] |= uint8_t(1 << (n & 7));
    const uint16_t defs[1][12] = {{1, place.map, place.act, 0, 1, place.x, place.y, 0, 0, 0, 0x8000, 0}};
    for (const auto& def : defs)
        for (uint16_t w : def) f.roleDefs.insert(f.roleDefs.end(), {uint8_t(w), uint8_t(w >> 8)});
    f.position = {1, place.map, place.x, place.y, place.act, 0, 1};
    f.talkVar[0] = 250;
    f.talkVar[2] = place.spiritSlot;
    for (int m = 0; m < 4; ++m) {
        auto& b = f.memberStats[size_t(m)];
        for (int g = 0; g < 3; ++g) {
            // Member 1's third value (g 2) is 100 + 10 - 10 = 100, stored at both byte 8 and byte
            // 14.
            const int v = 100 + 10 * m - 5 * g;
            b[size_t(4 + 2 * g)] = b[size_t(10 + 2 * g)] = uint8_t(v);
        }
        for (int st = 0; st < 8; ++st) b[size_t(16 + 2 * st)] = uint8_t(7 + m + st);
        b[32] = 100;
        b[44] = 2; // level
        b[size_t(45 + m)] = 60;
        b[50] = uint8_t(m);
    }
    f.equip.fill(65500);
    f.equip[0] = 101;
    f.equip[2] = 102;
    f.equip[16 + 2] = 102;
    f.magic = {std::vector<uint16_t>{201}, {201, 202}, {202}, {}};
    f.bag = {{1, 3}, {2, 2}, {101, 1}};
    const char* names[4] = {"\xA4\x6A\xAD\xF4", "\xA4\x70\xA9\x66", "\xA6\xD1\xA5\x53", "\xA9\x68\xAE\x51"};
    for (int m = 0; m < 4; ++m) std::memcpy(f.names.data() + 32 * m, names[m], 4);
    f.playTime = 12 * 60 + 34;
    f.fame = EmptyFameBlock();
    f.shakeTable.fill(0xCF);
    return BuildSaveFile(f).bytes;
}
