/*
 * Starts a new game from a maps image written to disk and checks the global state it leaves
 * behind: story flags, talk variables, the opening talk context, the bag, party stats, magic and
 * equipment lists, battle steps and map names. The fixture builds a MapsDatSpec with two role
 * definitions, a start record, a bag and four party members, and puts the path, talk and system
 * act files in the install directory. Each test edits spec first and then calls Write(), because
 * NewGame reads the image from the file. TearDown releases the game and frees the image, so each
 * test starts with no game loaded. Other tests cover a second NewGame, failures reported by
 * message boxes, release, resetting the presentation lists, cell marking, thumbnails and facing.
 */
#include "world/new_game.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/game_state.h"
#include "draw/dialog_node.h"
#include "menu/menu_services.h"
#include "tests/support/system_act_pack.h"
#include "tests/world/world_fixture.h"
#include "tools/maps_writer.h"
#include "world/game_buffers.h"
#include "world/game_db.h"
#include "world/map/draw_order.h"
#include "world/map/effect_tables.h"
#include "world/map/map.h"
#include "world/map/map_effects.h"
#include "world/map/map_render.h"
#include "world/script/path_slot.h"
#include "world/maps_image.h"
#include "world/release_game.h"
#include "world/role/dialog_setup.h"
#include "world/role/role_def.h"
#include "world/role/role_helpers.h"
#include "world/story_flags.h"
#include "world/talk_state.h"

