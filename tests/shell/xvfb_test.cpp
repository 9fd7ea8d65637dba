// The real program on a virtual X display: it opens its window and shows frames,
// a second copy ends at once, and the end of the session ends it cleanly.
// A missing tool skips the test, and scripts/test then fails the run.
#include "xvfb_fixture.h"

#include <string>
#include <unistd.h>

namespace {

TEST(XvfbRun, WindowOpensSecondCopyEndsAndTheGameEndsCleanly) {
    std::string missing = MissingTools({"Xvfb", "xauth", "mcookie", "xdotool", "xwd"});
    if (!missing.empty()) GTEST_SKIP() << "missing tool: " << missing << " (scripts/setup installs it)";
    std::string program = BuildTreeProgram("KYV102e_Simp");
    std::string colours = BuildTreeProgram("xwd_colours");
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << "no program at " << program;
    ASSERT_EQ(access(colours.c_str(), X_OK), 0) << "no command at " << colours;

    InstallFolder folder;
    // The lock lives in the test's folder, so a game the developer is
    // playing does not count as the first copy. Leaks of the X libraries
    // are not the game's.
    const std::string& dir = folder.Path();
    std::string script =
        "cd '" + dir + "' || fail 10 'enter the install folder'\n"
        "export XDG_RUNTIME_DIR='" + dir + "' ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy\n"
        "step 'start the first copy'\n"
        "'" + program + "' & first=$!\n"
        "end=$((SECONDS + 120)); until [ -d ScrnShot ]; do\n"
        "  kill -0 $first || fail 11 'the first copy keeps running'; [ $SECONDS -lt $end ] || fail 11 'the first copy starts'\n"
        "  sleep 0.1; done\n"
        "step 'its window appears'\n"
        "wait_window 120 $first || fail 15 'the window appears'\n"
        // What the screen shows is more than one flat colour: frames arrive.
        "step 'the screen shows a picture'\n"
        "n=0; end=$((SECONDS + 120))\n"
        "while [ $SECONDS -lt $end ]; do n=$(xwd -root -silent | '" + colours + "') || fail 17 'grab the screen'; "
        "[ \"$n\" -gt 1 ] && break; sleep 0.1; done\n"
        "echo \"colours on the screen: $n\"\n"
        "[ \"$n\" -gt 1 ] || fail 16 'the screen shows more than one colour'\n"
        // The second copy's limit is a net for a hang: that it ended at once
        // is its exit code 0 with the first copy still running.
        "step 'a second copy ends at once'\n"
        "timeout 300 '" + program + "' || fail 12 'a second copy ends at once with 0'\n"
        "kill -0 $first || fail 13 'the first copy outlives the second'\n"
        "step 'the first copy ends on SIGTERM'\n"
        "kill -TERM $first; wait $first || fail 14 'the first copy ends cleanly'\n"
        "step 'done'\n";
    XvfbResult r = RunOnVirtualDisplay(folder, script, 900);
    EXPECT_EQ(r.code, 0) << Explain(r);
    EXPECT_TRUE(folder.IsFolder("Save"));
}

} // namespace
