// The battle scene file: the index, its variant overlap, and refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "battle/scene/scene_file.h"
#include "platform/headless/headless.h"
#include "tests/battle/scene/scene_file_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/file_writer.h"
#include "tools/scene_writer.h"

namespace {

// Enemies past kSceneEnemies are not filled, but enemyCount keeps the number given. Enemy i gets
// monster 2001 + i at home (100 + i, 200 + i).
BattleSceneRecord Scene(uint32_t background, uint16_t enemies) {
    BattleSceneRecord r{};
    r.background = background;
    r.enemyCount = enemies;
    for (int i = 0; i < enemies && i < kSceneEnemies; ++i) {
        r.monsterId[i] = uint16_t(2001 + i);
        r.homeX[i] = uint16_t(100 + i);
        r.homeY[i] = uint16_t(200 + i);
    }
    r.spriteCount = 1;
    r.spriteAct[0] = 7;
    r.spriteX[0] = -5;
    return r;
}

class SceneFileTest : public SceneFileFixture {
protected:
    SceneFileTest() : SceneFileFixture("scene") {}
};

TEST_F(SceneFileTest, ScenesAndVariantsRoundTripThroughTheWriter) {
    // Every field Scene sets reads back through the writer's bytes, the negative sprite x
    // included.
    std::string path = Write(BuildBattleFfd({{1, {Scene(1, 2)}}, {3, {Scene(30, 1), Scene(31, 3)}}}));
    BattleSceneRecord r{};
    ASSERT_EQ(gSceneFile.LoadSceneRecord(path.c_str(), &r, 1, 0), 1);
    EXPECT_EQ(r.background, 1u);
    EXPECT_EQ(r.enemyCount, 2);
    EXPECT_EQ(r.monsterId[1], 2002);
    EXPECT_EQ(r.homeY[1], 201);
    EXPECT_EQ(r.spriteX[0], -5);
    ASSERT_EQ(gSceneFile.LoadSceneRecord(path.c_str(), &r, 3, 1), 1);
    EXPECT_EQ(r.background, 31u);
    ASSERT_EQ(gSceneFile.LoadSceneRecord(path.c_str(), &r, 3, 0), 1);
    EXPECT_EQ(r.background, 30u);
    // Variant 0 of scene 3 is the entry of scene 1's last variant (its count).
    ASSERT_EQ(gSceneFile.LoadSceneRecord(path.c_str(), &r, 1, 1), 1);
    EXPECT_EQ(r.background, 30u);
}

TEST_F(SceneFileTest, RefusedReadsLeaveTheRecordAsItWas) {
    // Scenes 0, 4, 1999, 2000 and 65535 have no variants written or lie past the index, and
    // negative variants are refused. Each refusal leaves r's background at 99.
    std::string path = Write(BuildBattleFfd({{1, {Scene(1, 2)}}, {2, {Scene(2, 1)}}}));
    BattleSceneRecord r = Scene(99, 3);
    const struct {
        int scene;
        int variant;
    } refused[] = {{0, 0}, {4, 0}, {1999, 0}, {2000, 0}, {65535, 0}, {1, -1}, {1, -128}, {1, 2}};
    for (const auto& c : refused) {
        EXPECT_EQ(gSceneFile.LoadSceneRecord(path.c_str(), &r, uint16_t(c.scene), int8_t(c.variant)), 0)
            << c.scene << "/" << c.variant;
        EXPECT_EQ(r.background, 99u);
    }
    EXPECT_EQ(gSceneFile.LoadSceneRecord((folder.Path() + "none.ffd").c_str(), &r, 1, 0), 0);
}

TEST_F(SceneFileTest, AShortFileOrARecordPastItsEndIsRefused) {
    std::vector<uint8_t> bytes = BuildBattleFfd({{1, {Scene(1, 2)}}});
    // Dropping the last 10 bytes leaves the record without room, so the load fails and r keeps its
    // old values.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
    std::string path = Write(cut);
    BattleSceneRecord r = Scene(99, 3);
    EXPECT_EQ(gSceneFile.LoadSceneRecord(path.c_str(), &r, 1, 0), 0);
    EXPECT_EQ(r.background, 99u);
    // Byte 4 is the low byte of entry 1, the record number of scene 1 variant 0.
    bytes[4 * 1] = 0xFF;  // record number far past the end
    path = Write(bytes);
    EXPECT_EQ(gSceneFile.LoadSceneRecord(path.c_str(), &r, 1, 0), 0);
    // 100 bytes are fewer than the 2001 four-byte entries alone, so even the index fails to load.
    path = Write(std::vector<uint8_t>(100, 0));  // not even a header
    EXPECT_EQ(gSceneFile.LoadSceneIndex(path.c_str()), 0);
}

TEST_F(SceneFileTest, CountsAreCutToTheTables) {
    BattleSceneRecord big = Scene(1, 20);
    std::vector<uint8_t> bytes = SceneRecordBytes(big);
    // Only the low bytes of the counts at offsets 152 and 36 change, to 200 and 50, both above the
    // table sizes.
    bytes[152] = 200;
    bytes[36] = 50;
    BattleSceneRecord r;
    ParseSceneRecord(bytes.data(), &r);
    EXPECT_EQ(r.enemyCount, kSceneEnemies);
    EXPECT_EQ(r.spriteCount, kSceneSprites);
}

}  // namespace

namespace {

// A reader starts with its record buffer cleared, whatever the memory held.
TEST(SceneFileReader, StartsWithItsRecordCleared) {
    // Placement new into a static buffer filled with 0xA5 means only the constructor can have
    // zeroed the record. The destructor is therefore called by hand rather than through delete.
    alignas(cSceneFile) static unsigned char memory[sizeof(cSceneFile)];
    std::memset(memory, 0xA5, sizeof memory);
    cSceneFile* reader = new (memory) cSceneFile(7);
    for (uint8_t b : reader->record) ASSERT_EQ(b, 0);
    EXPECT_EQ(reader->value, 7u);
    reader->~cSceneFile();
}

}  // namespace
