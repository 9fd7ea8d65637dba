// A slot whose position block puts the player off the saved map, or names
// an act that no act pack holds, is refused as damaged before anything is
// committed: the running game stays as it was and no box shows (loaded, it
// gave raw boxes about a role outside the map and an act that is not there
// on a game already replaced).
#include "sample_game.h"
#include "sample_slot.h"

#include "menu/save/save_codec.h"
#include "menu/save/save_state.h"
#include "world/map/map.h"

namespace {

using DamagedSlotTest = SampleGameTest;

TEST_F(DamagedSlotTest, APositionOffTheMapOrAnUnknownActIsRefusedBeforeAnythingChanges) {
    UseInstallFolder();
    ASSERT_EQ(OnStartGame(), 1);
    const std::vector<uint8_t> good = SampleReadySlot();
    SaveImage image;
    ASSERT_TRUE(DecodeSave(good.data(), good.size(), &image).ok);
    ASSERT_TRUE(LoadSaveBytes(good.data(), good.size()).ok);
    ASSERT_EQ(gMap.width, 48u);
    ASSERT_EQ(gMap.height, 36u);
    gTalkVar[0] = 777;  // the running game, which a refused slot leaves alone

    const struct {
        const char* name;
        uint32_t cellX, cellY, act, qq, dir;
    } cases[] = {
        {"cell x of 2^31-1", 0x7FFFFFFF, 12, 2, 0, 1},
        {"cell x at the map's width", 48, 12, 2, 0, 1},
        {"cell y at the map's height", 12, 36, 2, 0, 1},
        {"act 0xFFFFFFFF", 12, 12, 0xFFFFFFFF, 0, 1},
        {"act 65535", 12, 12, 65535, 0, 1},
        {"qq past the act's streams", 12, 12, 2, 60000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveImage damaged = image;
        damaged.position.cellX = c.cellX;
        damaged.position.cellY = c.cellY;
        damaged.position.act = c.act;
        damaged.position.qq = c.qq;
        damaged.position.dir = c.dir;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeSave(damaged, &bytes).ok);
        const SaveResult r = LoadSaveBytes(bytes.data(), bytes.size());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.block, 3) << r.text;
        EXPECT_EQ(gTalkVar[0], 777u);
        EXPECT_EQ(gCurrentMap, 1u);
        ASSERT_LT(gPlayerRole, TotalRole);
        EXPECT_EQ(gRole[gPlayerRole].x / 16, 12);
        EXPECT_TRUE(HeadlessMessageBoxes().empty());
    }
    // The cell at the map's far corner and the saved act load.
    SaveImage edge = image;
    edge.position.cellX = 46;
    edge.position.cellY = 34;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeSave(edge, &bytes).ok);
    const SaveResult r = LoadSaveBytes(bytes.data(), bytes.size());
    EXPECT_TRUE(r.ok) << r.text;
    EXPECT_EQ(gTalkVar[0], 250u);
}

} // namespace
