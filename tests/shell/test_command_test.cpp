// scripts/setup waits for the package manager while another install holds
// its lock, instead of failing at once, and fails at once on any other
// error; checked with stand-ins for the package tools.
//
// scripts/test runs its stages (the normal build, the sanitizer build, the
// soak, the fuzz smoke) one after the other whatever happened in the one before,
// reports each, and fails at the end when any failed. Run here on a copy of
// the scripts with stand-ins for the build tools, so a case takes a moment.
#include "shell_fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct TestCommandRun {
    int code = -1;
    std::string output;
};

void WriteScript(const InstallFolder& folder, const std::string& rel, const std::string& text) {
    folder.Write(rel, std::vector<uint8_t>(text.begin(), text.end()));
    fs::permissions(folder / rel, fs::perms::owner_all, fs::perm_options::add);
}

// The test command on a copy of the scripts: `failing` names the build folder
// whose configure step fails ("" for none); fuzzRc is the fuzz smoke's exit code.
TestCommandRun RunTestCommand(const std::string& failing, int fuzzRc) {
    InstallFolder repo;
    repo.MakeFolder("scripts");
    repo.MakeFolder("bin");
    fs::copy_file(SourceRoot() + "scripts/test", repo / "scripts/test");
    fs::copy_file(SourceRoot() + "scripts/check-skips", repo / "scripts/check-skips");
    fs::copy_file(SourceRoot() + "scripts/sanitize-config", repo / "scripts/sanitize-config");
    WriteScript(repo, "scripts/setup", "#!/bin/sh\nexit 0\n");
    WriteScript(repo, "scripts/soak", "#!/bin/sh\necho 'soak stand-in ran'\nexit 0\n");
    WriteScript(repo, "scripts/fuzz", "#!/bin/sh\necho 'fuzz stand-in ran'\nexit " + std::to_string(fuzzRc) + "\n");
    WriteScript(repo, "bin/cmake",
                "#!/bin/sh\ncase \"$*\" in *'" + (failing.empty() ? std::string("no such folder") : failing) +
                    " '*) echo \"cmake stand-in fails for $*\" >&2; exit 1;; esac\nexit 0\n");
    WriteScript(repo, "bin/ctest", "#!/bin/sh\necho '100% tests passed, 0 tests failed out of 3'\nexit 0\n");
    const std::string command = "PATH='" + repo.Path() + "bin':\"$PATH\" '" + repo.Path() + "scripts/test' >'" +
                                repo.Path() + "out.txt' 2>&1";
    const int rc = std::system(command.c_str());
    TestCommandRun run;
    run.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    const std::vector<uint8_t> out = repo.Read("out.txt");
    run.output.assign(out.begin(), out.end());
    return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(TestCommand, EveryStageRunsAndReportsThenAnyFailureFailsTheRun) {
    struct Case {
        std::string failingBuild;
        int fuzzRc;
        int code;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"", 0, 0,
         {"stage 'normal' passed", "stage 'sanitizer' passed", "stage 'soak' passed", "stage 'fuzz smoke' passed",
          "every stage passed"}},
        // The normal build fails: the sanitizer build and the fuzz smoke still run.
        {"build/normal", 0, 1,
         {"stage 'normal' FAILED", "stage 'sanitizer' passed", "fuzz stand-in ran", "stage 'fuzz smoke' passed",
          "FAILED stages: normal"}},
        {"build/sanitize", 0, 1,
         {"stage 'normal' passed", "stage 'sanitizer' FAILED", "stage 'fuzz smoke' passed",
          "FAILED stages: sanitizer"}},
        {"", 3, 1, {"stage 'normal' passed", "stage 'sanitizer' passed", "FAILED stages: fuzz smoke"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("failing build '" + c.failingBuild + "', fuzz exit " + std::to_string(c.fuzzRc));
        const TestCommandRun run = RunTestCommand(c.failingBuild, c.fuzzRc);
        EXPECT_EQ(run.code, c.code) << run.output;
        for (const std::string& s : c.said) EXPECT_TRUE(Has(run.output, s)) << "missing \"" << s << "\" in\n" << run.output;
    }
}

// scripts/run builds the game and, for the sample, the tool that writes its
// install, by name: never the whole tree with its tests. Run on a copy of
// the script with stand-ins for the build tools and the programs.
struct RunCase {
    std::vector<std::string> args;
    std::string build;   // the build line cmake was given
    std::string started; // what the started program said
};

RunCase RunRunCommand(const std::vector<std::string>& args) {
    InstallFolder repo;
    for (const char* folder : {"scripts", "bin", "build", "build/normal", "game"}) repo.MakeFolder(folder);
    fs::copy_file(SourceRoot() + "scripts/run", repo / "scripts/run");
    fs::permissions(repo / "scripts/run", fs::perms::owner_all, fs::perm_options::add);
    WriteScript(repo, "scripts/setup", "#!/bin/sh\nexit 0\n");
    WriteScript(repo, "bin/cmake", "#!/bin/sh\ncase \"$1\" in --build) echo \"$*\" >>'" + repo.Path() +
                                       "build.txt';; esac\nexit 0\n");
    WriteScript(repo, "build/normal/make_sample", "#!/bin/sh\nexit 0\n");
    for (const char* program : {"KYV102e_Simp", "KYV102e_dvd"})
        WriteScript(repo, std::string("build/normal/") + program, std::string("#!/bin/sh\necho ") + program + " ran\n");
    std::string command = "PATH='" + repo.Path() + "bin':\"$PATH\" '" + repo.Path() + "scripts/run'";
    for (const std::string& a : args) command += " '" + (a == "GAME" ? repo.Path() + "game" : a) + "'";
    command += " >'" + repo.Path() + "out.txt' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    RunCase run;
    const std::vector<uint8_t> build = repo.Read("build.txt"), out = repo.Read("out.txt");
    run.build.assign(build.begin(), build.end());
    run.started.assign(out.begin(), out.end());
    return run;
}

TEST(RunCommand, BuildsOnlyTheGameAndWhatItsSampleNeeds) {
    const struct {
        std::vector<std::string> args;
        std::string targets, program;
    } cases[] = {
        {{}, "--target KYV102e_Simp make_sample", "KYV102e_Simp ran"},
        {{"--dvd"}, "--target KYV102e_dvd make_sample", "KYV102e_dvd ran"},
        {{"GAME"}, "--target KYV102e_Simp", "KYV102e_Simp ran"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args[0]);
        const RunCase run = RunRunCommand(c.args);
        // One build, of the named targets and nothing else.
        EXPECT_EQ(std::count(run.build.begin(), run.build.end(), '\n'), 1) << run.build;
        const size_t at = run.build.find("--target");
        ASSERT_NE(at, std::string::npos) << run.build;
        EXPECT_EQ(run.build.substr(at), c.targets + "\n");
        EXPECT_TRUE(Has(run.started, c.program)) << run.started;
    }
}

// The set-up command on a copy with stand-ins for the package tools: one
// package is missing; apt-get answers like a package manager whose lock
// another install holds for its first `lockedTries` calls, then `rc`. Its
// calls are logged in calls.txt.
TestCommandRun RunSetup(int lockedTries, int rc, int lockWait) {
    InstallFolder repo;
    repo.MakeFolder("scripts");
    repo.MakeFolder("bin");
    fs::copy_file(SourceRoot() + "scripts/setup", repo / "scripts/setup");
    WriteScript(repo, "bin/dpkg-query", "#!/bin/sh\ncase \"$*\" in *xdotool*) echo 'deinstall ok config-files';; "
                                        "*) echo 'install ok installed';; esac\n");
    WriteScript(repo, "bin/sudo", "#!/bin/sh\nexec \"$@\"\n");
    WriteScript(repo, "bin/apt-get",
                "#!/bin/sh\necho \"$*\" >>'" + repo.Path() + "calls.txt'\n"
                "n=$(wc -l <'" + repo.Path() + "calls.txt')\n"
                "if [ $n -le " + std::to_string(lockedTries) + " ]; then\n"
                "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 7 (apt-get)' >&2\n"
                "  exit 100; fi\n"
                "exit " + std::to_string(rc) + "\n");
    WriteScript(repo, "bin/sleep", "#!/bin/sh\nexit 0\n");  // the waits between tries cost nothing here
    const std::string command = "PATH='" + repo.Path() + "bin':\"$PATH\" KYV_SETUP_LOCK_WAIT=" + std::to_string(lockWait) +
                                " '" + repo.Path() + "scripts/setup' >'" + repo.Path() + "out.txt' 2>&1";
    const int code = std::system(command.c_str());
    TestCommandRun run;
    run.code = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    const std::vector<uint8_t> out = repo.Read("out.txt"), calls = repo.Read("calls.txt");
    run.output.assign(out.begin(), out.end());
    run.output += "calls:\n" + std::string(calls.begin(), calls.end());
    return run;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SetupCommand, WaitsWhileAnotherInstallHoldsTheLockAndFailsAtOnceOnOtherErrors) {
    {
        SCOPED_TRACE("the lock is held for the first three tries");
        const TestCommandRun run = RunSetup(3, 0, 600);
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(Count(run.output, "holds the package manager's lock; waiting"), 3u) << run.output;
        // Every call lets apt-get wait for the lock itself, for what is left.
        EXPECT_EQ(Count(run.output, "-o DPkg::Lock::Timeout="), 5u) << run.output;
        EXPECT_EQ(Count(run.output, "update -qq"), 4u) << run.output;
        EXPECT_EQ(Count(run.output, "install -y -qq --no-install-recommends xdotool"), 1u) << run.output;
    }
    {
        SCOPED_TRACE("another error");
        const TestCommandRun run = RunSetup(0, 100, 600);
        EXPECT_EQ(run.code, 100) << run.output;
        EXPECT_EQ(Count(run.output, "waiting"), 0u) << run.output;
        EXPECT_EQ(Count(run.output, "update -qq"), 1u) << run.output;
        EXPECT_TRUE(Has(run.output, "setup: apt-get update failed (exit 100)")) << run.output;
    }
    {
        SCOPED_TRACE("the lock is never let go");
        const TestCommandRun run = RunSetup(1000, 0, 0);
        EXPECT_EQ(run.code, 100) << run.output;
        EXPECT_EQ(Count(run.output, "update -qq"), 1u) << run.output;
        EXPECT_TRUE(Has(run.output, "Could not get lock")) << run.output;
    }
}

} // namespace
