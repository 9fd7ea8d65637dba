// Waves through SDL's wave loader, mp3 through libmpg123, both converted by
// SDL's audio stream; a video's sound through the media library.
#include "platform/posix/decode_audio.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/posix/decode_media_audio.h"

namespace {
// Source frames put into the converter at a time. SDL's stream drops part
// of a put larger than its resampler's padding (512 frames or more) when it
// is flushed, so the pieces stay below it.
constexpr int kPieceFrames = 256;
// An mp3 gives 16-bit mono or stereo.
constexpr int kMp3FrameBytes = 4;
constexpr int kOutFrameBytes = 4;
// Longest whole sound held in memory, so a broken file cannot take all of it.
constexpr int kMaxWholeSoundSeconds = 600;
// How many bytes of a file's head tell what it holds.
constexpr size_t kHeadBytes = 22;

// MPEG audio inside a RIFF wave (format 0x50 or 0x55 in a "fmt " chunk
// right after the head): SDL does not read it, libmpg123 does (it steps
// over the RIFF head itself).
bool IsWave(const uint8_t* head, size_t size, bool* mpeg) {
    if (size < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    const unsigned tag = size >= kHeadBytes && std::memcmp(head + 12, "fmt ", 4) == 0 ? head[20] | head[21] << 8 : 0;
    *mpeg = tag == 0x50 || tag == 0x55;
    return true;
}

// SDL's wave loader takes a chunk's length from its head and allocates that
// much before it reads: a broken head claiming 4 GB would have the program
// ask for 4 GB. The offset of the first length field that claims more than
// the wave holds after it, or -1 when every chunk fits.
Sint64 FirstOverlongChunk(SDL_RWops* input) {
    const Sint64 size = SDL_RWsize(input);
    for (Sint64 at = 12; size > 0 && at + 8 <= size;) {
        if (SDL_RWseek(input, at + 4, RW_SEEK_SET) < 0) return -1;
        const Uint32 length = SDL_ReadLE32(input);
        if (length > size - at - 8) return at + 4;
        at += 8 + Sint64{length} + (length & 1);  // chunks keep to even offsets
    }
    return -1;
}

// The reader libmpg123 calls for an mp3's bytes.
mpg123_ssize_t ReadInput(void* input, void* buffer, size_t bytes) {
    return static_cast<mpg123_ssize_t>(SDL_RWread(static_cast<SDL_RWops*>(input), buffer, 1, bytes));
}

off_t SeekInput(void* input, off_t offset, int whence) {
    const int from = whence == SEEK_CUR ? RW_SEEK_CUR : whence == SEEK_END ? RW_SEEK_END : RW_SEEK_SET;
    return static_cast<off_t>(SDL_RWseek(static_cast<SDL_RWops*>(input), offset, from));
}
} // namespace

cAudioDecoder::cAudioDecoder() = default;

cAudioDecoder::~cAudioDecoder() { Close(); }

void cAudioDecoder::Reset(int rate) {
    Close();
    error_.clear();
    rate_ = rate;
}

bool cAudioDecoder::Fail(const std::string& what) {
    error_ = what;
    Close();
    return false;
}

bool cAudioDecoder::OpenFile(const char* hostPath, int rate) {
    Reset(rate);
    if (!hostPath || !*hostPath) return Fail("no file name");
    SDL_RWops* input = SDL_RWFromFile(hostPath, "rb");
    if (!input) return Fail(std::string("cannot open: ") + SDL_GetError());
    return Open(input, nullptr);
}

bool cAudioDecoder::OpenMemory(const void* data, size_t size, const char* formatHint, int rate) {
    Reset(rate);
    if (!data || size == 0) return Fail("no sound data");
    if (size > INT_MAX) return Fail("the sound is too long");
    SDL_RWops* input = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!input) return Fail("out of memory");
    return Open(input, formatHint);
}

bool cAudioDecoder::OpenVideoSound(const char* hostPath, int rate) {
    Reset(rate);
    video_ = std::make_unique<cMediaAudioDecoder>();
    if (video_->OpenFile(hostPath, rate)) return true;
    return Fail(video_->Error());
}