namespace {

// Builds a member whose three gauges step down by 10 from life, with every maximum at life + 50.
// The tests can then tell members and gauges apart: life 103 gives gauge[2] 83, and life 101 gives
// gauge[0] 101 with a maximum of 151.
MemberStats Member(int16_t life) {
    MemberStats m{};
    m.experience = 5;
    for (int g = 0; g < 3; ++g) {
        m.gauge[g] = int16_t(life - 10 * g);
        m.gaugeMax[g] = int16_t(life + 50);
    }
    m.stat[0] = 12;
    m.nextExperience = 70000;
    m.level = 3;
    m.element[2] = 40;
    // bytes51[0] comes back as the member's lastWord after NewGame.
    m.bytes51[0] = 9;
    return m;
}

class NewGameTest : public WorldTablesTest {
protected:
    void SetUp() override {
        WorldTablesTest::SetUp();
        ResetStoryFlags();
        ResetTalkState();
        ResetRoleHelpers();
        WriteMon({{1, Item("Herb")}, {2, Item("Sword")}, {3, Item("Robe")}, {40, Item("Fire")}, {41, Item("Ice")}});
        // Both definitions belong to map 81. RoleDefCount is expected to read 2 once the image is
        // loaded.
        spec.roleDefs = {RoleDef{81, 1, {100, 0, 1}, 5, 6, 0, 0, 0, 0x8000, 0}, RoleDef{81, 7, {101, 0, 1}, 7, 6, 12, 0, 0, 0x8000, 0}};
        // The start record names map 81 and cell (5, 6). The opening talk context then expects
        // pixels (80, 96), which is 16 pixels per cell.
        const uint16_t start[7] = {81, 5, 6, 1, 0, 1, 7};
        std::memcpy(spec.start, start, sizeof spec.start);
        // Pairs of id and count. NewGame puts each one at the head, so the last pair ends up first
        // in the bag.
        spec.bag = {{1, 5}, {2, 1}};
        for (int m = 0; m < 4; ++m) spec.party[m] = Member(int16_t(100 + m));
        spec.magic[0] = {40, 41};
        spec.magic[2] = {41};
        spec.equipment[0][0] = 2;
        spec.equipment[1][3] = 3;
        // Sixteen steps is the size NewGame accepts. ABadStepTableIsReported writes 12 instead.
        spec.battleSteps.assign(16, 3);
        // Map 82 has an empty name and 83 has no entry, so FindMapName returns 1 with "" for 82
        // and 0 for 83.
        spec.mapNames = {{81, "Village"}, {82, ""}, {90, "Far Hills"}};
        spec.objectStates = {{1, 2, 3, 4, 5, 6, 7, 8}};
        // These files only need to exist with some bytes in them. The tests never check their
        // contents.
        install.WriteFile("path.dat", std::string(32, '\x01'));
        install.WriteFile("talk1.dat", std::string(32, '\x02'));
        // The system act pack holds the talk icons. AnInstallWithoutTheTalkIcons overwrites it
        // with an empty pack.
        ASSERT_TRUE(WriteSystemActPack(install.Path()));
    }
    void TearDown() override {
        // ReleaseGame may run on a game that a test has already released;
        // ReleaseAfterAFullGameLeavesNothing shows that a second call returns 1.
        ReleaseGame();
        FreeMapsImage();
        ResetStoryFlags();
        WorldTablesTest::TearDown();
    }
    // Must follow any change to spec. AnUnreadableImageGoesBackToTheTitle never calls it, so that
    // test has no image at all.
    void Write() { ASSERT_TRUE(WriteMapsDat(install.Path(), spec)); }
    MapsDatSpec spec;
};

TEST_F(NewGameTest, NewGameSetsUpTheState) {
    Write();
    ASSERT_EQ(OpenDataBases(), 1);
    // State left over from a previous game. NewGame must clear all of it except the
    // kFlagMapEffects option.
    SetFlag(500);
    SetFlag(kFlagMapEffects);
    gTalkVar[5] = 9;
    gStoryClock = 1234;
    AddCount(&gFameList2, 3, 3);
    ASSERT_EQ(NewGame(1), 1);
    // Flags: the previous game's are gone, the option stays.
    for (int f : {1, 3, 4, 30, 70, int(kFlagMapEffects)}) EXPECT_TRUE(IsFlag(f)) << f;
    EXPECT_FALSE(IsFlag(500));
    EXPECT_EQ(gTalkVar[0], 100);
    EXPECT_EQ(gTalkVar[5], 0);
    EXPECT_EQ(gStoryClock, 0u);
    EXPECT_EQ(gFameList2.id, 0);
    // The opening talk context.
    EXPECT_EQ(gTalkContext.guid, 7);
    EXPECT_EQ(gTalkContext.talkNumber, 100);
    EXPECT_EQ(gTalkContext.talkPc, 0);
    EXPECT_EQ(gTalkContext.flags, 0u);
    EXPECT_EQ(gTalkContext.x, 80);
    EXPECT_EQ(gTalkContext.y, 96);
    EXPECT_EQ(gMapScriptGuid, 7);
    EXPECT_EQ(gCurrentMap, 81u);
    EXPECT_EQ(gStartRecord.map, 81);
    // The bag: the last pair first.
    ASSERT_NE(gInventory, nullptr);
    EXPECT_EQ(gInventory->id, 2);
    EXPECT_EQ(gInventory->next->id, 1);
    EXPECT_EQ(gInventory->next->count, 5);
    // The party: the record's maxima and current values are crossed over.
    EXPECT_EQ(gMemberStats[1].gauge[0], 101);
    EXPECT_EQ(gMemberStats[1].gaugeMax[0], 151);
    EXPECT_EQ(gMemberStats[3].gauge[2], 83);
    EXPECT_EQ(gMemberStats[0].nextExperience, 70000u);
    EXPECT_EQ(gMemberStats[0].level, 3);
    EXPECT_EQ(gMemberStats[0].element[2], 40);
    EXPECT_EQ(gMemberStats[0].lastWord, 9);
    // Magic and equipment.
    ASSERT_NE(gMagicLists[0], nullptr);
    EXPECT_EQ(gMagicLists[0]->id, 40);
    EXPECT_EQ(gMagicLists[0]->next->id, 41);
    EXPECT_EQ(gMagicLists[1], nullptr);
    EXPECT_EQ(gMemberEquip[0][0]->id, 2);
    EXPECT_EQ(gMemberEquip[1][3]->id, 3);
    // Slots the spec leaves unset, such as member 3's slot 15, hold the placeholder item rather
    // than null.
    EXPECT_EQ(gMemberEquip[3][15]->id, kPlaceholderItem);
    EXPECT_EQ(gBattleSteps.size(), 16u);
    EXPECT_EQ(RoleDefCount(), 2u);
    // Only one member is in the party, although the spec holds four member records.
    EXPECT_EQ(gPartyCount, 1u);
    char name[8];
    // An 8-byte buffer cuts "Far Hills" to seven characters plus the terminator.
    EXPECT_EQ(FindMapName(90, name, sizeof name), 1);
    EXPECT_STREQ(name, "Far Hil");
    EXPECT_EQ(FindMapName(82, name, sizeof name), 1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(FindMapName(83, name, sizeof name), 0);
}

TEST_F(NewGameTest, ASecondNewGameStartsFromEmptyLists) {
    Write();
    ASSERT_EQ(NewGame(0), 1);
    // Adds item 3 and magic 41 on top of the first game. The second NewGame must rebuild the lists
    // from the spec alone: two items, list 1 empty, and exactly two spells in list 0.
    AddItem(&gInventory, 3, 1, kAddCount);
    AddMagic(1, 41);
    ASSERT_EQ(NewGame(0), 1);
    int items = 0;
    for (ItemRecord* n = gInventory; n; n = n->next) ++items;
    EXPECT_EQ(items, 2);
    EXPECT_EQ(gMagicLists[1], nullptr);
    EXPECT_EQ(gMagicLists[0]->next->next, nullptr);
}

TEST_F(NewGameTest, ABadStepTableIsReported) {
    // Twelve steps instead of 16: one box reports it, the table stays empty, and NewGame still
    // returns 1.
    spec.battleSteps.assign(12, 1);
    Write();
    size_t boxes = BoxCount();
    ASSERT_EQ(NewGame(0), 1);
    EXPECT_EQ(BoxCount(), boxes + 1);
    EXPECT_TRUE(gBattleSteps.empty());
}

TEST_F(NewGameTest, AnInstallWithoutTheTalkIconsShowsOneBoxAndTheGameStarts) {
    Write();
    // A system pack without the icons' entry: the icons have no picture.
    ASSERT_TRUE(WriteBytesToFile((install.Path() + "all_sys.act").c_str(), BuildActPack({})));
    // Makes the next NewGame load the empty pack just written.
    ResetActPacks();
    ASSERT_EQ(NewGame(0), 1);
    ASSERT_EQ(BoxCount(), 1u);
    EXPECT_EQ(HeadlessMessageBoxes()[0].caption, "Act Err(Misc:IconAct)");
    for (const ActRecord& icon : gFreeActs) EXPECT_EQ(icon.act, 0);  // nothing to step or draw
    // Play goes on: the party is set up and the opening talk waits.
    EXPECT_EQ(gTalkContext.guid, 7);
    EXPECT_NE(gInventory, nullptr);
}

TEST_F(NewGameTest, AnUnreadableImageGoesBackToTheTitle) {
    // No Write(), so there is no image to read. NewGame returns 0, shows one box, sets the menu
    // request and leaves gRoleDef null.
    size_t boxes = BoxCount();
    EXPECT_EQ(NewGame(1), 0);
    EXPECT_EQ(BoxCount(), boxes + 1);
    EXPECT_EQ(gMenuRequest, 0x80000003u);
    EXPECT_EQ(gRoleDef, nullptr);
}

TEST_F(NewGameTest, TablesOutsideTheImageReadAsEmpty) {
    Write();
    ASSERT_EQ(ReadMapsImage(), kMapsImageRead);
    EXPECT_TRUE(MapsTable(kTableBag).has(4));
    // Changes the bag table's 4-byte entry so it lies outside the image. The table then has no
    // entries, table 40 reads as empty too, and MiscInit leaves the bag empty.
    gMapsImage[4 * kTableBag] = 0xF0;
    gMapsImage[4 * kTableBag + 3] = 0x7F;
    EXPECT_FALSE(MapsTable(kTableBag).has(1));
    EXPECT_FALSE(MapsTable(40).has(1));
    MiscInit();
    EXPECT_EQ(gInventory, nullptr);
}

TEST_F(NewGameTest, NewRoleInitLeavesAnObjectBeyondTheMapWithoutACell) {
    // A 4 by 4 map. The role at x 144 is in cell column 9, past the width, so it gets cell index
    // -1 and loses bits 0xF00000.
    gMap.width = 4;
    gMap.height = 4;
    gMap.cells.assign(16, 0xF800);
    RoleRecord r{};
    r.x = 16 * 9;
    r.y = 16;
    r.flags = 0x8000 | 0x100 | 0xF00000;
    newRoleInit(&r);
    EXPECT_EQ(r.cellIndex, -1);
    EXPECT_EQ(r.flags, 0x8000u | 0x100);
    // Cell (1, 1) has index 1 * 4 + 1 = 5. Here the call sets 0x20000000 and 0xF00000 as well.
    r.x = 16;
    newRoleInit(&r);
    EXPECT_EQ(r.cellIndex, 5);
    EXPECT_EQ(r.flags, 0x8000u | 0x100 | 0x20000000 | 0xF00000);
    // gMap is global, so the next test must find it in its default state.
    gMap = MapData{};
}

TEST_F(NewGameTest, ThumbnailAndDirection) {
    // Each pixel holds x + 3y, so any value shows where it was read from. The 160 by 120 thumbnail
    // written to the start of the buffer takes every fourth pixel in each direction. Thumbnail
    // pixel (1, 0) reads source (4, 0) = 4, pixel (0, 1) reads (0, 4) = 12, and the last one reads
    // (636, 476).
    std::vector<uint16_t> screen(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen[size_t(y) * 640 + size_t(x)] = uint16_t(x + y * 3);
    ThumbnailFromScreen(screen.data());
    EXPECT_EQ(screen[1], 4);
    EXPECT_EQ(screen[160], 12);
    EXPECT_EQ(screen[160 * 119 + 159], 636 + 476 * 3);
    // Puts a 1 by 1 player at the origin so DirectionToPoint measures from there: a point far up
    // faces north, a point far left faces west.
    gPlayerRole = 0;
    gRole[0] = RoleRecord{};
    gRole[0].act.width = gRole[0].act.height = 1;
    EXPECT_EQ(DirectionToPoint(8, -100), kFaceN);
    EXPECT_EQ(DirectionToPoint(-100, 8), kFaceW);
}

// A game that filled every list, then released: LeakSanitizer checks that
// nothing of it is left. (The menus' share, the shop's stock and the slot
// previews, is the shell's release: NewGameSampleTest.)
TEST_F(NewGameTest, ReleaseAfterAFullGameLeavesNothing) {
    Write();
    ASSERT_EQ(OpenDataBases(), 1);
    ASSERT_EQ(NewGame(1), 1);
    AddCount(&gFameList1, 1, 1);
    AddCount(&gFameList2, 2, 1);
    AddCount(&gFameList3, 3, 1);
    AppendTalkHistory("said");
    AppendDialogNode(new DialogNode{});
    AddEventRect(1, 0, 0, 10, 10);
    gMap.width = gMap.height = 4;
    gMap.cells.assign(16, 0);
    AllocDrawOrder();
    // Role 1 lies inside TotalRole, so ReleaseGame frees its malloc'd text and its extra act.
    TotalRole = 2;
    gRole[1].text = static_cast<char*>(std::malloc(8));
    gRole[1].extraAct = new ActRecord{};
    InsertDrawOrder(&gRole[1], 0);
    EXPECT_EQ(ReleaseGame(), 1);
    EXPECT_EQ(gInventory, nullptr);
    EXPECT_EQ(gDialogList, nullptr);
    EXPECT_EQ(gTalkHistory, nullptr);
    EXPECT_EQ(gRole[1].text, nullptr);
    EXPECT_FALSE(RoleHandle.IsOpen());
    EXPECT_EQ(gPathData, nullptr);
    EXPECT_EQ(ReleaseGame(), 1);  // twice is harmless
}

// What the last game left in motion does not run on in the new one.
TEST_F(NewGameTest, ANewGameStartsWithNothingInMotion) {
    Write();
    // Claims a path slot for role 3 and company path 2 for role 4, then starts a shake, a play act
    // and a cursor offset. NewGame must free or zero every one of them.
    FreePathSlot()->role = 3;
    gCompanyPaths[2].role = 4;
    const int16_t shake[4] = {2, 2, -2, -2};
    SetShakeTable(shake, 4, 1);
    gPlayActLists[0].push_back(PlayActObject{});
    gMapCursor.offset = -20;
    ASSERT_EQ(NewGame(0), 1);
    EXPECT_EQ(FindPathSlot(3), nullptr);
    EXPECT_EQ(gCompanyPaths[2].role, kSlotFree);
    EXPECT_FALSE(ShakeRuns());
    EXPECT_TRUE(gPlayActLists[0].empty());
    EXPECT_EQ(gMapCursor.offset, 0);
}

TEST_F(NewGameTest, ResetPresentationEmptiesTheSceneLists) {
    gTObjList.push_back(FreeObject{});
    gRoleHeads.push_back(RoleHead{});
    gParticleLists.push_back(LineWipe{});
    gChimneys[0].puffs.push_back(SmokePuff{1, 2, 3, 4, 5});
    gWeather.fliers[1].x = 40;
    gScreenTint.rate[0] = 1.5f;
    AppendDialogNode(new DialogNode{});
    // Fliers go back to x 0x7FFFFFFF, not to zero. The tint rates and the dialog list are cleared
    // as well.
    EXPECT_EQ(ResetPresentation(), 0);
    EXPECT_TRUE(gTObjList.empty());
    EXPECT_TRUE(gRoleHeads.empty());
    EXPECT_TRUE(gParticleLists.empty());
    EXPECT_TRUE(gChimneys[0].puffs.empty());
    EXPECT_EQ(gWeather.fliers[1].x, 0x7FFFFFFF);
    EXPECT_EQ(gScreenTint.rate[0], 0.0f);
    EXPECT_EQ(gDialogList, nullptr);
}

// Both set-ups leave the two scale tables and the effect-object block as the
// effects expect them, whatever the game before left there.
TEST_F(NewGameTest, TheSetUpsFillTheEffectScaleTablesAndClearTheObjectBlock) {
    Write();
    ASSERT_EQ(ReadMapsImage(), kMapsImageRead);
    // Both set-ups run after the block is filled with 0xA5 bytes. Each scale word must come back
    // as two 16-bit halves of 1 (or of 4), and every object-state byte must be zero.
    for (auto setUp : {+[] { MiscInit(); }, +[] { ResetPresentation(); }}) {
        std::memset(&gEffectTables, 0xA5, sizeof gEffectTables);
        setUp();
        for (int i = 0; i < kEffectScaleWords; ++i) {
            EXPECT_EQ(gEffectTables.scaleOne[i], 0x00010001u) << i;
            EXPECT_EQ(gEffectTables.scaleFour[i], 0x00040004u) << i;
        }
        for (int i = 0; i < kEffectStateBytes; ++i) EXPECT_EQ(gEffectTables.objectState[i], 0) << i;
    }
}

// The definitions live in the image: reading it binds them, freeing it
// unbinds them (a later load must not read a freed block).
TEST_F(NewGameTest, TheRoleDefinitionsFollowTheImage) {
    Write();
    ASSERT_EQ(ReadMapsImage(), kMapsImageRead);
    EXPECT_EQ(RoleDefCount(), 2u);
    // The definitions point into the image block itself, which is why freeing the image must clear
    // gRoleDef.
    EXPECT_GE(gRoleDef, gMapsImage);
    FreeMapsImage();
    EXPECT_EQ(gRoleDef, nullptr);
    EXPECT_EQ(RoleDefCount(), 0u);
    EXPECT_EQ(FindRoleDef(1), -1);
}

} // namespace
