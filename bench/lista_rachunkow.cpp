// The window's bill list as the user meets it: the program started on a
// register of a million bills, "Lista rachunków" clicked, timed until the
// list is painted with its rows and the process has ended; against a plain
// read of the register by a process of its own, run by turns with it. Both
// flavours of buyers; the memory the window process peaked at.
//   bench_lista_rachunkow [SIZE...] [distinct|repeating]

#include "bench/measure.h"
#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int measure(qint64 bills, Buyers buyers)
{
    QTemporaryDir dir(bench::scratchTemplate());
    const double writeMs = bench::timed([&] { prepareDataFolder(dir.path(), bills, buyers); }).ms;
    const QString rejestr = registerPath(dir.path());
    std::printf("register of %lld bills (%s), %.2f GB, written in %.1f s\n", static_cast<long long>(bills),
                buyersLabel(buyers), QFileInfo(rejestr).size() / 1e9, writeMs / 1e3);
    const QStringList window = {bench::besideMe(QStringLiteral("window_driver")), QStringLiteral("bill"),
                                QStringLiteral("list"), dir.path()};
    const QString title = QStringLiteral("window bill list, %1 bills, %2").arg(bills).arg(buyersLabel(buyers));

    // The first start makes the data folder's lists and warms the cache; the
    // list must hold every bill, not a first part of them.
    const bench::Run first = bench::spawn(window, bench::Output::drained);
    if (const qint64 rows = qint64(bench::printedFigure(first, "rows")); !first.ok() || rows < bills)
        return bench::Report(title).failed(first).text(QStringLiteral("%1 rows in the list").arg(rows)).print();

    const bench::Pairs p = bench::interleave(
        bench::pairCount(), [&] { return bench::spawn(window, bench::Output::drained); },
        [&] {
        return bench::spawn({bench::besideMe(QStringLiteral("io_baseline")), QStringLiteral("read"), rejestr});
        });
    bench::Report report(title, p);
    report.figure(QString(), bench::spread(p.productMs()), " ms")
        .figure(QStringLiteral("CPU"), bench::spread(p.productCpuMs()), " ms")
        .figure(QStringLiteral("read of the register"), bench::spread(p.baselineMs()), " ms")
        .figure(QStringLiteral("ratio"), bench::spread(p.ratios()), "x", 2, bench::atMost(1.5))
        .figure(QStringLiteral("peak"), bench::spread(p.productPeakMb()), " MB", 1, bench::atMost(60));
    int status = report.print();

    // Where the time went, as the window process saw it.
    std::vector<double> start, list;
    for (const bench::Run &r : p.product) {
        start.push_back(bench::printedFigure(r, "window"));
        list.push_back(bench::printedFigure(r, "list"));
    }
    bench::Report inside(QStringLiteral("  inside the process"));
    inside.figure(QStringLiteral("main() to the window painted"), bench::spread(start), " ms")
        .figure(QStringLiteral("click to the list painted"), bench::spread(list), " ms")
        .text(QStringLiteral("%1 rows").arg(qint64(bench::printedFigure(p.product.front(), "rows"))));
    status |= inside.print();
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
    for (const qint64 bills : choice.sizesOr({1000000})) {
        for (const Buyers buyers : {Buyers::distinct, Buyers::repeating}) {
            if (choice.picks(buyers == Buyers::distinct ? QStringLiteral("distinct") : QStringLiteral("repeating")))
                status |= measure(bills, buyers);
        }
    }
    return status;
}
