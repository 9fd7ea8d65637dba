// The scene file read byte by byte: every field at its offset, the counts
// at their bounds, the index entry of each scene and variant.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/scene/scene_file.h"
#include "platform/headless/headless.h"
#include "tests/battle/scene/scene_file_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"

namespace {

// Writes v little-endian, low byte first, which is how the scene file stores its 16-bit fields.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// Writes v little-endian over four bytes: 0x00012345 at offset 4 lands as 45 23 01 00.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A record whose every byte the reader does not take is 0xEE.
std::vector<uint8_t> Record(uint16_t sprites, uint16_t enemies) {
    // Sprite acts, monster ids and home points are 16-bit values in 4-byte slots, so their upper
    // two bytes stay 0xEE; a reader taking 32 bits there would fail the checks.
    std::vector<uint8_t> b(kSceneRecordBytes, 0xEE);
    Put32(b, 4, 0x00012345);
    Put16(b, 36, sprites);
    for (int i = 0; i < kSceneSprites; ++i) {
        Put16(b, 40 + 4 * size_t(i), uint16_t(9000 + i));
        // This stores the full 32 bits of -100 - i. For slot 0 that is 0xFFFFFF9C, which must come
        // back as -100.
        Put32(b, 88 + 4 * size_t(i), uint32_t(-100 - i));
        Put32(b, 120 + 4 * size_t(i), uint32_t(300 + i));
    }
    Put16(b, 152, enemies);
    for (int i = 0; i < kSceneEnemies; ++i) {
        Put16(b, 156 + 4 * size_t(i), uint16_t(2001 + i));
        // i & 1 alternates 0 and 1 across the 2-byte slots, so a mark read from a neighbouring
        // slot would show.
        Put16(b, 252 + 2 * size_t(i), uint16_t(i & 1));
        Put16(b, 300 + 4 * size_t(i), uint16_t(10 + i));
        Put16(b, 396 + 4 * size_t(i), uint16_t(400 + i));
    }
    return b;
}

TEST(SceneFilePins, EveryFieldIsReadAtItsOffset) {
    const std::vector<uint8_t> b = Record(3, 5);
    BattleSceneRecord r;
    // Filling r with 0x5A first means any checked field the parser left unwritten would show 0x5A
    // bytes instead of the expected value.
    std::memset(&r, 0x5A, sizeof r);
    ParseSceneRecord(b.data(), &r);
    EXPECT_EQ(r.background, 0x00012345u);
    EXPECT_EQ(r.spriteCount, 3);
    EXPECT_EQ(r.enemyCount, 5);
    for (int i = 0; i < kSceneSprites; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.spriteAct[i], 9000 + i);
        EXPECT_EQ(r.spriteX[i], -100 - i);
        EXPECT_EQ(r.spriteY[i], 300 + i);
    }
    for (int i = 0; i < kSceneEnemies; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.monsterId[i], 2001 + i);
        EXPECT_EQ(r.targetMark[i], i & 1);
        EXPECT_EQ(r.homeX[i], 10 + i);
        EXPECT_EQ(r.homeY[i], 400 + i);
    }
}

TEST(SceneFilePins, TheCountsAreCutAtTheirTables) {
    const struct {
        uint16_t sprites, enemies;
        uint16_t spritesRead, enemiesRead;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {8, 20, 8, 20}, {9, 21, 8, 20}, {7, 19, 7, 19}, {65535, 65535, 8, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sprites << " " << c.enemies);
        const std::vector<uint8_t> b = Record(c.sprites, c.enemies);
        BattleSceneRecord r{};
        ParseSceneRecord(b.data(), &r);
        EXPECT_EQ(r.spriteCount, c.spritesRead);
        EXPECT_EQ(r.enemyCount, c.enemiesRead);
    }
}

// A header whose entry k holds 1000 + k, with the given variant counts.
std::vector<uint8_t> Header(const std::vector<std::pair<int, int8_t>>& counts) {
    std::vector<uint8_t> h(kSceneHeaderBytes, 0);
    // Entries 0 to 2000 are 32-bit words from offset 0, so entry k is at byte 4k. Each scene's
    // variant count is one signed byte at kSceneCountsAt + scene.
    for (int k = 0; k <= 2000; ++k) Put32(h, 4 * size_t(k), uint32_t(1000 + k));
    for (const auto& c : counts) h[kSceneCountsAt + size_t(c.first)] = uint8_t(c.second);
    return h;
}

TEST(SceneFilePins, EachSceneAndVariantNamesItsEntry) {
    // Scene 1 holds 2 variants, scene 2 none, scene 3 one, scene 4 -1 (it
    // counts in the sum), scene 5 three.
    const std::vector<uint8_t> h = Header({{1, 2}, {3, 1}, {4, -1}, {5, 3}, {1999, 1}});
    // The entry is 1, plus the counts of all lower scenes, plus the variant. It is found only for
    // a variant from 0 up to the scene's own count. Scene 5 variant 3 is 1 + (2 + 0 + 1 - 1) + 3 =
    // 6; scene 2, with count 0, has none.
    const struct {
        int scene, variant;
        bool found;
        uint32_t entry;
    } cases[] = {
        {1, 0, true, 1},   {1, 1, true, 2},   {1, 2, true, 3},  {1, 3, false, 0}, {1, -1, false, 0},
        {2, 0, false, 0},  {3, 0, true, 3},   {3, 1, true, 4},  {3, 2, false, 0}, {4, 0, false, 0},
        {5, 0, true, 3},   {5, 3, true, 6},   {5, 4, false, 0}, {0, 0, false, 0}, {2000, 0, false, 0},
        {1999, 0, true, 6}, {1999, 1, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << "/" << c.variant);
        // 77 marks the output: a failed lookup must leave it as it was.
        uint32_t k = 77;
        EXPECT_EQ(SceneRecordIndex(h.data(), uint16_t(c.scene), int8_t(c.variant), &k), c.found);
        EXPECT_EQ(k, c.found ? 1000 + c.entry : 77u);
    }
}

