/*
 * Tests LoadCity against a two-map archive and a maps.dat built from the fixture's tables, then
 * checks the globals it fills: map size and name, walk step, tint, weather flags, player cell,
 * music, escape rule and fight areas. Rebuild rewrites maps.dat from list_, steps_, music_ and
 * areas_ and rereads the image, so a test that edits one of those vectors must call Rebuild before
 * LoadCity. Other tests draw random fights with ChooseRandomFight, register chimneys, decode tint
 * nibbles and check that image reads stop at the image's end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/game_state.h"
#include "base/random.h"
#include "media/music.h"
#include "tests/world/map/map_fixture.h"
#include "tools/map_tables_writer.h"
#include "world/game_buffers.h"
#include "world/map/load_progress.h"
#include "world/map/map_effects.h"
#include "world/map/map_load.h"
#include "world/map/map_render.h"
#include "world/maps_image.h"
#include "world/walk/player_walk.h"

namespace {

// The fixture holds three map records: two whose codes are in the archive, and a third whose code
// 999 is not, used by the fatal-path test.
class LoadCityTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        temp_.MakeFolder("data");
        ResetMusic();
        // A fixed seed makes the random draws of the fight tests repeat from run to run.
        InitRandom(99);
        gMapScriptGuid = 1;
        // Codes 100 and 200 are the records' codes; map 1 loads as 50 cells wide and map 2 as 40,
        // which the size and clamping tests rely on.
        PutArchive({SimpleMap(100, 50, 40), SimpleMap(200, 40, 30)});
        MapListRecord a;
        a.map = 1;
        a.code = 100;
        a.walkStep = 3;
        a.tint[0] = 9;
        a.tint[1] = 8;
        a.tint[2] = 15;
        a.weather = 0x04;  // rain
        a.battleGroup = 1;
        a.tilePeriod = 0;
        MapListRecord b;
        b.map = 2;
        b.code = 200;
        b.walkStep = 8;
        b.weather = 0x21;  // dense clouds and sparkles
        b.noEscape = true;
        MapListRecord c;
        c.map = 3;
        c.code = 999;  // not in the archive
        list_ = {a, b, c};
        Rebuild();
    }
    // The music and fight-area tables are each built once at offset 0 to find their place in t,
    // then built again with the offset MapsTableAt reports for them there.
    void Rebuild() {
        MapsTables t;
        t[kTableMapList] = MapListTable(list_);
        // Pairs of map and flag, ended by 0, 0: loading map 1 sets flags 300 and 301, map 2 sets
        // 302.
        t[kTableArrivalFlags] = WordTable({1, 300, 1, 301, 2, 302, 0, 0});
        t[kTableMapNames] = MapNamesTable({{1, "town"}, {2, "cave"}});
        t[kTableBattleSteps] = WordTable(steps_);
        t[kTableRoleSounds] = WordTable({0});
        t[kTableMusic] = MusicTable(0, {"zero.mp3", "one.mp3", "two.mp3"}, music_);
        t[kTableMusic] = MusicTable(MapsTableAt(t, kTableMusic), {"zero.mp3", "one.mp3", "two.mp3"}, music_);
        t[kTableFightAreas] = FightAreaTable(0, areas_);
        t[kTableFightAreas] = FightAreaTable(MapsTableAt(t, kTableFightAreas), areas_);
        ASSERT_TRUE(WriteBytesToFile((temp_ / "maps.dat").c_str(), BuildMapsFile(t)));
        ASSERT_EQ(ReadMapsImage(), kMapsImageRead);
    }
    void TearDown() override {
        ResetGameBuffers();
        ResetMusic();
        MapTest::TearDown();
    }
    std::vector<MapListRecord> list_;
    // Pairs of step span and percent, ended by 0xFFFF: 10 steps at 50 percent, then 10 at 100, so
    // any step count from 20 on is past the last pair.
    std::vector<uint16_t> steps_ = {10, 50, 10, 100, 0, 0, 0, 0, 0xFFFF};
    // Each row is a map, its first track and its second track; map 2 has no row unless a test adds
    // one.
    std::vector<std::vector<uint16_t>> music_ = {{1, 1, 2, 1}};
    // Each area is a map, left, top, right and bottom cells and its fight list: map 1's cells 0..9
    // hold fights 7, 8 and 9, its cells 10..20 an empty list.
    std::vector<FightAreaRecord> areas_ = {{1, 0, 0, 9, 9, {7, 8, 9}}, {1, 10, 0, 20, 9, {}}, {2, 0, 0, 5, 5, {4}}};
};

TEST_F(LoadCityTest, LoadsTheMapAndItsProperties) {
    LoadCity(1, 5, 6, 10, 11, 12, 0);
    EXPECT_EQ(gGameMode & kModeQuit, 0u);
    EXPECT_EQ(gCurrentMap, 1u);
    EXPECT_EQ(gMap.width, 50u);
    EXPECT_STREQ(gMap.name, "town");
    EXPECT_EQ(gMapWalkStep, 4u);  // 3 is not a step
    // The record's nibbles 9, 8 and 15 decode as in TintNibbles: 9 to -7, 8 to 8, 15 to -1.
    EXPECT_EQ(gMapTint.red, -7);
    EXPECT_EQ(gMapTint.green, 8);
    EXPECT_EQ(gMapTint.blue, -1);
    EXPECT_EQ(gTileAnimPeriod, 1u);
    // Weather bit 0x04 (rain) sets flag 8, which map 2's weather then clears.
    EXPECT_TRUE(IsFlag(8));
    EXPECT_FALSE(IsFlag(5));
    EXPECT_TRUE(IsFlag(5001));
    EXPECT_EQ(gEscapeAllowed, 1u);
    ASSERT_LT(gPlayerRole, TotalRole);
    // Positions are cells times 16: cell 5, 6 gives 80, 96.
    EXPECT_EQ(gRole[gPlayerRole].x, 80);
    EXPECT_EQ(gRole[gPlayerRole].y, 96);
    EXPECT_EQ(gRole[gPlayerRole].act.qq, 11);
    EXPECT_EQ(gCamera.left, 0);
    EXPECT_EQ(gFollowTrailX[31], 80);
    EXPECT_EQ(gLastLoadProgress, 100);
    EXPECT_EQ(gFrameInterval, 35u);
    ASSERT_EQ(gFightAreas.size(), 2u);
    EXPECT_EQ(gFightAreas[0].left, 10u);  // reverse table order

    // Map 2's record sets flags 5 and 22, a 64 cloud base, and noEscape turns gEscapeAllowed to 0.
    LoadCity(2, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(gMapWalkStep, 8u);
    EXPECT_TRUE(IsFlag(5));
    EXPECT_TRUE(IsFlag(22));
    EXPECT_FALSE(IsFlag(8));
    EXPECT_EQ(gWeather.cloudBase, 64);
    EXPECT_EQ(gWeather.cloudSpread, 8);
    EXPECT_EQ(gEscapeAllowed, 0u);
}

// Flag 25 is set only by the first arrival; loading the same map again leaves it clear.
TEST_F(LoadCityTest, ArrivalFlagsAreSetOnce) {
    LoadCity(1, 1, 1, 0, 0, 0, 0);
    EXPECT_TRUE(IsFlag(300));
    EXPECT_TRUE(IsFlag(301));
    EXPECT_TRUE(IsFlag(25));
    LoadCity(1, 1, 1, 0, 0, 0, 0);
    EXPECT_FALSE(IsFlag(25));
}

TEST_F(LoadCityTest, MusicIsKeptWithoutARecordAndChangedForAnother) {
    LoadCity(1, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(gMapMusic.trackA, 1u);
    EXPECT_EQ(gMapMusic.trackB, 2u);
    EXPECT_EQ(gMusic.slots[0][0].id, 1u);
    const uint32_t mode = gMusic.requestedMode;
    // Map 2 has no music row: the requested mode stays as it was while the map's first track
    // becomes 0.
    LoadCity(2, 1, 1, 0, 0, 0, 0);  // no record
    EXPECT_EQ(gMusic.requestedMode, mode);
    EXPECT_EQ(gMapMusic.trackA, 0u);
}

// A map with a single track (its second track number 0) plays that track
// alone: the second track of the map before it is not left queued.
TEST_F(LoadCityTest, AMapWithOneTrackLeavesNoTrackOfTheMapBefore) {
    music_ = {{1, 1, 2, 1}, {2, 1, 0, 1}};
    Rebuild();
    LoadCity(1, 1, 1, 0, 0, 0, 0);
    ASSERT_EQ(gMusic.slots[0][1].id, 2u);
    LoadCity(2, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(gMapMusic.trackA, 1u);
    EXPECT_EQ(gMapMusic.trackB, 0u);
    EXPECT_EQ(gMusic.slots[0][0].id, 1u);
    EXPECT_NE(gMusic.slots[0][0].name.find("one.mp3"), std::string::npos);
    EXPECT_EQ(gMusic.slots[0][1].id, 0u);
    EXPECT_TRUE(gMusic.slots[0][1].name.empty());
}

// A new map's tracks are queued whatever plays; while the story's music
// (mode 2) plays they wait for the story to ask for the map's music again.
TEST_F(LoadCityTest, StoryMusicPlaysOnOverANewMapsTracks) {
    // Per row: mode playing, resume slot before, request after, resume slot after. Only mode 2
    // with resume 0 or 2 leaves the request untouched; e.g. mode 2 with resume 1 requests mode 1
    // and clears resume to 0.
    struct Case {
        uint32_t playing, resume;
        uint32_t requested;    // the request after the load (0: untouched)
        uint32_t resumeAfter;
    } cases[] = {
        {2, 0, 0, 0},
        {2, 2, 0, 2},
        {2, 1, 1, 0},
        {1, 0, 1, 0},
        {3, 2, 1, 0},
        {0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playing << "/" << c.resume);
        ResetMusic();
        gMapMusic = {};
        gMusic.currentMode = c.playing;
        gMusic.requestedMode = 0;
        gMusicResume[0] = c.resume;
        // All bits set so the test sees the load clear the state word to 0.
        gMusicState = 0xFFFFFFFF;
        LoadCity(1, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(gMusic.slots[0][0].id, 1u);  // queued in every case
        EXPECT_EQ(gMusic.slots[0][1].id, 2u);
        EXPECT_EQ(gMapMusic.trackA, 1u);
        EXPECT_EQ(gMusic.requestedMode, c.requested);
        EXPECT_EQ(gMusicResume[0], c.resumeAfter);
        EXPECT_EQ(gMusicState, 0u);
    }
    // A map without a record clears only bits 18 and 19 of the state word.
    gMusicState = 0xFFFFFFFF;
    LoadCity(2, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(gMusicState, 0xFFF3FFFFu);
}

// Both a missing record (map 9) and a record whose map is absent from the archive must set quit,
// mark a failed end and leave the map empty.
TEST_F(LoadCityTest, FatalPathsQuitAndEmptyTheMap) {
    gFailedEnd = false;
    LoadCity(9, 1, 1, 0, 0, 0, 0);  // no record
    EXPECT_NE(gGameMode & kModeQuit, 0u);
    EXPECT_TRUE(gFailedEnd);  // the program will end as a failure
    EXPECT_EQ(gMap.width, 0u);
    EXPECT_EQ(BoxCount(), 1u);
    // Quit and the failure mark are cleared so the second case shows its own result.
    gGameMode = 0;
    gFailedEnd = false;
    LoadCity(3, 1, 1, 0, 0, 0, 0);  // its map is not in the archive
    EXPECT_NE(gGameMode & kModeQuit, 0u);
    EXPECT_TRUE(gFailedEnd);
    EXPECT_EQ(gMap.width, 0u);
    EXPECT_TRUE(gMap.cells.empty());
}

// Cell 40 is past map 2's 40-cell width, so the player is clamped to cell 39 (624) and one message
// box reports it.
TEST_F(LoadCityTest, APlayerOutsideTheMapIsMovedOntoIt) {
    LoadCity(2, 40, 3, 0, 0, 0, 0);
    ASSERT_LT(gPlayerRole, TotalRole);
    EXPECT_EQ(gRole[gPlayerRole].x, 39 * 16);
    EXPECT_EQ(BoxCount(), 1u);
}

TEST_F(LoadCityTest, RandomFights) {
    LoadCity(1, 2, 2, 0, 0, 0, 0);
    // Steps beyond the spans (10 + 10) give no fight; forced, the first pair.
    EXPECT_EQ(ChooseRandomFight(25, 0), 0u);
    int fights = 0;
    for (int i = 0; i < 200; ++i) {
        const uint32_t f = ChooseRandomFight(15, 0);  // second pair: 100 percent
        EXPECT_TRUE(f == 7 || f == 8 || f == 9) << f;
        fights += f != 0;
    }
    EXPECT_EQ(fights, 200);
    // A forced draw ignores the step count and resets gFightStep to 0.
    gFightStep = 5;
    EXPECT_NE(ChooseRandomFight(1000, 1), 0u);
    EXPECT_EQ(gFightStep, 0u);
    // An area whose list is empty gives no fight (never Random(0)).
    gRole[gPlayerRole].x = 12 * 16;
    EXPECT_EQ(ChooseRandomFight(15, 1), 0u);
    gRole[gPlayerRole].x = 30 * 16;  // no area
    EXPECT_EQ(ChooseRandomFight(15, 1), 0u);
}

// Steps equal to the sum of the spans are past the last pair; a pair's
// percent equal to the roll gives no fight, one above it a fight.
TEST_F(LoadCityTest, RandomFightBoundaries) {
    LoadCity(1, 2, 2, 0, 0, 0, 0);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ChooseRandomFight(20, 0), 0u);  // spans 10 + 10
        EXPECT_NE(ChooseRandomFight(19, 0), 0u);  // the second pair: 100 percent
    }
    uint32_t table = 0;
    ASSERT_TRUE(MapsTable(CurrentMapsImage(), kTableBattleSteps, &table));
    uint16_t span = 0, percent = 0;
    ASSERT_TRUE(MapsU16(CurrentMapsImage(), table, &span));
    ASSERT_TRUE(MapsU16(CurrentMapsImage(), table + 2, &percent));
    ASSERT_EQ(span, 10);
    ASSERT_EQ(percent, 50);
    // The random table and index are saved before the roll and restored before each draw, so
    // ChooseRandomFight sees the same roll; the first pair's percent is then set to the roll and
    // to one above it. E.g. roll 37: percent 37 gives no fight, 38 a fight.
    for (int i = 0; i < 30; ++i) {
        uint32_t saved[kRandomTableSize];
        std::copy(gRandomTable, gRandomTable + kRandomTableSize, saved);
        const int savedIndex = gRandomIndex;
        const int roll = Random(100);
        for (int above : {0, 1}) {
            std::copy(saved, saved + kRandomTableSize, gRandomTable);
            gRandomIndex = savedIndex;
            // Random(100) gives at most 99, so roll plus one fits the low byte and the high byte
            // is 0.
            gMapsImage[table + 2] = uint8_t(roll + above);
            gMapsImage[table + 3] = 0;
            EXPECT_EQ(ChooseRandomFight(5, 0) != 0, above == 1) << "roll " << roll << " percent " << roll + above;
        }
    }
}

// A table holding only its end mark leaves battle group 0 and one reported message box.
TEST_F(LoadCityTest, AnEmptyProbabilityTableGivesNoFights) {
    steps_ = {0xFFFF};
    Rebuild();
    LoadCity(1, 2, 2, 0, 0, 0, 0);
    EXPECT_EQ(BoxCount(), 1u);  // the bad group is reported
    EXPECT_EQ(gBattleGroup, 0u);
    EXPECT_EQ(ChooseRandomFight(1, 1), 0u);
}

// Four chimneys fit; the fifth returns false, loses its chimney flag and is reported once.
TEST_F(LoadCityTest, AFifthChimneyIsReportedAndNotServiced) {
    LoadCity(1, 2, 2, 0, 0, 0, 0);
    RoleRecord roles[5];
    for (int i = 0; i < 5; ++i) {
        roles[i].guid = uint16_t(50 + i);
        roles[i].flags = kRoleChimney;
        EXPECT_EQ(RegisterChimney(&roles[i]), i < 4);
    }
    EXPECT_EQ(gChimneyCount, 4);
    EXPECT_EQ(roles[4].flags & kRoleChimney, 0u);
    EXPECT_EQ(BoxCount(), 1u);
}

// Nibbles 0 to 8 stand as they are; 9 to 15 are negative, the nibble minus 16.
TEST_F(LoadCityTest, TintNibbles) {
    const int expected[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -7, -6, -5, -4, -3, -2, -1};
    for (uint32_t n = 0; n < 16; ++n) EXPECT_EQ(TintNibble(n), expected[n]);
}

// The six-byte image gives table 0 an offset of 200, past its end, and table 1 only two of its
// four bytes, so each read fails and finds no rows.
TEST_F(LoadCityTest, ImageReadsStayInsideTheImage) {
    const uint8_t tiny[6] = {200, 0, 0, 0, 1, 2};
    const MapsImage im{tiny, sizeof tiny};
    uint32_t at = 0;
    EXPECT_FALSE(MapsTable(im, 0, &at));  // offset 200 is past the image
    EXPECT_FALSE(MapsTable(im, 1, &at));
    MapRecord r;
    EXPECT_FALSE(FindMapRecord(im, 1, &r));
    EXPECT_EQ(BattleGroupRows(im), 0u);
}

} // namespace
