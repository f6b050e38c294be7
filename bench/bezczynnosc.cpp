// The processor time the idle bill module takes, as a process on a register
// of 100,000 bills, against a bare Qt window with the same two 100 ms timers
// and clock label; both run side by side, each pair for the same 30 s, their
// threads' time read from outside, then ended.
//   bench_bezczynnosc [SECONDS]

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

// The processor time so far of a running process, all its threads, in ms.
double cpuMsSoFar(pid_t pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            ns += schedstat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    useOffscreenPlatform();
    bench::printLoad();
    const std::vector<qint64> chosen = bench::Choice::fromArguments().sizesOr({30});
    const int seconds = int(chosen.front());
    QTemporaryDir dir(bench::scratchTemplate());
    prepareDataFolder(dir.path(), 100000);
    const QString driver = bench::besideMe(QStringLiteral("window_driver"));
    const QStringList bill = {driver, QStringLiteral("bill"), QStringLiteral("idle"), dir.path()};
    const QStringList bare = {driver, QStringLiteral("bare"), QStringLiteral("idle")};
    const QString title = QStringLiteral("idle for %1 s, CPU time").arg(seconds);

    // The first start makes the data folder's lists.
    if (const bench::Run first = bench::spawn({driver, QStringLiteral("bill"), QStringLiteral("start"), dir.path()});
        !first.ok())
        return bench::Report(title).failed(first).print();

    bench::Pairs p;
    std::vector<double> billCpu, bareCpu, ratios;
    for (int i = 0; i < bench::pairCount(); ++i) {
        bench::Child children[] = {bench::start(bill), bench::start(bare)};
        QThread::sleep(3); // started and settled
        double before[2], after[2];
        for (int c = 0; c < 2; ++c)
            before[c] = cpuMsSoFar(children[c].pid());
        QThread::sleep(seconds);
        for (int c = 0; c < 2; ++c) {
            after[c] = cpuMsSoFar(children[c].pid());
            ::kill(children[c].pid(), SIGTERM);
        }
        bench::Run billRun = bench::finish(children[0]), bareRun = bench::finish(children[1]);
        // Ended as asked, by the signal: a run that failed ended before.
        for (bench::Run *r : {&billRun, &bareRun})
            r->status = r->status == 128 + SIGTERM ? 0 : r->status;
        billCpu.push_back(after[0] - before[0]);
        bareCpu.push_back(after[1] - before[1]);
        ratios.push_back(billCpu.back() / bareCpu.back());
        p.product.push_back(billRun);
        p.baseline.push_back(bareRun);
    }
    bench::Report report(title, p);
    report.figure(QStringLiteral("bill module"), bench::spread(billCpu), " ms")
        .figure(QStringLiteral("bare window"), bench::spread(bareCpu), " ms")
        .figure(QStringLiteral("ratio"), bench::spread(ratios), "x", 2, bench::atMost(1.5))
        .figure(QStringLiteral("peak"), bench::spread(p.productPeakMb()), " MB")
        .figure(QStringLiteral("bare window peak"), bench::spread(bench::Pairs::field(p.baseline, &bench::Run::peakMb)),
                " MB");
    return report.print();
}
