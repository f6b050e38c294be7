#include "desktop.h"
#include "rach.h"
#include "user_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QProcess>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rachunek"));
    installPolishTranslation(app);
    ensureTahoma();

    QtUserDialogs dialogs;
    QString error;
    if (!enterStartFolder(QApplication::arguments(), &error)) {
        dialogs.showError(nullptr, error);
        return 1;
    }

    const auto uruchom = [](const QString &program, const QStringList &argumenty, const QString &folder) {
        return QProcess::startDetached(program, argumenty, folder);
    };
    Tfaktura_f faktura_f(dialogs, {QDate::currentDate(), QDir::currentPath(), [] { QApplication::exit(0); }, uruchom});
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/obrazy/ikona.png")));
    faktura_f.move(faktura_f.screen()->availableGeometry().center() - faktura_f.rect().center());
    faktura_f.show();
    return QApplication::exec();
}
