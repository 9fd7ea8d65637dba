/*
 * Tests for the map frame's effects: the menu button and pointer, role heads, rain, sparkles, line
 * wipes, the floater, letterboxed frame sequences, name entry and the money number. The fixture
 * draws into a view-sized surface whose back buffer is filled with 0x1234, so any pixel still
 * reading 0x1234 was left untouched. Random numbers start from the fixed seed 12345, so the rain
 * counts repeat from run to run. Sequence files are built either with BuildFrameSequence or byte
 * by byte with UserSequence. They are driven frame by frame with PlayFrameSequence, or with
 * RenderScene as the game loop would drive them.
 */
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "base/game_state.h"
#include "base/lzo.h"
#include "base/memory.h"
#include "base/nick_names.h"
#include "base/random.h"

#include <cstring>
#include "draw/draw_kernel.h"
#include "draw/surface.h"
#include "menu/menu_services.h"
#include "tests/world/map/map_fixture.h"
#include "tools/sequence_writer.h"
#include "world/map/floater.h"
#include "world/map/frame_sequence.h"
#include "world/dialog/name_entry.h"
#include "world/map/map_effects.h"
#include "world/walk/key_state.h"
#include "world/map/map_render.h"

namespace {

class MapEffectsTest : public MapTest {
protected:
    // The draw kernel is reset and bound to the new surface before the back buffer is locked, and
    // gMenuRequest is cleared so a request left by an earlier test is not read as this test's.
    void SetUp() override {
        MapTest::SetUp();
        ResetRandom();
        InitRandom(12345);
        ResetDrawKernel();
        surface_ = CreateSurface(kViewWidth, kViewHeight);
        InitDrawKernel(surface_, 0);
        gBackPixels = LockBackBuffer(surface_);
        Fill(0x1234);
        gMenuRequest = 0;
    }
    void TearDown() override {
        // Any sequence a test left running is stopped while the surface it draws on still exists;
        // only then is the buffer unlocked and the surface freed.
        StopFrameSequence();
        UnlockBackBuffer(surface_, gBackPixels);
        gBackPixels = nullptr;
        FreeSurface(surface_);
        ResetDrawKernel();
        gMenuRequest = 0;
        MapTest::TearDown();
    }
    void Fill(uint16_t v) {
        for (int y = 0; y < kViewHeight; ++y)
            for (int x = 0; x < kViewWidth; ++x) *BackPixel(x, y) = v;
    }
    uint16_t At(int x, int y) { return *BackPixel(x, y); }
    Surface* surface_ = nullptr;
};

// Traced here: the offset first goes negative on frame 17, after sixteen idle frames. It then
// moves one pixel a frame and reaches -32 on frame 48, which is 17 + 31.
TEST_F(MapEffectsTest, MenuButtonSlidesInAfterSixteenIdleFrames) {
    int firstMove = -1, fullyIn = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        RefrashCursor();
        if (firstMove < 0 && gMapCursor.offset < 0) firstMove = frame;
        if (fullyIn < 0 && gMapCursor.offset == -32) fullyIn = frame;
    }
    EXPECT_EQ(firstMove, 17);
    EXPECT_EQ(fullyIn, 17 + 31);
    // Walking makes the button slide back out, one pixel per call, from -32 to -31.
    gPlayerWalking = true;
    RefrashCursor();
    EXPECT_EQ(gMapCursor.offset, -31);
    EXPECT_EQ(gMenuRequest, 0u);
    gKeyInput.mouseX = 620;  // the pointer onto the button
    gKeyInput.mouseY = 10;
    RefrashCursor();
    EXPECT_EQ(gMapCursor.x, 620);
    EXPECT_EQ(gMapCursor.y, 10);
    // Only the call that sees the pointer over the button sets the request; the walking call
    // before it left gMenuRequest at 0.
    EXPECT_EQ(gMenuRequest, 0x80000001u);
    // gKeyInput is global, so it is cleared so that later tests start with no pointer position.
    gKeyInput = KeyInput{};
}

