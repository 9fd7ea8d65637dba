/*
 * Builds a frame-sequence file in memory: a 36-byte head, then each frame as a size word and its
 * LZO-packed span list, then, for 8-bit sequences only, the palettes. SolidSpan16 makes spans for
 * BuildFrameSequence to pack.
 */
#include "tools/sequence_writer.h"

#include "base/bytes.h"
#include "base/lzo.h"
#include "base/memory.h"

namespace {

// Always writes exactly 768 bytes: a short palette is padded with zeros and a longer one cut, so a
// three-colour, 9-byte palette gets 759 zeros.
void PutPalette(ByteWriter& w, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> colours = rgb;
    colours.resize(768, 0);
    w.bytes(colours.data(), colours.size());
}

} // namespace

std::vector<uint8_t> BuildFrameSequence(const SequenceData& data) {
    const bool paletted = data.depth == 8;
    const bool listed = paletted && data.listPalettes;
    std::vector<uint8_t> out;
    ByteWriter w(out);
    // The head's fields add up to 36 bytes (4+4+2+4+2+2+2+2+2+4+4+4).
    w.u32(0);
    w.u32(36);  // the first frame follows the head
    w.u16(data.depth);
    w.padding(4);
    w.u16(uint16_t(data.frames.size()));
    w.u16(data.height);
    w.padding(2);
    w.u16(listed ? uint16_t(data.palettes.size()) : 0);
    w.padding(2);
    w.u32(data.mode);
    w.u32(0);
    w.u32(0);
    // The frame chain: each frame's packed size, then its LZO block.
    for (const SequenceFrame& f : data.frames) {
        std::vector<uint8_t> raw;
        ByteWriter spans(raw);
        for (const SequenceSpan& s : f.spans) {
            // The length word counts itself and the offset word, so a span of 6 pixel bytes stores
            // 14.
            spans.u32(uint32_t(s.pixels.size()) + 8);
            spans.u32(s.offset);
            spans.bytes(s.pixels.data(), s.pixels.size());
        }
        uint32_t size = 0;
        // A frame without spans writes only a size of 0 and no block.
        uint8_t* block = raw.empty() ? nullptr : CompressBuffer(raw.data(), uint32_t(raw.size()), &size);
        w.u32(size);
        if (block) w.bytes(block, size);
        FreeMem(block);
    }
    if (!paletted) return out;
    if (!listed) {
        PutPalette(w, data.palettes.empty() ? std::vector<uint8_t>() : data.palettes[0].rgb);
        return out;
    }
    // The palettes, then the list of the frames they start at.
    for (const SequencePalette& p : data.palettes) PutPalette(w, p.rgb);
    // 256 slots: palette i's first frame, then 0 in the slots past the last palette.
    for (uint32_t i = 0; i < 256; ++i) w.u32(i < data.palettes.size() ? data.palettes[i].frame : 0);
    return out;
}

// Low byte first, two bytes a pixel: colour 0x1234 with a count of 3 gives 34 12 34 12 34 12.
SequenceSpan SolidSpan16(uint32_t offset, uint32_t count, uint16_t colour) {
    SequenceSpan s;
    s.offset = offset;
    for (uint32_t i = 0; i < count; ++i) {
        s.pixels.push_back(uint8_t(colour));
        s.pixels.push_back(uint8_t(colour >> 8));
    }
    return s;
}
