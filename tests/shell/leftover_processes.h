// The processes a test leaves behind: a test that starts the program in an
// install folder checks that nothing it started still runs there once it has
// ended (a message box's process that outlived the program kept the
// single-instance lock, and every later start of the program ended at once).
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

struct LeftProcess {
    int pid = 0;
    std::string command;
};

// The command line of the process at /proc/<pid>, blank-separated; empty
// when it has gone meanwhile (read with plain calls: a stream read of a
// vanished process's file throws).
inline std::string CommandLineOf(const std::string& procEntry) {
    std::string command;
    const int fd = open((procEntry + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return command;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) command.append(buffer, size_t(n));
    close(fd);
    for (char& c : command)
        if (c == '\0') c = ' ';
    return command;
}

// The processes whose current folder is `folder` or lies inside it.
inline std::vector<LeftProcess> ProcessesIn(const std::string& folder) {
    std::vector<LeftProcess> found;
    char real[PATH_MAX];
    if (realpath(folder.c_str(), real) == nullptr) return found;
    std::string root = real;
    if (root.back() != '/') root += '/';
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return found;
    while (dirent* e = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
        const std::string base = std::string("/proc/") + e->d_name;
        char cwd[PATH_MAX];
        const ssize_t n = readlink((base + "/cwd").c_str(), cwd, sizeof cwd - 1);
        if (n <= 0) continue;
        const std::string where = std::string(cwd, size_t(n)) + "/";
        if (where.compare(0, root.size(), root) != 0) continue;
        found.push_back({std::atoi(e->d_name), CommandLineOf(base)});
    }
    closedir(proc);
    return found;
}

// Fails the running test when a process still runs in the folder a while
// after the test's script has ended (a process killed with its parent takes a
// moment to go); names each one and ends it, so it holds nothing for the
// tests after this one.
inline void ExpectNoProcessLeftIn(const std::string& folder) {
    std::vector<LeftProcess> left;
    for (int i = 0; i < 100; ++i) {
        left = ProcessesIn(folder);
        if (left.empty()) return;
        usleep(100 * 1000);
    }
    std::string names;
    for (const LeftProcess& p : left) {
        names += "  " + std::to_string(p.pid) + ": " + p.command + "\n";
        kill(p.pid, SIGKILL);
    }
    ADD_FAILURE() << "processes the test started still ran in " << folder << " after it ended:\n" << names;
}