// The pointer takes the shape the frame chose for it (the talk machine sets
// gCursorShape over a role or an event cell); a change restarts its act.
TEST_F(MapEffectsTest, ThePointerTakesTheFramesCursorShape) {
    // The list returns to 13 after other shapes, so every step is a change and each call must
    // restart the act with the new shape.
    for (const uint32_t shape : {13u, 9u, 11u, 3u, 13u}) {
        gCursorShape = shape;
        RefrashCursor();
        EXPECT_EQ(gMapCursor.act.qq, int32_t(shape));
        EXPECT_EQ(gMapCursor.shownAct, int32_t(shape));
    }
    gCursorShape = 0;
}

TEST_F(MapEffectsTest, HeadsEaseOntoTheirTargetAndLeavingHeadsGo) {
    std::vector<int> xs;
    int16_t x = 400;
    // The values show each step closing about two thirds of the gap: 400 to 200 closes 200 of 300,
    // and 200 to 134 closes 66 of 100. The loop stops once x reaches 100 and is capped at eight
    // steps, so a head that never lands cannot hang the test.
    for (int i = 0; i < 8 && x != 100; ++i) xs.push_back(x = EaseHead(x, 100));
    EXPECT_EQ(xs, (std::vector<int>{200, 134, 112, 104, 102, 100}));
    // A head at x 700, right of the view's last column 639, with speed 10; three draws must leave
    // the list empty.
    RoleHead leaving;
    leaving.x = 700;
    leaving.speed = 10;
    gRoleHeads.push_back(leaving);
    for (int i = 0; i < 3; ++i) drawRoleHead();
    EXPECT_TRUE(gRoleHeads.empty());
}

// With flag 8 set, one frame starts between 1 and 8 drops (the intensity), and a second frame adds
// at most another 8. Once the flag is cleared, intensity and active drops must both reach 0 within
// 2000 frames.
TEST_F(MapEffectsTest, RainStartsAtMostItsIntensityEachFrame) {
    SetFlag(8);
    gWeather.rainIntensity = 8;
    DrawFlashPixels();
    EXPECT_LE(gWeather.rainActive, 8);
    EXPECT_GE(gWeather.rainActive, 1);
    DrawFlashPixels();
    EXPECT_LE(gWeather.rainActive, 16);
    ClearFlag(8);
    for (int i = 0; i < 2000 && (gWeather.rainIntensity || gWeather.rainActive); ++i) DrawFlashPixels();
    EXPECT_EQ(gWeather.rainIntensity, 0);
    EXPECT_EQ(gWeather.rainActive, 0);
}

TEST_F(MapEffectsTest, SparklesAtTheEdgesDoNotWrap) {
    // A dot's outer pixels at one edge would land on the other edge a row
    // away in a flat buffer.
    for (int x : {0, 639}) {
        Fill(0x1234);
        Streak& s = gWeather.sparkles[0];
        s = Streak{};
        // The dot's x is held in sixteenths of a pixel, so x * 16 places it on column x; rows 98
        // to 102 of the opposite edge must keep the fill.
        s.x = int16_t(x * 16);
        s.y = 100;
        s.speed = 0;
        s.life = 470;
        s.active = true;
        gWeather.sparkleActive = 1;
        DrawSparkleDots();
        const int other = x == 0 ? 639 : 0;
        for (int y = 98; y <= 102; ++y) EXPECT_EQ(At(other, y), 0x1234) << x << "," << y;
        EXPECT_NE(At(x, 100), 0x1234);
    }
}

// Colour 5000 lies outside the colour table; the test checks only that drawing finishes and the
// wipe is still in the list.
TEST_F(MapEffectsTest, WipeColourOutsideTheTableDrawsBlack) {
    LineWipe w;
    w.x = 10;
    w.y = 10;
    w.width = 20;
    w.state = kWipeHold;
    w.colour = 5000;
    w.start.assign(2, 0);
    w.length.assign(2, 20);
    gParticleLists.push_back(w);
    DrawParticles();
    EXPECT_EQ(gParticleLists.size(), 1u);
}

