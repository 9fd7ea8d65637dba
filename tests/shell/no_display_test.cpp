// The real program with no display: it says so in one line and ends with a
// non-zero code before it makes anything, instead of running unseen behind
// a launcher nobody can click; SDL's drivers that show nothing are taken
// when they are asked for by name.
#include "leftover_processes.h"
#include "shell_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

struct Ended {
    int code = -1;       // the exit code; 124 when the time limit ended it
    std::string errors;  // its standard error
};

// Runs the program in the folder with no display (and the given
// environment), for at most `seconds`.
Ended RunWithoutDisplay(InstallFolder& folder, const std::string& env, int seconds) {
    const std::string& dir = folder.Path();
    const std::string command = "cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR='" + dir +
                                "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + env + " timeout " +
                                std::to_string(seconds) + " '" + BuildTreeProgram("KYV102e_Simp") + "' 2>'" + dir +
                                "errors.txt'";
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
