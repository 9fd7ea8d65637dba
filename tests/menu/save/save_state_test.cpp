#include "menu/save/save_state.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "draw/dialog_node.h"
#include "draw/display.h"
#include "draw/draw_kernel.h"
#include "draw/surface.h"
#include "media/music.h"
#include "platform/plat_audio.h"
#include "tests/menu/save/save_fixture.h"
#include "tools/save_writer.h"
#include "tools/snd_writer.h"
#include "world/role/dialog_setup.h"

namespace {

// Every list entry of a snapshot's bag and magic lists in the other order
// (the equipment slots hold one record each).
std::vector<std::vector<int>> BagAndMagicReversed(std::vector<std::vector<int>> lists) {
    for (size_t l = 0; l < 5; ++l) {
        std::vector<int>& list = lists[l];
        std::vector<int> reversed;
        for (size_t i = list.size(); i >= 3; i -= 3) reversed.insert(reversed.end(), list.begin() + long(i - 3), list.begin() + long(i));
        list = reversed;
    }
    return lists;
}

TEST_F(SaveGameTest, CollectWriteReadApplyRestoresTheSameState) {
    PlayAWhile();
    HeadlessAdvanceClock(5500);
    const std::vector<uint8_t> bytes = SavedBytes();
    gMemberStats[1].bonus[0] = 0; // worked out again from the equipment, never stored
    const GameSnapshot saved = TakeSnapshot();
    ASSERT_EQ(NewGame(0), 1); // another game runs when the file is loaded
    ASSERT_NE(TakeSnapshot().lists, saved.lists);
    const uint8_t* running = gMapsImage;

    ASSERT_TRUE(LoadSaveBytes(bytes.data(), bytes.size()).ok);
    const GameSnapshot loaded = TakeSnapshot();
    EXPECT_NE(loaded.mapsImagePointer, running); // a fresh image with the saved states in it
    const GameSnapshot& expected = saved;
    EXPECT_EQ(loaded.flags, expected.flags);
    EXPECT_EQ(loaded.mapsImage, expected.mapsImage);
    EXPECT_EQ(loaded.stats, expected.stats);
    EXPECT_EQ(loaded.names, expected.names);
    EXPECT_EQ(loaded.shake, expected.shake);
    EXPECT_EQ(loaded.texts, expected.texts);
    EXPECT_EQ(loaded.talkVar, expected.talkVar);
    EXPECT_EQ(loaded.words, expected.words);
    EXPECT_EQ(gPlayTime, 5u);
    EXPECT_EQ(GetCount(&gFameList1, 11), 2);
    EXPECT_EQ(GetCount(&gFameList2, 33), 5); // Fame.dat read back
    // The map starts at the player's saved cell.
    EXPECT_EQ(gStartRecord.map, 81);
}

// A load puts each learned magic and each bag record at the front of its
// list, so the bag and the magic lists come back in the other order; saved
// and loaded again, they are back in the order they had.
TEST_F(SaveGameTest, SavingThenLoadingTwiceReversesAndRestoresTheListsOrder) {
    PlayAWhile();
    const std::vector<uint8_t> first = SavedBytes();
    const std::vector<std::vector<int>> played = TakeSnapshot().lists;
    ASSERT_EQ(played[0], (std::vector<int>{1, 9, 0, 2, 4, 3, 3, 2, 0})); // the bag: 1, 2 (with a second count), 3
    ASSERT_EQ(played[2], (std::vector<int>{42, 1, 0, 40, 1, 0}));        // member 1's magic

    ASSERT_TRUE(LoadSaveBytes(first.data(), first.size()).ok);
    EXPECT_EQ(TakeSnapshot().lists, BagAndMagicReversed(played));
    EXPECT_EQ(ListOf(gInventory), (std::vector<int>{3, 2, 0, 2, 4, 3, 1, 9, 0}));

    const std::vector<uint8_t> second = SavedBytes();
    ASSERT_EQ(NewGame(0), 1);
    ASSERT_TRUE(LoadSaveBytes(second.data(), second.size()).ok);
    EXPECT_EQ(TakeSnapshot().lists, played);
}

// A save that holds an object id the tables do not know loads: the box says
// which, the equipment slot holds the placeholder and an unknown magic or
// bag entry is left out; the rest of the game is there and its map starts,
// and the game saves again.
TEST_F(SaveGameTest, AnUnknownObjectIdLoadsWithABoxAndWithoutIt) {
    PlayAWhile();
    SaveImage image;
    CollectSaveImage(&image);
    // "Loading items", "Loading magic", "Add item".
    const std::string itemCaption = "\xB8\xFC\xA4\x4A\xB9\x44\xA8\xE3";
    const std::string magicCaption = "\xB8\xFC\xA4\x4A\xAA\x6B\xB3\x4E";
    const std::string addCaption = "\xBC\x57\xA5\x5B\xB9\x44\xA8\xE3";
    struct Case {
        const char* name;
        void (*change)(SaveImage*);
        std::string caption, text;
        size_t list;               // the snapshot list the unknown id would be in
        std::vector<int> expected; // that list after the load
    };
    const Case cases[] = {
        {"equipment", [](SaveImage* im) { im->main.equip[9] = 777; }, itemCaption,
         "\xA6\xEC\xB8\x6D(9)\xB8\xCB\xB3\xC6\xA4\x46\xA8\x53\xA6\xB3\xA9\x77\xB8\x71\xAA\xBA\xAA\xAB\xAB\x7E"
         "\xB8\xB9\xBD\x58(777)",
         5 + 9, {kPlaceholderItem, 1, 0}},
        {"magic", [](SaveImage* im) { im->main.magic[2] = {41, 778, 42}; }, magicCaption,
         "\xA8\xA4\xA6\xE2(2)\xBE\xD6\xA6\xB3\xA5\xBC\xA9\x77\xB8\x71\xAA\xBA\xAA\x6B\xB3\x4E(778)", 3,
         {42, 1, 0, 41, 1, 0}},
        {"bag", [](SaveImage* im) { im->main.bag = {{1, 4}, {779, 1}}; }, addCaption,
         "\xA8\x53\xA6\xB3\xA9\x77\xB8\x71\xAA\xAB\xAB\x7E\xB8\xB9\xBD\x58(779)", 0, {1, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessReset();
        SaveImage changed = image;
        c.change(&changed);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeSave(changed, &bytes).ok);
        ASSERT_EQ(NewGame(0), 1);
        gStartRecord = StartRecord{};
        const SaveResult r = LoadSaveBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(r.ok) << r.text;
        ASSERT_EQ(HeadlessMessageBoxes().size(), 1u);
        EXPECT_EQ(HeadlessMessageBoxes()[0].caption, c.caption);
        EXPECT_EQ(HeadlessMessageBoxes()[0].text, c.text);
        EXPECT_EQ(TakeSnapshot().lists[c.list], c.expected);
        EXPECT_EQ(gTalkVar[5], 36u);          // the rest of the save is there
        EXPECT_EQ(gStartRecord.map, 81);      // and its map starts
        EXPECT_TRUE(WriteSaveSlot(6).ok);     // the game goes on and saves
    }
}

// The spirit slot is talk variable 2: a new game drops it, a loaded game
// brings it back with the talk variables and reads its spirit from
// "kyvghost.dat", which the save wrote.
TEST_F(SaveGameTest, ALoadedGameKeepsTheSpiritSlotAndItsSpirit) {
    PlayAWhile();
    gSpiritSlot = 4;  // the fire spirit, element 3
    InitSpirit(3);
    gSpirit.Field(68) = 123;  // fed since it came
    ASSERT_TRUE(WriteSaveSlot(2).ok);
    ASSERT_EQ(NewGame(0), 1);
    EXPECT_EQ(gSpiritSlot, 0u);
    ResetSpirit();
    ASSERT_TRUE(ReadSaveSlot(2).ok);
    EXPECT_EQ(gTalkVar[kTalkVarSpirit], 4u);
    EXPECT_EQ(gSpiritSlot, 4u);
    EXPECT_EQ(gSpirit.Field(kSpiritElementField), 3);
    EXPECT_EQ(gSpirit.Field(68), 123);
}

TEST_F(SaveGameTest, PlayTimeKeepsThePartOfASecondNotYetCounted) {
    StartPlayClock(100);
    for (int save = 0; save < 10; ++save) {
        HeadlessAdvanceClock(700);
        FoldPlayTime();
    }
    EXPECT_EQ(gPlayTime, 107u); // 7 s in ten saves 0.7 s apart
}

TEST_F(SaveGameTest, RefusedFilesLeaveTheRunningGameAsItWas) {
    PlayAWhile();
    const std::vector<uint8_t> good = SavedBytes();
    SaveImage image;
    ASSERT_TRUE(DecodeSave(good.data(), good.size(), &image).ok);
    const auto encoded = [](SaveImage im) {
        std::vector<uint8_t> out;
        EXPECT_TRUE(EncodeSave(im, &out).ok);
        return out;
    };
    SaveImage noSuchMap = image;
    noSuchMap.position.currentMap = 99;
    SaveImage badFame = image;
    badFame.fame.assign(12, 0xEE);
    std::vector<uint8_t> cutInBlock4(good.begin(), good.begin() + long(kSaveHeaderSize) + 200);
    std::vector<uint8_t> badRawSize = good;
    badRawSize[kSaveHeaderSize + 4] ^= 0x01; // block 1's raw size
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in the head", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"cut inside a block", cutInBlock4},
        {"cut one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"a byte too many", [&] { auto b = good; b.push_back(0); return b; }()},
        {"block 1 raw size", badRawSize},
        {"map not in the table", encoded(noSuchMap)},
        {"damaged fame lists", encoded(badFame)},
    };
    const GameSnapshot before = TakeSnapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveResult r = LoadSaveBytes(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.text.empty());
        EXPECT_EQ(TakeSnapshot(), before);
    }
    EXPECT_TRUE(HeadlessMessageBoxes().empty()); // the screen shows the one message
}

// A load that is taken first puts away what the running game shows: the
// dialogs and the scene's lists are emptied, one black frame is shown before
// the saved map starts, and the story's music fades out; a
// refused file changes none of it.
TEST_F(SaveGameTest, ALoadPutsAwayThePresentationAndShowsBlackFirst) {
    PlayAWhile();
    const std::vector<uint8_t> good = SavedBytes();
    ASSERT_EQ(gDisplay.InitDDraw("KYV3", kModeFullScreen, 640, 480, 16), 1);
    gBackBuffer = gDisplay.CreateOffSurface(640, 480);
    ASSERT_NE(gBackBuffer, nullptr);
    uint16_t* pixels = LockBackBuffer(gBackBuffer);
    ASSERT_NE(pixels, nullptr);
    for (int row = 0; row < 480; ++row) std::fill_n(pixels + row * gBackBuffer->pitch / 2, 640, uint16_t(0x1234));
    UnlockBackBuffer(gBackBuffer, pixels);
    gMusic.currentMode = 2;
    gMusic.requestedMode = 0;
    gPlayActLists[0].resize(2);
    gTObjList.resize(1);
    AppendDialogNode(new DialogNode{});
    // What was presented last when the saved map starts.
    static uint32_t presentsAtMapStart;
    static uint64_t frameAtMapStart;
    presentsAtMapStart = 0;
    gLoadSavedMap = [](uint32_t, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t) {
        presentsAtMapStart = HeadlessPresentCount();
        frameAtMapStart = HeadlessLastFrameHash();
    };

    const std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    EXPECT_FALSE(LoadSaveBytes(cut.data(), cut.size()).ok);
    EXPECT_EQ(HeadlessPresentCount(), 0u);
    EXPECT_NE(gDialogList, nullptr);
    EXPECT_EQ(gPlayActLists[0].size(), 2u);
    EXPECT_EQ(gTObjList.size(), 1u);
    EXPECT_EQ(gMusic.requestedMode, 0u);

    ASSERT_TRUE(LoadSaveBytes(good.data(), good.size()).ok);
    EXPECT_EQ(presentsAtMapStart, 1u);
    const std::vector<uint16_t> black(size_t(640) * 480, 0);
    EXPECT_EQ(frameAtMapStart, HeadlessHashPixels(black.data(), 640 * 2, 640, 480));
    EXPECT_EQ(gDialogList, nullptr);
    EXPECT_EQ(gDialogCount, 0u);
    EXPECT_TRUE(gPlayActLists[0].empty());
    EXPECT_TRUE(gTObjList.empty());
    EXPECT_EQ(gMusic.requestedMode, kMusicStop); // the story's music fades out
    FreeSurface(gBackBuffer);
    gBackBuffer = nullptr;
    ResetDisplay();
    gMusic.Reset();
}

// A load fades the story's music out over 15 frames and starts nothing in
// its place (the saved map's load chooses the map's music); music of the map
// plays on, for the map's load to keep or change.
TEST_F(SaveGameTest, ALoadFadesTheStorysMusicOutFirstAndLeavesTheMapsMusicToTheMap) {
    PlayAWhile();
    const std::vector<uint8_t> bytes = SavedBytes();
    const std::vector<uint8_t> wave = BuildWaveFile(ToneSamples(440, 5000, 22050, 2, 9000), 22050, 2);
    install.WriteFile("tune.wav", std::string(wave.begin(), wave.end()));
    const std::string tune = install.Path() + "tune.wav";
    const auto frame = [] {
        HeadlessAdvanceClock(35);
        gMusic.UpdateMusic();
        gStreamPlayer.UpdateStreams();
    };
    const struct {
        uint32_t mode;  // what plays when the game is loaded
        bool fades;
    } cases[] = {{2, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetMusic();
        ASSERT_TRUE(PlatAudioOpen(44100, 16, 2));
        gStreamPlayer.InitStreamPlayer(1);
        gMusic.UpdateMusic();  // out of the start-up stop
        gMusic.QueueTrack(tune.c_str(), 9, 0, c.mode);
        gMusic.PlayMusic(c.mode, 1, 1);
        frame();
        ASSERT_EQ(gMusic.currentMode, c.mode);
        ASSERT_EQ(gStreamPlayer.StreamVolume16(9), 127 * 16);

        ASSERT_TRUE(LoadSaveBytes(bytes.data(), bytes.size()).ok);
        for (int f = 0; f < 7; ++f) frame();
        const int half = gStreamPlayer.StreamVolume16(9);
        for (int f = 0; f < 7; ++f) frame();
        EXPECT_FALSE(gStreamPlayer.IsStreamDone(9)) << "14 frames after the load";
        for (int f = 0; f < 2; ++f) frame();
        if (c.fades) {
            EXPECT_GT(half, 0);
            EXPECT_LT(half, 127 * 16);
            EXPECT_TRUE(gStreamPlayer.IsStreamDone(9)) << "16 frames after the load";
            EXPECT_EQ(gMusic.currentMode, 0u);
        } else {
            EXPECT_EQ(gStreamPlayer.StreamVolume16(9), 127 * 16);
            EXPECT_EQ(gMusic.currentMode, 1u);
        }
    }
    ResetMusic();
}

// The map-effects option (story flag 72) is one of the saved flags: a load
// brings it back as it was saved.
TEST_F(SaveGameTest, TheMapEffectsOptionIsLoadedAsSaved) {
    PlayAWhile();
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        SetFlagTo(kFlagMapEffects, saved ? 1 : 0);
        const std::vector<uint8_t> bytes = SavedBytes();
        SetFlagTo(kFlagMapEffects, saved ? 0 : 1);
        ASSERT_TRUE(LoadSaveBytes(bytes.data(), bytes.size()).ok);
        EXPECT_EQ(IsFlag(kFlagMapEffects), saved ? 1 : 0);
    }
}

// The weather and view flags a save holds survive the map load that the
// load runs (which sets them from the map's record), and flag 10 is cleared
// whatever the file or the map left in it.
TEST_F(SaveGameTest, TheMapFlagsOfTheSaveOutliveItsMapLoad) {
    PlayAWhile();
    static bool mapSets;  // what the map load does to every flag below
    static const int kFlags[] = {5, 6, 7, 8, 19, 22, 10};
    gLoadSavedMap = [](uint32_t, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t) {
        for (int n : kFlags) mapSets ? SetFlag(n) : ClearFlag(n);
    };
    const struct {
        bool saved, mapSets;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved << c.mapSets);
        for (int n : kFlags) c.saved ? SetFlag(n) : ClearFlag(n);
        const std::vector<uint8_t> bytes = SavedBytes();
        for (int n : kFlags) c.saved ? ClearFlag(n) : SetFlag(n);  // the running game differs
        mapSets = c.mapSets;
        ASSERT_TRUE(LoadSaveBytes(bytes.data(), bytes.size()).ok);
        for (int n : {5, 6, 7, 8, 19, 22}) EXPECT_EQ(IsFlag(n), c.saved) << "flag " << n;
        EXPECT_FALSE(IsFlag(10));
    }
}

