// Running a shell script on a virtual X display of its own, for the tests
// that start the real program. Each script reports its steps: the log says
// which step failed and with which exit code, so a failure on another
// machine can be read from the test's output alone. The screen is grabbed
// with xwd and decoded by the project's own xwd_colours.
//
// A script never waits by a fixed time for the program: it waits for what
// the screen shows (or for a state the program reports), with a deadline
// that holds on a machine ten times slower than a quiet one, and presses a
// key only once the screen shows what the key is for. The slow mode
// (KYV_SLOW, docs/slow-mode.md) stops the program and its display for most
// of every short period to check that.
#pragma once
#include "leftover_processes.h"
#include "shell_fixture.h"
#include "tools/sample_art.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The tools of the list that are not on the path, blank-separated; empty
// when all are there. scripts/setup installs every one of them.
inline std::string MissingTools(std::initializer_list<const char*> tools) {
    std::string missing;
    for (const char* tool : tools) {
        std::string probe = std::string("command -v ") + tool + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) missing += (missing.empty() ? "" : " ") + std::string(tool);
    }
    return missing;
}

// A stored 5-5-5 colour as the screen shows it, for the scripts' counts:
// "RRGGBB".
inline std::string ScreenColour(uint16_t c) {
    char text[8];
    auto channel = [c](int shift) { return ((c >> shift) & 31) * 255 / 31; };
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(10), channel(5), channel(0));
    return text;
}

// A stored colour and a tolerance for a script's `near` and `--find`:
// "RRGGBB TOLERANCE". The display's 16-bit pixels come back a few steps off
// the art's colours: kTolerance, unless a colour needs more.
constexpr int kTolerance = 8;
inline std::string ScreenNear(uint16_t c, int tolerance = kTolerance) {
    return ScreenColour(c) + " " + std::to_string(tolerance);
}

// How long a step of a script may wait for the screen it needs, and how long
// a loop of steps (a talk, a fight) may go without progress: far more than
// any step takes on a quiet machine, so a machine ten times slower still
// passes, and a program that hangs still fails with the step in the log.
constexpr int kStepSeconds = 120;

// The time limit of a script that plays the game: a net for a script that
// hangs, below ctest's limit for the tests on a virtual display (1800 s), so
// the log still says which step it stood at.
constexpr int kScriptSeconds = 1500;

struct XvfbResult {
    int code = -1;   // the script's exit code (-1 when it did not exit)
    std::string log; // its steps and whatever it printed
};

