// The programs start without the media decoders: none of FFmpeg's libraries
// (which bring a hundred more with them) is among the libraries the loader
// maps at start-up, nor among those mapped once the launcher has played its
// start chime; they are loaded when the first video opens.
#include "xvfb_fixture.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The shared libraries the dynamic loader maps for a program, as ldd lists
// them; empty when ldd cannot run.
std::string LoaderList(const std::string& program) {
    std::string out;
    FILE* pipe = popen(("ldd '" + program + "' 2>&1").c_str(), "r");
    if (!pipe) return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    pclose(pipe);
    return out;
}

TEST(ProgramLibraries, TheProgramsDoNotLoadTheMediaLibraryAtStart) {
    for (const char* name : {"KYV102e_Simp", "KYV102e_dvd"}) {
        SCOPED_TRACE(name);
        const std::string program = BuildTreeProgram(name);
        ASSERT_EQ(access(program.c_str(), X_OK), 0) << "no program at " << program;
        const std::string list = LoaderList(program);
        ASSERT_NE(list.find("libSDL2"), std::string::npos) << list;
        for (const char* library : {"libavcodec", "libavformat", "libavutil", "libswresample", "libswscale"})
            EXPECT_EQ(list.find(library), std::string::npos) << library << " is loaded at start:\n" << list;
    }
}

// The start chime is a wave: SDL reads and converts it, and the launcher's
// window shows with the media library still unloaded.
TEST(ProgramLibrariesXvfb, TheLauncherAndItsStartChimeLeaveTheMediaLibraryUnloaded) {
    std::string missing = MissingTools({"xvfb-run", "xdotool", "xwd"});
    if (!missing.empty()) GTEST_SKIP() << "missing tool: " << missing << " (scripts/setup installs it)";
    const std::string program = BuildTreeProgram("KYV102e_Simp");
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << "no program at " << program;
    InstallFolder folder;
    const std::string& dir = folder.Path();
    // The dummy driver gives the program a sound device, so the chime is
    // decoded and played.
    const std::string script =
        "cd '" + dir + "' || fail 10 'enter the install folder'\n"
        "export XDG_RUNTIME_DIR='" + dir + "' ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy\n"
        "step 'start the program'\n"
        "'" + program + "' & game=$!\n"
        "step 'the launcher shows its picture'\n"
        "wait_window 60 $game || fail 11 'the window appears'\n"
        "wait_picture 60 || fail 12 'the window shows a picture'\n"
        "sleep 1\n"
        "step 'the libraries it has mapped'\n"
        "cp /proc/$game/maps maps.txt || fail 13 'read the maps of the program'\n"
        "grep -q libSDL2 maps.txt || fail 14 'the maps name SDL2'\n"
        "grep -E 'libav(codec|format|util)|libsw(resample|scale)' maps.txt && fail 15 'the media library is unloaded'\n"
        "kill -TERM $game; wait $game\n"
        "step 'done'\n";
    XvfbResult r = RunOnVirtualDisplay(folder, script, 120);
    EXPECT_EQ(r.code, 0) << Explain(r);
}

} // namespace
