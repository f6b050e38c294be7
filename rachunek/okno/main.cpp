#include "data/io_error.h"
#include "data/katalog_danych.h"
#include "data/kopie_codzienne.h"
#include "data/notice.h"
#include "gui/desktop.h"
#include "gui/user_dialogs.h"
#include "gui/wybor_katalogu_danych.h"
#include "rachunek/okno/okno_rejestru.h"
#include "rachunek/okno/rach.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A program installed beside this one, or anywhere on the path.
QString programObok(const QString &nazwa)
{
    const QString obok = QStandardPaths::findExecutable(nazwa, {QCoreApplication::applicationDirPath()});
    return obok.isEmpty() ? QStandardPaths::findExecutable(nazwa) : obok;
}

// The day's backup in the background, by the command-line tool installed
// beside this program; the failure of the last one is said once.
void kopiaDnia(UserDialogs &dialogs, QWidget *okno)
{
    try {
        const QString start = QDir::currentPath();
        if (const QString blad = kopie::codziennaWTle(start, OdczytajKatalogDanych(start), programObok(QStringLiteral("rachunki")));
            !blad.isEmpty())
            dialogs.inform(okno, blad);
    } catch (const IoError &) {
        // A data folder the window already said it cannot read.
    } catch (const Notice &) {
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtUserDialogs dialogs;
    if (!prepareProgram(app, QStringLiteral("rachunek"), dialogs))
        return 1;

    const auto uruchom = [](const QString &program, const QStringList &argumenty, const QString &folder) {
        return QProcess::startDetached(program, argumenty, folder);
    };
    const Tfaktura_f::Uruchomienie faktura{QDate::currentDate(), QDir::currentPath(), [] { QApplication::exit(0); },
                                           uruchom, programObok(QStringLiteral("kartoteka"))};
    if (!QApplication::arguments().contains(opcjaRejestru)) {
        Tfaktura_f faktura_f(dialogs, faktura);
        showCentred(&faktura_f, QStringLiteral(":/obrazy/rachunek.svg"));
        kopiaDnia(dialogs, &faktura_f);
        return QApplication::exec();
    }

    // The register window alone; the bill window opens with the first bill
    // chosen there, and ending its work closes it alone.
    QPointer<Tfaktura_f> faktura_f;
    OknoRejestru rejestr(dialogs, {faktura.dzien, faktura.folder_startowy, [&](qint64 pozycja, const TDokument &d) {
                                       if (!faktura_f) {
                                           Tfaktura_f::Uruchomienie u = faktura;
                                           u.zakoncz = [&] { faktura_f->deleteLater(); };
                                           faktura_f = new Tfaktura_f(dialogs, u);
                                           showCentred(faktura_f, QStringLiteral(":/obrazy/rachunek.svg"));
                                       }
                                       faktura_f->otworzRachunek(pozycja, d);
                                   }});
    showCentred(&rejestr, QStringLiteral(":/obrazy/rachunek.svg"));
    kopiaDnia(dialogs, &rejestr);
    const int wynik = QApplication::exec();
    delete faktura_f;
    return wynik;
}