TEST_F(SaveGameTest, MissingMapsDatDuringALoadKeepsTheRunningImage) {
    PlayAWhile();
    const std::vector<uint8_t> bytes = SavedBytes();
    const GameSnapshot before = TakeSnapshot();
    ASSERT_EQ(unlink((install.Path() + "maps.dat").c_str()), 0);
    EXPECT_FALSE(LoadSaveBytes(bytes.data(), bytes.size()).ok);
    EXPECT_EQ(TakeSnapshot(), before);
}

TEST_F(SaveGameTest, AnOlderShorterFileLoadsWithNewGameValuesForTheRest) {
    PlayAWhile();
    SaveImage image;
    CollectSaveImage(&image);
    image.blockCount = 3;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeSave(image, &bytes).ok);
    ASSERT_TRUE(LoadSaveBytes(bytes.data(), bytes.size()).ok);
    EXPECT_TRUE(IsFlag(500));                 // block 1
    EXPECT_EQ(gTalkVar[0], 100u);             // a new game's silver
    EXPECT_EQ(ListOf(gInventory), (std::vector<int>{2, 1, 0, 1, 5, 0})); // the new game's bag
    EXPECT_EQ(gTravelRefusalText[0], 0);      // no text carried over
    EXPECT_EQ(gFlagCountdown, -1);
}

