// The money format, called for every amount a list, an export or the window
// shows: per call against the printf way it replaced, on the same amounts.

#include "rachunek/core/kwoty.h"
#include "tests/helpers/kwota_wzorcowa.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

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
    const auto [wzor, a] = mierz(formatMoneyWzorcowy);
    const auto [szybki, b] = mierz([](double k, int w) { return formatMoney(k, w); });
    const double ile = wzor / szybki;
    std::printf("formatMoney: %.0f ns per call, the printf way %.0f ns, %.1fx faster (goal >= 5x) [%lld]\n", szybki, wzor,
                ile, static_cast<long long>(a + b));
    return ile >= 5.0 ? 0 : 1;
}
