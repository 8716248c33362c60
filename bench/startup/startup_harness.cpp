// Start-up to the first painted main window, whole process: runs the program and its plain-Qt
// twin in turn on the display in $DISPLAY, alternating which goes first, and reports for each
// run the time from just before the program is started to the probe's first-paint time
// (both CLOCK_MONOTONIC) and the peak resident memory of the process (ru_maxrss from wait4),
// then the medians and the medians of the paired ratios (ours / twin). The CPU time of the
// whole process (user + system, to its exit) comes alongside for reference.
//
//   bench_startup_harness OURS TWIN [RUNS]

#include <sys/resource.h>
#include <sys/wait.h>

#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0;    // exec to first paint
    double mib = 0;   // peak resident memory
    double cpuMs = 0; // user + system time of the whole process
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench_startup_harness: %s\n", what.c_str());
    std::exit(1);
}

// Starts the program with its first-paint time going to a pipe, and waits for it to end.
Run runOnce(const char* program)
{
    int fds[2];
    if (pipe(fds) != 0)
        fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const long long started = monotonicNs();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (error != 0)
        fail(std::string("cannot start ") + program);

    std::string output;
    char buffer[256];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        fail("wait4");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(std::string(program) + " did not exit normally");
    const long long painted = std::atoll(output.c_str());
    if (painted <= started)
        fail(std::string(program) + " reported no first paint");
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return {static_cast<double>(painted - started) / 1e6, static_cast<double>(usage.ru_maxrss) / 1024.0,
            ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        fail("usage: bench_startup_harness OURS TWIN [RUNS]");
    const char* ours = argv[1];
    const char* twin = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;
    if (!std::getenv("DISPLAY"))
        fail("no DISPLAY");

    // Unmeasured runs first, so both find the libraries, fonts and caches warm.
    for (int i = 0; i < 2; ++i) {
        runOnce(ours);
        runOnce(twin);
    }

    std::vector<double> ourMs, twinMs, ourMib, twinMib, ourCpu, twinCpu, timeRatio, memoryRatio, cpuRatio;
    std::printf(
        "run   ours ms  twin ms  ratio   ours MiB  twin MiB  ratio   ours CPU ms  twin CPU ms  ratio\n");
    for (int i = 0; i < runs; ++i) {
        Run a, b;
        if (i % 2 == 0) {
            a = runOnce(ours);
            b = runOnce(twin);
        } else {
            b = runOnce(twin);
            a = runOnce(ours);
        }
        ourMs.push_back(a.ms);
        twinMs.push_back(b.ms);
        ourMib.push_back(a.mib);
        twinMib.push_back(b.mib);
        ourCpu.push_back(a.cpuMs);
        twinCpu.push_back(b.cpuMs);
        timeRatio.push_back(a.ms / b.ms);
        memoryRatio.push_back(a.mib / b.mib);
        cpuRatio.push_back(a.cpuMs / b.cpuMs);
        std::printf("%3d  %8.1f %8.1f  %5.3f   %8.1f  %8.1f  %5.3f   %11.1f  %11.1f  %5.3f\n", i + 1, a.ms,
                    b.ms, timeRatio.back(), a.mib, b.mib, memoryRatio.back(), a.cpuMs, b.cpuMs,
                    cpuRatio.back());
    }

    const double t = median(timeRatio), m = median(memoryRatio);
    std::printf("\nmedian time to first paint: ours %.1f ms, twin %.1f ms\n", median(ourMs), median(twinMs));
    std::printf("median peak memory:         ours %.1f MiB, twin %.1f MiB\n", median(ourMib),
                median(twinMib));
    std::printf("median CPU time to exit:    ours %.1f ms, twin %.1f ms\n", median(ourCpu), median(twinCpu));
    std::printf("median paired ratio, time:   %.3f (target at most 1.10: %s)\n", t,
                t <= 1.10 ? "met" : "missed");
    std::printf("median paired ratio, memory: %.3f (target at most 1.10: %s)\n", m,
                m <= 1.10 ? "met" : "missed");
    std::printf("median paired ratio, CPU:    %.3f\n", median(cpuRatio));
    return 0;
}