TEST_F(SaveGameTest, ObjectStatesAreMatchedByOccurrenceAndFixedOnesKeepTheMapValue) {
    PlayAWhile();
    SaveImage image;
    CollectSaveImage(&image);
    ASSERT_EQ(image.main.objectStates.size(), 3u);
    image.main.objectStates[2][4] = 0x99; // the fixed record: not restored
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeSave(image, &bytes).ok);
    ASSERT_EQ(NewGame(0), 1);
    ASSERT_TRUE(LoadSaveBytes(bytes.data(), bytes.size()).ok);
    SaveImage back;
    CollectSaveImage(&back);
    EXPECT_EQ(back.main.objectStates[0][4], 0x77);
    EXPECT_EQ(back.main.objectStates[1][4], 0x55); // not the first chest's state twice
    EXPECT_EQ(back.main.objectStates[2][4], 0);
}

TEST_F(SaveGameTest, SlotWriteFailureKeepsTheOldFileAndSaysWhy) {
    PlayAWhile();
    install.WriteFile("save/3.sav", "the old save");
    ASSERT_EQ(symlink("/dev/full", (install.Path() + "save/3.sav.tmp").c_str()), 0);
    const SaveResult r = WriteSaveSlot(3);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text.find("cannot write"), std::string::npos) << r.text;
    EXPECT_EQ(install.ReadFile("save/3.sav"), "the old save");
    // A good slot afterwards; it reads back through the game's loader.
    ASSERT_TRUE(WriteSaveSlot(4).ok);
    EXPECT_TRUE(ReadSaveSlot(4).ok);
    EXPECT_FALSE(ReadSaveSlot(3).ok);
}

