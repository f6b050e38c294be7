// The register window as the user meets it: the program started with
// --rejestr on a register of a million bills, timed until its table is
// painted with its rows and the process has ended, against the bill window
// started and its bill list painted, run by turns with it; then until the
// window's sums are shown (a scan of the whole register for the filter),
// against a plain read of the register.
//   bench_rejestr_okna [SIZE...]

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int measure(qint64 bills)
{
    QTemporaryDir dir(bench::scratchTemplate());
    const double writeMs = bench::timed([&] { prepareDataFolder(dir.path(), bills, Buyers::distinct); }).ms;
    const QString rejestr = registerPath(dir.path());
    std::printf("register of %lld bills, %.2f GB, written in %.1f s\n", static_cast<long long>(bills),
                QFileInfo(rejestr).size() / 1e9, writeMs / 1e3);
    const QString driver = bench::besideMe(QStringLiteral("window_driver"));
    const QStringList okno = {driver, QStringLiteral("register"), QStringLiteral("list"), dir.path()};
    const QStringList sumy = {driver, QStringLiteral("register"), QStringLiteral("sums"), dir.path()};
    const QStringList lista = {driver, QStringLiteral("bill"), QStringLiteral("list"), dir.path()};

    // The first start makes the data folder's lists and warms the cache; the
    // table must hold every bill.
    const bench::Run first = bench::spawn(sumy, bench::Output::drained);
    if (const qint64 rows = qint64(bench::printedFigure(first, "rows")); !first.ok() || rows < bills)
        return bench::Report(QStringLiteral("register window")).failed(first).text(QStringLiteral("%1 rows").arg(rows)).print();

    const bench::Pairs otwarcie = bench::interleave(
        bench::pairCount(), [&] { return bench::spawn(okno, bench::Output::drained); },
        [&] { return bench::spawn(lista, bench::Output::drained); });
    bench::Report report(QStringLiteral("register window opened, %1 bills").arg(bills), otwarcie);
    report.figure(QString(), bench::spread(otwarcie.productMs()), " ms")
        .figure(QStringLiteral("CPU"), bench::spread(otwarcie.productCpuMs()), " ms")
        .figure(QStringLiteral("bill window with its bill list"), bench::spread(otwarcie.baselineMs()), " ms")
        .figure(QStringLiteral("ratio"), bench::spread(otwarcie.ratios()), "x", 2, bench::atMost(1.2))
        .figure(QStringLiteral("peak"), bench::spread(otwarcie.productPeakMb()), " MB", 1)
        .figure(QStringLiteral("bill window's peak"),
                bench::spread(bench::Pairs::field(otwarcie.baseline, &bench::Run::peakMb)), " MB", 1);
    int status = report.print();

    const bench::Pairs skan = bench::interleave(
        bench::pairCount(), [&] { return bench::spawn(sumy, bench::Output::drained); },
        [&] {
        return bench::spawn({bench::besideMe(QStringLiteral("io_baseline")), QStringLiteral("read"), rejestr});
        });
    bench::Report sums(QStringLiteral("register window until its sums, %1 bills").arg(bills), skan);
    sums.figure(QString(), bench::spread(skan.productMs()), " ms")
        .figure(QStringLiteral("CPU"), bench::spread(skan.productCpuMs()), " ms")
        .figure(QStringLiteral("read of the register"), bench::spread(skan.baselineMs()), " ms")
        .figure(QStringLiteral("ratio"), bench::spread(skan.ratios()), "x", 2, bench::atMost(2.0))
        .figure(QStringLiteral("peak"), bench::spread(skan.productPeakMb()), " MB", 1);
    status |= sums.print();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    useOffscreenPlatform();
    const bench::Choice choice = bench::Choice::fromArguments();
    bench::printLoad();
    int status = 0;
    for (const qint64 bills : choice.sizesOr({1000000}))
        status |= measure(bills);
    return status;
}
