// How the sample install looks in the real program on a virtual X display,
// where only the screen shows it: the launcher greys continue without a
// saved game and says in one line that no program opens the readme; the
// map's silver counter shows a plain zero; the menu greys the pages that
// cannot be used yet and shows the hero's portrait; the save screen frames
// the slot under the cursor and the frames follow a move.
//
// xdotool is the player. Before every press the script waits for what the
// screen must show (a grab of the game's window counted with
// `xwd_colours --near`), with a deadline that holds on a machine ten times
// slower, and after it for its effect (xvfb_fixture.h, docs/slow-mode.md).
// Keys are taps: the game keeps a press between two reads of the keyboard.
#include "xvfb_fixture.h"

#include <string>

#include "tools/sample_art.h"

namespace {

class SampleLookXvfb : public SampleOnVirtualDisplay {};

// The launcher of a fresh install: continue greyed, new game not; a click on
// the readme with no program to open it brings the line above the buttons.
TEST_F(SampleLookXvfb, TheLauncherGreysContinueAndSaysNoProgramOpensTheReadme) {
    // The unavailable button's flat grey, the unlit buttons' blue, the line.
    const std::string grey = ScreenNear(ArtRgb(5, 5, 6), 6), line = ScreenNear(ArtRgb(31, 28, 14));
    const std::string step = std::to_string(kStepSeconds);
    Play(SampleScriptHelpers(folder.Path()) +
         "launcher() { c=$(near 184 320 112 40 " + grey + "); n=$(near 184 360 112 40 " + grey + ");\n"
         "  [ $c -ge 3000 ] && [ $n -le 100 ]; }\n"
         "notice() { l=$(near 0 296 640 16 " + line + "); [ $l -ge 300 ]; }\n" +
         StartTheProgram(program, folder.Path()) +
         "step 'the launcher shows continue greyed'\n"
         "until_shown " + step + " launcher || fail 12 \"the launcher greys continue, not new game ($c, $n)\"\n"
         "echo \"continue grey $c, new game grey $n\"; snap launcher\n"
         "notice && fail 20 'a line before any click'\n"
         // From the picture's centre (320, 240) onto the readme (352..463,
         // 360..399).
         "step 'click the readme'\n"
         "click_launcher 11 17\n"
         "until_shown " + step + " notice || fail 13 \"the line says no program opens the readme ($l)\"\n"
         "echo \"the line: $l pixels\"; snap readme; nobox 'the readme'\n"
         "step 'the program ends'\n"
         "kill -TERM $game; wait $game || fail 17 'the program ends cleanly'\n"
         "step 'done'\n");
}

// A new game: the silver counter's zeros on the map; the menu's icons, the
// refining and feeding pages' as the others before the talisman and the
// spirit, and the hero's portrait; the save screen's frames around the slot under
// the cursor, and on the next one after Down.
TEST_F(SampleLookXvfb, TheMenuShowsEveryIconAndTheSaveScreenFramesTheSlot) {
    const std::string page = ScreenNear(kArtMenuPage), hero = ScreenNear(kArtHeroColour);
    const std::string edge = ScreenNear(kArtWindowEdge), grass = ScreenNear(StoryTileColour(kTileGrass));
    // The digit box's ground; a grey no icon holds; a page's icon box;
    // the system page's entry texts; the frame pieces' light checker.
    const std::string digitGround = ScreenNear(ArtRgb(6, 10, 20)), greyed = ScreenNear(ArtRgb(7, 7, 7), 12);
    const std::string iconBox = ScreenNear(ArtRgb(5, 10, 14)), entries = ScreenNear(ArtRgb(21, 15, 8), 24);
    const std::string frame = ScreenNear(ArtRgb(24, 20, 10), 12), lit = ScreenNear(ArtRgb(8, 16, 22));
    const std::string step = std::to_string(kStepSeconds);
    Play(SampleScriptHelpers(folder.Path()) +
         "title() { n=$(near 0 0 640 480 " + page + "); [ $n -ge 250000 ]; }\n"
         "naming() { n=$(near 0 0 640 480 " + hero + "); [ $n -ge 100 ]; }\n"
         "anybox() { b=$(near 0 0 640 480 " + edge + "); [ $b -ge 100 ]; }\n"
         "map() { g=$(near 0 0 640 480 " + grass + "); [ $g -ge 150000 ] && ! anybox; }\n"
         // The tens' zero of "100" (digits 14 wide, right-aligned at 636,
         // from y 461): its inside is the box's ground, no stroke.
         "zero() { z=$(near 612 465 6 10 " + digitGround + "); [ $z -ge 58 ]; }\n"
         "menu() { m=$(near 320 120 320 360 " + page + "); [ $m -ge 100000 ]; }\n"
         // The icons where the icon cursor stands on them: item 211, refine
         // 423, feed 498; refine and feed in their own box, none greyed.
         "icons() { r=$(near 425 11 44 44 " + iconBox + "); f=$(near 500 11 44 44 " + iconBox + ");\n"
         "  e=$(near 280 11 44 44 " + iconBox + "); g=$(near 213 11 330 44 " + greyed + ");\n"
         "  [ $r -ge 1200 ] && [ $f -ge 1200 ] && [ $e -ge 1200 ] && [ $g -le 50 ]; }\n"
         "portrait() { p=$(near 14 52 76 96 " + hero + "); [ $p -ge 300 ]; }\n"
         // The icon cursor (the lit icon) on page i (0..5).
         "cursor() { x=$(( 70 * $1 + 211 + $(echo 0 -3 -2 2 7 11 | cut -d' ' -f$(( $1 + 1 ))) ));\n"
         "  c=$(near $((x + 2)) 11 44 44 " + lit + "); [ $c -ge 1200 ]; }\n"
         "system() { s=$(near 213 59 300 21 " + entries + "); [ $s -ge 50 ]; }\n"
         // The top band of a slot row's frames (8 pixels above its text window
         // at y 140 row + 55).
         "framed() { a=$(near 196 $((140 * $1 + 47)) 428 8 " + frame + "); [ $a -ge 400 ]; }\n"
         "plain() { a=$(near 196 $((140 * $1 + 47)) 428 8 " + frame + "); [ $a -le 20 ]; }\n"
         "savescreen() { framed 0 && plain 1; }\n"
         "moved() { framed 1 && plain 0; }\n" +
         StartTheProgram(program, folder.Path()) +
         "step 'click new game'\n"
         "click_launcher -10 17\n"
         "until_shown " + step + " title || { alive title; fail 12 \"the title screen shows its page ($n)\"; }\n"
         "xdotool windowfocus --sync \"$(window)\"\n"
         "step 'new game on the title opens the name entry'\n"
         "tap_until " + step + " space naming || { alive 'name entry'; fail 13 \"the name entry shows the typist ($n)\"; }\n"
         // The field takes the typed characters and the confirm key from the
         // window's messages, in the order they come.
         "step 'a name, and the opening talk'\n"
         "xdotool type --delay 100 Lan; tap Return\n"
         "until_shown " + step + " anybox || { alive 'opening'; fail 14 \"the opening talk shows its box ($b)\"; }\n"
         "step 'confirm the talk until the map shows'\n"
         "talk_until " + step + " map || { alive 'the talk'; fail 15 \"the map after the talk (grass $g, box $b)\"; }\n"
         "nobox 'the opening'\n"
         "step 'the silver counter reads 100 with plain zeros'\n"
         "until_shown " + step + " zero || fail 16 \"the tens' zero is plain inside ($z of 60)\"\n"
         "echo \"zero's inside: $z of 60\"; snap map\n"
         "step 'the menu'\n"
         "tap_until " + step + " Return menu || fail 17 \"the menu's page fills the right of the screen ($m)\"\n"
         "until_shown " + step + " icons || fail 17 \"the icons in their boxes (refine $r, feed $f, equip $e; grey $g)\"\n"
         "echo \"icon boxes: refine $r, feed $f, equip $e; grey $g\"\n"
         "until_shown " + step + " portrait || fail 17 \"the menu shows the hero's portrait ($p)\"\n"
         "echo \"hero's portrait: $p\"; snap menu\n"
         "step 'the system page'\n"
         "for i in 1 2 3 4 5; do tap_until " + step + " Right cursor $i || fail 18 \"the icon cursor moves to icon $i ($c)\"; done\n"
         "tap_until " + step + " Return system || fail 18 \"the system page lists its entries ($s)\"\n"
         "step 'the save screen frames the first slot'\n"
         "tap_until " + step + " Return savescreen || fail 21 \"the save screen frames the first slot ($a)\"\n"
         "snap save; nobox 'the save screen'\n"
         "step 'down: the frames move to the second slot'\n"
         "tap_until " + step + " Down moved || fail 22 \"the frames move to the second slot ($a)\"\n"
         "snap moved; nobox 'the save screen'\n"
         "step 'the program ends'\n"
         "kill -TERM $game; wait $game || fail 23 'the program ends cleanly'\n"
         "step 'done'\n");
}

} // namespace
