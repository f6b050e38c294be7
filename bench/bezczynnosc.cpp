// CPU time of the idle bill module against a bare Qt window with the same two
// 100 ms timers and a clock label updated every second, both running side by
// side for the same time.

#include "bench/rejestr_testowy.h"
#include "bench/silent_dialogs.h"
#include "gui/desktop.h"
#include "rachunek/okno/rach.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the window; after a second to settle, measures the CPU time of the
// next `seconds` and prints it.
int runWindow(const QString &kind, int seconds, QApplication &app)
{
    double start = 0;
    QTimer::singleShot(1000, [&] { start = cpuSeconds(); });
    QTimer::singleShot(1000 + seconds * 1000, [&] {
        std::printf("%f\n", cpuSeconds() - start);
        QApplication::exit(0);
    });
    if (kind == u"bare") {
        // Like the bill window: a clock label the first timer updates when
        // the second changes.
        QWidget window;
        window.resize(861, 641);
        QLabel zegar(&window);
        qint64 sekunda = -1;
        QTimer t1, t2;
        QObject::connect(&t1, &QTimer::timeout, [&] { refreshClock(&zegar, sekunda); });
        QObject::connect(&t2, &QTimer::timeout, [] {});
        t1.start(100);
        t2.start(100);
        window.show();
        return app.exec();
    }
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Admini"));
    QDir(dir.path()).mkpath(QStringLiteral("Uslugi"));
    SilentDialogs dialogs;
    Tfaktura_f okno(dialogs, {QDate::currentDate(), dir.path(), [] {}, {}, {}});
    okno.show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    ensureTahoma(); // as the program itself does
    const QStringList args = QApplication::arguments();
    const int seconds = 30;
    if (args.size() == 3)
        return runWindow(args[1], args[2].toInt(), app);

    // A few tens of milliseconds over 30 s: three rounds, the median counts.
    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
        QProcess bare, bill;
        bare.start(args[0], {QStringLiteral("bare"), QString::number(seconds)});
        bill.start(args[0], {QStringLiteral("rachunek"), QString::number(seconds)});
        const int limit = (seconds + 30) * 1000;
        bare.waitForFinished(limit);
        bill.waitForFinished(limit);
        const double cpuBare = bare.readAllStandardOutput().trimmed().toDouble();
        const double cpuBill = bill.readAllStandardOutput().trimmed().toDouble();
        ratios.push_back(cpuBill / cpuBare);
        std::printf("idle over %d s: bare window %.3f s CPU, bill module %.3f s CPU, ratio %.2fx\n", seconds, cpuBare,
                    cpuBill, ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("idle bill module: median ratio %.2fx (goal <= 1.5x)\n", ratios[1]);
    return ratios[1] <= 1.5 ? 0 : 1;
}