TEST_F(SaveGameTest, FameFileHoldsTheSecondFameList) {
    AddCount(&gFameList2, 1, 3);
    AddCount(&gFameList2, 500, 9);
    ASSERT_TRUE(WriteFame(nullptr));
    EXPECT_EQ(install.ReadFile("Fame.dat"), std::string(reinterpret_cast<const char*>(BuildFameFile({{1, 3}, {500, 9}}).data()), 1024));
    FreeFameLists();
    ReadFame();
    EXPECT_EQ(GetCount(&gFameList2, 1), 3);
    EXPECT_EQ(GetCount(&gFameList2, 500), 9);
    for (int n = 1; n <= 500; ++n) ASSERT_NE(FindCount(&gFameList2, uint16_t(n)), nullptr) << n;  // every word set
    unlink((install.Path() + "Fame.dat").c_str());
    ReadFame();
    EXPECT_EQ(GetCount(&gFameList2, 1), 0);
}

// A fame file shorter than its 1,024 bytes keeps the counts it holds; the
// words it lacks count 0.
TEST_F(SaveGameTest, AShortFameFileKeepsTheCountsItHolds) {
    const std::vector<uint8_t> whole = BuildFameFile({{1, 3}, {250, 9}, {400, 7}});
    install.WriteFile("Fame.dat", std::string(whole.begin(), whole.begin() + 600)); // words 0..299
    AddCount(&gFameList2, 400, 2);
    ReadFame();
    EXPECT_EQ(GetCount(&gFameList2, 1), 3);
    EXPECT_EQ(GetCount(&gFameList2, 250), 9);
    EXPECT_EQ(GetCount(&gFameList2, 400), 0);
}

