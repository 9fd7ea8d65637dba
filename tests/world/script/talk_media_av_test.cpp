// Talk instructions: sound, music, frame sequences and videos.
#include "tests/world/script/talk_media_test_util.h"
#include "tools/map_tables_writer.h"
#include "tools/sequence_writer.h"
#include "world/map/map_archive.h"
#include "world/map/map_load.h"

namespace {

// Fixture for the media instructions: it writes the music table and frame-sequence files into the
// temporary install, and the inherited helpers then run one instruction and report the step it
// returned.
class AvTest : public TalkMediaTest {
protected:
    // maps.dat with track names 1 "one.mp3", 2 "two.mp3" and map-music
    // records for maps 1 and 2.
    void WriteMusicImage() {
        // The track names are indexed from 0. Each record holds four words: the map, two tracks
        // and a mode. Map 1 plays tracks 1 and 2 in mode 1, and map 2 plays tracks 2 and 1 in mode
        // 2.
        MapsTables t;
        const std::vector<std::string> names = {"zero.mp3", "one.mp3", "two.mp3"};
        const std::vector<std::vector<uint16_t>> records = {{1, 1, 2, 1}, {2, 2, 1, 2}};
        t[kTableMusic] = MusicTable(0, names, records);
        // MusicTable takes a base position. The first build at 0 only puts the table into t so
        // that MapsTableAt can report where it lies, and the second build uses that position.
        t[kTableMusic] = MusicTable(MapsTableAt(t, kTableMusic), names, records);
        ASSERT_TRUE(WriteBytesToFile((install / "maps.dat").c_str(), BuildMapsFile(t)));
        // Loads the written file into gMapsImage, which mapmusic patches and FindMapMusicRecord
        // searches.
        ASSERT_EQ(ReadMapsImage(), kMapsImageRead);
    }
    void WriteSequence(const std::string& name, uint32_t frames) {
        SequenceData d;
        d.height = 8;
        // Each frame is one 16-pixel span whose value is the frame's index, so no two frames are
        // alike.
        for (uint32_t i = 0; i < frames; ++i) d.frames.push_back({{SolidSpan16(0, 16, uint16_t(i))}});
        install.MakeFolder("Video");
        ASSERT_TRUE(WriteBytesToFile((install / ("Video/" + name)).c_str(), BuildFrameSequence(d)));
    }
};

// Both sound forms end the frame, whether they take one operand or two.
TEST_F(AvTest, SoundEffectsYield) {
    EXPECT_EQ(Run("sfx 12"), TalkStep::kYield);
    EXPECT_EQ(Run("sfx2 12 99"), TalkStep::kYield);
}

// talkmusic with mode 6 (binary 110): the low two bits give repeat 2, and bit 2 (value 4) sets
// gMusicResume[0] to 1. The fade time that musicfade kind 2 stored is used up and drops back to 0.
TEST_F(AvTest, TalkMusicQueuesBothTracksOnTheStoryChannels) {
    WriteMusicImage();
    ASSERT_EQ(Run("musicfade 2 30"), TalkStep::kContinue);
    EXPECT_EQ(gTalkMachine.media.fadeTime, 30u);
    ASSERT_EQ(Run("talkmusic 1 2 6"), TalkStep::kContinue);
    EXPECT_EQ(gMusic.slots[1][0].name, std::string(gInstallPath) + "music\\one.mp3");
    EXPECT_EQ(gMusic.slots[1][1].name, std::string(gInstallPath) + "music\\two.mp3");
    EXPECT_EQ(gMusic.requestedMode, 2u);
    EXPECT_EQ(gMusic.repeat[1], 2u);  // mode & 3
    EXPECT_EQ(gMusicResume[0], 1u);   // mode bit 2
    EXPECT_EQ(gMusicResume[1], 1u);
    EXPECT_EQ(gMusicResume[2], 2u);
    EXPECT_EQ(gTalkMachine.media.fadeTime, 0u);
    // Track 9 has no name in the table, yet the instruction still continues. Mode 0 gives repeat 1
    // and clears the resume bit.
    ASSERT_EQ(Run("talkmusic 2 9 0"), TalkStep::kContinue);  // track 9 has no name
    EXPECT_EQ(gMusic.repeat[1], 1u);                          // 0 repeats
    EXPECT_EQ(gMusicResume[0], 0u);
    ASSERT_EQ(Run("musicfade 1 30"), TalkStep::kContinue);
    EXPECT_EQ(gTalkMachine.media.fadeTime, 0u);  // kind 1 keeps no time
    gMapMusic = {3, 1, 2};
    // mapmusicback hands the map's music back: it requests mode 1 and clears gMusicResume[1].
    ASSERT_EQ(Run("mapmusicback"), TalkStep::kContinue);
    EXPECT_EQ(gMusic.requestedMode, 1u);
    EXPECT_EQ(gMusic.repeat[0], 1u);  // map mode 3: the controller's default cycle
    EXPECT_EQ(gMusicResume[1], 0u);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

TEST_F(AvTest, MapMusicEntryTakesMapTracksAndMode) {
    WriteMusicImage();
    gCurrentMap = 2;
    gMapMusic = {};
    // The map operand 0xFFF0 takes the current map, here 2. Both the shown music and map 2's
    // record become tracks 7 and 8 in mode 3.
    ASSERT_EQ(Run("mapmusic 0xFFF0 7 8 3"), TalkStep::kContinue);
    EXPECT_EQ(gMapMusic.mode, 3u);
    EXPECT_EQ(gMapMusic.trackA, 7u);
    EXPECT_EQ(gMapMusic.trackB, 8u);
    uint32_t at = 0;
    ASSERT_TRUE(FindMapMusicRecord(2, &at));
    const uint16_t expected[4] = {2, 7, 8, 3};
    // Record words are read little-endian from the image, in the order map, track A, track B,
    // mode.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gMapsImage[at + 2 * i] | gMapsImage[at + 2 * i + 1] << 8, expected[i]);
    // Another map's record changes, the music of the map shown does not.
    ASSERT_EQ(Run("mapmusic 1 5 6 1"), TalkStep::kContinue);
    EXPECT_EQ(gMapMusic.trackA, 7u);
    ASSERT_TRUE(FindMapMusicRecord(1, &at));
    EXPECT_EQ(gMapsImage[at + 2], 5);
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
    // Map 9 has no music record, so the instruction shows one box but still continues.
    ASSERT_EQ(Run("mapmusic 9 5 6 1"), TalkStep::kContinue);
    EXPECT_EQ(HeadlessMessageBoxes().size(), 1u);
}

TEST_F(AvTest, MusicWaitPassesForSilenceAndForALoopingQueue) {
    // With nothing playing, waitmusic yields. It also yields for a looping stream, which would
    // otherwise never let the wait pass.
    EXPECT_EQ(Run("waitmusic"), TalkStep::kYield);
    gMusic.PlayMusic(2, 1, 0);  // looping: it never ends
    gMusic.current.kind = kTrackStream;
    gMusic.current.id = 77;
    EXPECT_EQ(Run("waitmusic"), TalkStep::kYield);
}

TEST_F(AvTest, ASequenceStartsOnlyWhenItsFileIsGood) {
    gFrameInterval = 35;
    // A missing file shows one box, leaves the pace at 35 and sets neither the sequence mode nor
    // the quit bit.
    EXPECT_EQ(Run("sequence \"missing.seq\""), TalkStep::kYield);
    EXPECT_EQ(HeadlessMessageBoxes().size(), 1u);
    EXPECT_FALSE(gFrameSequence.running);
    EXPECT_EQ(gFrameInterval, 35u);  // the pace stays
    EXPECT_EQ(gGameMode & (kModeFrameSequence | kModeQuit), 0u);
    // A failed start is passed at once by both waits.
    EXPECT_EQ(Run("waitsequence"), TalkStep::kContinue);
    EXPECT_EQ(Run("waitseqframe 5"), TalkStep::kContinue);

    WriteSequence("a.seq", 4);
    // A good file starts running at a pace of 70. A negative step means the letterbox closes
    // before frames show.
    EXPECT_EQ(Run("sequence \"a.seq\""), TalkStep::kYield);
    EXPECT_TRUE(gFrameSequence.running);
    EXPECT_EQ(gFrameInterval, 70u);
    EXPECT_NE(gGameMode & kModeFrameSequence, 0u);
    EXPECT_EQ(gGameMode & kModeQuit, 0u);  // never the quit bit
    EXPECT_LT(gFrameSequence.step, 0);      // the letterbox closes first
    EXPECT_EQ(gFrameSequence.mode & kSequenceFade, 0u);
    EXPECT_EQ(HeadlessMessageBoxes().size(), 1u);
}

// An installed sequence cut short anywhere, or with a frame that does not
// unpack, is refused with the one box; the talk's wait passes at once and
// the story goes on with the pace and the map archive as they were.
TEST_F(AvTest, ABrokenSequenceIsRefusedWithOneBoxAndTheTalkGoesOn) {
    SequenceData d;
    d.depth = 8;
    d.height = 8;
    // Four 8-bit frames, each filled with its own index. Two 768-byte palettes are placed at
    // frames 0 and 2.
    for (uint8_t i = 0; i < 4; ++i) d.frames.push_back({{{0, std::vector<uint8_t>(16, i)}}});
    d.palettes = {{0, std::vector<uint8_t>(768, 100)}, {2, std::vector<uint8_t>(768, 200)}};
    const std::vector<uint8_t> good = BuildFrameSequence(d);
    std::vector<uint8_t> unpackable = good;
    // Bytes 40 to 51 are overwritten with 0xFF so that the first frame's block cannot unpack.
    for (size_t i = 40; i < 52; ++i) unpackable[i] = 0xFF;  // the first frame's block
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"in the head", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"in the frames", std::vector<uint8_t>(good.begin(), good.begin() + 70)},
        {"in the palettes", std::vector<uint8_t>(good.begin(), good.end() - 700)},
        {"in the palette list", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"a frame that does not unpack", unpackable},
    };
    install.MakeFolder("Video");
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const size_t before = HeadlessMessageBoxes().size();
        gFrameInterval = 35;
        ASSERT_TRUE(WriteBytesToFile((install / "Video/cut.seq").c_str(), bytes));
        EXPECT_EQ(Run("sequence \"cut.seq\""), TalkStep::kYield);
        ASSERT_EQ(HeadlessMessageBoxes().size(), before + 1);
        EXPECT_EQ(HeadlessMessageBoxes().back().caption, "MAni Open Failure!");
        EXPECT_FALSE(gFrameSequence.running);
        EXPECT_EQ(gGameMode & kModeFrameSequence, 0u);
        EXPECT_EQ(gFrameInterval, 35u);
        EXPECT_EQ(Run("waitsequence"), TalkStep::kContinue);
        EXPECT_EQ(Run("waitseqframe 2"), TalkStep::kContinue);
        // Neither wait adds a second box: only the failed start reports.
        EXPECT_EQ(HeadlessMessageBoxes().size(), before + 1);
    }
    // The whole file plays.
    ASSERT_TRUE(WriteBytesToFile((install / "Video/cut.seq").c_str(), good));
    EXPECT_EQ(Run("sequence \"cut.seq\""), TalkStep::kYield);
    EXPECT_TRUE(gFrameSequence.running);
}