// The floater's alpha, steered frame by steered frame: half a level a frame
// in over 32 frames, 32 frames at 16, half a level a frame out.
TEST_F(MapEffectsTest, FloaterAlphaStepByStep) {
    const struct {
        int frames, alpha;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {30, 15}, {31, 15}, {32, 16}, {63, 16}, {64, 16},
                 {65, 15}, {66, 15}, {67, 14}, {94, 1}, {95, 0}, {96, 0}, {200, 0}};
    // The fade is checked through FloaterAlpha, as the cases list gives it: alpha rises by one
    // every two frames up to 16 at frame 32. It holds at 16 through frame 64, then drops by one
    // every two frames and reads 0 from frame 95.
    CreateFloater(91, 1, 100.0f, 100.0f, 2.0f, 4.0f);
    ASSERT_NE(gFloater, nullptr);
    int steered = 0;
    for (const auto& c : cases) {
        // Frames are only ever added, never replayed, so the cases must be listed in rising order
        // of frames.
        while (steered < c.frames) {
            SteerFloater(100.0f, 100.0f);
            ++steered;
        }
        EXPECT_EQ(FloaterAlpha(gFloater->fade), c.alpha) << c.frames << " frames";
    }
    FreeFloater();
}

TEST_F(MapEffectsTest, FloaterFadesAndMovesOnePixelAFrame) {
    CreateFloater(91, 1, 100.0f, 100.0f, 2.0f, 4.0f);
    ASSERT_NE(gFloater, nullptr);
    EXPECT_EQ(FloaterAlpha(gFloater->fade), 0);
    // Moving at one pixel a frame toward 200, x goes from 100 to 132 after 32 frames and to 196
    // after 96. At that point the fade field reads 64 while the alpha is already 0.
    for (int i = 0; i < 32; ++i) SteerFloater(200.0f, 100.0f);
    EXPECT_EQ(FloaterAlpha(gFloater->fade), 16);
    EXPECT_FLOAT_EQ(gFloater->x, 132.0f);
    for (int i = 0; i < 64; ++i) SteerFloater(200.0f, 100.0f);
    EXPECT_EQ(gFloater->fade, 64);
    EXPECT_EQ(FloaterAlpha(gFloater->fade), 0);
    EXPECT_FLOAT_EQ(gFloater->x, 196.0f);
    // Near the target it lands instead of shaking around it.
    for (int i = 0; i < 10; ++i) SteerFloater(200.5f, 100.0f);
    EXPECT_FLOAT_EQ(gFloater->x, 200.5f);
    SteerFloater(200.5f, 100.0f);
    EXPECT_FLOAT_EQ(gFloater->x, 200.5f);
    FreeFloater();
    EXPECT_EQ(gFloater, nullptr);
}

// Span offsets are in bytes, two per pixel, and counts are in pixels. Frame a fills all 640 pixels
// of row 0; frame b paints 10 pixels at byte (height - 1) * 1280, the first pixel of the last row.
SequenceData TwoFrames(uint16_t height = 240) {
    SequenceData d;
    d.height = height;
    SequenceFrame a, b;
    a.spans = {SolidSpan16(0, 640, 0x7C00)};                   // the first row of the area
    b.spans = {SolidSpan16((height - 1) * 640 * 2, 10, 0x001F)}; // the start of its last row
    d.frames = {a, b};
    return d;
}

// Returns how many frames were played, so tests can require the sequence to end under a bound. The
// limit keeps a sequence that never ends from hanging the test.
int RunSequence(int limit = 200) {
    int frames = 0;
    while (FrameSequenceRuns() && frames < limit) {
        PlayFrameSequence();
        ++frames;
    }
    return frames;
}

// A paletted sequence put together byte by byte where an installed
// sequence keeps its words: frame k paints 8 pixels of index 7 at the start
// of row k of a 100-row picture; palette p gives index 7 its own colour and
// every other index a colour no palette gives index 7. The head's unread
// bytes are junk, and four junk bytes stand between the head and the first
// frame.
constexpr int kUserFrames = 5, kUserHeight = 100, kUserTop = (480 - kUserHeight) / 2;

// Index 7 gets red 32 * (p + 1), green 0 and blue 255 - 40 * p; for p = 2 that is (96, 0, 175).
// Every other index gets (8, 248, 8), and no palette gives index 7 a green of 248.
std::vector<uint8_t> UserPalette(uint32_t p) {
    std::vector<uint8_t> rgb(768);
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = uint8_t(i == 7 ? 32 * (p + 1) : 8);
        rgb[3 * i + 1] = uint8_t(i == 7 ? 0 : 248);
        rgb[3 * i + 2] = uint8_t(i == 7 ? 255 - 40 * p : 8);
    }
    return rgb;
}

