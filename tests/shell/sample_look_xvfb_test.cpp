// How the sample install looks in the real program on a virtual X display,
// where only the screen shows it: the launcher greys continue without a
// saved game and says in one line that no program opens the readme; the
// map's silver counter shows a plain zero; the menu greys the pages that
// cannot be used yet and shows the hero's portrait; the save screen frames
// the slot under the cursor and the frames follow a move.
//
// xdotool is the player. Before every press the script waits for what the
// screen must show (a grab of the game's window counted with
// `xwd_colours --near`); a wait has no clock of its own: the run's time
// limit ends a script that waits for ever, and the log names the step.
// Keys are taps: the game keeps a press between two reads of the keyboard.
#include "xvfb_fixture.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "tools/sample_art.h"

namespace {

// A stored 555 colour as the screen shows it, for --near: "RRGGBB TOL".
std::string Near(uint16_t c, int tolerance = 8) {
    char text[16];
    auto channel = [c](int shift) { return ((c >> shift) & 31) * 255 / 31; };
    std::snprintf(text, sizeof text, "%02X%02X%02X %d", channel(10), channel(5), channel(0), tolerance);
    return text;
}

// The shell functions of a script in the install folder `dir`.
std::string LookHelpers(const std::string& dir, const std::string& program) {
    return "cd '" + dir + "' || fail 10 'enter the install folder'\n"
           "export XDG_RUNTIME_DIR='" + dir + "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0\n"
           "window() { xdotool search --name '^KYV3$' 2>/dev/null | tail -1; }\n"
           "shot() { W=$(window); [ -n \"$W\" ] && xwd -id \"$W\" -silent >shot.xwd 2>/dev/null; }\n"
           "near() { \"$KYV_XWD_COLOURS\" --near \"$@\" <shot.xwd 2>/dev/null || echo 0; }\n"
           // Another window is an error box, named by its caption.
           "nobox() { for w in $(xdotool search --name . 2>/dev/null); do n=$(xdotool getwindowname $w 2>/dev/null);\n"
           "  [ -n \"$n\" ] && [ \"$n\" != KYV3 ] && fail 30 \"an error box during '$1': $n\"; done; return 0; }\n"
           "alive() { kill -0 $game 2>/dev/null || fail 19 \"the program ended during: $1\"; }\n"
           // until TEST...: grabs the window until the test holds.
           "until_shown() { while ! { shot && \"$@\"; }; do alive \"$*\"; sleep 0.2; done; }\n"
           "tap() { xdotool key --delay 0 $1; }\n"
           "step 'start the program'\n"
           "'" + program + "' 2>'" + dir + "stderr.txt' & game=$!\n";
}

class SampleLookXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingTools({"xvfb-run", "xdotool", "xwd", "flock"});
        if (!missing.empty()) GTEST_SKIP() << "missing tool: " << missing << " (scripts/setup installs it)";
        const std::string tool = BuildTreeProgram("make_sample");
        for (const std::string& p : {program, tool, BuildTreeProgram("xwd_colours")})
            ASSERT_EQ(access(p.c_str(), X_OK), 0) << "no program at " << p;
        ASSERT_EQ(std::system(("'" + tool + "' '" + folder.Path() + "' >/dev/null").c_str()), 0);
    }
    void Run(const std::string& body, int seconds) {
        XvfbResult r = RunOnVirtualDisplay(folder, LookHelpers(folder.Path(), program) + body, seconds);
        std::vector<uint8_t> err = folder.Read("stderr.txt");
        EXPECT_EQ(r.code, 0) << Explain(r) << "the program's standard error:\n" << std::string(err.begin(), err.end());
    }
    const std::string program = BuildTreeProgram("KYV102e_Simp");
    InstallFolder folder;
};

// The launcher of a fresh install: continue greyed, new game not; a click on
// the readme with no program to open it brings the line above the buttons.
TEST_F(SampleLookXvfb, TheLauncherGreysContinueAndSaysNoProgramOpensTheReadme) {
    // The unavailable button's flat grey, the unlit buttons' blue, the line.
    const std::string grey = Near(ArtRgb(5, 5, 6), 6), line = Near(ArtRgb(31, 28, 14));
    Run("launcher() { c=$(near 184 320 112 40 " + grey + "); n=$(near 184 360 112 40 " + grey + ");\n"
        "  [ $c -ge 3000 ] && [ $n -le 100 ]; }\n"
        "notice() { l=$(near 0 296 640 16 " + line + "); [ $l -ge 300 ]; }\n"
        "step 'the launcher shows continue greyed'\n"
        "until_shown launcher\n"
        "echo \"continue grey $c, new game grey $n\"; notice && fail 20 'a line before any click'\n"
        "xdotool windowfocus --sync \"$W\"\n"
        // From the picture's centre (320, 240), where its pointer starts,
        // onto the readme (352..463, 360..399).
        "step 'click the readme'\n"
        "for i in 1 2 3 4 5 6 7 8; do xdotool mousemove_relative -- 11 17; done\n"
        "xdotool mousedown 1; until_shown notice; xdotool mouseup 1\n"
        "echo \"the line: $l pixels\"; nobox 'the readme'\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 17 'the program ends cleanly'\n"
        "step 'done'\n",
        240);
}

