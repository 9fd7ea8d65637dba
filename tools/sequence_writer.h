// Writer of frame-sequence files (the story's full-screen animations), for
// test fixtures and the sample install. docs/maps.md gives the layout.
#pragma once
#include <cstdint>
#include <vector>

struct SequenceSpan {
    uint32_t offset = 0;          // byte offset into the letterbox area, two bytes a screen pixel
    std::vector<uint8_t> pixels;  // 16-bit stored pixels (little-endian) or 8-bit indices
};
struct SequenceFrame {
    std::vector<SequenceSpan> spans;
};
struct SequencePalette {
    uint32_t frame = 0;        // the frame from which it is in use (the first palette's is not read)
    std::vector<uint8_t> rgb;  // 256 x (r, g, b), 8 bits each
};
struct SequenceData {
    uint16_t depth = 16;       // 8: palette indices
    uint16_t height = 240;
    uint32_t mode = 0;
    std::vector<SequenceFrame> frames;
    std::vector<SequencePalette> palettes;
    // false: a paletted sequence with one palette as the file's last 768
    // bytes, a palette count of 0 and no list.
    bool listPalettes = true;
};

std::vector<uint8_t> BuildFrameSequence(const SequenceData& data);
// A span of `count` pixels of one stored 16-bit colour.
SequenceSpan SolidSpan16(uint32_t offset, uint32_t count, uint16_t colour);