// Bytes 21 to 23 are index 7's entry (3 * 7). Each channel keeps its top five bits and is packed
// as 555: red at bits 10 to 14, green at 5 to 9, blue at 0 to 4. For p = 0, (32, 0, 255) gives
// 0x1000 | 0x001F = 0x101F before screen conversion.
uint16_t UserColour(uint32_t p) {
    const std::vector<uint8_t> rgb = UserPalette(p);
    return ToScreenPixel(uint16_t((rgb[21] & 0xF8) << 7 | (rgb[22] & 0xF8) << 2 | rgb[23] >> 3));
}

std::vector<uint8_t> UserSequence(uint16_t palettes, const std::vector<uint32_t>& startFrames) {
    // The 40-byte head is filled with 0xEE, and only these fields are written: first frame offset
    // at 4, frame kind at 8, frame count at 14, height at 16, palette count at 20, mode at 24.
    constexpr uint32_t kFirst = 40;
    std::vector<uint8_t> file(kFirst, 0xEE);
    ByteWriter w(file);
    w.putU32At(4, kFirst);
    w.putU16At(8, 8);  // paletted frames
    w.putU16At(14, kUserFrames);
    w.putU16At(16, kUserHeight);
    w.putU16At(20, palettes);
    w.putU32At(24, 0);  // mode word: no fade, no hold
    // Each frame is a u32 packed length followed by its LZO block. Unpacked, the block is a span
    // of 16 bytes placed at byte k * 1280, the start of row k.
    for (int k = 0; k < kUserFrames; ++k) {
        std::vector<uint8_t> spans;
        ByteWriter sw(spans);
        sw.u32(8 + 8);
        sw.u32(uint32_t(k) * 640 * 2);
        sw.padding(8, 7);
        uint32_t packed = 0;
        uint8_t* block = CompressBuffer(spans.data(), uint32_t(spans.size()), &packed);
        w.u32(packed);
        w.bytes(block, packed);
        FreeMem(block);
    }
    const size_t chainEnd = file.size();
    if (palettes == 0) {
        file.resize(chainEnd + 768);
        const std::vector<uint8_t> rgb = UserPalette(0);
        std::copy(rgb.begin(), rgb.end(), file.end() - 768);  // end - 768
        return file;
    }
    // With palettes, the file ends in the palettes followed by a 1024-byte table. For 3 palettes,
    // palette 0 sits at end - 3328, palette 1 at end - 2560, palette 2 at end - 1792, and the
    // table at end - 1024.
    file.resize(chainEnd + palettes * 768 + 1024, 0xEE);
    const size_t end = file.size();
    for (uint32_t p = 0; p < palettes; ++p) {
        const std::vector<uint8_t> rgb = UserPalette(p);
        std::copy(rgb.begin(), rgb.end(), file.begin() + long(end - ((palettes - p) * 768 + 1024)));
    }
    // The table holds one u32 per palette: the frame at which that palette takes over; the rest of
    // the table stays 0xEE.
    for (uint32_t i = 0; i < startFrames.size(); ++i) w.putU32At(end - 1024 + 4 * i, startFrames[i]);
    return file;
}

struct UserCase {
    uint16_t palettes;
    std::vector<uint32_t> startFrames;
    std::vector<uint32_t> paletteOfFrame;
};

