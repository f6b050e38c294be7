#include "desktop.h"
#include "rach.h"
#include "user_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rachunek"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/obrazy/ikona.png")));
    installPolishTranslation(app);
    ensureTahoma();

    QtUserDialogs dialogs;
    QString error;
    if (!enterStartFolder(QApplication::arguments(), &error)) {
        dialogs.showError(nullptr, error);
        return 1;
    }

    Tfaktura_f faktura_f(dialogs, {QDate::currentDate(), QDir::currentPath(), [] { QApplication::exit(0); }});
    faktura_f.move(faktura_f.screen()->availableGeometry().center() - faktura_f.rect().center());
    faktura_f.show();
    return QApplication::exec();
}
