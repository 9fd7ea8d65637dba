// The HUD's drawing pieces pinned whole: for each piece at its bounds the
// pictures it draws (number, frame, point, flags, alpha, tints), in order,
// and a digest of the whole screen after it (fills, tints, clips and the
// texts in their colours).
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battle/hud/hud_pieces.h"
#include "battle/hud/hud_state.h"
#include "draw/draw_kernel.h"
#include "tests/battle/hud/hud_film_fixture.h"

namespace hud_film {
namespace {

using HudPieceFilms = HudFilmTest;

// Each piece's digits are 14 pixels apart. DrawBattleNumber writes them left to right from 16
// pixels left of x, so 10 at 100 gives 1 at 84 and 0 at 98. DrawDigitsRight puts the last digit at
// x and steps left, so 908 at 300 gives 8 at 300, 0 at 286 and 9 at 272. The largest 32-bit value
// checks that all ten digits come out in both directions.
TEST_F(HudPieceFilms, NumbersAndDigits) {
    // Check draws each piece on a freshly filled screen and compares both the call text and the
    // digest. On a mismatch it prints the piece's line with what was actually drawn, ready to
    // paste back.
    Check({
        {"number 0", [] { DrawBattleNumber(kHudDigits, 0, 100, 100); }, "9079/0@84,100;", 0x82af66b4c27df203ull},
        {"number 7", [] { DrawBattleNumber(kHudDigits, 7, 100, 100); }, "9079/7@84,100;", 0xa03d79c661811a7bull},
        {"number 10", [] { DrawBattleNumber(kHudDigits, 10, 100, 100); }, "9079/1@84,100;9079/0@98,100;", 0x228aa1942fb3c113ull},
        {"number 1005", [] { DrawBattleNumber(kHudDigitsLow, 1005, 200, 50); }, "9081/1@184,50;9081/0@198,50;9081/0@212,50;9081/5@226,50;", 0x464fa370b983185bull},
        {"number max", [] { DrawBattleNumber(kHudDigits, 4294967295u, 20, 300); }, "9079/4@4,300;9079/2@18,300;9079/9@32,300;9079/4@46,300;9079/9@60,300;9079/6@74,300;9079/7@88,300;9079/2@102,300;9079/9@116,300;9079/5@130,300;", 0x75608614f0f11c3ull},
        {"right 0", [] { DrawDigitsRight(kHudDigits, 0, 100, 100); }, "9079/0@100,100;", 0xcc55345f063ea503ull},
        {"right 9", [] { DrawDigitsRight(kHudDigits, 9, 100, 100); }, "9079/9@100,100;", 0xcbac4231ff65ebbbull},
        {"right 10", [] { DrawDigitsRight(kHudDigitsMiddle, 10, 100, 100); }, "9080/0@100,100;9080/1@86,100;", 0x275ba141ce0da53ull},
        {"right 908", [] { DrawDigitsRight(kHudDigits, 908, 300, 10); }, "9079/8@300,10;9079/0@286,10;9079/9@272,10;", 0x7f1bfa9fc6f54da3ull},
        {"right max", [] { DrawDigitsRight(kHudDigits, 4294967295u, 600, 400); }, "9079/5@600,400;9079/9@586,400;9079/2@572,400;9079/7@558,400;9079/6@544,400;9079/9@530,400;9079/4@516,400;9079/9@502,400;9079/2@488,400;9079/4@474,400;", 0x190f7df9a762c643ull},
        {"9072 frame 3", [] {
             // One after the other: the order of a call's arguments is the compiler's.
             const auto second = DrawPack9072Frame(1, 3, 80, 50);
             // Drawing at 80 first fixes the order of the two calls in the expected text.
             // Comparing the results pins that both draws of frame 3 return the same value.
             EXPECT_EQ(DrawPack9072Frame(0, 3, 40, 50), second);
         }, "9072/3@80,50;9072/3@40,50;", 0x1d63b6e7a86bd16bull},
    });
}

// A pack frame with width 0 draws nothing, and its digest is that of the bare ground; any width
// from 1 up draws frame 1 once. The bars draw their frame 0 and then their fill picture at the
// same point. The wide bar drops its fill at -2 but keeps it at -1.
TEST_F(HudPieceFilms, FramesAndBars) {
    Check({
        {"pack frame w0", [] { DrawPackFrame(9088, 1, 100, 100, 0); }, "", 0xe0d7177a74e54383ull},
        {"pack frame w1", [] { DrawPackFrame(9088, 1, 100, 100, 1); }, "9088/1@100,100;", 0xba934b32f4fb7883ull},
        {"pack frame w20", [] { DrawPackFrame(9088, 1, 100, 100, 20); }, "9088/1@100,100;", 0x6fe9b313ee6f2d93ull},
        {"pack frame at edge", [] { DrawPackFrame(9088, 1, 630, 470, 40); }, "9088/1@630,470;", 0x18fe71470450727bull},
        {"pack frame left of screen", [] { DrawPackFrame(9088, 1, -10, 5, 15); }, "9088/1@-10,5;", 0x3fc0646252fea7e3ull},
        {"first frame", [] { DrawPackFirstFrame(9088, 10, 20); DrawHudFrame0(9088, 30, 40); }, "9088/0@10,20;9088/0@30,40;", 0xcbaa4a64c4be7503ull},
        {"bar 1", [] { DrawBarFill1(9069, 50, 60, 17); }, "9069/0@50,60;9069/1@50,60;", 0xbe1ed9c21467e101ull},
        {"bar 2", [] { EXPECT_EQ(DrawBarFill2(9082, 50, 60, 3), 1); }, "9082/0@50,60;9082/2@50,60;", 0xf373fdf65c09272bull},
        {"bar wide", [] { DrawBarFillWide(9088, 50, 60, 17); }, "9088/0@50,60;9088/1@50,60;", 0xb24034e0d4364df7ull},
        {"bar wide -2", [] { DrawBarFillWide(9088, 50, 60, -2); }, "9088/0@50,60;", 0xb10a5862165d9fc3ull},
        {"bar wide -1", [] { DrawBarFillWide(9088, 50, 60, -1); }, "9088/0@50,60;9088/1@50,60;", 0xf1608f2950abbff7ull},
    });
}

// A slot outside 0 to 7 draws nothing and returns 0, and any slot inside draws frame 0 at 20
// pixels up and left. A member icon dimmed with 1 is drawn again with flag 0x10 and the tint (0,
// -10, -10); with 2 it is drawn once. The dimmed act draws only for 0 to 3. The flipped act with
// flag 1 is mirrored and stands 35 pixels left of x rather than 5.
TEST_F(HudPieceFilms, ActPieces) {
    // The three films of the reward act each call ClearRewardAct first. Without it, each film
    // would go on from wherever the previous one left the stream.
    Check({
        {"slot -1", [] { EXPECT_EQ(DrawActSlot(9104, -1, 100, 100), 0); }, "", 0xe0d7177a74e54383ull},
        {"slot 8", [] { EXPECT_EQ(DrawActSlot(9104, 8, 100, 100), 0); }, "", 0xe0d7177a74e54383ull},
        {"slot 0", [] { DrawActSlot(9104, 0, 100, 100); }, "9104/0@80,80;", 0xdb10eebcda108b3eull},
        {"slot 7", [] { DrawActSlot(9104, 7, 100, 100); }, "9104/0@80,80;", 0xdb10eebcda108b3eull},
        {"marker", [] { DrawSelMarker(9104, 120, 130); }, "9104/0@100,110;", 0xaea6f6469418f78eull},
        {"menu icon 2", [] { DrawHudAct9130(2, 140, 150); }, "9130/2@128,126;", 0x7b9cbaefddba153full},
        {"member icon", [] { DrawMemberIcon(1, 200, 300, 0, 0); }, "9104/1@180,280;", 0x283bbcd56eb1050cull},
        {"member icon dim", [] { DrawMemberIcon(1, 200, 300, 1, 0); }, "9104/1@180,280;9104/1@180,280 f10 a0 t0,-10,-10;", 0xec337ee00ce960ccull},
        {"member icon lit", [] { DrawMemberIcon(2, 200, 300, 0, 1); }, "9104/2@180,280;", 0xed194243779c5551ull},
        {"member icon dim lit", [] { DrawMemberIcon(0, 200, 300, 1, 1); }, "9104/0@180,280;9104/0@180,280 f10 a0 t0,-10,-10;", 0x645e2161ada59662ull},
        {"member icon 2 2", [] { DrawMemberIcon(0, 200, 300, 2, 2); }, "9104/0@180,280;", 0x43fc4c14b9ab0eceull},
        {"dimmed -1", [] { DrawDimmedAct9106(100, 100, -1); }, "", 0xe0d7177a74e54383ull},
        {"dimmed 0", [] { DrawDimmedAct9106(100, 100, 0); }, "9106/0@100,100 f10 a0 t-4,-4,-4;", 0x7d9aaad0f61d6aabull},
        {"dimmed 3", [] { DrawDimmedAct9106(120, 110, 3); }, "9106/0@120,110 f10 a0 t-4,-4,-4;", 0x9a434139bbf69d6bull},
        {"dimmed 4", [] { DrawDimmedAct9106(100, 100, 4); }, "", 0xe0d7177a74e54383ull},
        {"flipped", [] { ClearRewardAct(); DrawPackFrameFlipped(9153, 0, 100, 100, 0); }, "9088/0@95,97;", 0xf2accc6c8b458ec3ull},
        {"flipped mirror", [] { ClearRewardAct(); DrawPackFrameFlipped(9153, 1, 100, 100, 1); }, "9088/1@65,97 f1 a0;", 0x59bd136b82d5520bull},
        {"flipped 2", [] { ClearRewardAct(); DrawPackFrameFlipped(9153, 0, 100, 100, 2); }, "9088/0@95,97;", 0xf2accc6c8b458ec3ull},
    });
    // The tinted draws above must put the global tint back to zero. Otherwise every later picture
    // would be drawn tinted.
    EXPECT_EQ(gTintRed, 0);
    EXPECT_EQ(gTintGreen, 0);
    EXPECT_EQ(gTintBlue, 0);
}

// SetPanelSlide(9, ...) halves the offset to 4 before drawing. So the tall panel stands at 96 and
// its frame starts at 92, the square one at 296 (frame at 292) and the wide one at y 196 (frame at
// 192). A nine-part frame adds one 16-pixel middle piece per column and row, and -1 draws as 0.
// Scroll style 1 swaps the top cap for 9118 frame 2 and style 2 the bottom cap for 9069 frame 0,
// the stills the fixture puts in streams 30 and 31. With -1 rows the bottom cap follows the top
// cap at 114.
TEST_F(HudPieceFilms, Panels) {
    Check({
        {"nine 0 0", [] { DrawNinePartFrame(9095, 10, 20, 0, 0, 0); }, "9095/0@10,20;9095/2@26,20;9095/6@10,36;9095/8@26,36;", 0xdb815271cfa231a3ull},
        {"nine 2 1", [] { DrawNinePartFrame(9095, 10, 20, 2, 1, 0x1234); }, "9095/0@10,20;9095/1@26,20;9095/1@42,20;9095/2@58,20;9095/3@10,36;9095/5@58,36;9095/6@10,52;9095/7@26,52;9095/7@42,52;9095/8@58,52;", 0xe11bc499ecab2c23ull},
        {"nine -1 -1", [] { DrawNinePartFrame(9095, 10, 20, -1, -1, 0); }, "9095/0@10,20;9095/2@26,20;9095/6@10,36;9095/8@26,36;", 0xdb815271cfa231a3ull},
        {"scroll 7", [] { DrawListScrollBar(9154, 400, 100, 4, 0, 7, 0); }, "9118/0@400,100;9088/0@400,114;9088/0@400,122;9088/0@400,130;9088/0@400,138;9118/1@400,146;9077/0@400,114;", 0xdfd7310617c66182ull},
        {"scroll 8", [] { DrawListScrollBar(9154, 400, 100, 4, 1, 8, 0); }, "9118/0@400,100;9088/0@400,114;9088/0@400,122;9088/0@400,130;9088/0@400,138;9118/1@400,146;9077/0@400,118;", 0x8de56ad9f5304c3ull},
        {"scroll 20 top -1", [] { DrawListScrollBar(9154, 400, 100, 4, -1, 20, 1); }, "9118/2@400,100;9088/0@400,114;9088/0@400,122;9088/0@400,130;9088/0@400,138;9118/1@400,146;9077/0@400,114;", 0xf6cfe410c9243d0aull},
        {"scroll 20 top 6", [] { DrawListScrollBar(9154, 400, 100, 4, 6, 20, 2); }, "9118/0@400,100;9088/0@400,114;9088/0@400,122;9088/0@400,130;9088/0@400,138;9069/0@400,146;9077/0@400,123;", 0xa76c6204478d3889ull},
        {"scroll 20 top 14", [] { DrawListScrollBar(9154, 400, 100, 4, 14, 20, 0); }, "9118/0@400,100;9088/0@400,114;9088/0@400,122;9088/0@400,130;9088/0@400,138;9118/1@400,146;9077/0@400,135;", 0x6ce0a8e27299413full},
        {"scroll rows -1", [] { DrawListScrollBar(9154, 400, 100, -1, 0, 3, 0); }, "9118/0@400,100;9118/1@400,114;", 0xa105c794d2338e06ull},
        {"text box", [] { DrawBattleTextBox(100, 100, 70, 24, 0, 0, "box"); }, "box@96,96-162,116;", 0x961423479f064528ull},
        {"text box at", [] { DrawBattleTextBox(100, 100, 70, 24, 0, 3, "box"); }, "box@96,96-162,116;", 0xacfb9f0ba7311c1ull},
        {"tall", [] { SetPanelSlide(9, 0, 0); DrawSlidingPanelTall(100, 50); }, "box@92,46-184,238;", 0x70652e172789653ull},
        {"square", [] { SetPanelSlide(0, 9, 0); DrawSlidingPanelSquare(300, 60); }, "box@292,56-336,102;", 0xd5d1a92e64e9e3a3ull},
        {"wide", [] { SetPanelSlide(0, 0, 9); DrawSlidingPanelWide(400, 200); }, "box@396,192-514,212;", 0x6842e30cf9a5e7b3ull},
    });
    // A frame's columns stop at 40 and its rows at 30.
    auto pieces = [](int cols, int rows) {
        // The frame is drawn at the origin, and only its call text is compared, not the digest.
        return CallsText(Frame([&] { DrawNinePartFrame(9095, 0, 0, cols, rows, 0); }).calls);
    };
    // Asking for more than 40 columns or 30 rows gives the same pieces as asking for exactly 40
    // and 30.
    EXPECT_EQ(pieces(41, 31), pieces(40, 30));
    // A single column fewer changes the pieces, so 40 itself is the cap and not a lower value.
    EXPECT_NE(pieces(40, 30), pieces(39, 30));
    // Likewise for rows, 30 itself is the cap.
    EXPECT_NE(pieces(40, 30), pieces(40, 29));
    // A scroll bar's track stops at 64 rows.
    auto bar = [](int rows) {
        // The list holds 3 entries from the top, so only the track's length varies with rows.
        return CallsText(Frame([&] { DrawListScrollBar(9154, 400, 0, rows, 0, 3, 0); }).calls);
    };
    // Rows past 64 draw the same track as 64.
    EXPECT_EQ(bar(65), bar(64));
    // A single row fewer still changes the track, so 64 is the cap itself.
    EXPECT_NE(bar(64), bar(63));
}

}  // namespace
}  // namespace hud_film