TEST(SceneFilePins, TheLastEntryIs2000) {
    // Sixteen scenes of 125 variants: scene 16's variant 124 is entry 2000,
    // the last the index holds; past it nothing is found.
    std::vector<std::pair<int, int8_t>> counts;
    for (int s = 1; s <= 16; ++s) counts.push_back({s, 125});
    counts.push_back({17, 1});
    const std::vector<uint8_t> h = Header(counts);
    uint32_t k = 0;
    EXPECT_TRUE(SceneRecordIndex(h.data(), 16, 124, &k));
    EXPECT_EQ(k, 1000u + 2000u);
    // Scene 15 takes variant 125, equal to its count: 1 + 14 × 125 + 125 = 1876.
    EXPECT_TRUE(SceneRecordIndex(h.data(), 15, 125, &k));
    EXPECT_EQ(k, 1000u + 1876u);
    k = 5;
    // Both ask for entry 2001, one past the index, and leave k at 5.
    EXPECT_FALSE(SceneRecordIndex(h.data(), 16, 125, &k));
    EXPECT_FALSE(SceneRecordIndex(h.data(), 17, 0, &k));
    EXPECT_EQ(k, 5u);
}

class SceneFileReadPins : public SceneFileFixture {
protected:
    SceneFileReadPins() : SceneFileFixture("scenepins") {}
};

// A record that ends exactly at the end of the file is read; one byte less
// of file is not. The file's header and the record's bytes are kept.
TEST_F(SceneFileReadPins, ARecordEndingAtTheFilesEndIsRead) {
    std::vector<uint8_t> file(kSceneHeaderBytes, 0);
    // Entry 1 (byte 4) is scene 1 variant 0. Records follow the header numbered from 0, so record
    // 2 starts at kSceneHeaderBytes + 2 × kSceneRecordBytes and fills the file's last bytes.
    Put32(file, 4, 2);  // scene 1, variant 0: record 2
    file[kSceneCountsAt + 1] = 1;
    file.resize(kSceneHeaderBytes + 2 * kSceneRecordBytes, 0);
    const std::vector<uint8_t> rec = Record(2, 4);
    file.insert(file.end(), rec.begin(), rec.end());
    BattleSceneRecord r{};
    ASSERT_EQ(gSceneFile.LoadSceneRecord(Write(file).c_str(), &r, 1, 0), 1);
    EXPECT_EQ(r.background, 0x00012345u);
    EXPECT_EQ(r.enemyCount, 4);
    // 419 is 400 + 19, the last enemy slot.
    EXPECT_EQ(r.homeY[19], 419);
    // The reader keeps the record's raw bytes and the header it looked the record up in.
    EXPECT_EQ(std::memcmp(gSceneFile.record, rec.data(), kSceneRecordBytes), 0);
    EXPECT_EQ(gSceneFile.header[kSceneCountsAt + 1], 1);
    EXPECT_EQ(gSceneFile.header[4], 2);

    // One byte short, record 2 no longer fits, so the load fails and r stays cleared.
    file.pop_back();
    r = BattleSceneRecord{};
    EXPECT_EQ(gSceneFile.LoadSceneRecord(Write(file).c_str(), &r, 1, 0), 0);
    EXPECT_EQ(r.background, 0u);
}

TEST_F(SceneFileReadPins, TheIndexIsReadWholeAndTheStartClearsTheRecord) {
    std::vector<uint8_t> file(kSceneHeaderBytes, 0);
    // Marks on the first and last header bytes show that the whole header was copied.
    file[0] = 0x42;
    file[kSceneHeaderBytes - 1] = 0x24;
    ASSERT_EQ(gSceneFile.LoadSceneIndex(Write(file).c_str()), 1);
    EXPECT_EQ(gSceneFile.header[0], 0x42);
    EXPECT_EQ(gSceneFile.header[kSceneHeaderBytes - 1], 0x24);
    file.pop_back();
    // Cleared so that a failed load which still copied the short file would show 0x42.
    gSceneFile.header[0] = 0;
    EXPECT_EQ(gSceneFile.LoadSceneIndex(Write(file).c_str()), 0);
    EXPECT_EQ(gSceneFile.header[0], 0);
    EXPECT_EQ(gSceneFile.LoadSceneIndex((folder.Path() + "none.ffd").c_str()), 0);

    // 0x33 in every byte, so the loop below proves that InitSceneFile clears the full record.
    std::memset(gSceneFile.record, 0x33, sizeof gSceneFile.record);
    gSceneFile.InitSceneFile(9);
    EXPECT_EQ(gSceneFile.value, 9u);
    for (size_t i = 0; i < kSceneRecordBytes; ++i) ASSERT_EQ(gSceneFile.record[i], 0) << i;
}

}  // namespace