// The shell functions every script on the virtual display can use. The
// program's window is the one named "KYV3"; the last grab of it is in $SHOT
// (shot.xwd), which the counts read.
//
// `step text` logs the step the script is at, with the seconds since the
// script started; `fail code text` ends the script with the code after
// logging which step failed, and keeps the last grab as failed.xwd (snap).
// Whatever the script started is killed when it ends, however it ends, so
// no program outlives its display.
constexpr char kXvfbPrelude[] =
    "trap 'exit 124' TERM\n"
    "trap 'kill -KILL $(jobs -p) 2>/dev/null' EXIT\n"
    "step() { echo \"step: $* (at $SECONDS s)\"; }\n"
    "fail() { c=$1; shift; echo \"FAILED (exit $c): $* (at $SECONDS s)\"; [ -s \"$SHOT\" ] && snap failed; exit $c; }\n"
    // `wait_window SECONDS PID` waits for the program's window by the clock,
    // not by a count of tries (a try is slow on a busy machine); when it does
    // not come, says whether the program still runs and which windows exist.
    "wait_window() { local end=$((SECONDS + $1))\n"
    "  while [ $SECONDS -lt $end ]; do xdotool search --name '^KYV3$' >/dev/null 2>&1 && return 0; sleep 0.2; done\n"
    "  echo \"no window after $1 s; the program:\"; ps -o pid,stat,etime,time,args -p \"$2\" || echo '(ended)'\n"
    "  echo 'the windows:'; for w in $(xdotool search --name . 2>/dev/null); do xdotool getwindowname $w; done\n"
    "  return 1; }\n"
    // `wait_picture SECONDS` waits until the program's window shows a picture
    // (a few colours, not the blank of a window whose program has not drawn
    // yet): a slow start shows the window well before the program reads its
    // input.
    "wait_picture() { local end=$((SECONDS + $1)) w n=0\n"
    "  while [ $SECONDS -lt $end ]; do w=$(xdotool search --name '^KYV3$' 2>/dev/null | tail -1)\n"
    "    [ -n \"$w\" ] && n=$(xwd -id \"$w\" -silent 2>/dev/null | \"$KYV_XWD_COLOURS\" 2>/dev/null)\n"
    "    [ \"${n:-0}\" -ge 4 ] && return 0; sleep 0.2; done\n"
    "  echo \"the window shows no picture after $1 s (${n:-0} colours)\"; return 1; }\n"
    // The program's window; `shot` grabs it into $SHOT, the window found
    // last again until a grab fails (a search is slow on a busy machine).
    "SHOT=shot.xwd\n"
    "window() { xdotool search --name '^KYV3$' 2>/dev/null | tail -1; }\n"
    "shot() { [ -n \"$W\" ] && xwd -id \"$W\" -silent >\"$SHOT\" 2>/dev/null && return 0\n"
    "  W=$(window); [ -n \"$W\" ] && xwd -id \"$W\" -silent >\"$SHOT\" 2>/dev/null; }\n"
    // `near X Y W H RRGGBB TOLERANCE`: how many pixels of the rectangle of
    // the last grab are near the colour; `colours`: how many colours it shows.
    "near() { \"$KYV_XWD_COLOURS\" --near \"$@\" <\"$SHOT\" 2>/dev/null || echo 0; }\n"
    "colours() { \"$KYV_XWD_COLOURS\" <\"$SHOT\" 2>/dev/null || echo 0; }\n"
    // `snap NAME` keeps the last grab as NAME.xwd, and in the folder that
    // KYV_XVFB_SHOTS names, when it names one.
    "snap() { cp \"$SHOT\" \"$1.xwd\"; [ -z \"$KYV_XVFB_SHOTS\" ] || cp \"$SHOT\" \"$KYV_XVFB_SHOTS/$1.xwd\"; }\n"
    // An error box is a window of its own, named by its caption.
    "boxes() { for w in $(xdotool search --name . 2>/dev/null); do n=$(xdotool getwindowname $w 2>/dev/null);\n"
    "  [ -n \"$n\" ] && [ \"$n\" != KYV3 ] && echo \"$n\"; done; }\n"
    "nobox() { b=$(boxes); [ -z \"$b\" ] || fail 30 \"an error box during '$1': $b\"; }\n"
    // `until_shown SECONDS TEST...` grabs the window until the test holds on
    // a grab; false when SECONDS pass first.
    "until_shown() { local end=$((SECONDS + $1)); shift\n"
    "  while [ $SECONDS -lt $end ]; do shot && \"$@\" && return 0; sleep 0.1; done; return 1; }\n"
    // `press KEY` holds the key for a few frames (how many depends on the
    // machine's speed: a menu may take a held key as two steps); `tap KEY`
    // presses it for no time at all, which the game reads as down in
    // exactly one frame (it keeps a press it has not read yet). Two presses
    // the game reads in one frame count once: press again only once the
    // screen shows the first one's effect (tap_until).
    "press() { xdotool keydown $1; sleep 0.15; xdotool keyup $1; sleep 0.1; }\n"
    "tap() { xdotool key --delay 0 $1; }\n"
    // `tap_until SECONDS KEY TEST...` taps the key once, then grabs the
    // window until the test holds (until_shown).
    "tap_until() { local s=$1 k=$2; shift 2; tap $k; until_shown $s \"$@\"; }\n"
    // `fingerprint X Y W H`: a fingerprint of the rectangle of the last
    // grab, to see whether that part of the screen changed.
    "fingerprint() { \"$KYV_XWD_COLOURS\" --hash \"$@\" <\"$SHOT\" 2>/dev/null || echo none; }\n"
    // `holds_over SECONDS N X Y W H TEST...` grabs the window until the
    // rectangle's fingerprint has changed N times since the first grab, the
    // test holding on every grab; false when the test fails first or
    // SECONDS pass. A part of the screen the game changes every few frames
    // (the map's water) is a clock the screen shows: between the first and
    // the Nth change seen lie N - 1 of its periods at least, however slow
    // the machine, where a count of grabs or of seconds says nothing about
    // how many frames the game drew. Its variables have names of their own:
    // a test's function that set one of them would change the loop's.
    "holds_over() { local ho_end=$((SECONDS + $1)) ho_left=$2 ho_rect=\"$3 $4 $5 $6\" ho_was ho_now; shift 6\n"
    "  until shot; do [ $SECONDS -lt $ho_end ] || return 1; sleep 0.1; done\n"
    "  \"$@\" || return 1; ho_was=$(fingerprint $ho_rect)\n"
    "  while [ $ho_left -gt 0 ]; do [ $SECONDS -lt $ho_end ] || return 1; sleep 0.1; shot || continue\n"
    "    \"$@\" || return 1; ho_now=$(fingerprint $ho_rect)\n"
    "    [ \"$ho_now\" = \"$ho_was\" ] || { ho_left=$((ho_left - 1)); ho_was=$ho_now; }; done; }\n"
    // `changed X Y W H`: true when the rectangle of the last grab differs
    // from what the last call saw. A loop that waits for the game to play
    // something out by itself (a fight's blows) gives its deadline more
    // time while the screen still changes: the game goes on, however slowly
    // the machine runs it, and a game that hangs shows a still screen.
    "changed() { local ch_now; ch_now=$(fingerprint \"$@\"); [ \"$ch_now\" != \"$ch_was\" ] || return 1; ch_was=$ch_now; }\n"
    // `watch SECONDS CHECK...` looks at the window in the background from
    // now on (watch_x11: a grab every few milliseconds, however busy the
    // script is) until every check has held on a grab or SECONDS pass: a
    // short effect (a spell, a number over a role, a video) is caught from
    // the press that starts it, as the watch returns only once the watcher
    // has looked at its first grab (or ended). A check is
    // NAME:near:X,Y,W,H,RRGGBB,TOL,MIN or NAME:plain:TOL,PERCENT.
    // `seen NAME [TEST...]` is true once the watch saw NAME, and runs the
    // test on that grab (NAME.xwd) so its counts can be logged; `unwatch`
    // ends the watch.
    "watch() { local s=$1 c; shift; for c in \"$@\"; do rm -f \"${c%%:*}.xwd\"; done; rm -f watch.ready\n"
    "  \"$KYV_WATCH_X11\" --ready watch.ready \"$s\" \"$@\" >>watch.log 2>&1 & watcher=$!\n"
    "  until [ -e watch.ready ] || ! kill -0 $watcher 2>/dev/null; do sleep 0.05; done; }\n"
    "seen() { local name=$1; shift; [ -s \"$name.xwd\" ] || return 1; [ $# = 0 ] || SHOT=$name.xwd \"$@\"; return 0; }\n"
    "unwatch() { [ -n \"$watcher\" ] && kill $watcher 2>/dev/null && wait $watcher 2>/dev/null; watcher=; return 0; }\n"
    // `click_launcher DX DY` clicks where eight moves of (DX, DY) from the
    // centre of the launcher's picture (320, 240) bring its pointer. Once
    // the launcher shows its picture, its pointer is brought to the top-left
    // corner (it stays on the picture) until it shows there, then moved
    // from there in eight equal steps; the click is made once the zone under
    // it is lit, held long enough for a frame to see it. The launcher takes
    // the moves only once it reads the mouse, which on a slow start is well
    // after its picture shows: moves made before are lost, and the corner
    // makes them harmless.
    "click_launcher() { wait_picture 120 || fail 11 'the launcher shows its picture'; W=$(window)\n"
    "  xdotool windowfocus --sync \"$W\" 2>/dev/null\n"
    "  local end=$((SECONDS + 120)) x=$((320 + $1 * 8)) y=$((240 + $2 * 8))\n"
    "  until [ $SECONDS -ge $end ]; do xdotool mousemove_relative -- -700 -500\n"
    "    until_shown 5 launcher_pointer 0 0 && break; done\n"
    "  launcher_pointer 0 0 || fail 11 \"the launcher's pointer goes to the corner ($p)\"\n"
    "  for i in 1 2 3 4 5 6 7 8; do xdotool mousemove_relative -- $((40 + $1)) $((30 + $2)); done\n"
    "  until_shown 60 launcher_lit $x $y || fail 11 \"the launcher lights the zone at ($x, $y) ($l)\"\n"
    "  xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; }\n"
    // `launcher_pointer X Y`: the launcher draws its pointer (a white arrow
    // edged in black) with its tip at (X, Y); `launcher_lit X Y`: the zone
    // under (X, Y) shows its lit frame (all five zones are 112 x 40).
    "launcher_pointer() { p=$(near $1 $2 12 19 FFFFFF 16); [ $p -ge 30 ]; }\n"
    "launcher_lit() { local zx=$((($1 - 184) / 168 * 168 + 184)) zy=$((($2 - 320) / 40 * 40 + 320))\n"
    "  [ $2 -ge 416 ] && zx=272 && zy=416\n"
    "  l=$(near $zx $zy 112 40 FFF7A5 16); [ $l -ge 200 ]; }\n";