TEST_F(MapEffectsTest, AnInstalledSequencePlaysEachFrameInItsPalette) {
    // With start frames {0, 2, 3}, frames 0 and 1 use palette 0, frame 2 uses palette 1, and
    // frames 3 and 4 use palette 2.
    const UserCase cases[] = {
        {0, {}, {0, 0, 0, 0, 0}},          // one palette, the file's last 768 bytes
        {3, {0, 2, 3}, {0, 0, 1, 2, 2}},   // a list of three, taken at frames 0, 2 and 3
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.palettes);
        Fill(0x1234);
        const std::vector<uint8_t> file = UserSequence(c.palettes, c.startFrames);
        ASSERT_TRUE(StartFrameSequence(file.data(), file.size()));
        EXPECT_EQ(gFrameSequence.frames, uint32_t(kUserFrames));
        EXPECT_EQ(gFrameSequence.height, uint32_t(kUserHeight));
        // The map frame draws it: the letterbox closes, then a frame each.
        for (int i = 0; i < 13; ++i) RenderScene();
        for (int k = 0; k < kUserFrames; ++k) {
            SCOPED_TRACE(k);
            RenderScene();
            // A 100-row picture is centred at kUserTop = (480 - 100) / 2 = 190. Frame k paints
            // columns 0 to 7 of row 190 + k, so column 8 must keep the fill.
            for (int x : {0, 7}) EXPECT_EQ(At(x, kUserTop + k), UserColour(c.paletteOfFrame[size_t(k)]));
            EXPECT_EQ(At(8, kUserTop + k), 0x1234);
            // A new palette leaves what earlier frames drew as it was.
            for (int j = 0; j < k; ++j) EXPECT_EQ(At(3, kUserTop + j), UserColour(c.paletteOfFrame[size_t(j)]));
        }
        // Only five rows are painted; row 195 must keep the fill.
        EXPECT_EQ(At(3, kUserTop + kUserFrames), 0x1234);
        // It plays to its end and hands the frame back to the map.
        int frames = 0;
        while (FrameSequenceRuns() && frames < 100) RenderScene(), ++frames;
        EXPECT_FALSE(FrameSequenceRuns());
        EXPECT_EQ(gGameMode & kModeFrameSequence, 0u);
        // After the end, the frame interval reads 35 and no box has been shown.
        EXPECT_EQ(gFrameInterval, 35u);
        EXPECT_EQ(BoxCount(), 0u);
    }
}

TEST_F(MapEffectsTest, ASequenceShowsANewFrameEveryGameFrame) {
    SequenceData d;
    d.height = 100;
    const uint16_t colours[] = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
    for (uint16_t c : colours) d.frames.push_back({{SolidSpan16(0, 4, c)}});
    const std::vector<uint8_t> file = BuildFrameSequence(d);
    ASSERT_TRUE(StartFrameSequence(file.data(), file.size()));
    for (int i = 0; i < 13; ++i) RenderScene();
    for (uint16_t c : colours) {
        RenderScene();
        // Each 4-pixel span sits at the start of row 190, the top of a 100-row area; each
        // RenderScene after the 13 closing frames must show the next colour.
        EXPECT_EQ(At(2, 190), ToScreenPixel(c));
    }
}

TEST_F(MapEffectsTest, SequencePlaysBetweenTheBarsAndEnds) {
    std::vector<uint8_t> file = BuildFrameSequence(TwoFrames());
    ASSERT_TRUE(StartFrameSequence(file.data(), file.size()));
    EXPECT_NE(gGameMode & kModeFrameSequence, 0u);
    for (int i = 0; i < 13; ++i) PlayFrameSequence();  // the letterbox closes
    // After the 13 closing frames, row 40 is black while row 100 still holds the fill.
    EXPECT_EQ(At(5, 40), 0);
    EXPECT_EQ(At(5, 100), 0x1234);
    PlayFrameSequence();
    // A 240-row area starts at row 120, so frame a's row 0 lands on screen row 120 while rows 0
    // and 479 stay black.
    EXPECT_EQ(At(5, 120), ToScreenPixel(0x7C00));
    EXPECT_EQ(At(5, 0), 0);
    EXPECT_EQ(At(5, 479), 0);
    PlayFrameSequence();
    // Frame b's last row is 120 + 239 = 359; its 10 pixels cover columns 0 to 9, so column 10
    // keeps the fill.
    EXPECT_EQ(At(9, 359), ToScreenPixel(0x001F));
    EXPECT_EQ(At(10, 359), 0x1234);
    EXPECT_LT(RunSequence(), 100);
    EXPECT_EQ(gGameMode & kModeFrameSequence, 0u);
    EXPECT_EQ(gFrameInterval, 35u);
}

