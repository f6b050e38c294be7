#pragma once

// What every benchmark shares: a program run as a child process, timed from
// its start to its exit with its peak memory; a product paired with its
// baseline, run by turns; the spread of a series; and the report line that
// puts each median next to its goal.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <linux/magic.h>
#include <memory>
#include <spawn.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench {

// The registers measured get no daily backup in the background from the
// programs the benchmarks start.
inline const bool bezKopiiCodziennych = qputenv("RACHUNEK_BEZ_KOPII", "1");

inline double nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One run of a program, or of a piece of code when only `ms` is filled in.
struct Run
{
    double ms = 0; // from the start of the process to its exit
    double cpuMs = 0; // its processor time, all threads
    double peakMb = 0; // its peak resident memory (ru_maxrss, the same as VmHWM)
    int status = 0; // the exit code, 128 + the signal when killed
    qint64 bytes = 0; // standard output read through a pipe
    qint64 lines = 0;
    QByteArray head; // its first 64 KiB
    QByteArray errors; // its standard error, kept when it failed

    bool ok() const { return status == 0; }
    static Run took(double ms)
    {
        Run run;
        run.ms = ms;
        return run;
    }
};

enum class Output {
    discarded, // to /dev/null
    drained, // through a pipe this process reads to its end, counting bytes and lines
};

// A figure on a line of its own as "name value" in a program's output; -1
// when there is none.
inline double figureIn(const QByteArray &text, const char *name)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast(); // what follows the last line break, not yet a whole line
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == name)
            return parts[1].toDouble();
    }
    return -1;
}

// A figure a helper program printed.
inline double printedFigure(const Run &run, const char *name)
{
    return figureIn(run.head, name);
}

