/*
 * Makes wave files and the sound pack that holds them. ToneSamples yields test tones,
 * BuildWaveFile wraps them in a 16-bit PCM RIFF file through BuildWaveOf, HeaderlessWave cuts such
 * a file down to a kind-0 record, and BuildSoundPack hands the entries to the shared pack writer
 * with 3000 id slots.
 */
#include "tools/snd_writer.h"

#include <cmath>
#include <cstring>

#include "base/bytes.h"
#include "tools/pack_writer.h"

namespace {
constexpr int kSoundIds = 3000;
} // namespace

std::vector<int16_t> ToneSamples(int frequency, int milliseconds, int rate, int channels, int amplitude) {
    // The frame count is rounded down: 22050 Hz for 100 ms gives 2205 frames. Each frame's value
    // goes to every channel, so in stereo that is 4410 samples.
    const size_t frames = size_t(rate) * size_t(milliseconds) / 1000;
    std::vector<int16_t> out(frames * size_t(channels));
    const double step = 2.0 * 3.14159265358979323846 * frequency / rate;
    for (size_t i = 0; i < frames; ++i) {
        const int16_t v = int16_t(std::lround(amplitude * std::sin(step * double(i))));
        for (int c = 0; c < channels; ++c) out[i * size_t(channels) + size_t(c)] = v;
    }
    return out;
}

std::vector<uint8_t> BuildWaveOf(uint16_t formatTag, int channels, int rate, int bitsPerSample,
                                 const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    const uint32_t dataBytes = uint32_t(data.size());
    // These are the bytes of one sample frame, and widths of 8 bits or less count as one byte.
    // Stereo 16-bit gives 4 bytes, so at 44100 Hz the byte rate is 176400.
    const uint32_t frameBytes = uint32_t(channels) * uint32_t(bitsPerSample > 8 ? bitsPerSample / 8 : 1);
    w.bytes("RIFF", 4);
    // The RIFF size leaves out its own 8-byte lead: it is the 36 remaining header bytes plus the
    // data.
    w.u32(36 + dataBytes);
    w.bytes("WAVEfmt ", 8);
    w.u32(16);
    w.u16(formatTag);
    w.u16(uint16_t(channels));
    w.u32(uint32_t(rate));
    w.u32(uint32_t(rate) * frameBytes);
    w.u16(uint16_t(frameBytes));
    w.u16(uint16_t(bitsPerSample));
    w.bytes("data", 4);
    w.u32(dataBytes);
    w.bytes(data.data(), data.size());
    return out;
}

std::vector<uint8_t> BuildWaveFile(const std::vector<int16_t>& samples, int rate, int channels) {
    std::vector<uint8_t> data;
    ByteWriter w(data);
    for (int16_t s : samples) w.i16(s);
    return BuildWaveOf(1, channels, rate, 16, data);
}

std::vector<uint8_t> HeaderlessWave(const std::vector<uint8_t>& wave) {
    ByteReader r(wave);
    const uint8_t* riff = r.view(4);
    r.skip(4);
    const uint8_t* kind = r.view(8);
    const uint32_t fmtSize = r.u32();
    // Only the layout BuildWaveOf writes is accepted: a 16-byte fmt chunk with the data chunk
    // straight after it. Anything else, or a data size past the file's end, gives an empty result.
    if (!r.ok() || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(kind, "WAVEfmt ", 8) != 0 || fmtSize != 16) {
        return {};
    }
    const uint8_t* format = r.view(16);
    const uint8_t* mark = r.view(4);
    const uint32_t dataBytes = r.u32();
    if (!r.ok() || std::memcmp(mark, "data", 4) != 0 || dataBytes > r.remaining()) return {};
    std::vector<uint8_t> out;
    ByteWriter w(out);
    // The record keeps the format block and the "data" mark but drops the size word, so its length
    // is 20 plus the samples.
    w.bytes(format, 16);
    w.bytes("data", 4);
    w.bytes(r.view(dataBytes), dataBytes);
    return out;
}

std::vector<uint8_t> BuildSoundPack(const std::vector<SoundEntrySpec>& entries) {
    std::vector<PackEntryData> packEntries;
    packEntries.reserve(entries.size());
    for (const SoundEntrySpec& e : entries) packEntries.push_back({e.id, e.bytes, e.kind});
    return BuildPackFile(packEntries, kSoundIds);
}