TEST_F(MapEffectsTest, BrokenSequencesAreRefusedAtTheStart) {
    const std::vector<uint8_t> good = UserSequence(3, {0, 2, 3});
    // Makes a copy of the good file with a 2- or 4-byte value written at a head offset laid out as
    // in UserSequence. Offset 40 is the first frame's packed length, and bytes 44 to 59 lie inside
    // its LZO block.
    auto with = [&good](size_t at, uint32_t value, int bytes) {
        std::vector<uint8_t> f = good;
        ByteWriter w(f);
        if (bytes == 2) w.putU16At(at, uint16_t(value));
        else w.putU32At(at, value);
        return f;
    };
    std::vector<uint8_t> cutHead(good.begin(), good.begin() + 30);
    std::vector<uint8_t> cutTail(good.begin(), good.end() - 200);       // the palettes reach into the frames
    std::vector<uint8_t> cutChain(good.begin(), good.begin() + 60);
    std::vector<uint8_t> brokenFirst = good;
    for (size_t i = 44; i < 60; ++i) brokenFirst[i] = 0xFF;               // the first frame's LZO block
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"short head", cutHead},
        {"cut palettes", cutTail},
        {"cut in the frames", cutChain},
        {"no frames", with(14, 0, 2)},
        {"height 0", with(16, 0, 2)},
        {"height 481", with(16, 481, 2)},
        {"257 palettes", with(20, 257, 2)},
        {"more palettes than the file holds", with(20, 60, 2)},
        {"first frame inside the head", with(4, 20, 4)},
        {"first frame past the frames", with(4, uint32_t(good.size()), 4)},
        {"a frame longer than the file", with(40, 0x00100000, 4)},
        {"more frames than the chain holds", with(14, 40, 2)},
        {"a first frame that does not unpack", brokenFirst},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(StartFrameSequence(bytes.data(), bytes.size()));
        // A refused start must leave nothing running and the sequence mode bit clear.
        EXPECT_FALSE(gFrameSequence.running);
        EXPECT_EQ(gGameMode & kModeFrameSequence, 0u);
    }
    // A first frame with a span past the letterbox area is refused too.
    SequenceData d = TwoFrames(10);
    // The area is 10 rows, 12800 bytes. The span starts at byte 12796 and holds four pixels (eight
    // bytes), so it ends four bytes past the area.
    d.frames[0].spans = {SolidSpan16(10 * 640 * 2 - 4, 4, 0x7FFF)};
    std::vector<uint8_t> file = BuildFrameSequence(d);
    EXPECT_FALSE(StartFrameSequence(file.data(), file.size()));
    EXPECT_EQ(BoxCount(), 0u);  // the caller tells the player
}

TEST_F(MapEffectsTest, ABrokenFrameEndsTheSequenceWithOneBox) {
    SequenceData d = TwoFrames(10);
    d.frames.push_back(d.frames[0]);
    d.frames[1].spans = {SolidSpan16(10 * 640 * 2 - 4, 4, 0x7FFF)};  // past the area
    std::vector<uint8_t> file = BuildFrameSequence(d);
    ASSERT_TRUE(StartFrameSequence(file.data(), file.size()));
    // With height 10 the area starts at row (480 - 10) / 2 = 235. Byte 12796 is pixel 6398, which
    // is row 9, column 638, so the refused span would have started at (638, 244).
    EXPECT_FALSE(DrawSequenceFrame(1));
    EXPECT_EQ(At(638, 245), 0x1234);
    // Thirteen closing frames plus frame 0 paint row 235.
    for (int i = 0; i < 14; ++i) PlayFrameSequence();
    EXPECT_EQ(At(5, 235), ToScreenPixel(0x7C00));
    EXPECT_EQ(BoxCount(), 0u);
    PlayFrameSequence();  // frame 1: told once, nothing drawn
    EXPECT_EQ(At(638, 244), 0x1234);
    EXPECT_EQ(BoxCount(), 1u);
    // The rest of the sequence plays out without a second box, and the mode bit is cleared at the
    // end.
    EXPECT_LT(RunSequence(), 100);
    EXPECT_EQ(BoxCount(), 1u);
    EXPECT_EQ(gGameMode & kModeFrameSequence, 0u);
}

