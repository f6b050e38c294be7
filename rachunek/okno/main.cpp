#include "data/io_error.h"
#include "data/katalog_danych.h"
#include "data/kopie_codzienne.h"
#include "data/notice.h"
#include "gui/desktop.h"
#include "gui/user_dialogs.h"
#include "rachunek/okno/rach.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtUserDialogs dialogs;
    if (!prepareProgram(app, QStringLiteral("rachunek"), dialogs))
        return 1;

    const auto uruchom = [](const QString &program, const QStringList &argumenty, const QString &folder) {
        return QProcess::startDetached(program, argumenty, folder);
    };
    // Installed beside this program, or anywhere on the path.
    QString kartoteka =
        QStandardPaths::findExecutable(QStringLiteral("kartoteka"), {QCoreApplication::applicationDirPath()});
    if (kartoteka.isEmpty())
        kartoteka = QStandardPaths::findExecutable(QStringLiteral("kartoteka"));
    Tfaktura_f faktura_f(
        dialogs, {QDate::currentDate(), QDir::currentPath(), [] { QApplication::exit(0); }, uruchom, kartoteka});
    showCentred(&faktura_f, QStringLiteral(":/obrazy/rachunek.svg"));
    // The day's backup in the background, by the command-line tool installed
    // beside this program; the failure of the last one is said once.
    try {
        QString rachunki =
            QStandardPaths::findExecutable(QStringLiteral("rachunki"), {QCoreApplication::applicationDirPath()});
        if (rachunki.isEmpty())
            rachunki = QStandardPaths::findExecutable(QStringLiteral("rachunki"));
        const QString start = QDir::currentPath();
        if (const QString blad = kopie::codziennaWTle(start, OdczytajKatalogDanych(start), rachunki); !blad.isEmpty())
            dialogs.inform(&faktura_f, blad);
    } catch (const IoError &) {
        // A data folder the window already said it cannot read.
    } catch (const Notice &) {
    }
    return QApplication::exec();
}