// The virtual display around run.sh: an X server on a display number of its
// own (the server picks a free one and writes it on fd 3, so servers started
// together never race for one), with its own authority file; the slow mode
// stops the server and the programs of the build tree that the script
// starts, but not the script (the player is not slow) nor the screen
// reader. The script's exit code is the session's; 9 when the server does
// not start.
constexpr char kXvfbSession[] =
    "dir=$1 tools=$2\n"
    "cd \"$dir\" || exit 9\n"
    "trap 'kill -TERM $slow $xvfb 2>/dev/null; exit 124' TERM\n"
    "cookie=$(mcookie) || exit 9\n"
    // The server takes every cookie its authority file holds, whatever the
    // display it names; clients look the cookie up by the display's number.
    "rm -f Xauthority; touch Xauthority; xauth -q -f Xauthority add :0 . \"$cookie\" || exit 9\n"
    "rm -f display.txt\n"
    // No reset when the last client leaves: what a script set on the server
    // (a key's mapping) stays for the program it starts next.
    "Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset -auth \"$dir/Xauthority\" 3>display.txt >xvfb.log 2>&1 &\n"
    "xvfb=$!\n"
    "end=$((SECONDS + 120))\n"
    "until [ -s display.txt ]; do\n"
    "  if ! kill -0 $xvfb 2>/dev/null || [ $SECONDS -ge $end ]; then\n"
    "    echo 'FAILED (exit 9): the virtual display starts'; cat xvfb.log; kill $xvfb 2>/dev/null; exit 9; fi\n"
    "  sleep 0.05; done\n"
    "n=$(head -1 display.txt)\n"
    "xauth -q -f Xauthority add \":$n\" . \"$cookie\" || exit 9\n"
    "export DISPLAY=\":$n\" XAUTHORITY=\"$dir/Xauthority\" KYV_XVFB_PID=$xvfb\n"
    "if [ -n \"$KYV_SLOW\" ]; then\n"
    "  \"$tools/slow_motion\" \"$KYV_SLOW\" || { echo \"FAILED (exit 8): KYV_SLOW=$KYV_SLOW\"; exit 8; }\n"
    "  \"$tools/slow_motion\" \"$KYV_SLOW\" --pid $xvfb --programs-of $$ --except xwd_colours --except watch_x11 & slow=$!\n"
    "  echo \"slow mode: $KYV_SLOW\"; fi\n"
    // In the foreground: a command started in the background of a script
    // starts with Ctrl+C ignored, and so would every program it starts. The
    // time limit's signal reaches run.sh as well as this script.
    "bash run.sh; rc=$?\n"
    "[ -n \"$slow\" ] && { kill -TERM $slow; wait $slow; }\n"
    "kill -TERM $xvfb 2>/dev/null; wait $xvfb 2>/dev/null\n"
    "exit $rc\n";

