// A clean shell, settings and headless back-end per test, with a fresh
// install folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <climits>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/errorbox.h"
#include "base/settings.h"
#include "platform/headless/headless.h"
#include "shell/launcher.h"
#include "shell/winmain.h"
#include "tests/support/temp_folder.h"

// A program or command of the build tree, beside the tests' folder.
inline std::string BuildTreeProgram(const std::string& name) {
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/')); // .../tests
    path = path.substr(0, path.rfind('/')); // the build folder
    return path + "/" + name;
}

// The source tree's root, ending in '/' (given by the build: __FILE__ may be
// a relative path when a compiler cache rewrites it).
inline std::string SourceRoot() { return std::string(KYV_SOURCE_DIR) + "/"; }

// The tests' slow mode (KYV_SLOW, docs/slow-mode.md): while one lives, the
// build tree's slow_motion stops this process, where the headless game of a
// replay runs, for most of every short period, as a machine many times
// slower would run it. Nothing happens when KYV_SLOW is not set.
class SlowMotion {
public:
    SlowMotion() {
        const char* setting = std::getenv("KYV_SLOW");
        if (setting == nullptr || *setting == 0) return;
        const std::string tool = BuildTreeProgram("slow_motion"), self = std::to_string(getpid());
        if (Run({tool, setting}, false) != 0) {
            ADD_FAILURE() << "KYV_SLOW=" << setting << " does not read (" << tool << ")";
            return;
        }
        pid_ = Run({tool, setting, "--pid", self}, true);
    }
    ~SlowMotion() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    SlowMotion(const SlowMotion&) = delete;
    SlowMotion& operator=(const SlowMotion&) = delete;

private:
    // Starts the command; returns its process when `background`, else its
    // exit code (-1 when it could not run).
    static int Run(const std::vector<std::string>& args, bool background) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        if (background) return pid;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    pid_t pid_ = -1;
};

class InstallFolder : public TempFolder {
public:
    InstallFolder() : TempFolder("shell") {}


    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(*this / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Read(const std::string& rel) const {
        std::ifstream in(*this / rel, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool IsFolder(const std::string& rel) const {
        struct stat st{};
        return stat((*this / rel).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    bool Exists(const std::string& rel) const {
        struct stat st{};
        return stat((*this / rel).c_str(), &st) == 0;
    }
};

// Scripts the player's choice in the launcher: the mouse moves onto the
// zone after the first frame, the left button goes down on the next and up
// after it. The launcher's pointer starts at the centre of its picture.
inline void QueueLauncherChoice(int zone, uint32_t firstFrame = 1) {
    const ZonePlace& z = kZonePlaces[zone];
    PlatMouseState m{};
    m.x = z.left + 56 - 320;
    m.y = z.top + 20 - 240;
    HeadlessQueueMouse(m, firstFrame);
    m.button[0] = 0x80;
    HeadlessQueueMouse(m, firstFrame + 1);
    m.button[0] = 0;
    HeadlessQueueMouse(m, firstFrame + 2);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessReset();
        ResetErrorBoxes();
        ResetShell();
    }
    void TearDown() override {
        ResetShell();
        HeadlessReset();
    }
    // Makes the test's folder the install folder.
    void UseInstallFolder() { CopyFolderText(gInstallPath, install.Path().c_str()); }

    InstallFolder install;
    SlowMotion slowMotion;  // the slow mode, for the test's whole life
};
