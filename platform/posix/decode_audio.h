// Sound decoding shared by both back-ends. Waves are read by SDL's own wave
// loader, mp3 by libmpg123, and the sound track of a video by the media
// library (decode_media_audio.h, loaded only when a video opens); SDL's
// audio stream turns every sound into interleaved 16-bit stereo at the
// mixer's rate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_RWops;
struct _SDL_AudioStream;
struct mpg123_handle_struct;
class cMediaAudioDecoder;

// The rates a sound's head may claim. No real sound is sampled more slowly
// (each sample would become thousands of output frames), and a head that
// claims hundreds of megahertz would keep the converter busy for seconds.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;
inline bool SoundRateUsable(int64_t rate) { return rate >= kMinSoundRate && rate <= kMaxSoundRate; }

class cAudioDecoder {
public:
    cAudioDecoder();
    ~cAudioDecoder();
    cAudioDecoder(const cAudioDecoder&) = delete;
    cAudioDecoder& operator=(const cAudioDecoder&) = delete;

    // Host path of a wave or an mp3 file; false when it does not open or
    // has no sound.
    bool OpenFile(const char* hostPath, int rate);
    // A wave or an mp3 in memory (kept by the caller until Close). A "mp3"
    // formatHint takes the bytes as mp3 whatever they start with; null
    // looks at them.
    bool OpenMemory(const void* data, size_t size, const char* formatHint, int rate);
    // The sound track of a video file, through the media library.
    bool OpenVideoSound(const char* hostPath, int rate);
    // Up to frames stereo frames into out. Returns the frames written, 0 at
    // the end, -1 when the data is broken.
    int Read(int16_t* out, int frames);
    // Back to the start, for looping.
    bool Rewind();
    void Close();
    const std::string& Error() const { return error_; }

private:
    // Closes what is open and starts afresh for the mixer's rate.
    void Reset(int rate);
    bool Open(SDL_RWops* input, const char* formatHint);
    bool OpenWave(SDL_RWops* input);
    bool OpenMp3(SDL_RWops* input);
    bool StartConverter(int format, int channels, int rate);
    int PutPiece();
    int ReadMp3(uint8_t* buffer);
    bool Fail(const std::string& what);

    int rate_ = 44100;
    // A wave: its whole samples in their own format, from SDL's loader.
    uint8_t* wave_ = nullptr;
    uint32_t waveBytes_ = 0;
    uint32_t wavePos_ = 0;
    // An mp3: its bytes, read as it decodes.
    SDL_RWops* input_ = nullptr;
    mpg123_handle_struct* mp3_ = nullptr;
    // The converter and the source format it takes.
    _SDL_AudioStream* converter_ = nullptr;
    int sourceChannels_ = 0;
    int sourceRate_ = 0;
    int frameBytes_ = 0;
    bool flushed_ = false; // the whole source is in the converter
    // A video's sound.
    std::unique_ptr<cMediaAudioDecoder> video_;
    std::string error_;
};

// Decodes a whole sound held in memory. False (with the reason) when it does
// not decode or holds no samples.
bool DecodeWholeSound(const void* data, size_t size, const char* formatHint, int rate,
                      std::vector<int16_t>* out, std::string* error);