// Takes the input: a RIFF wave goes to SDL's loader, anything else (and
// anything with the "mp3" hint) to the mp3 decoder.
bool cAudioDecoder::Open(SDL_RWops* input, const char* formatHint) {
    uint8_t head[kHeadBytes] = {};
    const size_t got = SDL_RWread(input, head, 1, sizeof head);
    if (SDL_RWseek(input, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(input);
        return Fail("cannot read the file");
    }
    bool mpeg = false;
    const bool wave = IsWave(head, got, &mpeg);
    if (wave && !mpeg && !(formatHint && std::strcmp(formatHint, "mp3") == 0)) return OpenWave(input);
    return OpenMp3(input);
}

bool cAudioDecoder::OpenWave(SDL_RWops* input) {
    // A wave whose chunk claims more than the file holds is read into memory
    // with that length cut to what is there; the loader then plays what the
    // truncated wave holds, as players do.
    std::vector<uint8_t> whole;
    if (const Sint64 at = FirstOverlongChunk(input); at >= 0) {
        whole.resize(static_cast<size_t>(SDL_RWsize(input)));
        const bool read = SDL_RWseek(input, 0, RW_SEEK_SET) == 0 && SDL_RWread(input, whole.data(), 1, whole.size()) == whole.size();
        SDL_RWclose(input);
        if (!read) return Fail("cannot read the file");
        const Uint32 left = static_cast<Uint32>(whole.size() - static_cast<size_t>(at) - 4);
        for (int i = 0; i < 4; ++i) whole[static_cast<size_t>(at) + i] = static_cast<uint8_t>(left >> (8 * i));
        input = SDL_RWFromConstMem(whole.data(), static_cast<int>(whole.size()));
        if (!input) return Fail("out of memory");
    } else if (SDL_RWseek(input, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(input);
        return Fail("cannot read the file");
    }
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    // The loader closes the input, whatever it finds.
    if (!SDL_LoadWAV_RW(input, 1, &spec, &samples, &bytes)) return Fail(std::string("not a wave: ") + SDL_GetError());
    wave_ = samples;
    waveBytes_ = bytes;
    return StartConverter(spec.format, spec.channels, spec.freq);
}

bool cAudioDecoder::OpenMp3(SDL_RWops* input) {
    input_ = input;
    int rc = MPG123_OK;
    mp3_ = mpg123_new(nullptr, &rc);
    if (!mp3_) return Fail(std::string("cannot decode mp3: ") + mpg123_plain_strerror(rc));
    // 16-bit samples at the file's own rate and channels; SDL converts them.
    // Tags are passed over unread: a broken one could claim 256 MB.
    mpg123_param(mp3_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
    mpg123_format_none(mp3_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(mp3_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(mp3_, ReadInput, SeekInput, nullptr) != MPG123_OK ||
        mpg123_open_handle(mp3_, input_) != MPG123_OK) {
        return Fail(std::string("cannot open: ") + mpg123_strerror(mp3_));
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mp3_, &rate, &channels, &encoding) != MPG123_OK) return Fail("no sound in the file");
    return StartConverter(AUDIO_S16SYS, channels, static_cast<int>(std::min<long>(rate, INT_MAX)));
}

bool cAudioDecoder::StartConverter(int format, int channels, int rate) {
    if (!SoundRateUsable(rate)) return Fail("sound rate out of range");
    if (converter_) SDL_FreeAudioStream(converter_);
    converter_ = SDL_NewAudioStream(static_cast<SDL_AudioFormat>(format), static_cast<Uint8>(channels), rate,
                                    AUDIO_S16SYS, 2, rate_);
    if (!converter_) return Fail(std::string("cannot convert the sound: ") + SDL_GetError());
    sourceChannels_ = channels;
    sourceRate_ = rate;
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return true;
}

// A piece of the mp3's samples into buffer (room for kPieceFrames of
// stereo): the bytes given, 0 at the end, -1 when the data is broken. A
// change of rate or channels part way starts a new converter.
int cAudioDecoder::ReadMp3(uint8_t* buffer) {
    for (;;) {
        size_t done = 0;
        const size_t ask = static_cast<size_t>(kPieceFrames) * frameBytes_;
        const int rc = mpg123_read(mp3_, buffer, ask, &done);
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            if (mpg123_getformat(mp3_, &rate, &channels, &encoding) != MPG123_OK) return error_ = "no sound in the file", -1;
            if ((channels != sourceChannels_ || rate != sourceRate_) &&
                !StartConverter(AUDIO_S16SYS, channels, static_cast<int>(std::min<long>(rate, INT_MAX)))) {
                return -1;
            }
            if (done == 0) continue;
        } else if (rc != MPG123_OK && rc != MPG123_DONE) {
            return error_ = std::string("sound decoding failed: ") + mpg123_strerror(mp3_), -1;
        }
        // Whole frames only: a torn frame at the very end is dropped.
        return static_cast<int>(done - done % static_cast<size_t>(frameBytes_));
    }
}

// Puts the next piece of the source into the converter (the flush after
// the last one): 1 when something was put, 0 at the end, -1 when broken.
int cAudioDecoder::PutPiece() {
    if (flushed_) return 0;
    const uint8_t* piece = nullptr;
    int bytes = 0;
    uint8_t buffer[kPieceFrames * kMp3FrameBytes];
    if (mp3_) {
        bytes = ReadMp3(buffer);
        if (bytes < 0) return -1;
        piece = buffer;
    } else {
        const uint32_t left = waveBytes_ - wavePos_;
        bytes = static_cast<int>(std::min<uint32_t>(left - left % frameBytes_, uint32_t(kPieceFrames) * frameBytes_));
        piece = wave_ + wavePos_;
        wavePos_ += bytes;
    }
    if (bytes == 0) {
        flushed_ = true;
        if (SDL_AudioStreamFlush(converter_) < 0) return error_ = "cannot convert the sound", -1;
        return 1;
    }
    if (SDL_AudioStreamPut(converter_, piece, bytes) < 0) return error_ = "cannot convert the sound", -1;
    return 1;
}

int cAudioDecoder::Read(int16_t* out, int frames) {
    if (video_) {
        const int got = video_->Read(out, frames);
        if (got < 0) error_ = video_->Error();
        return got;
    }
    if (!converter_ || frames <= 0) return converter_ ? 0 : -1;
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    const int want = frames * kOutFrameBytes;
    int have = 0;
    while (have < want) {
        const int got = SDL_AudioStreamGet(converter_, bytes + have, want - have);
        if (got < 0) return error_ = "cannot convert the sound", -1;
        have += got;
        if (got > 0) continue;
        const int rc = PutPiece();
        if (rc < 0) return -1;
        if (rc == 0) break;
    }
    return have / kOutFrameBytes;
}

bool cAudioDecoder::Rewind() {
    if (video_) {
        if (video_->Rewind()) return true;
        error_ = video_->Error();
        return false;
    }
    if (!converter_) return false;
    if (mp3_ && mpg123_seek(mp3_, 0, SEEK_SET) < 0) return error_ = "cannot go back to the start", false;
    wavePos_ = 0;
    // Drop what the converter still holds from the end of the last pass.
    SDL_AudioStreamClear(converter_);
    flushed_ = false;
    return true;
}

void cAudioDecoder::Close() {
    video_.reset();
    if (converter_) SDL_FreeAudioStream(converter_);
    converter_ = nullptr;
    if (mp3_) {
        mpg123_close(mp3_);
        mpg123_delete(mp3_);
    }
    mp3_ = nullptr;
    if (input_) SDL_RWclose(input_);
    input_ = nullptr;
    if (wave_) SDL_FreeWAV(wave_);
    wave_ = nullptr;
    waveBytes_ = wavePos_ = 0;
    sourceChannels_ = sourceRate_ = frameBytes_ = 0;
    flushed_ = false;
}

bool DecodeWholeSound(const void* data, size_t size, const char* formatHint, int rate,
                      std::vector<int16_t>* out, std::string* error) {
    cAudioDecoder decoder;
    out->clear();
    if (!decoder.OpenMemory(data, size, formatHint, rate)) {
        if (error) *error = decoder.Error();
        return false;
    }
    int16_t chunk[4096 * 2];
    for (;;) {
        int got = decoder.Read(chunk, 4096);
        if (got < 0) {
            if (error) *error = decoder.Error();
            return false;
        }
        if (got == 0) break;
        if (out->size() / 2 + size_t(got) > size_t(rate) * kMaxWholeSoundSeconds) {
            if (error) *error = "the sound is too long";
            return false;
        }
        out->insert(out->end(), chunk, chunk + got * 2);
    }
    if (out->empty()) {
        if (error) *error = "the sound holds no samples";
        return false;
    }
    return true;
}
