// Watches the program's window (the one named "KYV3") on the X display for a
// short effect the virtual-display tests must not miss: a spell's picture, a
// number over a role, a video frame. It grabs the window again and again
// (about every 15 ms, far more often than a script can with xwd) until each
// check has held on some grab, or the time is up. For each check, the first
// grab it holds on is written as NAME.xwd (a true-colour window dump, read
// by xwd_colours) and "NAME VALUE" printed.
//
// When every check is a `near` one, only the rectangle around them is
// grabbed: a grab of the whole window is a reply of more than a megabyte,
// which crosses the connection in many turns between the server and the
// watcher and took 50 to 250 ms on a busy machine, long enough to step over
// an effect of a few frames; the rectangle of a small check crosses in one.
// The NAME.xwd of such a check is the whole window, grabbed once the check
// held, with the rectangle that held put back over it.
//
//   watch_x11 [--ready FILE] SECONDS CHECK...
//
// With --ready, FILE is made once the first grab of the window is looked
// at, so a script that starts the watch in the background can wait for it
// before the key press that starts the effect.
//
// A check:
//   NAME:near:X,Y,WIDTH,HEIGHT,RRGGBB,TOLERANCE,MINIMUM
//       at least MINIMUM pixels of the rectangle lie within TOLERANCE of
//       the colour in each channel (xwd_colours --near counts the same);
//   NAME:plain:TOLERANCE,PERCENT
//       at least PERCENT of the window is within TOLERANCE of the colour of
//       its centre, and that colour is not black (a frame of one colour,
//       not the black of a fade).
// NAME is letters, digits, '-' and '_'. Exit 0 once every check held, 1
// when SECONDS passed first, 2 for arguments that do not read or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tools/xwd_image.h"

