// The media library is loaded when the first video opens: this test binary
// does not link it, so the decoder below finds it only by loading it. The
// programs themselves start without it (tests/shell), and waves and mp3
// never load it (decode_audio_test.cpp).
#include "platform/posix/media_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/decode_audio.h"
#include "tests/support/temp_folder.h"
#include "tools/media_writer.h"

namespace {

TEST(MediaLibrary, LoadsOnceWithEveryFunction) {
    ASSERT_TRUE(LoadMediaLibrary()) << MediaLibraryError();
    EXPECT_TRUE(LoadMediaLibrary());
    EXPECT_TRUE(MediaLibraryLoaded());
    EXPECT_TRUE(MediaLibraryError().empty());
#define KYV_EXPECT_LOADED(name) EXPECT_NE(Av().name, nullptr) << #name;
    KYV_MEDIA_FUNCTIONS(KYV_EXPECT_LOADED)
#undef KYV_EXPECT_LOADED
}

TEST(MediaLibrary, AVideosSoundDecodesThroughTheLoadedLibrary) {
    TempFolder folder;
    VideoClipSpec spec;
    spec.width = 32;
    spec.height = 24;
    spec.frames = 10;
    spec.withSound = true;
    std::string error;
    ASSERT_TRUE(WriteVideoFile(folder / "clip.avi", spec, &error)) << error;
    cAudioDecoder sound;
    ASSERT_TRUE(sound.OpenVideoSound((folder / "clip.avi").c_str(), 22050)) << sound.Error();
    EXPECT_TRUE(MediaLibraryLoaded());
    std::vector<int16_t> samples(4000 * 2);
    const int got = sound.Read(samples.data(), 4000);
    ASSERT_GT(got, 1000);
    int peak = 0;
    for (int i = 0; i < got * 2; ++i) peak = std::max(peak, std::abs(int(samples[size_t(i)])));
    EXPECT_GT(peak, 1000) << "the clip's tone";
}

} // namespace
