// A video's sound through the media library: demux, decode, convert to
// interleaved 16-bit stereo at the mixer's rate.
#include "platform/posix/decode_media_audio.h"

#include <algorithm>
#include <cstring>

#include "platform/posix/decode_audio.h"
#include "platform/posix/media_library.h"

namespace {
// A run of broken packets this long means the data is not sound at all.
constexpr int kMaxBadPackets = 64;

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, text, sizeof text);
    return text;
}
} // namespace

int OpenMediaInput(AVFormatContext** format, const char* hostPath) {
    if (!LoadMediaLibrary()) return AVERROR(ENOSYS);
    if (!hostPath) return AVERROR(EINVAL);
    AVDictionary* options = nullptr;
    Av().av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The file protocol's own prefix: the rest of the name is taken as it is.
    const std::string url = std::string("file:") + hostPath;
    int rc = Av().avformat_open_input(format, url.c_str(), nullptr, &options);
    Av().av_dict_free(&options);
    return rc;
}

bool cMediaAudioDecoder::Fail(const char* what, int code) {
    error_ = what;
    if (code < 0) error_ += ": " + AvErrorText(code);
    Close();
    return false;
}

bool cMediaAudioDecoder::OpenFile(const char* hostPath, int rate) {
    Close();
    error_.clear();
    rate_ = rate;
    if (!hostPath || !*hostPath) return Fail("no file name", 0);
    if (!LoadMediaLibrary()) return Fail(MediaLibraryError().c_str(), 0);
    // The library's own messages would go to the terminal; failures reach
    // the caller through Error() instead.
    Av().av_log_set_level(AV_LOG_QUIET);
    int rc = OpenMediaInput(&format_, hostPath);
    if (rc < 0) return Fail("cannot open", rc);
    rc = Av().avformat_find_stream_info(format_, nullptr);
    if (rc < 0) return Fail("cannot read stream facts", rc);
    const AVCodec* codec = nullptr;
    streamIndex_ = Av().av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex_ < 0 || !codec) return Fail("no sound in the file", streamIndex_);
    codec_ = Av().avcodec_alloc_context3(codec);
    if (!codec_) return Fail("out of memory", 0);
    rc = Av().avcodec_parameters_to_context(codec_, format_->streams[streamIndex_]->codecpar);
    if (rc < 0) return Fail("bad sound parameters", rc);
    rc = Av().avcodec_open2(codec_, codec, nullptr);
    if (rc < 0) return Fail("cannot open the sound decoder", rc);
    if (!SoundRateUsable(codec_->sample_rate)) return Fail("sound rate out of range", 0);
    packet_ = Av().av_packet_alloc();
    frame_ = Av().av_frame_alloc();
    if (!packet_ || !frame_) return Fail("out of memory", 0);
    // The copy below first clears its destination, so it must start cleared.
    AVChannelLayout in = {};
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec_->ch_layout.nb_channels <= 0) {
        Av().av_channel_layout_default(&in, codec_->ch_layout.nb_channels > 0 ? codec_->ch_layout.nb_channels : 1);
    } else {
        Av().av_channel_layout_copy(&in, &codec_->ch_layout);
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    rc = Av().swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, rate_, &in, codec_->sample_fmt,
                             codec_->sample_rate, 0, nullptr);
    Av().av_channel_layout_uninit(&in);
    if (rc < 0 || !resampler_) return Fail("cannot convert the sound", rc);
    rc = Av().swr_init(resampler_);
    if (rc < 0) return Fail("cannot convert the sound", rc);
    return true;
}

// Converts one decoded frame and appends it to the pending samples.
static bool AppendConverted(SwrContext* resampler, const AVFrame* frame, std::vector<int16_t>* pending) {
    int room = Av().swr_get_out_samples(resampler, frame ? frame->nb_samples : 0);
    if (room <= 0) return true;
    size_t old = pending->size();
    pending->resize(old + static_cast<size_t>(room) * 2);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pending->data() + old)};
    int got = Av().swr_convert(resampler, out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                          frame ? frame->nb_samples : 0);
    if (got < 0) {
        pending->resize(old);
        return false;
    }
    pending->resize(old + static_cast<size_t>(got) * 2);
    return true;
}

