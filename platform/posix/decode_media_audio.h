// The sound track of a video, decoded through the media library (loaded
// when the first video opens, platform/posix/media_library.h) into
// interleaved 16-bit stereo at the mixer's rate. Waves and mp3 never come
// here (decode_audio.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

class cMediaAudioDecoder {
public:
    cMediaAudioDecoder() = default;
    ~cMediaAudioDecoder() { Close(); }
    cMediaAudioDecoder(const cMediaAudioDecoder&) = delete;
    cMediaAudioDecoder& operator=(const cMediaAudioDecoder&) = delete;

    // Host path of a video; false when it does not open or has no sound.
    bool OpenFile(const char* hostPath, int rate);
    // Up to frames stereo frames into out. Returns the frames written, 0 at
    // the end, -1 when the data is broken.
    int Read(int16_t* out, int frames);
    // Back to the start, for looping.
    bool Rewind();
    void Close();
    const std::string& Error() const { return error_; }

private:
    int DecodeMore();
    bool Fail(const char* what, int code);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwrContext* resampler_ = nullptr;
    int streamIndex_ = -1;
    int rate_ = 44100;
    bool ended_ = false;
    bool draining_ = false; // the file is read to its end; the decoder is emptying
    // Converted frames not yet handed out.
    std::vector<int16_t> pending_;
    size_t pendingPos_ = 0;
    std::string error_;
};

// Opens a media file for libavformat as a local file only, whatever its name
// looks like ("pipe:0", "http://...", "subfile,..."), and lets the file's own
// contents name nothing but local files either. libavformat's result code.
int OpenMediaInput(AVFormatContext** format, const char* hostPath);
