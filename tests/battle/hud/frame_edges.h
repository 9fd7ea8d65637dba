// The window frames of a picture among the recorded draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/tsw_pack.h"
#include "tests/support/draw_recorder.h"

// The window frames drawn with picture `pic`, in order: each one's outer
// edges, from its top-left piece (frame 0) to the far corner of its
// bottom-right piece (frame 8).
inline std::vector<std::vector<int>> FrameEdges(const DrawRecorder& d, uint16_t pic) {
    std::vector<std::vector<int>> out;
    size_t corners = 0;
    for (const DrawCallInfo& c : d.Of(pic)) {
        if (c.frame == 0) out.push_back({c.x, c.y, 0, 0});
        const PicFrame* f = c.frame == 8 ? GetTswPicture(pic, 8) : nullptr;
        if (f != nullptr && corners < out.size()) {
            out[corners][2] = c.x + f->width;
            out[corners][3] = c.y + f->height;
            ++corners;
        }
    }
    return out;
}
