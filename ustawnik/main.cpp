/*
 * Opens the control panel with the current folder as its starting point, or returns 1 when
 * prepareProgram fails. The callback passed in ends the event loop.
 */
#include "gui/desktop.h"
#include "gui/user_dialogs.h"
#include "ustawnik/panel.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtUserDialogs dialogs;
    if (!prepareProgram(app, QStringLiteral("ustawnik"), dialogs))
        return 1;

    Tpanel_f panel_f(dialogs, QDir::currentPath(), [] { QApplication::exit(0); });
    showCentred(&panel_f, QStringLiteral(":/obrazy/ustawnik.svg"));
    return QApplication::exec();
}
