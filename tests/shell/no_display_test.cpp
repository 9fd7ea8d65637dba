// The real program with no display: it says so in one line and ends with a
// non-zero code before it makes anything, instead of running unseen behind
// a launcher nobody can click; SDL's drivers that show nothing are taken
// when they are asked for by name. The installer's call, which needs no
// display, reports a settings file it could not write the same way.
#include "leftover_processes.h"
#include "shell_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Ended {
    int code = -1;       // the exit code; 124 when the time limit ended it
    std::string errors;  // its standard error
};

// Runs the program in the folder with no display (and the given
// environment), for at most `seconds`, with its arguments (given to the
// shell) under `wrapper` (a command that runs the rest).
Ended RunWithoutDisplay(InstallFolder& folder, const std::string& env, int seconds, const std::string& args = "",
                        const std::string& wrapper = "") {
    const std::string& dir = folder.Path();
    const std::string command = "cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR='" + dir +
                                "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + env + " timeout " +
                                std::to_string(seconds) + " " + wrapper + " '" + BuildTreeProgram("KYV102e_Simp") +
                                "' " + args + " 2>'" + dir + "errors.txt'";
    const int rc = std::system(command.c_str());
    Ended e;
    if (WIFEXITED(rc)) e.code = WEXITSTATUS(rc);
    const std::vector<uint8_t> bytes = folder.Read("errors.txt");
    e.errors.assign(bytes.begin(), bytes.end());
    return e;
}

TEST(NoDisplay, TheProgramSaysSoInOneLineAndEnds) {
    InstallFolder folder;
    const Ended e = RunWithoutDisplay(folder, "", 120);
    EXPECT_EQ(e.code, 1) << e.errors;
    EXPECT_EQ(std::count(e.errors.begin(), e.errors.end(), '\n'), 1) << e.errors;
    EXPECT_EQ(e.errors.rfind("KYV3: no display", 0), 0u) << e.errors;
    EXPECT_FALSE(folder.IsFolder("Save")) << "nothing is set up for a game that cannot be seen";
    ExpectNoProcessLeftIn(folder.Path());
}

// A display the environment names where no server runs: the one line names
// it, rather than saying that none is set.
TEST(NoDisplay, TheLineNamesTheDisplayThatCouldNotBeOpened) {
    // A display number no X server of this machine listens on.
    int free = 4170;
    while (access(("/tmp/.X11-unix/X" + std::to_string(free)).c_str(), F_OK) == 0) ++free;
    const std::string x11 = "DISPLAY=\":" + std::to_string(free) + "\"";
    const struct {
        std::string env;
        std::string line;
    } cases[] = {
        {"DISPLAY=:" + std::to_string(free), "(the display " + x11 + " could not be opened;"},
        {"WAYLAND_DISPLAY=kyv-none", "(the display WAYLAND_DISPLAY=\"kyv-none\" could not be opened;"},
        {"DISPLAY=:" + std::to_string(free) + " WAYLAND_DISPLAY=kyv-none",
         "(neither the display " + x11 + " nor WAYLAND_DISPLAY=\"kyv-none\" could be opened"},
        {"", "(DISPLAY and WAYLAND_DISPLAY are not set;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        InstallFolder folder;
        const Ended e = RunWithoutDisplay(folder, c.env, 120);
        EXPECT_EQ(e.code, 1) << e.errors;
        EXPECT_EQ(std::count(e.errors.begin(), e.errors.end(), '\n'), 1) << e.errors;
        EXPECT_EQ(e.errors.rfind("KYV3: no display to show the game on", 0), 0u) << e.errors;
        EXPECT_NE(e.errors.find(c.line), std::string::npos) << e.errors;
        ExpectNoProcessLeftIn(folder.Path());
    }
}

// The installer's call needs no display. A settings file it could not write
// is a failed installation: one line on standard error says why and the
// program ends with 1, where it ended with 0 and wrote nothing.
// Runs the rest of the command as if on a full disk (see the case below).
constexpr char kFullDisk[] =
    R"(sh -c '{ (trap "" XFSZ; exec prlimit --fsize=20 "$0" "$@"); echo $? >code.txt; } 2>&1 >/dev/null | cat >&2;)"
    R"( exit $(cat code.txt)')";

TEST(InstallerCall, ASettingsFileNotWrittenIsReportedAndEndsWithOne) {
    InstallFolder folder;
    const std::string target = folder.Path() + "game/";
    ASSERT_EQ(mkdir(target.c_str(), 0777), 0);
    const struct {
        const char* what;
        std::string args;
        std::string wrapper;
        int code;
        std::string why;  // in the one line; empty: no line
    } cases[] = {
        {"a folder", "'4" + target + "'", "", 0, ""},
        {"a folder's name over 259 bytes", "'4" + target + std::string(300, 'a') + "/'", "", 1,
         "the install folder's name is longer than 259 bytes"},
        {"a folder that does not exist", "'4" + target + "none/'", "", 1, "cannot create " + target + "none/Env.dat.tmp"},
        // A full disk: the program's writes past 20 bytes fail (the signal
        // that would end it instead is ignored, as a full disk sends none);
        // its standard error goes through a pipe, which has no such limit.
        {"a full disk", "'4" + target + "'", kFullDisk, 1, "cannot write " + target + "Env.dat.tmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove((target + "Env.dat").c_str());
        const Ended e = RunWithoutDisplay(folder, "", 120, c.args, c.wrapper);
        EXPECT_EQ(e.code, c.code) << e.errors;
        const bool written = access((target + "Env.dat").c_str(), F_OK) == 0;
        EXPECT_EQ(written, c.code == 0);
        EXPECT_EQ(access((target + "Env.dat.tmp").c_str(), F_OK), -1) << "no half-written file is left";
        if (c.code == 0) {
            EXPECT_EQ(e.errors, "");
            continue;
        }
        EXPECT_EQ(std::count(e.errors.begin(), e.errors.end(), '\n'), 1) << e.errors;
        EXPECT_EQ(e.errors.rfind("KYV3: the settings file was not written: ", 0), 0u) << e.errors;
        EXPECT_NE(e.errors.find(c.why), std::string::npos) << e.errors;
    }
    ExpectNoProcessLeftIn(folder.Path());
}

// Asked for, a driver that shows nothing runs the launcher, which waits for
// the player until the time limit ends it.
TEST(NoDisplay, ADriverThatShowsNothingRunsWhenAskedFor) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        InstallFolder folder;
        const Ended e = RunWithoutDisplay(folder, std::string("SDL_VIDEODRIVER=") + driver, 3);
        EXPECT_EQ(e.code, 124) << e.errors;
        EXPECT_EQ(e.errors.find("no display"), std::string::npos) << e.errors;
        ExpectNoProcessLeftIn(folder.Path());
    }
}

} // namespace
