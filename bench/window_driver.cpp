// The bill window as a process of its own, started the way the program starts
// it, for the benchmarks that time it from outside:
//   window_driver bill start FOLDER   until the window's first paint, then exits
//   window_driver bill list FOLDER    then "Lista rachunków", until the list is
//                                     painted with its rows, then exits
//   window_driver bill idle FOLDER    after the first paint, idle until killed
//   window_driver bare start|idle     a bare window of the same size with the
//                                     same clock and two 100 ms timers
//   window_driver register list FOLDER the register window, until its table is
//                                     painted with its rows, then exits
//   window_driver register sums FOLDER the same, then until its sums are shown
// It prints what it measured inside itself, one "name value" a line:
// "window" ms from main() to the first paint, "list" ms from the click to the
// painted list, "rows" the rows the list had then, "sums" ms from main() to
// the register window's sums shown.

#include "bench/rejestr_testowy.h"
#include "bench/silent_dialogs.h"
#include "gui/desktop.h"
#include "rachunek/okno/okno_rejestru.h"
#include "rachunek/okno/rach.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Notes the first paint of a widget, or the first with `ready()` true.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(
        QWidget *widget, std::function<bool()> ready = [] { return true; })
        : m_ready(std::move(ready))
    {
        widget->installEventFilter(this);
    }
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_ready())
            painted = true;
        return false;
    }

private:
    std::function<bool()> m_ready;
};

void waitFor(const PaintWatch &watch)
{
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int usage()
{
    std::fprintf(stderr, "usage: window_driver bill start|list|idle FOLDER | register list|sums FOLDER | bare start|idle\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3)
        return usage();
    const QString kind = args[1], mode = args[2];
    // Whatever hangs is cut off, so that a benchmark always ends.
    QTimer::singleShot(600000, [] {
        std::fprintf(stderr, "window_driver: nothing painted in ten minutes\n");
        std::_Exit(3);
    });

    if (kind == u"bare") {
        QWidget window;
        window.resize(861, 641);
        QLabel zegar(&window);
        qint64 sekunda = -1;
        QTimer t1, t2;
        QObject::connect(&t1, &QTimer::timeout, [&] { refreshClock(&zegar, sekunda); });
        QObject::connect(&t2, &QTimer::timeout, [] {});
        t1.start(100);
        t2.start(100);
        PaintWatch first(&window);
        window.show();
        waitFor(first);
        std::printf("window %.2f\n", sinceMain.nsecsElapsed() / 1e6);
        std::fflush(stdout);
        return mode == u"idle" ? QApplication::exec() : 0;
    }
    if ((kind != u"bill" && kind != u"register") || args.size() != 4)
        return usage();

    // What the program does before its window.
    QApplication::setApplicationName(QStringLiteral("rachunek"));
    installPolishTranslation(app);
    ensureTahoma();
    QString error;
    if (!enterStartFolder({QStringLiteral("rachunek"), args[3]}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    SilentDialogs dialogs;
    if (kind == u"register") {
        OknoRejestru rejestr(dialogs, {QDate::currentDate(), QDir::currentPath(), {}});
        bool policzone = false;
        QObject::connect(&rejestr, &OknoRejestru::przeliczono, [&] { policzone = true; });
        auto *tabela = rejestr.findChild<QTableView *>(QStringLiteral("tabela"));
        if (!tabela)
            return 1;
        const auto rows = [tabela] { return tabela->model()->rowCount(); };
        PaintWatch painted(tabela->viewport(), [&] { return rows() > 0; });
        showCentred(&rejestr, QStringLiteral(":/obrazy/rachunek.svg"));
        waitFor(painted);
        std::printf("window %.2f\nrows %d\n", sinceMain.nsecsElapsed() / 1e6, rows());
        if (mode != u"sums")
            return 0;
        while (!policzone)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("sums %.2f\n", sinceMain.nsecsElapsed() / 1e6);
        return 0;
    }
    Tfaktura_f okno(dialogs, {QDate::currentDate(), QDir::currentPath(), [] { QApplication::exit(0); }, {}, {}});
    PaintWatch first(&okno);
    showCentred(&okno, QStringLiteral(":/obrazy/rachunek.svg"));
    waitFor(first);
    std::printf("window %.2f\n", sinceMain.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    if (mode == u"idle")
        return QApplication::exec();
    if (mode != u"list")
        return 0;

    auto *lista = okno.findChild<QListView *>(QStringLiteral("lista"));
    if (!lista)
        return 1;
    const auto rows = [lista] { return lista->model() ? lista->model()->rowCount() : 0; };
    PaintWatch listPainted(lista->viewport(), [&] { return lista->isVisible() && rows() > 0; });
    QElapsedTimer sinceClick;
    sinceClick.start();
    okno.SpeedButton3Click();
    waitFor(listPainted);
    std::printf("list %.2f\nrows %d\n", sinceClick.nsecsElapsed() / 1e6, rows());
    return 0;
}
