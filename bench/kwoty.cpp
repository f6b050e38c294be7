// The money format, called for every amount a list, an export or the window
// shows: per call against the printf way it replaced, on the same amounts,
// the two run by turns.

#include "rachunek/core/kwoty.h"
#include "bench/measure.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The money format as first written, digit by digit through printf.
QString formatMoneyPrintf(double amount, int width)
{
    // Infinity and NaN have to leave here: the cast of their log10 to int below would be
    // undefined.
    if (!std::isfinite(amount))
        return QString::fromLatin1(std::isnan(amount) ? "NAN"
                                       : amount < 0   ? "-INF"
                                                      : "INF")
            .rightJustified(width, u' ');
    // Room for the longest results: 309 digits for the largest double, or "0." and 340 decimals
    // for the tiniest.
    char buffer[400];
    const int exponent = amount == 0 ? 0 : int(std::floor(std::log10(std::fabs(amount))));
    // Gives 18 significant digits: 1234.5 has exponent 3 and gets 14 decimals. From 1e18 the
    // exponent passes 17 and no decimals are printed.
    const int decimals = std::max(0, 17 - exponent);
    std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 340), std::fabs(amount));
    const QByteArray digits(buffer);
    const qsizetype point = digits.indexOf('.');
    const QByteArray whole = point < 0 ? digits : digits.left(point);
    // Padded to three digits, so that fraction[2] exists even when no decimals were printed.
    const QByteArray fraction = (point < 0 ? QByteArray() : digits.mid(point + 1)).leftJustified(3, '0');
    QByteArray kept = whole + fraction.left(2);
    // Rounds half up on the digits of the magnitude, carrying through nines: 9.999 keeps "999",
    // turns to "000", gains a leading 1 and ends as "10.00".
    if (fraction[2] >= '5') {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0)
            kept.prepend('1');
        else
            ++kept[i];
    }
    kept.insert(kept.size() - 2, '.');
    // The sign was dropped before printing; -0.001 rounds to zero and stays "0.00".
    if (std::signbit(amount) && kept != "0.00")
        kept.prepend('-');
    return QString::fromLatin1(kept).rightJustified(width, u' ');
}

} // namespace

int main()
{
    std::vector<double> kwoty;
    for (int i = 0; i < 20000; ++i)
        kwoty.push_back((i * 7919.37 + i * 1234.567) / (1 + i % 7) + i / 1000.0);
    const int rounds = 20;
    // Summed from every result and printed at the end, so the formatting cannot be optimised away.
    qsizetype sink = 0;
    // Nanoseconds per call over every amount, `rounds` times.
    const auto perCall = [&](auto &&format) {
        return bench::timed([&] {
                   for (int r = 0; r < rounds; ++r) {
                       for (const double k : kwoty)
                           sink += format(k, 12).size();
                   }
               }).ms
            * 1e6 / (rounds * double(kwoty.size()));
    };
    // The `ms` field of these runs holds nanoseconds per call, hence the " ns" units in the
    // report.
    const bench::Pairs p = bench::interleave(
        bench::pairCount(),
        [&] { return bench::Run::took(perCall([](double k, int w) { return formatMoney(k, w); })); },
        [&] { return bench::Run::took(perCall(formatMoneyPrintf)); });
    // ratios() divides product by baseline; inverted, 50 ns against 400 ns reads as 8x faster.
    std::vector<double> faster;
    for (const double r : p.ratios())
        faster.push_back(1 / r);
    return bench::Report(QStringLiteral("formatMoney per call"))
        .figure(QString(), bench::spread(p.productMs()), " ns", 0)
        .figure(QStringLiteral("the printf way"), bench::spread(p.baselineMs()), " ns", 0)
        .figure(QStringLiteral("faster"), bench::spread(faster), "x", 1, bench::atLeast(5))
        .text(QStringLiteral("[%1]").arg(sink))
        .print();
}