// One step of decoding: 1 when samples were added, 0 at the end, -1 on error.
int cMediaAudioDecoder::DecodeMore() {
    int badPackets = 0;
    for (;;) {
        int rc = Av().avcodec_receive_frame(codec_, frame_);
        if (rc == 0) {
            bool ok = AppendConverted(resampler_, frame_, &pending_);
            Av().av_frame_unref(frame_);
            if (!ok) return error_ = "cannot convert the sound", -1;
            return 1;
        }
        if (rc == AVERROR_EOF) {
            size_t before = pending_.size();
            if (!AppendConverted(resampler_, nullptr, &pending_)) return -1;
            if (pending_.size() > before) return 1;
            ended_ = true;
            return 0;
        }
        if (rc != AVERROR(EAGAIN)) return error_ = "sound decoding failed: " + AvErrorText(rc), -1;
        if (draining_) {
            // Nothing more will come out of an emptied decoder.
            ended_ = true;
            return 0;
        }
        rc = Av().av_read_frame(format_, packet_);
        if (rc == AVERROR_EOF) {
            draining_ = true;
            Av().avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (rc < 0) return error_ = "sound file read failed: " + AvErrorText(rc), -1;
        if (packet_->stream_index == streamIndex_) {
            rc = Av().avcodec_send_packet(codec_, packet_);
            // A broken packet is skipped, as players do; a long run of them
            // means the data is not sound.
            if (rc == AVERROR_INVALIDDATA && ++badPackets < kMaxBadPackets) rc = 0;
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                Av().av_packet_unref(packet_);
                return error_ = "sound decoding failed: " + AvErrorText(rc), -1;
            }
        }
        Av().av_packet_unref(packet_);
    }
}

int cMediaAudioDecoder::Read(int16_t* out, int frames) {
    if (!codec_ || frames <= 0) return codec_ ? 0 : -1;
    size_t want = static_cast<size_t>(frames) * 2;
    while (pending_.size() - pendingPos_ < want && !ended_) {
        int rc = DecodeMore();
        if (rc < 0) return -1;
        if (rc == 0) break;
    }
    size_t have = std::min(want, pending_.size() - pendingPos_);
    // A sound that decodes to nothing has no pending buffer at all.
    if (have) std::memcpy(out, pending_.data() + pendingPos_, have * sizeof(int16_t));
    pendingPos_ += have;
    if (pendingPos_ == pending_.size()) {
        pending_.clear();
        pendingPos_ = 0;
    } else if (pendingPos_ > 65536) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingPos_));
        pendingPos_ = 0;
    }
    return static_cast<int>(have / 2);
}

bool cMediaAudioDecoder::Rewind() {
    if (!codec_) return false;
    int rc = Av().av_seek_frame(format_, streamIndex_, format_->streams[streamIndex_]->start_time == AV_NOPTS_VALUE
                                                     ? 0
                                                     : format_->streams[streamIndex_]->start_time,
                           AVSEEK_FLAG_BACKWARD);
    if (rc < 0) rc = Av().avformat_seek_file(format_, -1, INT64_MIN, 0, 0, 0);
    if (rc < 0) return error_ = "cannot go back to the start", false;
    Av().avcodec_flush_buffers(codec_);
    // Drop what the converter still holds from the end of the last pass.
    Av().swr_close(resampler_);
    if (Av().swr_init(resampler_) < 0) return error_ = "cannot convert the sound", false;
    pending_.clear();
    pendingPos_ = 0;
    ended_ = false;
    draining_ = false;
    return true;
}

void cMediaAudioDecoder::Close() {
    if (resampler_) Av().swr_free(&resampler_);
    if (frame_) Av().av_frame_free(&frame_);
    if (packet_) Av().av_packet_free(&packet_);
    if (codec_) Av().avcodec_free_context(&codec_);
    if (format_) Av().avformat_close_input(&format_);
    streamIndex_ = -1;
    ended_ = false;
    draining_ = false;
    pending_.clear();
    pendingPos_ = 0;
}
