// Talking to the village's stone in the real program on a virtual X display,
// as a player does: from a game saved on the cell west of the stone, a press
// toward it turns the hero to it without carrying him past it, and the talk
// key then opens its dialog; a click on the stone (the pointer shows the
// talk mark over it) opens it too; a short tap of a direction key walks one
// cell. Every press waits for what the screen shows, and a timed press is
// one xdotool call, so a busy machine does not stretch it.
#include "xvfb_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "sample_slot.h"
#include "tools/sample_art.h"

namespace {

// A stored 555 colour as the screen shows it, with the tolerance of a
// 16-bit display: "RRGGBB 8".
std::string Near(uint16_t c) {
    char text[16];
    auto channel = [c](int shift) { return ((c >> shift) & 31) * 255 / 31; };
    std::snprintf(text, sizeof text, "%02X%02X%02X 8", channel(10), channel(5), channel(0));
    return text;
}

class TalkXvfb : public SampleOnVirtualDisplay {};

TEST_F(TalkXvfb, PressingTowardOrClickingAPersonTalksAndATapWalksOneCell) {
    const std::string& dir = folder.Path();
    // The stone stands on cell (16, 10) of the village; the hero one cell
    // west of it. The camera is at the map's corner: cells are at 16 x their
    // column and row on the screen, and a figure's body covers its cell's
    // columns in rows 149..165 for row 10.
    folder.MakeFolder("save");
    folder.Write("save/0.sav", SampleReadySlot({1, "Village", 15, 10, 1, {}}));
    const std::string hero = Near(kArtHeroColour), edge = Near(kArtWindowEdge), ink = Near(ArtRgb(31, 31, 31));
    const std::string page = Near(kArtMenuPage), next = Near(ArtRgb(8, 20, 8)), end = Near(ArtRgb(20, 8, 8));
    // KYV_XVFB_SHOTS names a folder that keeps the grabs the script names.
    const char* shots = std::getenv("KYV_XVFB_SHOTS");
    const std::string keep = shots ? shots : "";
    const std::string script =
        "cd '" + dir + "' || fail 10 'enter the install folder'\n"
        "snap() { cp shot.xwd \"$1.xwd\"; [ -z '" + keep + "' ] || cp shot.xwd '" + keep + "'/\"$1.xwd\"; }\n"
        "export XDG_RUNTIME_DIR='" + dir + "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0\n"
        "grab() { W=$(xdotool search --name '^KYV3$' 2>/dev/null | tail -1); [ -n \"$W\" ] && "
        "xwd -id \"$W\" -silent >shot.xwd 2>/dev/null; }\n"
        "count() { '" + colours + "' --near \"$@\" <shot.xwd || echo 0; }\n"
        // until SECONDS TEST: grabs until the test holds.
        "until_seen() { local end=$((SECONDS + $1)); shift\n"
        "  while [ $SECONDS -lt $end ]; do grab && \"$@\" && return 0; sleep 0.1; done; return 1; }\n"
        // The hero's body in the columns of cell COLUMN of row 10.
        "hero_at() { h=$(count $(($1 * 16)) 149 16 16 " + hero + "); [ $h -ge 100 ]; }\n"
        "hero_gone() { h=$(count $(($1 * 16)) 149 16 16 " + hero + "); [ $h -lt 10 ]; }\n"
        "dialog() { d=$(count 0 0 640 480 " + edge + "); [ $d -ge 400 ]; }\n"
        "no_dialog() { d=$(count 0 0 640 480 " + edge + "); [ $d -lt 50 ]; }\n"
        // The talk mark of the pointer over the stone: a white disc, far more
        // white than the stone's label.
        "talk_mark() { t=$(count 224 96 80 96 " + ink + "); [ $t -ge 180 ]; }\n"
        "loadscreen() { l=$(count 0 0 640 480 " + page + "); [ $l -ge 100000 ]; }\n"
        // A page typed out to its end shows the next-page or end button.
        "complete() { c=$(( $(count 0 0 640 480 " + next + ") + $(count 0 0 640 480 " + end + ") )); [ $c -ge 40 ]; }\n"
        "tap() { xdotool keydown $1 sleep $2 keyup $1; }\n"
        "boxes() { for w in $(xdotool search --name . 2>/dev/null); do n=$(xdotool getwindowname $w 2>/dev/null);\n"
        "  [ -n \"$n\" ] && [ \"$n\" != KYV3 ] && echo \"$n\"; done; }\n"
        "nobox() { b=$(boxes); [ -z \"$b\" ] || fail 30 \"an error box during '$1': $b\"; }\n"
        // The stone's question answered "no" (should both keys come in one
        // frame of a stalled game and "yes" be taken, the save screen it
        // opens is left): the dialog goes.
        "decline() { until_seen 30 complete || fail $1 \"the stone's question is shown whole ($c)\"\n"
        "  tap Down 0.1; sleep 0.3; tap space 0.1; local end=$((SECONDS + 30))\n"
        "  while [ $SECONDS -lt $end ]; do grab || continue; if loadscreen; then tap Escape 0.1; sleep 0.5;\n"
        "    elif no_dialog; then return 0; fi; sleep 0.1; done\n"
        "  fail $1 \"the stone's dialog closes (edge $d)\"; }\n"

        "step 'start the program'\n"
        "'" + program + "' 2>'" + dir + "stderr.txt' & game=$!\n"
        "wait_window 90 $game || fail 11 'the launcher window appears'\n"
        "step 'continue on the launcher'\n"
        "wait_picture 60 || fail 11 'the launcher shows its picture'\n"
        "grab; xdotool windowfocus --sync \"$W\"; sleep 1\n"
        "for i in 1 2 3 4 5 6 7 8; do xdotool mousemove_relative -- -10 12; sleep 0.05; done\n"
        "sleep 0.5; xdotool mousedown 1 sleep 0.3 mouseup 1\n"
        "step 'the load screen loads the game saved beside the stone'\n"
        "sleep 2; grab; xdotool windowfocus --sync \"$W\"\n"
        "until_seen 30 loadscreen || fail 12 \"the load screen shows the saved slot ($l)\"\n"
        "tap Return 0.15\n"
        "until_seen 40 hero_at 15 || fail 12 \"the hero stands west of the stone ($h)\"\n"
        "snap village; nobox 'the village'\n"

        "step 'a press toward the stone turns the hero to it'\n"
        "tap Right 0.1\n"
        // Settled: the hero's cell shows him on two grabs running.
        "for i in 1 2 3 4 5 6; do sleep 0.1; grab; hero_at 15 || fail 13 \"the hero stays on his cell ($h)\"; done\n"
        "snap turned\n"
        "step 'the talk key reaches the stone'\n"
        "tap space 0.1\n"
        "until_seen 20 dialog || fail 14 \"the stone's dialog opens (edge $d)\"\n"
        "snap talk; nobox 'the stone by the key'\n"
        "decline 15\n"

        "step 'the pointer over the stone shows the talk mark'\n"
        // From the screen's corner along the line y = x / 2, which crosses
        // the stone's figure whatever the mouse's speed.
        "xdotool mousemove_relative -- -2000 -2000; seen=1\n"
        "for i in $(seq 120); do xdotool mousemove_relative -- 4 2; grab && talk_mark && { seen=0; break; }; done\n"
        "[ $seen = 0 ] || fail 16 \"the talk mark over the stone ($t)\"\n"
        "snap hover\n"
        "step 'a click on the stone opens its dialog'\n"
        "xdotool mousedown 1 sleep 0.1 mouseup 1\n"
        "until_seen 20 dialog || fail 17 \"the click opens the stone's dialog (edge $d)\"\n"
        "snap clicked; nobox 'the stone by the mouse'\n"
        "decline 18\n"

        "step 'a tap of 0.1 s walks one cell'\n"
        "tap Left 0.1\n"
        "until_seen 10 hero_at 14 || fail 19 \"the hero walks a cell west ($h)\"\n"
        "for i in 1 2 3 4 5; do grab; hero_at 14 && hero_gone 13 || fail 19 \"the hero stops after one cell ($h)\"; "
        "sleep 0.1; done\n"
        "snap walked; nobox 'the walk'\n"
        "step 'the program ends'\n"
        "kill -TERM $game; wait $game || fail 20 'the program ends cleanly'\n"
        "step 'done'\n";
    XvfbResult r = RunOnVirtualDisplay(folder, script, 300);
    std::vector<uint8_t> err = folder.Read("stderr.txt");
    EXPECT_EQ(r.code, 0) << Explain(r) << "the program's standard error:\n" << std::string(err.begin(), err.end());
}

} // namespace
