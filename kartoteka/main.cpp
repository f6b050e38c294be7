/*
 * Starts the Kartoteka window on the current directory and runs the event loop; when
 * prepareProgram() gives false, the program ends with code 1.
 */
#include "gui/desktop.h"
#include "gui/user_dialogs.h"
#include "kartoteka/kartoteka.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtUserDialogs dialogs;
    if (!prepareProgram(app, QStringLiteral("kartoteka"), dialogs))
        return 1;

    Tkartoteka_f kartoteka_f(dialogs, QDir::currentPath());
    showCentred(&kartoteka_f, QStringLiteral(":/obrazy/kartoteka.svg"));
    return QApplication::exec();
}
