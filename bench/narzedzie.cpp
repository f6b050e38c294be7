// The command-line tool's scans of the register, each as a whole process with
// its output thrown away, against `cat` of the register run by turns with it;
// registers of 100,000 and 1,000,000 bills, every buyer different. Then the
// start-up every command pays, and the libraries a text command loads.
//   bench_narzedzie [SIZE...] [COMMAND...]   e.g. bench_narzedzie 1000000 lista

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Command
{
    QString name;
    QStringList args;
    double goal; // the most the median ratio to cat may be
    qint64 judgedFrom; // the smallest register the goal holds for
    bool linePerBill; // prints at least a line per bill
};

// Runs every picked command on a register of `bills` bills; 1 when a goal was missed.
int measure(const QString &rachunki, const std::vector<Command> &commands, qint64 bills)
{
    QTemporaryDir dir(bench::scratchTemplate());
    const double writeMs = bench::timed([&] { prepareDataFolder(dir.path(), bills, Buyers::distinct); }).ms;
    const QString rejestr = registerPath(dir.path());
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
        const bench::Pairs p = bench::interleave(
            bench::pairCount(), [&] { return bench::spawn(program); },
            [&] {
            return bench::spawn({QStringLiteral("cat"), rejestr});
            });
        bench::Report report(title, p);
        report.figure(QString(), bench::spread(p.productMs()), " ms")
            .figure(QStringLiteral("CPU"), bench::spread(p.productCpuMs()), " ms")
            .figure(QStringLiteral("cat"), bench::spread(p.baselineMs()), " ms")
            .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 2,
                    bills >= c.judgedFrom ? bench::atMost(c.goal) : bench::Goal{})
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
    const bench::Choice choice = bench::Choice::fromArguments();
    const QString year = QString::number(testRegisterYear());
    std::vector<Command> commands;
    for (const Command &c : {
             Command{QStringLiteral("lista"), {QStringLiteral("lista")}, 1.5, 0, true},
             Command{
                 QStringLiteral("eksport --csv"), {QStringLiteral("eksport"), QStringLiteral("--csv")}, 2.0, 0, true},
             Command{QStringLiteral("eksport --json"),
                     {QStringLiteral("eksport"), QStringLiteral("--json")},
                     2.5,
                     0,
                     false},
             Command{QStringLiteral("podliczenie ") + year, {QStringLiteral("podliczenie"), year}, 1.2, 1000000, false},
         }) {
        if (choice.picks(c.name))
            commands.push_back(c);
    }
    bench::printLoad();
    int status = 0;
    if (!commands.empty()) {
        for (const qint64 bills : choice.sizesOr({100000, 1000000}))
            status |= measure(rachunki, commands, bills);
    }
    if (choice.picks(QStringLiteral("--version")))
        status |= startUp(rachunki);
    if (choice.picks(QStringLiteral("ldd")))
        status |= guiLibraries(rachunki);
    return status;
}
