// What saving a bill costs now that every save waits for the disk: a new bill
// (append, the bill parameters changed and renamed into place, the folder
// flushed) and a stored bill saved again in place, as the window does them,
// on a register of 10,000 bills.

#include "bench/rejestr_testowy.h"
#include "rachunek/core/cykl_rachunku.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class Tak : public UserQuestions
{
public:
    bool ask(const QString &) override { return true; }
    void inform(const QString &) override {}
};

struct Czasy
{
    double srednia = 0, najdluzszy = 0;
};

template<typename F>
Czasy zmierz(int razy, F &&f)
{
    std::vector<double> ms;
    for (int i = 0; i < razy; ++i) {
        QElapsedTimer timer;
        timer.start();
        f(i);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    Czasy c;
    for (double m : ms)
        c.srednia += m / razy;
    c.najdluzszy = *std::max_element(ms.cbegin(), ms.cend());
    return c;
}

int report(const char *what, const Czasy &c, double goal)
{
    std::printf("%s: %.2f ms per save on average, %.2f ms the longest (goal < %.0f ms)\n", what, c.srednia,
                c.najdluzszy, goal);
    return c.srednia < goal ? 0 : 1;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    prepareDataFolder(dir.path(), 10000);
    Tak tak;
    CyklRachunku cykl(tak, QDate(2009, 3, 7), dir.path(), {});
    cykl.start();

    const Czasy nowe = zmierz(100, [&](int i) {
        cykl.nowy(cykl.widok().formularz);
        Formularz f = cykl.widok().formularz;
        f.odbiorca1 = QStringLiteral("Klient %1").arg(i);
        f.tabela[3][0] = QStringLiteral("2");
        f.tabela[4][0] = QStringLiteral("150");
        cykl.zapisz(f);
    });
    const Czasy poprawki = zmierz(100, [&](int i) {
        Formularz f = cykl.widok().formularz;
        f.odbiorca2 = QStringLiteral("Poprawka %1").arg(i);
        cykl.zapisz(f);
    });
    int status = report("Saving a new bill", nowe, 50);
    status |= report("Saving a stored bill again", poprawki, 50);
    return status;
}
