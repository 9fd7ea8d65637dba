// The files the game rewrites in place of the old ones, the settings file and
// the spirit file, are written whole. Each write (by the write_once command,
// as the game makes it) is killed with SIGKILL at each of its file system
// calls on the file or its temporary file in turn (strace's fault
// injection), and stopped by a full disk (a file size limit) at several
// sizes; every time the file holds exactly its old bytes or exactly its new
// ones. The next start removes the temporary file such a kill leaves.
#include "shell_fixture.h"
#include "xvfb_fixture.h"

#include "base/game_state.h"
#include "menu/save/save_codec.h"
#include "shell/setup.h"
#include "tools/obj_db_writer.h"
#include "world/spirit/spirit.h"

#include <set>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// The calls a kill stops the write at, one kind at a time.
constexpr const char* kCalls[] = {"openat", "write",  "pwrite64", "ftruncate", "fsync",  "fdatasync",
                                  "close",  "rename", "renameat", "renameat2", "unlink", "unlinkat"};

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class WholeWrites : public ShellTest {
protected:
    // The write of `what` into `name` of the install folder, from `old`:
    // killed at the n-th call of each kind for n = 1, 2, ... until it runs
    // through. Returns the number of kills.
    int KillAtEveryCall(const std::string& what, const std::string& name, const std::vector<uint8_t>& old) {
        const std::string path = install.Path() + name;
        const std::string writer = "'" + BuildTreeProgram("write_once") + "' " + what + " '" + install.Path() + "'";
        auto reset = [&] {
            install.Write(name, old);
            std::remove((path + ".tmp").c_str());
        };
        reset();
        EXPECT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + writer).c_str()), 0);
        const std::vector<uint8_t> fresh = install.Read(name);
        EXPECT_NE(fresh, old) << "the write changes the file";
        int kills = 0;
        for (const char* call : kCalls) {
            for (int n = 1; n < 40; ++n) {
                SCOPED_TRACE(std::string(call) + " " + std::to_string(n));
                reset();
                const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -qq -o /dev/null -P '" + path +
                                            "' -P '" + path + ".tmp' -e trace=" + call + " -e inject=" + call +
                                            ":signal=KILL:when=" + std::to_string(n) + " " + writer +
                                            " >/dev/null 2>&1";
                const int rc = std::system(command.c_str());
                const int code = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
                const std::vector<uint8_t> now = install.Read(name);
                if (code == 0) {
                    EXPECT_EQ(now, fresh) << "the write ran through";
                    break;
                }
                if (code != 128 + SIGKILL) {
                    ADD_FAILURE() << "strace or the writer failed with " << code;
                    return kills;
                }
                ++kills;
                killedAt_.insert(call);
                EXPECT_TRUE(now == old || now == fresh) << "a kill left " << now.size() << " bytes";
            }
        }
        // A full disk: the file size is limited to `limit` bytes, so a write
        // past it stops short and the next one ends the writer (SIGXFSZ).
        for (size_t limit : {size_t(0), size_t(1), old.size() / 2, old.size(), old.size() + 1,
                             (old.size() + fresh.size()) / 2, fresh.size() - 1}) {
            SCOPED_TRACE("a file size limit of " + std::to_string(limit));
            reset();
            const std::string command = "ASAN_OPTIONS=detect_leaks=0 prlimit --fsize=" + std::to_string(limit) + " " +
                                        writer + " >/dev/null 2>&1";
            std::system(command.c_str());
            const std::vector<uint8_t> now = install.Read(name);
            EXPECT_TRUE(now == old || now == fresh) << "a full disk left " << now.size() << " bytes";
        }
        return kills;
    }

    void ExpectKilledAtEveryStep() {
        for (const char* call : {"openat", "write", "fsync", "close"}) EXPECT_TRUE(killedAt_.count(call)) << call;
        EXPECT_TRUE(killedAt_.count("rename") || killedAt_.count("renameat") || killedAt_.count("renameat2"));
    }

    void SetUp() override {
        ShellTest::SetUp();
        const std::string missing = MissingTools({"strace", "prlimit"});
        if (!missing.empty()) GTEST_SKIP() << "missing tool: " << missing << " (scripts/setup installs it)";
    }

    std::set<std::string> killedAt_;
};

TEST_F(WholeWrites, TheSettingsFileIsTheOldOrTheNewAfterAKillAtEachCall) {
    // The installer's file, with its own keys, options and folders.
    UseInstallFolder();
    WriteDefaultEnv(gInstallPath, "/media/cd/", 3, 4, 30, 100, 1, 5, 12);
    const std::vector<uint8_t> old = install.Read("Env.dat");
    ASSERT_FALSE(old.empty());
    for (const char* what : {"settings", "keys"}) {
        SCOPED_TRACE(what);
        killedAt_.clear();
        EXPECT_GT(KillAtEveryCall(what, "Env.dat", old), 0);
        ExpectKilledAtEveryStep();
    }
}

TEST_F(WholeWrites, TheSpiritFileIsTheOldOrTheNewAfterAKillAtEachCall) {
    SpiritRecord metal{}, wood{};
    metal.Field(kSpiritElementField) = 0;
    wood.Field(kSpiritElementField) = 1;
    // Two slots: the fire spirit's (3) lies behind the file's end.
    const std::vector<uint8_t> old = BuildGhostFile({{0, metal}, {1, wood}});
    EXPECT_GT(KillAtEveryCall("spirit", "kyvghost.dat", old), 0);
    ExpectKilledAtEveryStep();
    // The write kept the other slots and filled the gap to the fire
    // spirit's with zeros.
    install.Write("kyvghost.dat", old);
    ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 '" + BuildTreeProgram("write_once") + "' spirit '" +
                           install.Path() + "'").c_str()),
              0);
    const std::vector<uint8_t> now = install.Read("kyvghost.dat");
    ASSERT_EQ(now.size(), 4 * kSpiritSlotBytes);
    for (size_t i = 0; i < now.size(); ++i)
        if (i < old.size()) ASSERT_EQ(now[i], old[i]) << "byte " << i;
        else if (i < 3 * kSpiritSlotBytes) ASSERT_EQ(now[i], 0) << "byte " << i;
}

// A kill between a temporary file's creation and its rename leaves it
// beside the whole file; the next start removes every such leftover and
// nothing else.
TEST_F(WholeWrites, TheNextStartRemovesWhatAKilledWriteLeft) {
    UseInstallFolder();
    WriteDefaultEnv(gInstallPath, "", 6, 6, 60, 100, 0, 2, 10);
    ASSERT_EQ(mkdir((install.Path() + "save").c_str(), 0700), 0);
    const std::vector<std::string> leftovers = {"Env.dat.tmp", "save/3.sav.tmp", "save/98.sav.tmp", "Fame.dat.tmp",
                                                "kyvghost.dat.tmp"};
    const std::vector<std::string> kept = {"save/3.sav", "Fame.dat", "kyvghost.dat", "save/notes.tmp"};
    for (const std::string& name : leftovers) install.Write(name, Bytes("part of a write"));
    for (const std::string& name : kept) install.Write(name, Bytes("whole"));
    const std::vector<uint8_t> settings = install.Read("Env.dat");
    SetupEnvironment();
    for (const std::string& name : leftovers) EXPECT_FALSE(install.Exists(name)) << name;
    for (const std::string& name : kept) EXPECT_EQ(install.Read(name), Bytes("whole")) << name;
    EXPECT_EQ(install.Read("Env.dat"), settings);
}

} // namespace
