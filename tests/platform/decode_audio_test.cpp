// Sound decoding without the media library: waves through SDL's loader, mp3
// through libmpg123, each turned into 16-bit stereo at the mixer's rate by
// SDL's converter, whole (an effect) or piece by piece (a stream).
#include "platform/posix/decode_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/media_library.h"
#include "tests/support/temp_folder.h"
#include "tools/media_writer.h"
#include "tools/snd_writer.h"

namespace {

// Reads a stream to its end in pieces of an odd size, as the mixer does.
std::vector<int16_t> ReadAll(cAudioDecoder& decoder) {
    std::vector<int16_t> out;
    int16_t piece[333 * 2];
    for (int got; (got = decoder.Read(piece, 333)) > 0;) out.insert(out.end(), piece, piece + got * 2);
    return out;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// An mp3 of a tone, as its file's bytes; empty without an mp3 encoder.
std::vector<uint8_t> ToneMp3(const TempFolder& folder, int rate, int channels, int ms) {
    std::string error;
    if (!CanWriteMp3() || !WriteMp3File(folder / "tone.mp3", ToneSamples(440, ms, rate, channels, 9000), rate, channels, &error))
        return {};
    return Bytes(folder.ReadFile("tone.mp3"));
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Waves the mixer takes without a change of rate come out sample for sample:
// 16-bit stereo as it is, mono on both sides and 8-bit samples moved to 16
// bits through SDL's float samples, which may be one step off.
TEST(DecodeAudio, WavesAtTheMixersRateComeOutSampleForSample) {
    const std::vector<int16_t> ramp = {-32768, -1000, -1, 0, 1, 999, 12345, 32767};
    std::vector<int16_t> doubled;
    for (int16_t s : ramp) doubled.insert(doubled.end(), {s, s});
    const std::vector<uint8_t> bytes8 = {0, 1, 127, 128, 129, 255};
    const std::vector<int16_t> bytes8Out = {-32768, -32768, -32512, -32512, -256, -256, 0, 0, 256, 256, 32512, 32512};
    const struct {
        const char* name;
        std::vector<uint8_t> wave;
        std::vector<int16_t> expected;
        int within;
    } cases[] = {
        {"16-bit stereo", BuildWaveFile(ramp, 22050, 2), ramp, 0},
        {"16-bit mono", BuildWaveFile(ramp, 22050, 1), doubled, 1},
        {"8-bit mono", BuildWaveOf(1, 1, 22050, 8, bytes8), bytes8Out, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> out;
        std::string error;
        ASSERT_TRUE(DecodeWholeSound(c.wave.data(), c.wave.size(), nullptr, 22050, &out, &error)) << error;
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], c.within) << "sample " << i;
    }
}

// Converted to another rate, a sound keeps its length and its level, whole
// or read piece by piece; SDL's converter would drop a tail of a thousand
// frames if it were given large pieces.
TEST(DecodeAudio, AConvertedSoundKeepsItsLengthAndLevel) {
    const struct {
        int rate, channels, frames, mixerRate;
    } cases[] = {
        {22050, 1, 3000, 44100}, {11025, 1, 3000, 44100}, {48000, 2, 30000, 44100},
        {8000, 1, 30001, 22050}, {44100, 2, 100000, 22050},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz to " + std::to_string(c.mixerRate) + " Hz");
        const std::vector<uint8_t> wave =
            BuildWaveFile(std::vector<int16_t>(size_t(c.frames) * c.channels, 10000), c.rate, c.channels);
        const int64_t expected = int64_t(c.frames) * c.mixerRate / c.rate;
        std::vector<int16_t> whole;
        std::string error;
        ASSERT_TRUE(DecodeWholeSound(wave.data(), wave.size(), nullptr, c.mixerRate, &whole, &error)) << error;
        EXPECT_NEAR(double(whole.size() / 2), double(expected), double(expected / 256 + 4));
        // The middle is the tone's own level (the ends ring in and out).
        EXPECT_NEAR(whole[whole.size() / 2], 10000, 100);
        EXPECT_NEAR(whole[whole.size() / 2 + 1], 10000, 100);

        folder.WriteFile("sound.wav", std::string(wave.begin(), wave.end()));
        cAudioDecoder stream;
        ASSERT_TRUE(stream.OpenFile((folder / "sound.wav").c_str(), c.mixerRate)) << stream.Error();
        EXPECT_EQ(ReadAll(stream), whole) << "a stream gives what the whole decode gives";
    }
}

TEST(DecodeAudio, Mp3DecodesWholeAndAsAStreamOrInsideAWave) {
    TempFolder folder;
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::vector<uint8_t> mp3 = ToneMp3(folder, 22050, channels, 500);
        if (mp3.empty()) GTEST_SKIP() << "no mp3 encoder on this machine";
        std::vector<int16_t> whole;
        std::string error;
        ASSERT_TRUE(DecodeWholeSound(mp3.data(), mp3.size(), "mp3", 44100, &whole, &error)) << error;
        // Half a second at the mixer's rate, give or take the encoder's
        // frame of 1152 samples.
        EXPECT_NEAR(double(whole.size() / 2), 22050.0, 2400.0);
        EXPECT_GT(Peak(whole), 8000);
        EXPECT_LT(Peak(whole), 10000);

        std::vector<int16_t> sniffed;
        ASSERT_TRUE(DecodeWholeSound(mp3.data(), mp3.size(), nullptr, 44100, &sniffed, &error)) << error;
        EXPECT_EQ(sniffed, whole) << "bytes that are no wave are taken as mp3";

        const std::vector<uint8_t> wrapped = BuildWaveOf(0x55, channels, 22050, 0, mp3);
        std::vector<int16_t> inWave;
        ASSERT_TRUE(DecodeWholeSound(wrapped.data(), wrapped.size(), nullptr, 44100, &inWave, &error)) << error;
        EXPECT_EQ(inWave, whole) << "mp3 inside a wave";

        cAudioDecoder stream;
        ASSERT_TRUE(stream.OpenFile((folder / "tone.mp3").c_str(), 44100)) << stream.Error();
        EXPECT_EQ(ReadAll(stream), whole);
    }
}

// A looping stream starts each pass from the beginning, with nothing left
// over from the end of the last one.
TEST(DecodeAudio, RewindPlaysTheSameSoundAgain) {
    TempFolder folder;
    folder.WriteFile("tone.wav", [] {
        const std::vector<uint8_t> w = BuildWaveFile(ToneSamples(440, 200, 22050, 1, 9000), 22050, 1);
        return std::string(w.begin(), w.end());
    }());
    std::vector<std::string> files = {"tone.wav"};
    if (!ToneMp3(folder, 44100, 2, 200).empty()) files.push_back("tone.mp3");
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        cAudioDecoder stream;
        ASSERT_TRUE(stream.OpenFile((folder / name).c_str(), 44100)) << stream.Error();
        int16_t first[100 * 2];
        ASSERT_EQ(stream.Read(first, 100), 100);
        ASSERT_TRUE(stream.Rewind());
        const std::vector<int16_t> pass1 = ReadAll(stream);
        ASSERT_TRUE(stream.Rewind());
        const std::vector<int16_t> pass2 = ReadAll(stream);
        EXPECT_GT(pass1.size(), 8000u);
        EXPECT_EQ(pass1, pass2);
        EXPECT_TRUE(std::equal(first, first + 200, pass1.begin()));
    }
}

