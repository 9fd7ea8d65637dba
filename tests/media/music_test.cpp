/*
 * Drives the music service and the stream player through a headless audio platform, one simulated
 * game frame at a time. Tracks are queued into slots indexed by mode and channel. PlayMusic then
 * picks a mode, a repeat flag and a fade length in frames. Each Frame advances the clock and then
 * updates music, sound bank and streams, in that order. Results are read from the stream player's
 * newest stream id, its busy count and per-stream volumes, so a track counts as started when that
 * id changes. SetUp opens a 44100 Hz 16-bit stereo output and a stream player before any test
 * queues music.
 */
#include "media/music.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/bytes.h"
#include "media_fixture.h"
#include "platform/plat_audio.h"
#include "tools/media_writer.h"
#include "tools/snd_writer.h"

namespace {

class MusicTest : public MediaTest {
protected:
    // The stream player is given driver 1 only after the platform output is open;
    // NothingPlaysWithoutADevice later restarts it with driver 0 to take the device away.
    void SetUp() override {
        MediaTest::SetUp();
        ASSERT_TRUE(PlatAudioOpen(44100, 16, 2));
        gStreamPlayer.InitStreamPlayer(1);
        gMusic.UpdateMusic(); // the first update leaves the start-up stop state
    }

    // A wave file of ms milliseconds; returns its path.
    std::string Track(const std::string& name, int ms) {
        // Writes the tone as a 22050 Hz two-channel wave under name in the test folder; the
        // returned path is what QueueTrack and OpenStream take.
        Put(name, BuildWaveFile(ToneSamples(440, ms, 22050, 2, 9000), 22050, 2));
        return Path(name);
    }

    // One game frame of the audio service.
    void Frame(uint32_t ms = 35) {
        // The clock moves before the updates. Music is updated before streams, so a stream that
        // ends in UpdateStreams is noticed by the music only on the next Frame. That is why
        // several tests step one extra frame before checking the next slot.
        HeadlessAdvanceClock(ms);
        gMusic.UpdateMusic();
        gSoundBank.UpdateSounds();
        gStreamPlayer.UpdateStreams();
    }