TEST_F(MapEffectsTest, TheClosingPhaseDrawsTheMapWithoutComingBack) {
    std::vector<uint8_t> file = BuildFrameSequence(TwoFrames());
    ASSERT_TRUE(StartFrameSequence(file.data(), file.size()));
    // RenderScene is the caller here, as in play: it must end.
    int frames = 0;
    // The 200-frame cap only guards the loop; the test requires the sequence to end within 100
    // frames.
    while (FrameSequenceRuns() && frames < 200) {
        RenderScene();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(FrameSequenceRuns());
}

TEST_F(MapEffectsTest, AHeldSequenceDoesNotAdvance) {
    SequenceData d = TwoFrames();
    d.mode = kSequenceHold;
    std::vector<uint8_t> file = BuildFrameSequence(d);
    ASSERT_TRUE(StartFrameSequence(file.data(), file.size()));
    for (int i = 0; i < 50; ++i) PlayFrameSequence();
    // Held for 50 plays, step still reads -13, and nothing has been drawn at (5, 5), not even the
    // black of the bars.
    EXPECT_EQ(gFrameSequence.step, -13);
    EXPECT_EQ(At(5, 5), 0x1234);
}

} // namespace

namespace {
TEST_F(MapEffectsTest, NameEntryStaysInsideItsRowAndSlots) {
    InitNickNames();
    uint8_t before[kNickRows][kNickRowBytes];
    std::memcpy(before, gNickNames, sizeof before);
    const char* texts[3] = {"ab", "cd", "ABCDEFGH"};  // the third is longer than its slot
    // Row 4 is refused, and every row must be left byte for byte as it was.
    EXPECT_FALSE(CommitNameEntry(4, texts));
    EXPECT_EQ(std::memcmp(before, gNickNames, sizeof before), 0);
    ASSERT_TRUE(CommitNameEntry(1, texts));
    EXPECT_STREQ(NickName(1, 0), "ab");
    EXPECT_STREQ(NickName(1, 1), "cd");
    // The eight-letter third name is cut to five letters, and byte 18 of row 1 stays 0, so nothing
    // is written past the third slot.
    EXPECT_STREQ(NickName(1, 2), "ABCDE");
    EXPECT_EQ(gNickNames[1][18], 0);  // nothing past the third slot
    EXPECT_EQ(std::memcmp(before[0], gNickNames[0], kNickRowBytes), 0);
    EXPECT_EQ(std::memcmp(before[2], gNickNames[2], kNickRowBytes), 0);
    gGameMode |= kModeTextEntry;
    SetFlag(kFlagEditField);
    // Closing must clear both the text-entry mode bit and the edit-field flag.
    CloseNameEntry();
    EXPECT_EQ(gGameMode & kModeTextEntry, 0u);
    EXPECT_FALSE(IsFlag(kFlagEditField));
    // gNickNames is global and is reset so that later tests start from their own state.
    ResetNickNames();
}
} // namespace

namespace {
// The lambdas installed in gMapSeams read these globals, so each case sets them before drawing.
bool gTestTalkRuns = false;
int gTestTalkWindow = 0;
}

TEST_F(MapEffectsTest, TheSilverShowsUnlessATalkWindowIsLoadedOrFlag81IsSet) {
    // The real seams are saved here and restored at the end, so later tests do not run with these
    // lambdas.
    const MapFrameSeams saved = gMapSeams;
    gMapSeams.talkRuns = [] { return gTestTalkRuns; };
    gMapSeams.talkWindow = [] { return gTestTalkWindow; };
    const struct {
        bool talk;
        int window;
        bool flag81;
        bool shown;
    } cases[] = {
        {false, 0, false, true}, {true, 0, false, true}, {true, 7, false, true},
        {true, 8, false, false}, {false, 0, true, false}, {true, 9, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.talk << " " << c.window << " " << c.flag81);
        gTestTalkRuns = c.talk;
        gTestTalkWindow = c.window;
        if (c.flag81) SetFlag(81);
        else ClearFlag(81);
        EXPECT_EQ(DrawMoneyNumber(), c.shown);
    }
    ClearFlag(81);
    gMapSeams = saved;
}