// Block 10 holds the shake table as it stands, from its first pair, whatever
// pair the running shake has reached; a load starts it from its first pair.
TEST_F(SaveGameTest, TheShakeTableIsSavedAsItStands) {
    PlayAWhile();
    const int16_t shake[] = {1, -1, 2, -2, 3, -3, int16_t(kShakeEnd)};
    SetShakeTable(shake, 7, 2);
    for (int f = 0; f < 3; ++f) StepScreenShake();  // on the second pair
    ASSERT_EQ(gShake.index, 2u);
    SaveImage image;
    CollectSaveImage(&image);
    std::vector<uint8_t> expected(128, 0xCF);
    for (size_t i = 0; i < 7; ++i) {
        expected[2 * i] = uint8_t(shake[i]);
        expected[2 * i + 1] = uint8_t(uint16_t(shake[i]) >> 8);
    }
    EXPECT_EQ(std::vector<uint8_t>(image.shake.table.begin(), image.shake.table.end()), expected);
    EXPECT_EQ(image.shake.interval, 2);
    EXPECT_EQ(image.shake.framesLeft, 1);
}

TEST_F(SaveGameTest, TheStampComesFromTheLocalTime) {
    PlayAWhile();
    PlatLocalTime t{};
    t.year = 2026;
    t.month = 12;
    t.day = 10;
    t.hour = 9;
    t.minute = 5;
    HeadlessSetLocalTime(t);
    SaveImage image;
    CollectSaveImage(&image);
    EXPECT_EQ(std::string(image.stamp.data(), kSaveStampSize), "202612100905");
}

} // namespace