// Runs body (after the prelude) as run.sh in the folder on a virtual display
// of its own, within a time limit; everything it prints goes into the
// result's log. The limit is a net for a script that hangs, not a measure
// of speed: each wait of the script has its own deadline. The test fails
// when a process started in the folder outlives the script.
inline XvfbResult RunOnVirtualDisplay(InstallFolder& folder, const std::string& body, int seconds) {
    const std::string script = std::string(kXvfbPrelude) + "export KYV_XWD_COLOURS='" +
                               BuildTreeProgram("xwd_colours") + "' KYV_WATCH_X11='" + BuildTreeProgram("watch_x11") +
                               "'\n" + body;
    folder.Write("run.sh", std::vector<uint8_t>(script.begin(), script.end()));
    folder.Write("session.sh", std::vector<uint8_t>(kXvfbSession, kXvfbSession + sizeof kXvfbSession - 1));
    const std::string& dir = folder.Path();
    const std::string tools = BuildTreeProgram("");
    std::string command = "timeout " + std::to_string(seconds) + " bash '" + dir + "session.sh' '" + dir + "' '" +
                          tools + "' >'" + dir + "run.log' 2>&1";
    int rc = std::system(command.c_str());
    ExpectNoProcessLeftIn(dir);
    XvfbResult result;
    if (WIFEXITED(rc)) result.code = WEXITSTATUS(rc);
    std::vector<uint8_t> log = folder.Read("run.log");
    result.log.assign(log.begin(), log.end());
    if (result.code == 124) result.log += "FAILED (exit 124): the script ran out of its " + std::to_string(seconds) + " s\n";
    return result;
}