// A helper program built beside the benchmark.
inline QString besideMe(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// A program started through the launcher (see launcher.cpp), which times it
// and takes its peak memory, and not yet waited for. What the program says
// on standard error is kept aside, to be shown when it fails.
struct Child
{
    pid_t launcher = -1;
    int output = -1; // the program's standard output, when drained
    int report = -1; // what the launcher writes
    QByteArray reported;
    std::shared_ptr<QTemporaryFile> errors;

    // Reads the launcher's report until `name` is in it or the report ends.
    double figure(const char *name)
    {
        char buffer[256];
        while (figureIn(reported, name) < 0 && report >= 0) {
            const ssize_t n = ::read(report, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(report);
                report = -1;
                break;
            }
            reported.append(buffer, n);
        }
        return figureIn(reported, name);
    }
    // The program's own process, once started; -1 when it could not be.
    pid_t pid() { return pid_t(figure("pid")); }
};

inline Child start(const QStringList &command, Output output = Output::discarded)
{
    std::vector<QByteArray> bytes = {QFile::encodeName(besideMe(QStringLiteral("launcher")))};
    for (const QString &a : command)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    Child child;
    int out[2] = {-1, -1}, report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
    if (output == Output::drained && ::pipe2(out, O_CLOEXEC) == 0)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    child.errors = std::make_shared<QTemporaryFile>();
    const QByteArray errors = child.errors->open() ? QFile::encodeName(child.errors->fileName()) : "/dev/null";
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.constData(), O_WRONLY | O_TRUNC, 0);
    const int err = ::posix_spawn(&child.launcher, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    for (const int fd : {out[1], report[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
    child.output = out[0];
    child.report = report[0];
    if (err != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(err));
        child.launcher = -1;
    }
    return child;
}

// Reads the program's output to its end, then what the launcher reports.
inline Run finish(Child &child)
{
    Run run;
    if (child.output >= 0) {
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t n = ::read(child.output, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            run.bytes += n;
            run.lines += std::count(buffer.data(), buffer.data() + n, '\n');
            if (run.head.size() < (1 << 16))
                run.head.append(buffer.data(), std::min<qsizetype>(n, (1 << 16) - run.head.size()));
        }
        ::close(child.output);
        child.output = -1;
    }
    run.status = int(child.figure("status"));
    run.ms = child.figure("ms");
    run.cpuMs = child.figure("cpu_ms");
    run.peakMb = child.figure("peak_kb") / 1024.0;
    if (child.launcher >= 0) {
        int status = 0;
        while (::waitpid(child.launcher, &status, 0) < 0 && errno == EINTR) {}
        if (run.status < 0)
            run.status = WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 127;
    } else {
        run.status = 127;
    }
    if (!run.ok() && child.errors)
        run.errors = child.errors->readAll().right(2000);
    child.launcher = -1;
    child.errors.reset();
    return run;
}

inline Run spawn(const QStringList &command, Output output = Output::discarded)
{
    Child child = start(command, output);
    return finish(child);
}

// The file or folder at `path` flushed to the disk.
inline void fsyncPath(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A piece of code timed in this process.
inline Run timed(const std::function<void()> &code)
{
    const double start = nowMs();
    code();
    return Run::took(nowMs() - start);
}

// Pairs per measurement: 7, or more from RACHUNEK_BENCH_PAIRS.
inline int pairCount()
{
    return std::max(7, qEnvironmentVariableIntValue("RACHUNEK_BENCH_PAIRS"));
}

// A product and its baseline run by turns, the order swapped every pair so
// that neither always finds the machine as the other left it.
struct Pairs
{
    std::vector<Run> product, baseline;

    std::vector<double> productMs() const { return field(product, &Run::ms); }
    std::vector<double> baselineMs() const { return field(baseline, &Run::ms); }
    std::vector<double> productCpuMs() const { return field(product, &Run::cpuMs); }
    std::vector<double> productPeakMb() const { return field(product, &Run::peakMb); }
    std::vector<double> baselineCpuMs() const { return field(baseline, &Run::cpuMs); }
    std::vector<double> ratios() const { return ratiosOf(&Run::ms); }
    // Of processor time: the steadier figure where other work shares the machine.
    std::vector<double> cpuRatios() const { return ratiosOf(&Run::cpuMs); }
    std::vector<double> ratiosOf(double Run::*f) const
    {
        std::vector<double> r;
        for (size_t i = 0; i < product.size(); ++i)
            r.push_back(product[i].*f / baseline[i].*f);
        return r;
    }
    // The first run that failed, if any.
    const Run *failure() const
    {
        for (const auto *runs : {&product, &baseline}) {
            for (const Run &r : *runs) {
                if (!r.ok())
                    return &r;
            }
        }
        return nullptr;
    }
    static std::vector<double> field(const std::vector<Run> &runs, double Run::*f)
    {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(r.*f);
        return v;
    }
};

inline Pairs interleave(int pairs, const std::function<Run()> &product, const std::function<Run()> &baseline)
{
    Pairs p;
    for (int i = 0; i < pairs; ++i) {
        if (i % 2 == 0) {
            p.baseline.push_back(baseline());
            p.product.push_back(product());
        } else {
            p.product.push_back(product());
            p.baseline.push_back(baseline());
        }
    }
    return p;
}

struct Spread
{
    double min = 0, median = 0, max = 0;
};

inline Spread spread(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

// A limit on a median: at most or at least `limit`.
struct Goal
{
    enum { none, atMost, atLeast } kind = none;
    double limit = 0;
};

inline Goal atMost(double limit)
{
    return {Goal::atMost, limit};
}

inline Goal atLeast(double limit)
{
    return {Goal::atLeast, limit};
}

// One line of figures, each "median [min–max]", those with a goal followed
// by it and "ok" or "MISSED"; print() returns 1 when a median missed.
class Report
{
public:
    explicit Report(const QString &title)
        : m_line(title + u':')
    {}
    // The report of paired runs, failed when one of them failed.
    Report(const QString &title, const Pairs &pairs)
        : Report(title)
    {
        if (const Run *run = pairs.failure())
            failed(*run);
    }

    Report &figure(const QString &label, const Spread &s, const char *unit, int decimals = 1, Goal goal = {})
    {
        const auto n = [&](double v) { return QString::number(v, 'f', decimals); };
        if (!label.isEmpty())
            m_line += u' ' + label;
        m_line += QStringLiteral(" %1%2 [%3–%4]").arg(n(s.median), QLatin1String(unit), n(s.min), n(s.max));
        if (goal.kind != Goal::none) {
            const bool met = goal.kind == Goal::atMost ? s.median <= goal.limit : s.median >= goal.limit;
            m_line += QStringLiteral(" (goal %1 %2) %3")
                          .arg(QLatin1String(goal.kind == Goal::atMost ? "<=" : ">="),
                               n(goal.limit) + QLatin1String(unit), QLatin1String(met ? "ok" : "MISSED"));
            m_missed |= !met;
        }
        m_line += u';';
        return *this;
    }
    Report &text(const QString &t)
    {
        m_line += u' ' + t + u';';
        return *this;
    }
    // A run that failed spoils the whole measurement.
    Report &failed(const Run &run)
    {
        if (!run.errors.isEmpty())
            std::fprintf(stderr, "%s\n", run.errors.trimmed().constData());
        m_line += QStringLiteral(" FAILED, exit status %1;").arg(run.status);
        m_missed = true;
        return *this;
    }
    int print()
    {
        m_line.chop(1);
        std::printf("%s\n", qPrintable(m_line));
        std::fflush(stdout);
        return m_missed ? 1 : 0;
    }

private:
    QString m_line;
    bool m_missed = false;
};

// What the command line picks: numbers are sizes, other words parts of the
// names of measurements; nothing picks everything.
struct Choice
{
    std::vector<qint64> sizes;
    QStringList names;

    static Choice fromArguments()
    {
        Choice c;
        const QStringList args = QCoreApplication::arguments().mid(1);
        for (const QString &a : args) {
            bool number = false;
            const qint64 n = a.toLongLong(&number);
            if (number)
                c.sizes.push_back(n);
            else
                c.names << a;
        }
        return c;
    }
    std::vector<qint64> sizesOr(std::vector<qint64> defaults) const { return sizes.empty() ? defaults : sizes; }
    bool picks(const QString &name) const
    {
        return names.isEmpty()
            || std::any_of(names.cbegin(), names.cend(), [&](const QString &n) { return name.contains(n); });
    }
};

// A template for the temporary folder a benchmark makes its data in, under
// RACHUNEK_BENCH_DIR, else under the system's temporary folder. A register in memory (tmpfs) would flatter
// every figure that reads or syncs it, so that is said.
inline QString scratchTemplate()
{
    QString root = qEnvironmentVariable("RACHUNEK_BENCH_DIR");
    if (root.isEmpty())
        root = QDir::tempPath();
    QDir().mkpath(root);
    struct statfs fs
    {};
    if (::statfs(QFile::encodeName(root).constData(), &fs) == 0 && fs.f_type == TMPFS_MAGIC)
        std::printf("note: %s is in memory (tmpfs); set RACHUNEK_BENCH_DIR to a folder on the disk\n",
                    qPrintable(root));
    return root + QStringLiteral("/rachunek-bench-XXXXXX");
}

// The machine's load as the benchmark starts, to judge its noise by.
inline void printLoad()
{
    double load[3] = {};
    if (::getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f on %ld processors\n", load[0], load[1], load[2],
                    ::sysconf(_SC_NPROCESSORS_ONLN));
}

} // namespace bench