TEST(DecodeAudio, BrokenSoundsAreRefusedWithAReason) {
    std::vector<uint8_t> noChannels = BuildWaveFile(std::vector<int16_t>(100, 5), 22050, 1);
    noChannels[22] = 0;
    std::vector<uint8_t> slow = BuildWaveFile(std::vector<int16_t>(100, 5), 999, 1);
    const std::vector<uint8_t> garbage(3000, 0x5A);
    const std::vector<uint8_t> empty = BuildWaveFile({}, 22050, 2);
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        const char* hint;
        const char* reason;
    } cases[] = {
        {"no channels", noChannels, nullptr, "not a wave: "},
        {"999 Hz", slow, nullptr, "sound rate out of range"},
        {"not mp3", garbage, "mp3", "no sound in the file"},
        {"nothing in it", empty, nullptr, "the sound holds no samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> out(4, 1);
        std::string error;
        EXPECT_FALSE(DecodeWholeSound(c.bytes.data(), c.bytes.size(), c.hint, 44100, &out, &error));
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
    cAudioDecoder stream;
    EXPECT_FALSE(stream.OpenFile("/nonexistent/folder/a.wav", 44100));
    EXPECT_EQ(stream.Read(nullptr, 0), -1) << "nothing is open";
}

// A wave whose data chunk claims more than the file holds (a cut file, or a
// broken head claiming 4 GB) plays the samples it holds, whole or as a
// stream; no room is made from the claim (the sanitizer build's replay of
// the fuzz input wave-chunk-claiming-4-gb holds the program to that).
TEST(DecodeAudio, AChunkClaimingMoreThanTheFileHoldsPlaysWhatIsThere) {
    std::vector<int16_t> samples(2000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i * 37 % 20000 - 10000);
    TempFolder folder;
    for (uint32_t claim : {4000u * 3, 0xFFFFFFF0u}) {
        SCOPED_TRACE(claim);
        std::vector<uint8_t> wave = BuildWaveFile(samples, 22050, 2);
        for (int i = 0; i < 4; ++i) wave[40 + i] = uint8_t(claim >> (8 * i));
        std::vector<int16_t> out;
        std::string error;
        ASSERT_TRUE(DecodeWholeSound(wave.data(), wave.size(), nullptr, 22050, &out, &error)) << error;
        EXPECT_EQ(out, samples);
        folder.WriteFile("cut.wav", std::string(wave.begin(), wave.end()));
        cAudioDecoder stream;
        ASSERT_TRUE(stream.OpenFile((folder / "cut.wav").c_str(), 22050)) << stream.Error();
        EXPECT_EQ(ReadAll(stream), samples);
    }
}

// Decodes a wave and an mp3; the exit code of the program that ran it: 0
// when both decoded and the media library was never loaded.
int DecodeWithoutTheMediaLibrary() {
    TempFolder folder;
    const std::vector<uint8_t> sounds[] = {BuildWaveFile(ToneSamples(440, 50, 22050, 1, 9000), 22050, 1),
                                           ToneMp3(folder, 22050, 1, 100)};
    int decoded = 0;
    for (const std::vector<uint8_t>& s : sounds) {
        std::vector<int16_t> out;
        std::string error;
        decoded += !s.empty() && DecodeWholeSound(s.data(), s.size(), nullptr, 44100, &out, &error);
    }
    if (MediaLibraryLoaded()) return 1;
    return decoded == 2 || (decoded == 1 && !CanWriteMp3()) ? 0 : 2;
}

// Effects and music never load the media library: it is loaded when a
// video opens. The check runs in a program of its own, which has loaded
// nothing before it.
TEST(DecodeAudio, WavesAndMp3LeaveTheMediaLibraryUnloaded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(DecodeWithoutTheMediaLibrary()), ::testing::ExitedWithCode(0), "");
}

} // namespace