// A new game: the silver counter's zeros on the map; the menu's greyed pages
// and the hero's portrait; the save screen's frames around the slot under
// the cursor, and on the next one after Down.
TEST_F(SampleLookXvfb, TheMenuGreysPagesNotOpenYetAndTheSaveScreenFramesTheSlot) {
    const std::string page = Near(kArtMenuPage), hero = Near(kArtHeroColour), edge = Near(kArtWindowEdge);
    const std::string grass = Near(StoryTileColour(kTileGrass));
    // The digit box's ground; the greyed icons' dark grey; a page's icon box;
    // the system page's entry texts; the frame pieces' light checker.
    const std::string digitGround = Near(ArtRgb(6, 10, 20)), greyed = Near(ArtRgb(7, 7, 7), 12);
    const std::string iconBox = Near(ArtRgb(5, 10, 14)), entries = Near(ArtRgb(21, 15, 8), 24);
    const std::string frame = Near(ArtRgb(24, 20, 10), 12);
    Run("title() { n=$(near 0 0 640 480 " + page + "); [ $n -ge 250000 ]; }\n"
        "naming() { n=$(near 0 0 640 480 " + hero + "); [ $n -ge 100 ]; }\n"
        "anybox() { b=$(near 0 0 640 480 " + edge + "); [ $b -ge 100 ]; }\n"
        "map() { g=$(near 0 0 640 480 " + grass + "); [ $g -ge 150000 ] && ! anybox; }\n"
        // The tens' zero of "100" (digits 14 wide, right-aligned at 636,
        // from y 461): its inside is the box's ground, no stroke.
        "zero() { z=$(near 612 465 6 10 " + digitGround + "); [ $z -ge 58 ]; }\n"
        "menu() { m=$(near 320 120 320 360 " + page + "); [ $m -ge 100000 ]; }\n"
        // The icons where the icon cursor stands on them: item 211, refine 423.
        "icons() { r=$(near 425 11 44 44 " + greyed + "); i=$(near 213 11 44 44 " + greyed + ");\n"
        "  f=$(near 500 11 44 44 " + greyed + "); e=$(near 280 11 44 44 " + iconBox + ");\n"
        "  [ $r -ge 1200 ] && [ $f -ge 1200 ] && [ $i -le 50 ] && [ $e -ge 1200 ]; }\n"
        "portrait() { p=$(near 14 52 76 96 " + hero + "); [ $p -ge 300 ]; }\n"
        // The icon cursor (the lit icon) on page i (0..5).
        "cursor() { x=$(( 70 * $1 + 211 + $(echo 0 -3 -2 2 7 11 | cut -d' ' -f$(( $1 + 1 ))) ));\n"
        "  c=$(near $((x + 2)) 11 44 44 " + Near(ArtRgb(8, 16, 22)) + "); [ $c -ge 1200 ]; }\n"
        "system() { s=$(near 213 59 300 21 " + entries + "); [ $s -ge 50 ]; }\n"
        // The top band of a slot row's frames (8 pixels above its text window
        // at y 140 row + 55).
        "framed() { a=$(near 196 $((140 * $1 + 47)) 428 8 " + frame + "); [ $a -ge 400 ]; }\n"
        "plain() { a=$(near 196 $((140 * $1 + 47)) 428 8 " + frame + "); [ $a -le 20 ]; }\n"
        "savescreen() { framed 0 && plain 1; }\n"
        "moved() { framed 1 && plain 0; }\n"

        "step 'the launcher window appears'\n"
        "until xdotool search --name '^KYV3$' >/dev/null 2>&1; do alive launcher; sleep 0.2; done\n"
        "until_shown true; xdotool windowfocus --sync \"$W\"; sleep 1\n"
        "step 'click new game'\n"
        "for i in 1 2 3 4 5 6 7 8; do xdotool mousemove_relative -- -10 17; done\n"
        "xdotool mousedown 1; until_shown title; xdotool mouseup 1\n"
        "xdotool windowfocus --sync \"$(window)\"\n"
        "step 'new game on the title opens the name entry'\n"
        "tap space; until_shown naming\n"
        "step 'a name, and the opening talk'\n"
        "xdotool type --delay 100 Lan; tap Return; until_shown anybox\n"
        "step 'confirm the talk until the map shows'\n"
        "while ! { shot && map; }; do alive talk; anybox && tap space; sleep 0.4; done\n"
        "nobox 'the opening'\n"
        "step 'the silver counter reads 100 with plain zeros'\n"
        "until_shown zero; echo \"zero's inside: $z of 60\"\n"
        "step 'the menu'\n"
        "tap Return; until_shown menu\n"
        "until_shown icons; echo \"greyed: refine $r, feed $f, item $i; equip's box $e\"\n"
        "until_shown portrait; echo \"hero's portrait: $p\"\n"
        "step 'the system page'\n"
        "for i in 1 2 3 4 5; do tap Right; until_shown cursor $i; done\n"
        "tap Return; until_shown system\n"
        "step 'the save screen frames the first slot'\n"
        "tap Return; until_shown savescreen; nobox 'the save screen'\n"
        "step 'down: the frames move to the second slot'\n"
        "tap Down; until_shown moved\n"
        "nobox 'the save screen'\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 17 'the program ends cleanly'\n"
        "step 'done'\n",
        400);
}

} // namespace