TEST_F(AvTest, SequenceOptions) {
    WriteSequence("b.seq", 4);
    EXPECT_EQ(Run("sequence \"%*b.seq\""), TalkStep::kYield);
    ASSERT_TRUE(gFrameSequence.running);
    EXPECT_EQ(gFrameSequence.step, 0);  // '%': no closing letterbox
    EXPECT_NE(gFrameSequence.mode & kSequenceFade, 0u);
    StopFrameSequence();
    EXPECT_EQ(Run("sequence \"*b.seq\""), TalkStep::kYield);
    EXPECT_LT(gFrameSequence.step, 0);
    EXPECT_NE(gFrameSequence.mode & kSequenceFade, 0u);
    EXPECT_EQ(Run("seqflagon"), TalkStep::kContinue);
    EXPECT_NE(gFrameSequence.mode & kSequenceHold, 0u);
    EXPECT_EQ(Run("seqflagoff"), TalkStep::kYield);
    EXPECT_EQ(gFrameSequence.mode & kSequenceHold, 0u);
    EXPECT_EQ(Run("seqframe 3"), TalkStep::kYield);
    EXPECT_EQ(gFrameSequence.frame, 3u);
    // At frame 3, waiting for frame 2 continues, but waiting for frame 3 still waits, so the wait
    // passes only once the shown frame is past the target.
    EXPECT_EQ(Run("waitseqframe 2"), TalkStep::kContinue);
    EXPECT_EQ(Run("waitseqframe 3"), TalkStep::kWait);
}

