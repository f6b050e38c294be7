// Start-up of the bill module as the user meets it: the program started on a
// register of 100,000 bills, timed until its window is painted and the
// process has ended (start-up reads only the last record, so the size must
// not matter); run by turns with a bare Qt window of the same size, the floor
// any window stands on.
//   bench_start_okna [SIZE...]

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int measure(qint64 bills)
{
    QTemporaryDir dir(bench::scratchTemplate());
    prepareDataFolder(dir.path(), bills);
    const QString driver = bench::besideMe(QStringLiteral("window_driver"));
    const QStringList bill = {driver, QStringLiteral("bill"), QStringLiteral("start"), dir.path()};
    const QStringList bare = {driver, QStringLiteral("bare"), QStringLiteral("start")};
    const QString title = QStringLiteral("start-up to the first paint and exit, register of %1 bills").arg(bills);

    // The first start makes the data folder's lists and loads the fonts.
    if (const bench::Run first = bench::spawn(bill, bench::Output::drained); !first.ok())
        return bench::Report(title).failed(first).print();

    const bench::Pairs p = bench::interleave(
        bench::pairCount(), [&] { return bench::spawn(bill, bench::Output::drained); },
        [&] { return bench::spawn(bare, bench::Output::drained); });
    bench::Report report(title, p);
    report.figure(QString(), bench::spread(p.productMs()), " ms", 1, bench::atMost(300))
        .figure(QStringLiteral("bare window"), bench::spread(p.baselineMs()), " ms")
        .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 2)
        .figure(QStringLiteral("peak"), bench::spread(p.productPeakMb()), " MB")
        .figure(QStringLiteral("bare window peak"), bench::spread(bench::Pairs::field(p.baseline, &bench::Run::peakMb)),
                " MB");
    int status = report.print();

    std::vector<double> billInside, bareInside;
    for (size_t i = 0; i < p.product.size(); ++i) {
        billInside.push_back(bench::printedFigure(p.product[i], "window"));
        bareInside.push_back(bench::printedFigure(p.baseline[i], "window"));
    }
    status |= bench::Report(QStringLiteral("  inside the process, main() to the first paint"))
                  .figure(QString(), bench::spread(billInside), " ms")
                  .figure(QStringLiteral("bare window"), bench::spread(bareInside), " ms")
                  .print();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    useOffscreenPlatform();
    bench::printLoad();
    int status = 0;
    for (const qint64 bills : bench::Choice::fromArguments().sizesOr({100000}))
        status |= measure(bills);
    return status;
}
