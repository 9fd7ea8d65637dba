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
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

struct LeftProcess {
    int pid = 0;
    std::string command;
};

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
        std::ifstream in(base + "/cmdline", std::ios::binary);
        std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (char& c : command)
            if (c == '\0') c = ' ';
        found.push_back({std::atoi(e->d_name), command});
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
