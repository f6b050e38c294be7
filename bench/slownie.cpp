// The amount in words, as the refresh and the printout call it: rounds of
// amounts of every size, the median round judged.

#include "rachunek/core/slownie.h"
#include "bench/measure.h"

#include <vector>

int main()
{
    // Amounts of every size, with and without grosze.
    std::vector<double> amounts;
    for (int i = 0; i < 1000; ++i)
        amounts.push_back((i * 7919.37 + i * i * 1234.567) / (1 + i % 7));
    qsizetype sink = 0;
    const int calls = 200;
    std::vector<double> us;
    for (int round = 0; round < bench::pairCount(); ++round) {
        const double ms = bench::timed([&] {
                              for (int r = 0; r < calls; ++r) {
                                  for (const double amount : amounts) {
                                      const KwotaSlowami words = KwotaSlownie(amount);
                                      sink += words.zlote.size() + words.grosze.size();
                                  }
                              }
                          }).ms;
        us.push_back(ms * 1e3 / (calls * double(amounts.size())));
    }
    return bench::Report(QStringLiteral("KwotaSlownie per call"))
        .figure(QString(), bench::spread(us), " us", 2, bench::atMost(2))
        .text(QStringLiteral("[%1]").arg(sink))
        .print();
}
