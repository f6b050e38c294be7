// The command-line tool's scans of a register of 100,000 bills, measured from
// outside as whole processes against `cat` of the register, in one run; and
// the libraries a text command loads.

#include "bench/rejestr_testowy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The best of `rounds` runs of a program, its output thrown away; -1 when it fails.
double bestMs(const QString &program, const QStringList &args, int rounds)
{
    double best = 1e18;
    for (int i = 0; i < rounds; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return -1;
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString rachunki = QStringLiteral(RACHUNKI_PROGRAM);
    QTemporaryDir dir;
    prepareDataFolder(dir.path(), 100000);
    const QString rejestr = dir.path() + QStringLiteral("/Uslugi/dokumenty_r.dat");
    const QStringList katalog = {QStringLiteral("--katalog"), dir.path()};

    struct Pomiar
    {
        const char *nazwa;
        QStringList args;
        double cel;
    } pomiary[] = {
        {"lista", katalog + QStringList{"lista"}, 2.0},
        {"eksport --csv", katalog + QStringList{"eksport", "--csv"}, 3.0},
        {"eksport --json", katalog + QStringList{"eksport", "--json"}, 4.0},
        {"podliczenie 2009", katalog + QStringList{"podliczenie", "2009"}, 1.3},
    };
    int status = 0;
    bestMs(QStringLiteral("cat"), {rejestr}, 3); // warm the page cache
    for (const Pomiar &p : pomiary) {
        // Alternating, so that both see the same machine; the best of seven.
        double cat = 1e18, polecenie = 1e18;
        for (int i = 0; i < 7; ++i) {
            cat = std::min(cat, bestMs(QStringLiteral("cat"), {rejestr}, 1));
            polecenie = std::min(polecenie, bestMs(rachunki, p.args, 1));
        }
        const double ratio = polecenie / cat;
        std::printf("rachunki %s on 100000 bills: %.1f ms, cat of the register %.1f ms, ratio %.2fx (goal <= %.1fx)\n",
                    p.nazwa, polecenie, cat, ratio, p.cel);
        status |= polecenie > 0 && ratio <= p.cel ? 0 : 1;
    }

    // A text command loads no GUI library.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {rachunki});
    ldd.waitForFinished();
    const QByteArray biblioteki = ldd.readAllStandardOutput();
    const bool gui = biblioteki.contains("libQt6Gui") || biblioteki.contains("libQt6Widgets")
        || biblioteki.contains("libQt6PrintSupport");
    std::printf("rachunki loads %lld libraries, GUI libraries: %s (goal: none)\n",
                static_cast<long long>(biblioteki.count('\n')), gui ? "yes" : "none");
    status |= gui ? 1 : 0;
    return status;
}
