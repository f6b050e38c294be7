// Start-up of the bill module to its first paint, on a register of 100,000
// bills: start-up reads only the last record, so the size must not matter.

#include "bench/rejestr_testowy.h"
#include "bench/silent_dialogs.h"
#include "rachunek/okno/rach.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

double startMs(const QString &root)
{
    SilentDialogs dialogs;
    FirstPaint paint;
    QElapsedTimer timer;
    timer.start();
    Tfaktura_f okno(dialogs, {QDate::currentDate(), root, [] {}, {}, {}});
    okno.installEventFilter(&paint);
    okno.show();
    while (!paint.painted)
        QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path();
    prepareDataFolder(root, 100000);

    startMs(root); // the first start also creates the lists and loads fonts
    double best = 1e9;
    double worst = 0;
    for (int i = 0; i < 5; ++i) {
        const double ms = startMs(root);
        best = std::min(best, ms);
        worst = std::max(worst, ms);
    }
    std::printf("start-up to first paint, register of 100000 bills: best %.1f ms, worst %.1f ms (goal < 300 ms)\n",
                best, worst);
    return worst < 300 ? 0 : 1;
}