TEST_F(AvTest, AfterKeepClosedTheArchiveStaysClosedAndTheSwitchClears) {
    // The switch is set here and then consumed by the next waitsequence.
    EXPECT_EQ(Run("keeplmfclosed"), TalkStep::kContinue);
    EXPECT_TRUE(gTalkMachine.media.keepLmfClosed);
    gFrameInterval = 70;
    // With no sequence running, the wait continues. It leaves the archive closed, clears the
    // switch and restores the pace from 70 to kFrameMs.
    EXPECT_EQ(Run("waitsequence"), TalkStep::kContinue);
    EXPECT_FALSE(gLmfFile.IsOpen());
    EXPECT_FALSE(gTalkMachine.media.keepLmfClosed);
    EXPECT_EQ(gFrameInterval, kFrameMs);
}

TEST_F(AvTest, AHeldSequenceEndsTheWaitAndStops) {
    WriteSequence("c.seq", 4);
    ASSERT_EQ(Run("sequence \"c.seq\""), TalkStep::kYield);
    ASSERT_EQ(Run("seqflagon"), TalkStep::kContinue);
    ASSERT_TRUE(Load("waitsequence"));
    TalkStep last = TalkStep::kWait;
    // A held sequence never reaches its end, so the wait ends by the stall limit within
    // kTalkStallFrames + 1 frames. It then stops the sequence and restores the pace.
    EXPECT_LE(RunUntilDone(0, 5000, &last), int(kTalkStallFrames) + 1);
    EXPECT_EQ(last, TalkStep::kContinue);
    EXPECT_FALSE(gFrameSequence.running);
    EXPECT_EQ(gGameMode & kModeFrameSequence, 0u);
    EXPECT_EQ(gFrameInterval, kFrameMs);
}