// What a failed run tells the reader of the test's output.
inline std::string Explain(const XvfbResult& r) {
    return "exit code " + std::to_string(r.code) + "; the script's log:\n" + r.log;
}

// The shell functions of a script that plays the sample in the install
// folder `dir` (after the prelude): it enters the folder; `alive TEXT` fails
// when the program ($game) has ended. A talk: `page` holds when a talk's page
// is typed out and waits for the confirm key: its next-page button (two
// frames) or end button shows; bx, by is the button's centre. `turn KEY`
// confirms that page and waits until it has turned: the button gone or the
// text beside it changed. `talk_until SECONDS TEST...` confirms pages until
// the test holds on five grabs running with no page, each turn giving it
// SECONDS more. `slot_settled SECONDS` waits until a confirm on the save
// screen's selected slot in the top row acts.
inline std::string SampleScriptHelpers(const std::string& dir) {
    const std::string end = ScreenNear(ArtRgb(20, 8, 8)), next = ScreenNear(ArtRgb(8, 20, 8));
    const std::string nextB = ScreenNear(ArtRgb(4, 12, 4)), step = std::to_string(kStepSeconds);
    return "cd '" + dir + "' || fail 10 'enter the install folder'\n"
           "export XDG_RUNTIME_DIR='" + dir + "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0\n"
           "alive() { kill -0 $game 2>/dev/null || fail 19 \"the program ended during: $1\"; }\n"
           "page() { local c=\"" + end + "\" n; n=$(near 0 0 640 480 " + end + ")\n"
           "  [ $n -ge 60 ] || { c=\"" + next + "\"; n=$(near 0 0 640 480 " + next + "); }\n"
           "  [ $n -ge 60 ] || { c=\"" + nextB + "\"; n=$(near 0 0 640 480 " + nextB + "); }\n"
           "  [ $n -ge 60 ] || return 1\n"
           "  local at; at=$(\"$KYV_XWD_COLOURS\" --find 0 0 640 480 $c <\"$SHOT\") || return 1\n"
           "  bx=${at% *}; by=${at#* }; }\n"
           "turn() { local x=$bx y=$by h end=$((SECONDS + " + step + "))\n"
           "  h=$(fingerprint $((bx - 150)) $((by - 50)) 140 45); tap $1\n"
           "  while [ $SECONDS -lt $end ]; do shot || { sleep 0.1; continue; }\n"
           "    page || return 0; [ \"$(fingerprint $((x - 150)) $((y - 50)) 140 45)\" != \"$h\" ] && return 0; sleep 0.1; done\n"
           "  echo \"the page at ($x, $y) did not turn\"; return 1; }\n"
           // `slot_settled SECONDS`: the save screen has run past its first ten
           // frames, in which a confirm is only remembered (a later one carries
           // it out): the walking portrait of the top row's first member, the
           // selected slot's, has changed its pose three times, two of its
           // six-frame steps.
           "slot_settled() { holds_over $1 3 216 104 32 48 true; }\n"
           "talk_until() { local s=$1 quiet=0 end; shift; end=$((SECONDS + s))\n"
           "  while [ $quiet -lt 5 ] && [ $SECONDS -lt $end ]; do shot || { sleep 0.1; continue; }\n"
           "    if page; then quiet=0; turn space || return 1; end=$((SECONDS + s)); continue; fi\n"
           "    if \"$@\"; then quiet=$((quiet + 1)); else quiet=0; fi; sleep 0.1; done\n"
           "  [ $quiet -ge 5 ]; }\n";
}