    // Runs frames for ms and lists the track ids that started, in order.
    std::vector<uint32_t> Started(int ms) {
        std::vector<uint32_t> ids;
        uint32_t last = gStreamPlayer.GetFirstStreamId();
        // Steps in 35 ms frames, so Started(2000) runs 58 frames (t = 0, 35, ..., 1995).
        for (int t = 0; t < ms; t += 35) {
            Frame();
            uint32_t now = gStreamPlayer.GetFirstStreamId();
            // An id is recorded only when it is non-zero and differs from the previous frame's. A
            // lone track replaying under the same id therefore counts again only if a frame with
            // no stream, reading 0, falls between plays.
            if (now != 0 && now != last) ids.push_back(now);
            last = now;
        }
        return ids;
    }
};

// The kind comes from the lower-case letters mp3, wav or xmi anywhere in the path, not just at its
// end, and stream letters win over xmi: wav.d\\battle.xmi is a stream because of its folder.
// Upper- or mixed-case extensions, an unknown extension, the empty string and null all give
// kTrackNone.
TEST_F(MusicTest, TrackKindByTheLettersAnywhereInTheName) {
    const struct {
        const char* name;
        uint32_t kind;
    } cases[] = {
        {"C:\\Game\\music\\m01.mp3", kTrackStream},
        {"music\\intro.wav", kTrackStream},
        {"music\\battle.xmi", kTrackSequence},
        {"music\\m01.mp3.bak", kTrackStream},
        {"mp3\\notes.txt", kTrackStream},
        {"wav.d\\battle.xmi", kTrackStream},
        {"music\\M01.MP3", kTrackNone},
        {"music\\intro.Wav", kTrackNone},
        {"music\\battle.XMI", kTrackNone},
        {"music\\m01.ogg", kTrackNone},
        {"", kTrackNone},
        {nullptr, kTrackNone},
    };
    for (const auto& c : cases) EXPECT_EQ(TrackKind(c.name), c.kind) << (c.name ? c.name : "(null)");
}

TEST_F(MusicTest, ATrackNamedInCapitalsIsNeverPlayed) {
    // The same playable file under two names: only the one written in small
    // letters sounds; the map's mode then passes over the other slot. The
    // names are taken from the test's folder, so that letters in the folder's
    // own path play no part.
    Track("m01.wav", 3000);
    Track("M02.WAV", 3000);
    const std::filesystem::path before = std::filesystem::current_path();
    // Moving into the folder lets the tracks be queued by bare relative names; the previous
    // directory is put back before the last checks.
    std::filesystem::current_path(Folder());
    gMusic.QueueTrack("m01.wav", 5, 0, 1);
    gMusic.QueueTrack("M02.WAV", 6, 1, 1);
    // slots is indexed by mode minus one and then by channel, so mode 1 channel 1 is slots[0][1];
    // the capitalised name is stored there with no playable kind.
    EXPECT_EQ(gMusic.slots[0][1].kind, kTrackNone);
    gMusic.PlayMusic(1, 2, 1);
    Frame();
    // Repeat flag 2 plays the mode's slots once in order, so the first frame starts slot 0's id 5.
    EXPECT_EQ(gStreamPlayer.GetFirstStreamId(), 5u);
    gMusic.ClearTracks(1);
    gMusic.QueueTrack("M02.WAV", 6, 0, 1);
    gMusic.PlayMusic(1, 2, 1);
    // With only the capitalised track queued, twenty frames start nothing. IsStreamDone answers
    // true for an id that never opened, as 6 never did.
    for (int f = 0; f < 20; ++f) Frame();
    std::filesystem::current_path(before);
    EXPECT_EQ(gStreamPlayer.BusyCount(), 0);
    EXPECT_TRUE(gStreamPlayer.IsStreamDone(6));
}

// An id of 0, a channel outside 0 and 1, or a mode outside 1 to 3 is dropped without touching any
// slot.
TEST_F(MusicTest, QueueTrackRefusesBadIdChannelOrMode) {
    const struct {
        uint32_t id;
        int channel;
        uint32_t mode;
    } cases[] = {{0, 0, 1}, {5, 2, 1}, {5, -1, 1}, {5, 0, 0}, {5, 0, 4}};
    for (const auto& c : cases) gMusic.QueueTrack("a.mp3", c.id, c.channel, c.mode);
    for (auto& mode : gMusic.slots) {
        for (auto& slot : mode) EXPECT_EQ(slot.id, 0u);
    }
    // A valid slot given a name of no known kind still records its id, but with kTrackNone and an
    // empty name.
    gMusic.QueueTrack("a.txt", 7, 1, 3);
    EXPECT_EQ(gMusic.slots[2][1].id, 7u);
    EXPECT_EQ(gMusic.slots[2][1].kind, kTrackNone);
    EXPECT_TRUE(gMusic.slots[2][1].name.empty());
}

TEST_F(MusicTest, ModeSwitchWaitsForTheFade) {
    gMusic.QueueTrack(Track("map.wav", 3000).c_str(), 11, 0, 1);
    gMusic.QueueTrack(Track("story.wav", 3000).c_str(), 22, 0, 2);
    gMusic.PlayMusic(1, 1, 1);
    Frame();
    ASSERT_EQ(gStreamPlayer.GetFirstStreamId(), 11u);

    // The fade is 15 frames. For frames 1 to 14 the old mode keeps playing, stream 11's volume
    // falls every frame, and 22 is not opened. Frame 15 closes 11, and frame 16 switches
    // currentMode and opens 22.
    gMusic.PlayMusic(2, 1, 15);
    // StreamVolume16 reads the volume scaled by 16, as VolumesAreClamped shows with 127 reading
    // 2032.
    int lastVolume = gStreamPlayer.StreamVolume16(11);
    for (int f = 1; f <= 14; ++f) {
        Frame();
        EXPECT_FALSE(gStreamPlayer.IsStreamDone(11)) << f;
        EXPECT_TRUE(gStreamPlayer.IsStreamDone(22)) << f;
        EXPECT_LT(gStreamPlayer.StreamVolume16(11), lastVolume);
        lastVolume = gStreamPlayer.StreamVolume16(11);
        EXPECT_EQ(gMusic.currentMode, 1u);
    }
    Frame();
    EXPECT_TRUE(gStreamPlayer.IsStreamDone(11));
    EXPECT_TRUE(gStreamPlayer.IsStreamDone(22));
    Frame();
    EXPECT_EQ(gMusic.currentMode, 2u);
    EXPECT_EQ(gStreamPlayer.GetFirstStreamId(), 22u);
}

// Two 200 ms tracks with repeat flag 2 each start once, in slot order; the mode then ends with no
// stream busy.
TEST_F(MusicTest, RepeatOncePlaysEachSlotThenStaysSilent) {
    gMusic.QueueTrack(Track("a.wav", 200).c_str(), 1, 0, 1);
    gMusic.QueueTrack(Track("b.wav", 200).c_str(), 2, 1, 1);
    gMusic.PlayMusic(1, 2, 1);
    EXPECT_EQ(Started(2000), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(gStreamPlayer.BusyCount(), 0);
    EXPECT_TRUE(gMusic.IsMusicTrackDone());
}

TEST_F(MusicTest, RepeatCycleReplaysALoneTrack) {
    gMusic.QueueTrack(Track("a.wav", 200).c_str(), 3, 0, 1);
    gMusic.PlayMusic(1, 7, 1); // an unknown repeat flag cycles
    // The unknown flag is stored as 1 in repeat, which is indexed by mode minus one.
    EXPECT_EQ(gMusic.repeat[0], 1u);
    // Started(1000) runs 29 frames of 35 ms. A cycle is about eight frames: six for the 200 ms of
    // sound plus the two extra frames the message names. That fits four starts.
    EXPECT_EQ(Started(1000).size(), 4u) << "200 ms track, a frame to finish and one to pass the empty slot";
}

TEST_F(MusicTest, StopModeFadesOutAndStaysSilent) {
    gMusic.QueueTrack(Track("a.wav", 3000).c_str(), 3, 0, 1);
    gMusic.PlayMusic(1, 1, 1);
    Frame();
    // kMusicStop fades the current mode over 15 frames. Stream 3 still sounds after 14 of them;
    // two frames later currentMode reads 0, and nothing starts again for 4 s.
    gMusic.PlayMusic(kMusicStop, 1, 15);
    for (int f = 0; f < 14; ++f) Frame();
    EXPECT_FALSE(gStreamPlayer.IsStreamDone(3));
    Frame();
    Frame();
    EXPECT_EQ(gMusic.currentMode, 0u);
    EXPECT_EQ(Started(4000).size(), 0u);
}

// The player holds two streams at once. A repeated id, a third stream and id 0 are each refused
// with 0, and GetFirstStreamId names the most recently opened stream.
TEST_F(MusicTest, AThirdStreamIsRefused) {
    std::string a = Track("a.wav", 2000), b = Track("b.wav", 2000), c = Track("c.wav", 2000);
    EXPECT_EQ(gStreamPlayer.OpenStream(a.c_str(), 1, 127, 1), 1u);
    EXPECT_EQ(gStreamPlayer.OpenStream(a.c_str(), 1, 127, 1), 0u) << "an id plays once";
    EXPECT_EQ(gStreamPlayer.OpenStream(b.c_str(), 2, 127, 1), 2u);
    EXPECT_EQ(gStreamPlayer.OpenStream(c.c_str(), 3, 127, 1), 0u);
    EXPECT_EQ(gStreamPlayer.OpenStream(c.c_str(), 0, 127, 1), 0u);
    EXPECT_EQ(gStreamPlayer.BusyCount(), 2);
    EXPECT_EQ(gStreamPlayer.GetFirstStreamId(), 2u) << "the newest first";
}

// Volumes are clamped to 0..127 when applied, so -5 opens at 0. SetMusicVolume keeps the raw 200
// as masterVolume but raises the open stream to 127. SetStreamVolume returns the volume it set, or
// -1 for an id with no stream.
TEST_F(MusicTest, VolumesAreClamped) {
    std::string a = Track("a.wav", 2000);
    gStreamPlayer.OpenStream(a.c_str(), 1, -5, 1);
    EXPECT_EQ(PlatStreamVolume(gStreamPlayer.StreamOf(1)), 0);
    gMusic.SetMusicVolume(200);
    EXPECT_EQ(gMusic.masterVolume, 200);
    EXPECT_EQ(PlatStreamVolume(gStreamPlayer.StreamOf(1)), 127);
    EXPECT_EQ(gStreamPlayer.StreamVolume16(1), 127 * 16);
    EXPECT_EQ(gStreamPlayer.SetStreamVolume(1, 60), 60);
    EXPECT_EQ(gStreamPlayer.SetStreamVolume(9, 60), -1);
}

// FadeOutStream answers 1 for an open id and 0 for one with no stream. A zero-frame fade closes
// the stream at the next UpdateStreams, with no Frame needed.
TEST_F(MusicTest, FadeOverNoFramesSilencesAtTheNextUpdate) {
    std::string a = Track("a.wav", 2000);
    gStreamPlayer.OpenStream(a.c_str(), 1, 127, 1);
    EXPECT_EQ(gStreamPlayer.FadeOutStream(1, 0), 1u);
    EXPECT_EQ(gStreamPlayer.FadeOutStream(2, 5), 0u);
    gStreamPlayer.UpdateStreams();
    EXPECT_TRUE(gStreamPlayer.IsStreamDone(1));
}

// A stream the platform reports broken is closed on the next frame, and the frame after that moves
// the music on to slot 1's track.
TEST_F(MusicTest, BrokenStreamIsClosedAndTheMusicGoesOn) {
    gMusic.QueueTrack(Track("a.wav", 3000).c_str(), 1, 0, 1);
    gMusic.QueueTrack(Track("b.wav", 3000).c_str(), 2, 1, 1);
    gMusic.PlayMusic(1, 1, 1);
    Frame();
    ASSERT_EQ(gStreamPlayer.GetFirstStreamId(), 1u);
    HeadlessAudioBreakStream(gStreamPlayer.StreamOf(1));
    Frame();
    EXPECT_TRUE(gStreamPlayer.IsStreamDone(1));
    Frame();
    EXPECT_EQ(gStreamPlayer.GetFirstStreamId(), 2u);
}

// A file that does not exist leaves the slot done with LastError set, and the next frame tries the
// following slot.
TEST_F(MusicTest, MissingFileIsPassedOver) {
    gMusic.QueueTrack(Path("none.mp3").c_str(), 1, 0, 1);
    gMusic.QueueTrack(Track("b.wav", 3000).c_str(), 2, 1, 1);
    gMusic.PlayMusic(1, 1, 1);
    Frame();
    EXPECT_EQ(gStreamPlayer.BusyCount(), 0);
    EXPECT_TRUE(gMusic.IsMusicTrackDone());
    EXPECT_NE(std::string(gStreamPlayer.LastError()), "");
    Frame();
    EXPECT_EQ(gStreamPlayer.GetFirstStreamId(), 2u);
}

TEST_F(MusicTest, GarbageAndTruncatedFilesDoNotHoldTheMusicUp) {
    std::vector<uint8_t> garbage(4000);
    // Fills the file with a repeating byte pattern that is not an mp3 stream.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 131 + 7);
    Put("garbage.mp3", garbage);
    // The cut below keeps 22050 * 4 / 5 = 17640 data bytes after the 44-byte head, which at 22050
    // four-byte frames a second is 200 ms.
    std::vector<uint8_t> wave = BuildWaveFile(ToneSamples(440, 3000, 22050, 2, 9000), 22050, 2);
    wave.resize(44 + 22050 * 4 / 5); // 200 ms of the 3 s the head promises
    Put("cut.wav", wave);
    gMusic.QueueTrack(Path("garbage.mp3").c_str(), 1, 0, 1);
    gMusic.QueueTrack(Path("cut.wav").c_str(), 2, 1, 1);
    gMusic.PlayMusic(1, 2, 1);
    // Only the truncated track ever becomes the first stream; the garbage slot is passed over, and
    // the short file lets the mode end within the second.
    EXPECT_EQ(Started(1000), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(gMusic.IsMusicTrackDone());
}

TEST_F(MusicTest, TrackWithABrokenRateIsPassedOver) {
    std::vector<uint8_t> slow = BuildWaveFile(ToneSamples(440, 500, 22050, 2, 9000), 22050, 2);
    // Offsets 24 and 28 of a wave file hold the sample rate and byte rate. A rate of 10 a second
    // is refused, so nothing is busy after the first frame and slot 1 starts on the second.
    ByteWriter w(slow);
    w.putU32At(24, 10);     // samples a second
    w.putU32At(28, 10 * 4); // bytes a second
    Put("slow.wav", slow);
    gMusic.QueueTrack(Path("slow.wav").c_str(), 1, 0, 1);
    gMusic.QueueTrack(Track("b.wav", 3000).c_str(), 2, 1, 1);
    gMusic.PlayMusic(1, 1, 1);
    Frame();
    EXPECT_EQ(gStreamPlayer.BusyCount(), 0);
    Frame();
    EXPECT_EQ(gStreamPlayer.GetFirstStreamId(), 2u);
}

// The sequence file need not exist: the track is classed kTrackSequence, opens no stream, and
// reads done after one frame.
TEST_F(MusicTest, SequenceTrackEndsAtOnce) {
    gMusic.QueueTrack("music\\battle.xmi", 5, 0, 3);
    gMusic.PlayMusic(3, 2, 1);
    Frame();
    EXPECT_EQ(gMusic.current.kind, kTrackSequence);
    EXPECT_TRUE(gMusic.IsMusicTrackDone());
    EXPECT_EQ(gStreamPlayer.BusyCount(), 0);
}

// Skipped where no encoder exists. A 500 ms mp3 starts on the first frame and is audible by the
// second; 20 more frames (700 ms) see it done.
TEST_F(MusicTest, Mp3TrackPlays) {
    if (!CanWriteMp3()) GTEST_SKIP() << "no mp3 encoder on this machine";
    std::string error;
    ASSERT_TRUE(WriteMp3File(Path("m01.mp3"), ToneSamples(330, 500, 44100, 2, 9000), 44100, 2, &error)) << error;
    gMusic.QueueTrack(Path("m01.mp3").c_str(), 9, 0, 1);
    gMusic.PlayMusic(1, 2, 1);
    Frame();
    ASSERT_EQ(gStreamPlayer.GetFirstStreamId(), 9u);
    Frame();
    EXPECT_GT(HeadlessAudioTakePeak(), 1000);
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_TRUE(gMusic.IsMusicTrackDone());
}

// A process that ends with music and a sound playing, without shutting the
// players down, ends cleanly: their destructors leave the platform alone, and
// the mixer is closed at exit before its own storage goes (a stream was once
// closed at exit through the already destroyed mixer).
TEST_F(MusicTest, AProcessEndingWithMusicPlayingEndsCleanly) {
    const std::string track = Track("a.wav", 3000);
    Put("all.snd", BuildSoundPack({{1, BuildWaveFile(ToneSamples(330, 3000, 22050, 2, 9000), 22050, 2),
                                    kSoundKindWholeFile}}));
    // EXPECT_EXIT runs the block in a child process. Each failing setup step ends through
    // std::_Exit with its own code 3, 4 or 5, which skips static destructors. Only std::exit(0)
    // after a full setup runs them, so only that path exercises the teardown being checked. The
    // sound's loop count 0 does not end, so both players are busy at exit.
    EXPECT_EXIT(
        {
            if (gStreamPlayer.OpenStream(track.c_str(), 5, 100, 0) != 5) std::_Exit(3);
            if (!gSoundBank.OpenSound(Folder().c_str())) std::_Exit(4);
            gSoundBank.PlayBankSound(nullptr, 1, 100, 64, 0, 0);
            Frame();
            if (gStreamPlayer.BusyCount() != 1) std::_Exit(5);
            HeadlessAdvanceClock(100);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MusicTest, NothingPlaysWithoutADevice) {
    PlatAudioClose();
    gStreamPlayer.ShutdownStreamPlayer();
    // Closing the output and restarting the stream player with driver 0 leaves queued music unable
    // to open: no stream becomes busy and the track reads done.
    gStreamPlayer.InitStreamPlayer(0);
    gMusic.QueueTrack(Track("a.wav", 300).c_str(), 1, 0, 1);
    gMusic.PlayMusic(1, 1, 1);
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_EQ(gStreamPlayer.BusyCount(), 0);
    EXPECT_TRUE(gMusic.IsMusicTrackDone());
}

} // namespace