TEST_F(AvTest, ASequenceFrameWaitThatSeesNoProgressEnds) {
    WriteSequence("d.seq", 40);
    ASSERT_EQ(Run("sequence \"d.seq\""), TalkStep::kYield);
    ASSERT_TRUE(Load("waitseqframe 30"));
    // Nothing advances the sequence here, so frame 30 is never reached, and the stall limit ends
    // the wait.
    EXPECT_LE(RunUntilDone(0, 5000), int(kTalkStallFrames) + 1);
}

TEST_F(AvTest, VideoWaitsEndWhenTheVideoIsOver) {
    // The frame does not run while a video plays: the talk meets the cue
    // after the video's end, with the frame number at -1.
    install.MakeFolder("Video");
    ASSERT_TRUE(Load("video \"none.avi\"\nwaitvideoframe 40 1 2\nwaitvideo"));
    // The video instruction yields while the video starts. StopVideo then sets the frame number to
    // -1.
    EXPECT_EQ(RunTalkInstrAt(0), TalkStep::kYield);
    StopVideo();
    EXPECT_EQ(GetVideoFrame(), -1);
    // The cue, waitvideoframe, starts right after the video instruction. Its 8 bytes place
    // waitvideo at cue + 8.
    const uint32_t cue = TalkInstrLength(gTalkMachine.window, kTalkWindowBytes, 0);
    EXPECT_EQ(RunTalkInstrAt(cue), TalkStep::kContinue);
    EXPECT_EQ(RunTalkInstrAt(cue + 8), TalkStep::kContinue);
    EXPECT_EQ(Run("waitvideoframe 0 0 0"), TalkStep::kContinue);
}

// The oldvideo instruction fails the talk and shows exactly one box.
TEST_F(AvTest, TheWithdrawnVideoInstructionFailsWithOneBox) {
    EXPECT_EQ(Run("oldvideo"), TalkStep::kFail);
    EXPECT_EQ(HeadlessMessageBoxes().size(), 1u);
}

} // namespace
