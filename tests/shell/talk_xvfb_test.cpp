// Talking to the village's stone in the real program on a virtual X display,
// as a player does: from a game saved on the cell west of the stone, a press
// toward it turns the hero to it without carrying him past it, and the talk
// key then opens its dialog; a click on the stone (the pointer shows the
// talk mark over it) opens it too; a tap of a direction key walks one cell.
//
// Every press waits for what the screen shows, and the script waits for its
// effect before the next one (xvfb_fixture.h, docs/slow-mode.md). A key is a
// tap of no length, which the game reads as down in exactly one frame
// however busy the machine: what a short press does is the same on every
// machine. Whether the hero stays where a press left him is seen over the
// screen's own clock, the pond's water, which turns every eight frames
// (holds_over), not over a time.
#include "xvfb_fixture.h"

#include <string>

#include "sample_slot.h"
#include "tools/sample_art.h"

namespace {

class TalkXvfb : public SampleOnVirtualDisplay {};

TEST_F(TalkXvfb, PressingTowardOrClickingAPersonTalksAndATapWalksOneCell) {
    const std::string& dir = folder.Path();
    // The stone stands on cell (16, 10) of the village; the hero one cell
    // west of it. The camera is at the map's corner: cells are at 16 x their
    // column and row on the screen, and a figure's body covers its cell's
    // columns in rows 149..165 for row 10, its head the rows above.
    folder.MakeFolder("save");
    folder.Write("save/0.sav", SampleReadySlot({1, "Village", 15, 10, 1, {}}));
    const std::string hero = ScreenNear(kArtHeroColour), edge = ScreenNear(kArtWindowEdge);
    const std::string ink = ScreenNear(ArtRgb(31, 31, 31)), page = ScreenNear(kArtMenuPage);
    const std::string step = std::to_string(kStepSeconds);
    const std::string script = SampleScriptHelpers(dir) +
        // The hero stands on cell COLUMN of row 10: the middle of his body's
        // colour along the row (h) is within three pixels of the cell's.
        // A step moves him four pixels a frame, so between two cells he is
        // on neither; a figure passing in front of him (the farmer wanders)
        // hides part of his body but hardly moves its middle.
        "hero_at() { local at n; n=$(near 160 140 160 30 " + hero + ")\n"
        "  at=$(\"$KYV_XWD_COLOURS\" --find 160 140 160 30 " + hero + " <\"$SHOT\") || { h=none; return 1; }\n"
        "  h=${at% *}; local off=$((h - $1 * 16 - 7)); [ $n -ge 40 ] && [ $off -ge -3 ] && [ $off -le 3 ]; }\n"
        // He faces east on cell COLUMN of row 10: the white arrow on his
        // body points right (facing south it runs down its middle).
        "faces_east() { local x=$(($1 * 16)); r=$(near $((x + 8)) 150 8 16 FFFFFF 16); l=$(near $x 150 8 16 FFFFFF 16)\n"
        "  [ $((r - l)) -ge 10 ]; }\n"
        // The village's pond at the bottom right, whose water turns between
        // its two tiles every eight frames: the screen's clock.
        "pond='528 364 96 64'\n"
        // `settle TEST...`: the test holds while the pond turns three times,
        // sixteen frames at least. The game takes no direction key while a
        // dialog closes (its box shrinks over four frames, then goes) and
        // reads a tap in one frame only, so a tap waits for that.
        "settle() { holds_over " + step + " 3 $pond \"$@\"; }\n"
        "dialog() { d=$(near 0 0 640 480 " + edge + "); [ $d -ge 400 ]; }\n"
        "no_dialog() { d=$(near 0 0 640 480 " + edge + "); [ $d -lt 50 ]; }\n"
        // The talk mark of the pointer over the stone: a white disc, far more
        // white than the stone's label.
        "talk_mark() { t=$(near 224 96 80 96 " + ink + "); [ $t -ge 180 ]; }\n"
        // The lit answer's blue on the first or the second row of the
        // stone's question, and not on the other.
        "lit_rows() { y=$(near 150 78 80 22 73D2FF 16); a=$(near 150 100 80 24 73D2FF 16); }\n"
        "answer_yes() { lit_rows; [ $y -ge 100 ] && [ $a -lt 40 ]; }\n"
        "answer_no() { lit_rows; [ $a -ge 100 ] && [ $y -lt 40 ]; }\n"
        // The map's pointer in the screen's top-left corner: the white of its
        // wand, whose top-left end is where it points.
        "cornered() { p=$(near 0 0 12 12 FFFFFF 16); [ $p -ge 15 ]; }\n"
        // No face (the figures' skin) in cells 12..14 of rows 7..10: no one
        // stands in or beside the cells west of the hero.
        "way_west() { w=$(near 192 112 48 64 " + ScreenNear(ArtRgb(29, 22, 16)) + "); [ $w = 0 ]; }\n"
        "loadscreen() { l=$(near 0 0 640 480 " + page + "); [ $l -ge 100000 ]; }\n"
        // The stone's question answered "no". Once the page is typed out it
        // lights its first answer, "yes", the one a confirm takes (also when
        // it was answered "no" before); the move key lights "no", and once
        // the box shows that the confirm key closes the dialog: a confirm
        // read in the frame of the move would answer "yes" and open the
        // save screen.
        "decline() { until_shown " + step + " page || fail $1 \"the stone's question is shown whole\"\n"
        "  answer_yes || fail $1 \"the question lights its first answer ($y, $a)\"\n"
        "  tap_until " + step + " Down answer_no || fail $1 \"the move key lights the answer 'no' ($y, $a)\"\n"
        "  snap answer$1\n"
        "  tap_until " + step + " space eval 'no_dialog && hero_at 15' || fail $1 \"the stone's dialog closes onto the village (edge $d, the hero's middle at x $h)\"\n"
        "  settle eval 'no_dialog && hero_at 15' || fail $1 \"the village stays without a dialog (edge $d, the hero's middle at x $h)\"; }\n" +
        StartTheProgram(program, dir) +
        "step 'continue on the launcher'\n"
        "click_launcher -10 12\n"
        "step 'the load screen loads the game saved beside the stone'\n"
        "until_shown " + step + " loadscreen || { alive 'the load screen'; fail 12 \"the load screen shows the saved slot ($l)\"; }\n"
        "xdotool windowfocus --sync \"$(window)\"\n"
        "slot_settled " + step + " || fail 12 'the load screen runs past its first frames'\n"
        "tap_until " + step + " Return hero_at 15 || { alive 'the load'; fail 12 \"the hero stands west of the stone (his middle at x $h)\"; }\n"
        "settle hero_at 15 || fail 12 \"the hero stays west of the stone (his middle at x $h)\"\n"
        "snap village; nobox 'the village'\n"

        "step 'a press toward the stone turns the hero to it'\n"
        "faces_east 15 && fail 13 \"the hero faces the stone before the press ($r, $l)\"\n"
        "tap_until " + step + " Right faces_east 15 || fail 13 \"the hero turns to the stone (arrow $r right, $l left)\"\n"
        "snap turned\n"
        "holds_over " + step + " 2 $pond hero_at 15 || fail 13 \"the hero stays on his cell (his middle at x $h)\"\n"
        "step 'the talk key reaches the stone'\n"
        "tap_until " + step + " space dialog || fail 14 \"the stone's dialog opens (edge $d)\"\n"
        "until_shown " + step + " page || fail 14 \"the stone's question is shown whole\"\n"
        "hero_at 15 || fail 14 \"the hero talks from his cell (his middle at x $h)\"\n"
        "snap talk\n"
        "nobox 'the stone by the key'\n"
        "decline 15\n"

        "step 'the pointer over the stone shows the talk mark'\n"
        // The map's pointer moves two pixels for each of the mouse's and
        // stops at the screen's edges: pushed far up and left it stands in
        // the corner, and from there a move of (132, 72) brings it onto the
        // stone's figure (264, 144). The move is made once the corner shows
        // the pointer: the game adds up the moves since its last frame before
        // it stops the pointer at an edge, so a move read in the same frame
        // as the push would leave it in the corner.
        "end=$((SECONDS + " + step + "))\n"
        "until [ $SECONDS -ge $end ]; do xdotool mousemove_relative -- -2000 -2000; until_shown 5 cornered && break; done\n"
        "cornered || fail 16 \"the map's pointer goes to the corner ($p)\"\n"
        "xdotool mousemove_relative -- 132 72\n"
        "until_shown " + step + " talk_mark || fail 16 \"the talk mark over the stone ($t)\"\n"
        "snap hover\n"
        // A click of no length, down in exactly one frame as a tap is.
        "step 'a click on the stone opens its dialog'\n"
        "xdotool click 1\n"
        "until_shown " + step + " page || fail 17 \"the click opens the stone's question\"\n"
        "hero_at 15 || fail 17 \"the hero talks from his cell (his middle at x $h)\"\n"
        "snap clicked; nobox 'the stone by the mouse'\n"
        "decline 18\n"

        "step 'a tap walks one cell'\n"
        // Down in one frame, the tap starts a step of one cell, which takes
        // four frames; a key still down on a fifth frame would walk on. Once
        // he stands on the cell, he stays there over two turns of the pond,
        // eight frames at least. The farmer wanders the village: the tap waits until no one stands
        // in the cells west of the hero (no face there), so none steps into
        // the cell he walks to.
        "until_shown " + step + " way_west || fail 19 \"the way west clears ($w)\"\n"
        "tap_until " + step + " Left hero_at 14 || fail 19 \"the hero walks a cell west (his middle at x $h)\"\n"
        "holds_over " + step + " 2 $pond hero_at 14 || fail 19 \"the hero stops after one cell (his middle at x $h)\"\n"
        "snap walked; nobox 'the walk'\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 20 'the program ends cleanly'\n"
        "step 'done'\n";

    Play(script);
}

} // namespace