namespace {

struct Check {
    std::string name;
    bool plain = false;
    long x = 0, y = 0, width = 0, height = 0, rgb = 0, tolerance = 0, minimum = 0;
    bool held = false;
};

bool ReadNumber(const std::string& text, int base, long min, long max, long* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, base);
    if (text.empty() || *end != 0 || errno != 0 || v < min || v > max) return false;
    *out = v;
    return true;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

bool ReadCheck(const std::string& text, Check* c) {
    const std::vector<std::string> parts = Split(text, ':');
    if (parts.size() != 3 || parts[0].empty() ||
        parts[0].find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
            std::string::npos)
        return false;
    c->name = parts[0];
    const std::vector<std::string> v = Split(parts[2], ',');
    constexpr long kSide = 1 << 15;
    if (parts[1] == "near" && v.size() == 7) {
        return ReadNumber(v[0], 10, -kSide, kSide, &c->x) && ReadNumber(v[1], 10, -kSide, kSide, &c->y) &&
               ReadNumber(v[2], 10, 0, kSide, &c->width) && ReadNumber(v[3], 10, 0, kSide, &c->height) &&
               ReadNumber(v[4], 16, 0, 0xFFFFFF, &c->rgb) && ReadNumber(v[5], 10, 0, 255, &c->tolerance) &&
               ReadNumber(v[6], 10, 0, kSide * kSide, &c->minimum);
    }
    if (parts[1] == "plain" && v.size() == 2) {
        c->plain = true;
        return ReadNumber(v[0], 10, 0, 255, &c->tolerance) && ReadNumber(v[1], 10, 0, 100, &c->minimum);
    }
    return false;
}

// A grab of a window that went away is refused quietly: the window is
// looked for again.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The last window named "KYV3" under `top`, depth first (the game's display
// opens its window after the launcher's, as `xdotool search | tail -1`
// finds it), or 0.
Window FindProgramWindow(Display* d, Window top) {
    Window found = 0;
    char* name = nullptr;
    if (XFetchName(d, top, &name) && name != nullptr) {
        if (std::strcmp(name, "KYV3") == 0) found = top;
        XFree(name);
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, top, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            if (Window w = FindProgramWindow(d, children[i])) found = w;
        if (children != nullptr) XFree(children);
    }
    return found;
}

struct Rect {
    long x = 0, y = 0, width = 0, height = 0;
};

// The part of the window the checks look at: the whole window when a check
// is `plain`, else the rectangles of the checks together, within the window
// (the whole window when that leaves nothing).
Rect GrabRect(const std::vector<Check>& checks, long windowWidth, long windowHeight) {
    const Rect whole{0, 0, windowWidth, windowHeight};
    long left = windowWidth, top = windowHeight, right = 0, bottom = 0;
    for (const Check& c : checks) {
        if (c.plain) return whole;
        left = std::min(left, std::max(c.x, 0L));
        top = std::min(top, std::max(c.y, 0L));
        right = std::max(right, std::min(c.x + c.width, windowWidth));
        bottom = std::max(bottom, std::min(c.y + c.height, windowHeight));
    }
    if (right <= left || bottom <= top) return whole;
    return {left, top, right - left, bottom - top};
}

// The grab as the reader of dumps sees one, pointing into the X image.
XwdImage ImageOf(const XImage* x) {
    XwdImage image;
    image.width = uint32_t(x->width);
    image.height = uint32_t(x->height);
    image.bitsPerPixel = uint32_t(x->bits_per_pixel);
    image.bytesPerLine = uint32_t(x->bytes_per_line);
    image.msbFirst = x->byte_order == MSBFirst;
    image.redMask = uint32_t(x->red_mask);
    image.greenMask = uint32_t(x->green_mask);
    image.blueMask = uint32_t(x->blue_mask);
    image.colourMask = image.redMask | image.greenMask | image.blueMask;
    image.pixels = reinterpret_cast<const uint8_t*>(x->data);
    return image;
}

bool Near(uint32_t a, uint32_t b, long tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The check's value on the grab of `at` (the window's place of its corner),
// and whether it holds.
bool Holds(const Check& c, const XwdImage& image, const Rect& at, long* value) {
    if (!c.plain) {
        *value = long(CountXwdNear(image, int(c.x - at.x), int(c.y - at.y), int(c.width), int(c.height),
                                   uint32_t(c.rgb), int(c.tolerance)));
        return *value >= c.minimum;
    }
    if (image.width == 0 || image.height == 0) return false;
    const uint32_t centre = XwdRgb(image, image.width / 2, image.height / 2);
    const long n = long(CountXwdNear(image, 0, 0, int(image.width), int(image.height), centre, int(c.tolerance)));
    *value = n * 100 / (long(image.width) * image.height);
    return *value >= c.minimum && !Near(centre, 0, 0x20);
}

// NAME.xwd, written whole under another name first so a reader never sees
// half of it: the window (`whole`, black where it is null) with the grab
// that held (`held`, at `at`) over it.
bool WriteGrab(const std::string& name, const XwdImage* whole, const XwdImage& held, const Rect& at,
               uint32_t width, uint32_t height) {
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    if (whole != nullptr)
        for (uint32_t y = 0; y < std::min(height, whole->height); ++y)
            for (uint32_t x = 0; x < std::min(width, whole->width); ++x)
                pixels[size_t(y) * width + x] = XwdRgb(*whole, x, y);
    for (uint32_t y = 0; y < held.height; ++y)
        for (uint32_t x = 0; x < held.width; ++x) {
            const uint64_t px = uint64_t(at.x) + x, py = uint64_t(at.y) + y;
            if (px < width && py < height) pixels[size_t(py) * width + px] = XwdRgb(held, x, y);
        }
    const std::vector<uint8_t> bytes = BuildXwd(width, height, pixels);
    const std::string part = name + ".xwd.part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok && std::rename(part.c_str(), (name + ".xwd").c_str()) == 0;
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    long seconds = 0;
    std::vector<Check> checks;
    int first = 1;
    std::string ready;
    if (argc >= 3 && std::strcmp(argv[1], "--ready") == 0) {
        ready = argv[2];
        first = 3;
    }
    bool ok = argc >= first + 2 && !(first == 3 && ready.empty()) && ReadNumber(argv[first], 10, 0, 86400, &seconds);
    for (int i = first + 1; ok && i < argc; ++i) {
        checks.emplace_back();
        ok = ReadCheck(argv[i], &checks.back());
    }
    if (!ok) {
        std::fprintf(stderr, "usage: watch_x11 [--ready FILE] SECONDS NAME:near:X,Y,WIDTH,HEIGHT,RRGGBB,TOLERANCE,MINIMUM... "
                             "| NAME:plain:TOLERANCE,PERCENT...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "watch_x11: no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const double end = Now() + double(seconds);
    Window w = 0;
    size_t left = checks.size();
    while (left > 0 && Now() < end) {
        if (w == 0) w = FindProgramWindow(d, DefaultRootWindow(d));
        XWindowAttributes a{};
        XImage* grab = nullptr;
        Rect at;
        if (w != 0 && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
            at = GrabRect(checks, a.width, a.height);
            grab = XGetImage(d, w, int(at.x), int(at.y), unsigned(at.width), unsigned(at.height), AllPlanes,
                             ZPixmap);
        }
        if (grab == nullptr) {
            w = 0;  // gone, or not shown yet: look for it again
        } else {
            const XwdImage image = ImageOf(grab);
            if (!ready.empty()) {
                if (FILE* f = std::fopen(ready.c_str(), "wb")) std::fclose(f);
                ready.clear();
            }
            for (Check& c : checks) {
                long value = 0;
                if (c.held || !Holds(c, image, at, &value)) continue;
                XImage* window = nullptr;
                if (at.width != a.width || at.height != a.height)
                    window = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
                const XwdImage whole = window != nullptr ? ImageOf(window) : XwdImage{};
                c.held = WriteGrab(c.name, window != nullptr ? &whole : nullptr, image, at, uint32_t(a.width),
                                   uint32_t(a.height));
                if (window != nullptr) XDestroyImage(window);
                if (c.held) {
                    --left;
                    std::printf("%s %ld\n", c.name.c_str(), value);
                    std::fflush(stdout);
                }
            }
            XDestroyImage(grab);
        }
        const timespec pause{0, 15 * 1000000L};
        nanosleep(&pause, nullptr);
    }
    XCloseDisplay(d);
    return left == 0 ? 0 : 1;
}
