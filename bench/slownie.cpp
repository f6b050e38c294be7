// The amount in words, as the refresh and the printout call it.

#include "rachunek/core/slownie.h"

#include <QElapsedTimer>

#include <cstdio>

int main()
{
    // Amounts of every size, with and without grosze.
    double amounts[1000];
    for (int i = 0; i < 1000; ++i)
        amounts[i] = (i * 7919.37 + i * i * 1234.567) / (1 + i % 7);
    qsizetype sink = 0;
    const int rounds = 200;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r) {
        for (double amount : amounts) {
            const KwotaSlowami words = KwotaSlownie(amount);
            sink += words.zlote.size() + words.grosze.size();
        }
    }
    const double us = timer.nsecsElapsed() / 1e3 / (rounds * 1000.0);
    std::printf("KwotaSlownie: %.2f us per call (goal < 2 us) [%lld]\n", us, static_cast<long long>(sink));
    return us < 2.0 ? 0 : 1;
}
