#include "desktop.h"
#include "panel.h"
#include "user_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ustawnik"));
    installPolishTranslation(app);
    ensureTahoma();

    QtUserDialogs dialogs;
    QString error;
    if (!enterStartFolder(QApplication::arguments(), &error)) {
        dialogs.showError(nullptr, error);
        return 1;
    }

    Tpanel_f panel_f(dialogs, QDir::currentPath(), [] { QApplication::exit(0); });
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/obrazy/ikona.png")));
    panel_f.move(panel_f.screen()->availableGeometry().center() - panel_f.rect().center());
    panel_f.show();
    return QApplication::exec();
}
