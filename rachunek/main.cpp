/*
 * Starts the program with the bill window and runs the event loop; the callback handed to the
 * window ends it with exit code 0.
 */
#include "gui/desktop.h"
#include "gui/user_dialogs.h"
#include "rachunek/rach.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtUserDialogs dialogs;
    if (!prepareProgram(app, QStringLiteral("rachunek"), dialogs))
        return 1;

    const auto uruchom = [](const QString &program, const QStringList &argumenty, const QString &folder) {
        return QProcess::startDetached(program, argumenty, folder);
    };
    // Declared after `app` and `dialogs`, so it is destroyed before them.
    Tfaktura_f faktura_f(dialogs, {QDate::currentDate(), QDir::currentPath(), [] { QApplication::exit(0); }, uruchom});
    showCentred(&faktura_f, QStringLiteral(":/obrazy/rachunek.svg"));
    return QApplication::exec();
}
