// Makes the machine slow on purpose for the tests' slow mode (KYV_SLOW):
// stops the processes it watches for PAUSE milliseconds of every PERIOD
// (SIGSTOP), then lets them run for the rest (SIGCONT), until it is told to
// end or they have all ended. A game paced at 35 ms a frame runs one frame
// a period while PAUSE leaves it less than a frame's time; a busy program
// runs (PERIOD - PAUSE) / PERIOD of the time. The default, 180/200, makes
// the first nearly six times slower and the second ten times.
//
//   slow_motion PAUSE/PERIOD [--pid PID]... [--programs-of PID]... [--except NAME]...
//
// --pid           stops that process (the virtual display, or a test
//                 program that runs the game in its own process);
// --programs-of   stops every process below PID that runs a program of the
//                 build folder (the folder this command is in): the game a
//                 story script starts, whatever its name, found again each
//                 period, so a program started later is slowed too;
// --except        leaves the build folder's program of that name running
//                 (the screen reader of the scripts: the script is the
//                 player, who is not slow).
//
// "1" stands for the default. With no process to watch, the command only
// checks the setting (exit 0 when it reads). The command ends when every --pid process
// has ended, when its parent ends, or on SIGTERM, SIGINT or SIGHUP; it
// lets every process it stopped run again before it ends. Exit 1 for
// arguments that do not read.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <map>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

volatile sig_atomic_t gEnd = 0;
void OnEndSignal(int) { gEnd = 1; }

struct Options {
    long pause = 180, period = 200;
    std::vector<pid_t> pids;
    std::vector<pid_t> programsOf;
    std::set<std::string> except;
};

bool ReadNumber(const char* text, long min, long max, long* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || errno != 0 || v < min || v > max) return false;
    *out = v;
    return true;
}

// "PAUSE/PERIOD" in milliseconds, the pause shorter than the period; "1" is
// the default.
bool ReadSetting(const std::string& text, Options* o) {
    if (text == "1") return true;
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    const std::string pause = text.substr(0, slash), period = text.substr(slash + 1);
    return ReadNumber(period.c_str(), 2, 60000, &o->period) && ReadNumber(pause.c_str(), 1, o->period - 1, &o->pause);
}

bool ReadOptions(int argc, char** argv, Options* o) {
    if (argc < 2 || !ReadSetting(argv[1], o)) return false;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const std::string flag = argv[i];
        long pid = 0;
        if (flag == "--except") {
            o->except.insert(argv[i + 1]);
        } else if (flag == "--pid" || flag == "--programs-of") {
            if (!ReadNumber(argv[i + 1], 1, 1L << 30, &pid)) return false;
            (flag == "--pid" ? o->pids : o->programsOf).push_back(pid_t(pid));
        } else {
            return false;
        }
    }
    return true;
}

std::string Link(const std::string& path) {
    char target[4096];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// The parent of a process, from /proc/PID/stat ("pid (name) state ppid ..."),
// or 0 when it cannot be read.
pid_t ParentOf(const char* pid) {
    FILE* f = std::fopen(("/proc/" + std::string(pid) + "/stat").c_str(), "r");
    if (f == nullptr) return 0;
    char text[512] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    const char* close = std::strrchr(text, ')');  // the name may hold blanks and brackets
    int parent = 0;
    char state = 0;
    if (close == nullptr || std::sscanf(close + 1, " %c %d", &state, &parent) != 2) return 0;
    return pid_t(parent);
}

// The processes to stop this period: the --pid ones that still run, and the
// build folder's programs below the --programs-of ones.
std::vector<pid_t> Targets(const Options& o, const std::string& folder) {
    std::vector<pid_t> targets;
    for (pid_t p : o.pids)
        if (kill(p, 0) == 0) targets.push_back(p);
    if (o.programsOf.empty()) return targets;
    std::multimap<pid_t, pid_t> children;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
            if (pid_t parent = ParentOf(e->d_name)) children.insert({parent, pid_t(std::atol(e->d_name))});
        }
        closedir(d);
    }
    const pid_t self = getpid();
    std::vector<pid_t> open(o.programsOf.begin(), o.programsOf.end());
    while (!open.empty()) {
        const pid_t parent = open.back();
        open.pop_back();
        auto [from, to] = children.equal_range(parent);
        for (auto it = from; it != to; ++it) {
            const pid_t child = it->second;
            open.push_back(child);
            if (child == self) continue;
            const std::string exe = Link("/proc/" + std::to_string(child) + "/exe");
            if (exe.compare(0, folder.size(), folder) != 0 || exe.find('/', folder.size()) != std::string::npos) continue;
            if (o.except.count(exe.substr(folder.size())) == 0) targets.push_back(child);
        }
    }
    return targets;
}

// Sleeps until `ms` milliseconds after `from` on the monotonic clock, or
// until a signal asks the command to end.
void SleepUntil(const timespec& from, long ms) {
    timespec until = from;
    until.tv_sec += ms / 1000;
    until.tv_nsec += (ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    while (!gEnd && clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ReadOptions(argc, argv, &o)) {
        std::fprintf(stderr,
                     "usage: slow_motion PAUSE/PERIOD|1 [--pid PID]... [--programs-of PID]... [--except NAME]...\n"
                     "       (milliseconds, the pause shorter than the period; 1 is 180/200)\n");
        return 1;
    }
    if (o.pids.empty() && o.programsOf.empty()) return 0;
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    struct sigaction end{};
    end.sa_handler = OnEndSignal;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &end, nullptr);
    if (getppid() != parent) return 0;  // the parent ended before the watch was set

    std::string folder = Link("/proc/self/exe");
    folder = folder.substr(0, folder.rfind('/') + 1);
    while (!gEnd) {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        bool watched = o.pids.empty();
        for (pid_t p : o.pids) watched |= kill(p, 0) == 0;
        if (!watched) break;
        const std::vector<pid_t> stopped = Targets(o, folder);
        for (pid_t p : stopped) kill(p, SIGSTOP);
        SleepUntil(start, o.pause);
        for (pid_t p : stopped) kill(p, SIGCONT);
        SleepUntil(start, o.period);
    }
    return 0;
}
