// A save and a load in the real program on a virtual X display, played with
// xdotool: continue on the launcher loads a ready game, the menu's system
// page saves it over its slot (the overwrite question answered yes), the
// save screen shows the new save, and its load entry loads it again; no error
// box at any step.
//
// The slot under the cursor stands in two frames: its badge stays whole left
// of the text frame's rim and its play time ends short of the rim. A confirm
// in the screen's first ten frames is only remembered, so every confirm on a
// slot waits for the slot's walking portrait to show those frames past
// (slot_settled). Screenshots of every step are kept where KYV_XVFB_SHOTS
// names a folder.
#include "xvfb_fixture.h"

#include <string>

#include "sample_slot.h"
#include "tools/sample_art.h"

namespace {

class SaveLoadXvfb : public SampleOnVirtualDisplay {};

TEST_F(SaveLoadXvfb, ASaveOverTheSlotAndItsLoadOnTheScreen) {
    const std::string& dir = folder.Path();
    folder.MakeFolder("save");
    folder.Write("save/0.sav", SampleReadySlot());

    const std::string step = std::to_string(kStepSeconds);
    const std::string page = ScreenNear(kArtMenuPage), edge = ScreenNear(kArtWindowEdge);
    const std::string grass = ScreenNear(StoryTileColour(kTileGrass)), path = ScreenNear(StoryTileColour(kTilePath));
    const std::string wall = ScreenNear(StoryTileColour(kTileWall)), lit = ScreenNear(ArtRgb(8, 16, 22));
    const std::string entries = ScreenNear(ArtRgb(21, 15, 8), 24), frame = ScreenNear(ArtRgb(24, 20, 10), 12);
    const std::string white = ScreenNear(ArtRgb(31, 31, 31), 16), badgeRim = ScreenNear(ArtRgb(31, 31, 24));
    Play(SampleScriptHelpers(dir) +
         "anybox() { b=$(near 0 0 640 480 " + edge + "); [ $b -ge 100 ]; }\n"
         "village() { g=$(near 0 0 640 480 " + grass + "); p=$(near 0 0 640 480 " + path + ");\n"
         "  v=$(near 0 0 640 480 " + wall + "); k=$(near 0 0 640 480 000000 0); b=$(near 0 0 640 480 " + edge + ");\n"
         "  [ $g -ge 150000 ] && [ $p -ge 8000 ] && [ $v -ge 8000 ] && [ $k -le 3072 ] && [ $b -lt 50 ]; }\n"
         "menu() { m=$(near 320 120 320 360 " + page + "); [ $m -ge 100000 ]; }\n"
         // The icon cursor (the lit icon) on page i (0..5); the system page's
         // entries; entry n chosen (its text white on the glow).
         "cursor() { x=$(( 70 * $1 + 211 + $(echo 0 -3 -2 2 7 11 | cut -d' ' -f$(( $1 + 1 ))) ));\n"
         "  c=$(near $((x + 2)) 11 44 44 " + lit + "); [ $c -ge 1200 ]; }\n"
         "system() { s=$(near 213 59 300 21 " + entries + "); [ $s -ge 50 ]; }\n"
         "chosen() { w=$(near $((213 + 60 * $1)) 59 60 21 " + white + "); [ $w -ge 30 ]; }\n"
         // The save and load screen: the slots' own ground left of them, the
         // top row's frames (8 pixels above its text window at y 55).
         "framed() { a=$(near 196 47 428 8 " + frame + "); [ $a -ge 400 ]; }\n"
         "slots() { c=$(near 0 0 14 480 " + page + "); [ $c -ge 6030 ] && framed; }\n"
         // The overwrite question over the top row: its frame around (400, 70)-(500,
         // 120) and its white text.
         "asked() { q=$(near 400 62 100 8 " + frame + "); u=$(near 400 70 100 50 " + white + ");\n"
         "  [ $q -ge 100 ] && [ $u -ge 100 ]; }\n"
         "stamp() { fingerprint 200 52 140 18; }\n"
         // The badge's right rim (x 621) whole; nothing white between the
         // play time's end (x 620) and the frame's rim; the time's last character.
         "whole() { r=$(near 621 130 1 20 " + badgeRim + "); t=$(near 621 96 8 26 " + white + ");\n"
         "  e=$(near 600 96 21 26 " + white + "); [ $r -ge 18 ] && [ $t = 0 ] && [ $e -ge 20 ]; }\n" +
         StartTheProgram(program, dir) +
         "step 'continue on the launcher'\n"
         "click_launcher -10 12\n"
         "step 'the load screen loads the ready game'\n"
         "until_shown " + step + " slots || { alive 'the load screen'; fail 12 \"the load screen frames the ready slot ($c, $a)\"; }\n"
         "xdotool windowfocus --sync \"$(window)\"\n"
         "slot_settled " + step + " || fail 12 'the load screen runs past its first frames'\n"
         "snap loadscreen; before=$(stamp)\n"
         "tap_until " + step + " Return village || { alive 'the load'; fail 12 \"the village after the load (grass $g, path $p, wall $v, black $k, box $b)\"; }\n"
         "snap village; nobox 'the first load'\n"

         "step 'the menu and its system page'\n"
         "tap_until " + step + " Return menu || fail 13 \"the menu opens ($m)\"\n"
         "for i in 1 2 3 4 5; do tap_until " + step + " Right cursor $i || fail 13 \"the icon cursor moves to icon $i ($c)\"; done\n"
         "tap_until " + step + " Return system || fail 13 \"the system page lists its entries ($s)\"\n"
         "until_shown " + step + " chosen 0 || fail 13 \"the save entry is chosen ($w)\"\n"

         "step 'save over the slot'\n"
         "tap_until " + step + " Return slots || fail 14 \"the save screen frames the slot ($c, $a)\"\n"
         "slot_settled " + step + " || fail 14 'the save screen runs past its first frames'\n"
         "tap_until " + step + " Return asked || fail 14 \"the screen asks before writing over the slot (frame $q, text $u)\"\n"
         "snap asked; nobox 'the question'\n"
         "tap_until " + step + " Return eval 'system && ! asked' || fail 14 \"the save closes onto the system page ($s)\"\n"
         "nobox 'the save'\n"

         "step 'the save screen shows the new save'\n"
         "tap_until " + step + " Return slots || fail 15 \"the save screen opens again ($c, $a)\"\n"
         "until_shown " + step + " eval '[ \"$(stamp)\" != \"$before\" ]' || fail 15 'the slot shows the new time stamp'\n"
         "until_shown " + step + " whole || fail 15 \"the badge and the play time clear of the frame (rim $r, white right of 620: $t, last character $e)\"\n"
         "snap saved; nobox 'the save screen'\n"
         "tap_until " + step + " Escape system || fail 15 \"the save screen closes onto the system page ($s)\"\n"

         "step 'load the saved game'\n"
         "tap_until " + step + " Down chosen 1 || fail 16 \"the load entry is chosen ($w)\"\n"
         "tap_until " + step + " Return slots || fail 16 \"the load screen frames the slot ($c, $a)\"\n"
         "slot_settled " + step + " || fail 16 'the load screen runs past its first frames'\n"
         "snap load; nobox 'the load screen'\n"
         "tap_until " + step + " Return village || { alive 'the load'; fail 16 \"the village after the load (grass $g, path $p, wall $v, black $k, box $b)\"; }\n"
         "snap loaded; nobox 'the load'\n"
         "step 'the program ends'\n"
         "kill -TERM $game; wait $game || fail 17 'the program ends cleanly'\n"
         "step 'done'\n");
}

} // namespace
