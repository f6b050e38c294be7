// Starts a program and times it, for the benchmarks:
//   launcher PROGRAM [ARGUMENTS...]
// with a pipe on descriptor 3, to which it writes "pid N" once the program
// has started, then "ms T" (from the start to the exit), "cpu_ms C" (its
// processor time, user and system, all threads), "peak_kb K" (its peak
// resident memory) and "status S" (its exit code, 128 + the signal when
// killed). The program inherits everything else.
//
// A benchmark cannot start the program itself: a new process counts the
// memory of the process it was made from in its own peak (ru_maxrss), and a
// benchmark holds megabytes. This program is linked statically and holds
// almost nothing, so the peak it reports is the program's own.

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

double nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    const int report = 3;
    if (argc < 2 || ::fcntl(report, F_SETFD, FD_CLOEXEC) != 0) {
        std::fprintf(stderr, "usage: launcher PROGRAM [ARGUMENTS...], with a pipe on descriptor 3\n");
        return 2;
    }
    pid_t pid = -1;
    const double start = nowMs();
    if (const int err = ::posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ); err != 0) {
        std::fprintf(stderr, "launcher: cannot start %s (error %d)\n", argv[1], err);
        ::dprintf(report, "status 127\n");
        return 0;
    }
    ::dprintf(report, "pid %d\n", pid);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    const double ms = nowMs() - start;
    const double cpuMs =
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    ::dprintf(report, "ms %.3f\ncpu_ms %.3f\npeak_kb %ld\nstatus %d\n", ms, cpuMs, usage.ru_maxrss,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
