// The command-line tool's scans of the register, each as a whole process with
// its output thrown away, against `cat` of the register run by turns with it;
// registers of 100,000 and 1,000,000 bills, every buyer different. Every pair
// reads a fresh copy of the register (a register read many times costs cat
// less than one just written, and would flatter the ratio), the command and
// cat the same copy. The goals are on the ratio of processor time, the
// steadier figure, and on the wall ratio. With --zajety two processes keep
// both processors busy all the while. Then the start-up every command pays,
// and the libraries a text command loads.
//   bench_narzedzie [SIZE...] [COMMAND...] [--zajety]   e.g. bench_narzedzie 1000000 lista

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Command
{
    QString name;
    QStringList args;
    double cpuGoal; // the most the median ratio of processor time to cat's may be
    double goal; // the same of wall time
    qint64 judgedFrom; // the smallest register the goals hold for
    bool linePerBill; // prints at least a line per bill
};

// Processes that keep every processor busy while they live.
class Hogs
{
public:
    explicit Hogs(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                for (volatile bool spin = true; spin;) {}
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~Hogs()
    {
        for (const pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Hogs(const Hogs &) = delete;
    Hogs &operator=(const Hogs &) = delete;

private:
    std::vector<pid_t> m_pids;
};

// A fresh copy of the register in place of the one the folder holds,
// written to the disk, so that every pair reads a file nobody read yet.
void freshCopy(const QString &wzor, const QString &rejestr)
{
    QFile::remove(rejestr);
    if (!QFile::copy(wzor, rejestr))
        throw std::runtime_error("cannot copy the register");
    bench::fsyncPath(rejestr);
}

// Runs every picked command on a register of `bills` bills; 1 when a goal was missed.
int measure(const QString &rachunki, const std::vector<Command> &commands, qint64 bills, int hogs)
{
    QTemporaryDir dir(bench::scratchTemplate());
    const double writeMs = bench::timed([&] { prepareDataFolder(dir.path(), bills, Buyers::distinct); }).ms;
    const QString rejestr = registerPath(dir.path());
    const QString wzor = dir.filePath(QStringLiteral("wzor.dat"));
    if (!QFile::rename(rejestr, wzor))
        return 1;
    freshCopy(wzor, rejestr);
    std::printf("register of %lld bills (%s), %.2f GB, written in %.1f s\n", static_cast<long long>(bills),
                buyersLabel(Buyers::distinct), QFileInfo(rejestr).size() / 1e9, writeMs / 1e3);
    int status = 0;
    for (const Command &c : commands) {
        const QStringList program = QStringList{rachunki, QStringLiteral("--katalog"), dir.path()} + c.args;
        const QString title = QStringLiteral("rachunki %1, %2 bills").arg(c.name).arg(bills);
        // Once through a pipe, to see it answers in full; it also warms the cache.
        const bench::Run check = bench::spawn(program, bench::Output::drained);
        if (!check.ok() || check.bytes == 0 || (c.linePerBill && check.lines < bills)) {
            status |=
                bench::Report(title).failed(check).text(QStringLiteral("%1 lines of output").arg(check.lines)).print();
            continue;
        }
        // Each pair on a copy of its own, made before either runs.
        int turn = 0;
        const auto copyEveryPair = [&] {
            if (turn++ % 2 == 0)
                freshCopy(wzor, rejestr);
        };
        const Hogs busy(hogs);
        const bench::Pairs p = bench::interleave(
            bench::pairCount(),
            [&] {
            copyEveryPair();
            return bench::spawn(program);
            },
            [&] {
            copyEveryPair();
            return bench::spawn({QStringLiteral("cat"), rejestr});
            });
        const bool judged = bills >= c.judgedFrom;
        bench::Report report(title + (hogs ? QStringLiteral(", %1 processors kept busy").arg(hogs) : QString()), p);
        report.figure(QString(), bench::spread(p.productMs()), " ms")
            .figure(QStringLiteral("CPU"), bench::spread(p.productCpuMs()), " ms")
            .figure(QStringLiteral("cat"), bench::spread(p.baselineMs()), " ms")
            .figure(QStringLiteral("CPU"), bench::spread(p.baselineCpuMs()), " ms")
            .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 2,
                    judged && !hogs ? bench::atMost(c.goal) : bench::Goal{})
            .figure(QStringLiteral("CPU ratio"), bench::spread(p.cpuRatios()), "x", 2,
                    judged ? bench::atMost(c.cpuGoal) : bench::Goal{})
            .figure(QStringLiteral("peak"), bench::spread(p.productPeakMb()), " MB")
            .text(QStringLiteral("%1 MB of output").arg(check.bytes / 1e6, 0, 'f', 1));
        status |= report.print();
    }
    return status;
}

// The floor under every command: the tool started and ended, doing nothing.
int startUp(const QString &rachunki)
{
    const bench::Pairs p = bench::interleave(
        bench::pairCount(),
        [&] {
        return bench::spawn({rachunki, QStringLiteral("--version")});
        },
        [&] {
        return bench::spawn({QStringLiteral("cat"), QStringLiteral("/dev/null")});
    });
    bench::Report report(QStringLiteral("rachunki --version, the start-up under every command"), p);
    return report.figure(QString(), bench::spread(p.productMs()), " ms")
        .figure(QStringLiteral("cat of an empty file"), bench::spread(p.baselineMs()), " ms")
        .figure(QStringLiteral("peak"), bench::spread(p.productPeakMb()), " MB")
        .print();
}

// A text command loads no GUI library.
int guiLibraries(const QString &rachunki)
{
    const bench::Run ldd = bench::spawn({QStringLiteral("ldd"), rachunki}, bench::Output::drained);
    const bool gui =
        ldd.head.contains("libQt6Gui") || ldd.head.contains("libQt6Widgets") || ldd.head.contains("libQt6PrintSupport");
    std::printf("rachunki loads %lld libraries, GUI libraries: %s (goal: none) %s\n", static_cast<long long>(ldd.lines),
                gui ? "yes" : "none", gui || !ldd.ok() ? "MISSED" : "ok");
    return gui || !ldd.ok() ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString rachunki = QStringLiteral(RACHUNKI_PROGRAM);
    bench::Choice choice = bench::Choice::fromArguments();
    const int hogs = choice.names.removeAll(QStringLiteral("--zajety")) ? int(::sysconf(_SC_NPROCESSORS_ONLN)) : 0;
    const QString year = QString::number(testRegisterYear());
    std::vector<Command> commands;
    const std::vector<Command> all = {
        {QStringLiteral("lista"), {QStringLiteral("lista")}, 1.3, 1.5, 1000000, true},
        {QStringLiteral("eksport --csv"), {QStringLiteral("eksport"), QStringLiteral("--csv")}, 2.0, 2.0, 1000000, true},
        {QStringLiteral("eksport --json"), {QStringLiteral("eksport"), QStringLiteral("--json")}, 2.0, 2.5, 1000000, false},
        {QStringLiteral("podliczenie ") + year, {QStringLiteral("podliczenie"), year}, 1.1, 1.2, 1000000, false},
    };
    for (const Command &c : all) {
        if (choice.picks(c.name))
            commands.push_back(c);
    }
    bench::printLoad();
    int status = 0;
    if (!commands.empty()) {
        for (const qint64 bills : choice.sizesOr({100000, 1000000}))
            status |= measure(rachunki, commands, bills, hogs);
    }
    if (choice.picks(QStringLiteral("--version")))
        status |= startUp(rachunki);
    if (choice.picks(QStringLiteral("ldd")))
        status |= guiLibraries(rachunki);
    return status;
}