// The steps that start the program in the install folder `dir` (its
// standard error into stderr.txt, its process in $game) and wait for the
// launcher's window.
inline std::string StartTheProgram(const std::string& program, const std::string& dir) {
    return "step 'start the program'\n"
           "'" + program + "' 2>'" + dir + "stderr.txt' & game=$!\n"
           "step 'the launcher window appears'\n"
           "wait_window " + std::to_string(kStepSeconds) + " $game || fail 11 'the launcher window appears'\n";
}

// The game, the screen readers and a fresh sample install in a folder of its
// own, for a test that plays the sample on the virtual display. A missing
// tool skips, and scripts/test then fails the run.
class SampleOnVirtualDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingTools({"Xvfb", "xauth", "mcookie", "xdotool", "xwd"});
        if (!missing.empty()) GTEST_SKIP() << "missing tool: " << missing << " (scripts/setup installs it)";
        const std::string tool = BuildTreeProgram("make_sample");
        for (const std::string& p : {program, tool, colours, BuildTreeProgram("watch_x11")})
            ASSERT_EQ(access(p.c_str(), X_OK), 0) << "no program at " << p;
        ASSERT_EQ(std::system(("'" + tool + "' '" + folder.Path() + "' >/dev/null").c_str()), 0);
    }
    // Runs the script on the virtual display; the test fails with the log
    // and the program's standard error (stderr.txt) unless it ends with 0.
    // The limit is a net for a script that hangs: each of its steps has its
    // own deadline.
    void Play(const std::string& script) {
        XvfbResult r = RunOnVirtualDisplay(folder, script, kScriptSeconds);
        std::vector<uint8_t> err = folder.Read("stderr.txt");
        EXPECT_EQ(r.code, 0) << Explain(r) << "the program's standard error:\n" << std::string(err.begin(), err.end());
    }
    const std::string program = BuildTreeProgram("KYV102e_Simp");
    const std::string colours = BuildTreeProgram("xwd_colours");
    InstallFolder folder;
};
