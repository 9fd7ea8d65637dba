// A recorded draw as one line of text ("1/0 96,260 m20 a15 t0,0,0": picture
// and frame, point, flags, alpha, tints), so a test compares a frame's whole
// draw list at once and a failure names the draw that differs.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "draw/act_pack.h"
#include "draw/draw_kernel.h"

namespace role_draw {

inline std::string DrawText(const DrawCallInfo& c) {
    char s[96];
    std::snprintf(s, sizeof s, "%u/%u %d,%d m%u a%d t%d,%d,%d", unsigned(c.number), unsigned(c.frame), int(c.x),
                  int(c.y), unsigned(c.flags), int(c.alpha), int(c.tintRed), int(c.tintGreen), int(c.tintBlue));
    return s;
}

inline std::vector<std::string> DrawTexts(const std::vector<DrawCallInfo>& calls) {
    std::vector<std::string> out;
    for (const DrawCallInfo& c : calls) out.push_back(DrawText(c));
    return out;
}

// The expected line of a draw.
inline std::string Draw(unsigned pic, unsigned frame, int x, int y, unsigned flags, int alpha = 0, int red = 0,
                        int green = 0, int blue = 0) {
    return DrawText(DrawCallInfo{uint16_t(pic), uint16_t(frame), x, y, flags, alpha, red, green, blue});
}

}  // namespace role_draw

namespace role_draw {

// Records each draw as its line plus the scaled height it was drawn under
// (" s10"), while it lives; one recorder at a time.
class ScaleRecorder {
public:
    ScaleRecorder() {
        lines_ = &lines;
        gDrawCallWatcher = &Record;
    }
    ~ScaleRecorder() {
        gDrawCallWatcher = nullptr;
        lines_ = nullptr;
    }
    ScaleRecorder(const ScaleRecorder&) = delete;
    ScaleRecorder& operator=(const ScaleRecorder&) = delete;
    std::vector<std::string> lines;
    void Clear() { lines.clear(); }

private:
    static inline std::vector<std::string>* lines_ = nullptr;
    static void Record(const DrawCallInfo& c) {
        if (lines_ != nullptr) lines_->push_back(DrawText(c) + " s" + std::to_string(gScaleHeight));
    }
};

// The expected line of a draw under a scaled height.
inline std::string Scaled(const std::string& draw, int scale) { return draw + " s" + std::to_string(scale); }

}  // namespace role_draw
