// The money format, called for every amount a list, an export or the window
// shows: per call against the printf way it replaced, on the same amounts.

#include "rachunek/core/kwoty.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The money format as first written, digit by digit through printf.
QString formatMoneyPrintf(double amount, int width)
{
    if (!std::isfinite(amount))
        return QString::fromLatin1(std::isnan(amount) ? "NAN"
                                       : amount < 0   ? "-INF"
                                                      : "INF")
            .rightJustified(width, u' ');
    char buffer[400];
    const int exponent = amount == 0 ? 0 : int(std::floor(std::log10(std::fabs(amount))));
    const int decimals = std::max(0, 17 - exponent);
    std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 340), std::fabs(amount));
    const QByteArray digits(buffer);
    const qsizetype point = digits.indexOf('.');
    const QByteArray whole = point < 0 ? digits : digits.left(point);
    const QByteArray fraction = (point < 0 ? QByteArray() : digits.mid(point + 1)).leftJustified(3, '0');
    QByteArray kept = whole + fraction.left(2);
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
    const auto mierz = [&](auto &&format) {
        qsizetype sink = 0;
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < 20; ++r) {
            for (const double k : kwoty)
                sink += format(k, 12).size();
        }
        return std::pair{t.nsecsElapsed() / double(20 * kwoty.size()), sink};
    };
    const auto [wzor, a] = mierz(formatMoneyPrintf);
    const auto [szybki, b] = mierz([](double k, int w) { return formatMoney(k, w); });
    const double ile = wzor / szybki;
    std::printf("formatMoney: %.0f ns per call, the printf way %.0f ns, %.1fx faster (goal >= 5x) [%lld]\n", szybki,
                wzor, ile, static_cast<long long>(a + b));
    return ile >= 5.0 ? 0 : 1;
}
