// Full-screen frame sequences of the story: a letterboxed animation played
// over the map, one frame each game frame (70 ms while it plays), with
// palettes that change at listed frames. docs/maps.md gives the file layout;
// tools/sequence_writer writes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kSequenceHeadBytes = 36;
constexpr uint32_t kSequenceFrameHead = 4;        // u32 packed size before each frame's block
constexpr uint32_t kSequenceFrameBytes = 640000;  // a frame's packed block and its unpacked spans
constexpr uint32_t kSequencePaletteBytes = 768;   // 256 x red, green, blue
constexpr uint32_t kSequencePaletteList = 1024;   // 256 u32 frame numbers at the end of the file
constexpr uint32_t kSequenceMaxPalettes = kSequencePaletteList / 4;
constexpr uint32_t kSequenceSpanHead = 8;
constexpr uint16_t kSequencePaletted = 8;         // head word at 8: 8-bit palette indices
constexpr int kSequenceMaxHeight = 480;
constexpr uint32_t kSequenceHold = 0x10;  // mode bit 4: hold while it is set
constexpr uint32_t kSequenceFade = 0x01;  // mode bit 0: darken at the end
constexpr char kSequenceErrorCaption[] = "MAni Open Failure!";
constexpr char kSequenceErrorText[] = "MAni File Error!\n%s";

struct FrameSequence {
    std::vector<uint8_t> file;     // the whole file
    std::string path;              // for the error of a frame that does not unpack
    // The head's words (docs/maps.md); 28 and 32 are kept, not read.
    uint32_t firstFrame = 0, depth = 0, frames = 0, height = 0, palettes = 0, mode = 0;
    uint32_t head28 = 0, head32 = 0;
    std::vector<uint32_t> frameAt; // byte offset of each frame's record
    uint32_t paletteNext = 0;      // the palette to take next
    int32_t step = 0;              // letterbox step, then frame counter, 10000 at the end
    uint32_t frame = 0;            // next frame to show
    int32_t closing = 0;           // frames of the closing phase so far
    uint16_t palette[256] = {};
    std::vector<uint8_t> unpacked; // the frame loaded last
    uint32_t unpackedLength = 0;
    uint32_t loaded = 0xFFFFFFFFu; // which frame that is
    std::vector<uint16_t> saved;   // the back buffer while held
    bool running = false;
    bool inScene = false;          // the closing phase draws the map scene
};
extern FrameSequence gFrameSequence;

// Takes a sequence file's bytes; false (nothing started) when its head,
// frame chain or palettes are broken or its first frame does not unpack.
bool StartFrameSequence(const uint8_t* data, size_t size);
bool OpenFrameSequence(const char* path);
void StopFrameSequence();
// Unpacks frame n and checks its spans; false for a broken frame.
bool LoadSequenceFrame(uint32_t n);
// Unpacks frame n and draws its spans into the letterbox area; false for a
// broken frame (nothing is written then).
bool DrawSequenceFrame(uint32_t n);
