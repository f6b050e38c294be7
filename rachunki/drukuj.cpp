// "drukuj": a stored bill as its printed page, in a PDF file.

#include "rachunki/drukuj.h"
#include "data/historia_firmy.h"
#include "data/liczebnik.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "druk/druk_qt.h"
#include "rachunek/core/poczta.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "rachunki/wezwanie.h"
#include "rachunki/wskazany.h"
#include "rachunki/wydruk_pdf.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads a one-record file, turning an IoError into a Notice that names the file.
template<typename Record>
Record czytajJesliJest(const QString &plik)
{
    return namingFile(plik, [&] { return readOrEmpty<Record>(plik); });
}

// The seller data of the folder's bills: the history brought up to date
// once, then the data in force on each bill's issue date.
class FirmaRachunkow
{
public:
    // The order inside matters: doWydruku brings the history file up to date, and czytaj then
    // reads the result. Both happen once per object, so a run over many bills should share one
    // instance.
    explicit FirmaRachunkow(const Katalogi &kat)
        : m_plik(kat.plik(pliki::firma))
    {
        namingFile(m_plik, [&] {
            m_teraz = historiaFirmy::doWydruku(m_plik, QString(), QDate::currentDate());
            m_historia = historiaFirmy::czytaj(m_plik);
        });
    }
    TFirma naDzien(const TDokument &d) const
    {
        // The issue date is stored as text. Where it does not parse as an ISO date, the current
        // seller data is used instead of a historical entry.
        const QDate wystawiony = QDate::fromString(d.data_wystawienia.text().trimmed(), Qt::ISODate);
        return wystawiony.isValid() ? historiaFirmy::naDzien(m_historia, wystawiony, m_teraz) : m_teraz;
    }

private:
    QString m_plik;
    TFirma m_teraz{};
    std::vector<WpisFirmy> m_historia;
};

// What the page of a stored bill shows; a duplicate issued on the day
// `duplikat` where that is given.
DaneWydruku daneDoDruku(const Katalogi &kat, const FirmaRachunkow &firma, const TDokument &dokument,
                        const QString &duplikat)
{
    // The bill's parameters and the font are read from their files again for each page; only the
    // seller data is shared through `firma`. An empty `duplikat` means an ordinary page.
    DaneWydruku dane = daneZapisanego(dokument, czytajJesliJest<TRachunekParam>(kat.plik(pliki::rachunek)),
                                      firma.naDzien(dokument));
    ustawCzcionkeWydruku(dane, readOrDefault<TCzcionka>(kat.wStarcie(pliki::czcionka)));
    dane.duplikat = duplikat;
    return dane;
}

// For a single bill: builds its own FirmaRachunkow, which updates and reads the history file. In a
// loop, call the overload that takes a ready one.
DaneWydruku daneDoDruku(const Katalogi &kat, const TDokument &dokument, const QString &duplikat)
{
    return daneDoDruku(kat, FirmaRachunkow(kat), dokument, duplikat);
}

// Writes all the given pages into the one file `cel`; a failed write is reported under that file's
// name.
void zapiszStrony(const std::vector<DaneWydruku> &strony, const QString &cel)
{
    namingFile(cel, [&] { zapiszStronyPdf(strony, cel); });
}

// Passed to ustawDrukowanie for other commands to call; it never marks the page as a duplicate.
void zapiszWydrukPdf(const Katalogi &kat, const TDokument &dokument, const QString &cel)
{
    zapiszStrony({daneDoDruku(kat, dokument, QString())}, cel);
}

// "--miesiac RRRR-MM": every bill issued that month, as the accountant gets
// them: a PDF file each in the folder `cel`, named as the print dialog
// proposes, or with `jedenPlik` all of them in the file `cel`.
int drukujMiesiac(const Katalogi &kat, const QString &miesiac, const QString &cel, bool jedenPlik, Console &k)
{
    // Two digits are required for the month because the text serves below as a prefix of the issue
    // date: "2026-1" would match October, November and December alike.
    static const QRegularExpression wzor(u"^([0-9]{4})-(0[1-9]|1[0-2])$"_s);
    if (!wzor.match(miesiac).hasMatch())
        throw Notice(u"Miesiąc to rok i miesiąc, np. 2026-12, nie „"_s + miesiac + u"”."_s);
    // Checked before the register is read, so a wrong folder is reported before any work. With
    // `jedenPlik` the target is a file, and this test does not apply.
    if (!jedenPlik && !QFileInfo(cel).isDir())
        throw Notice(u"Nie ma katalogu "_s + QDir::toNativeSeparators(cel) + u" na pliki PDF."_s);
    const QString plikRejestru = kat.plik(pliki::rejestr);
    std::vector<TDokument> rachunki;
    namingFile(plikRejestru, [&] {
        rejestr::czytajWszystkie(plikRejestru, [&](qint64, const TDokument &d) {
            // An ISO date such as "2026-12-17" starts with "2026-12", so no date parsing is
            // needed. The record is copied, as it has to outlive the callback.
            if (!isStartOfPad(d) && d.data_wystawienia.text().trimmed().startsWith(miesiac))
                rachunki.push_back(d);
        });
    });
    // Thrown before anything is written, so a month without bills leaves no empty PDF behind.
    if (rachunki.empty())
        throw Notice(u"W rejestrze nie ma rachunków wystawionych w miesiącu "_s + miesiac + u'.');
    // One instance for the whole month, so the seller history is updated and read once and not for
    // each bill.
    const FirmaRachunkow firma(kat);
    if (jedenPlik) {
        // The data of every page is gathered before the file is written; a failure while preparing
        // one bill stops the run with nothing written to `cel`.
        std::vector<DaneWydruku> strony;
        for (const TDokument &d : rachunki)
            strony.push_back(daneDoDruku(kat, firma, d, QString()));
        zapiszStrony(strony, cel);
        k.out << "Zapisano " << liczebnik(qint64(rachunki.size()), u"rachunek"_s, u"rachunki"_s, u"rachunków"_s)
              << " z miesiąca " << miesiac << " w " << QDir::toNativeSeparators(cel) << Qt::endl;
        return 0;
    }
    // Names used in this run, in lower case, because Windows treats names that differ only in case
    // as one file. Three bills with the base name "12" become "12", "12_2" and "12_3". Files
    // already in the folder are not looked at.
    QSet<QString> nazwy;
    for (const TDokument &d : rachunki) {
        // The extension is taken off here and added again below, so that a counter lands before
        // ".pdf" and not after it.
        const QString wlasna =
            QFileInfo(plikWydrukuRachunku(d.numerator.text(), d.rozszerzenie.text(), d.isKorekta())).completeBaseName();
        QString nazwa = wlasna;
        // A number stored twice gets a file of its own all the same.
        for (int i = 2; nazwy.contains(nazwa.toLower()); ++i)
            nazwa = wlasna + u'_' + QString::number(i);
        nazwy.insert(nazwa.toLower());
        const QString plik = QDir(cel).filePath(nazwa + u".pdf"_s);
        // Each bill is written and reported before the next is prepared, so after a failure the
        // output lists the files already finished.
        zapiszStrony({daneDoDruku(kat, firma, d, QString())}, plik);
        k.out << "Rachunek " << numerDokumentu(d) << ": " << QDir::toNativeSeparators(plik) << Qt::endl;
    }
    k.out << "Zapisano " << liczebnik(qint64(rachunki.size()), u"rachunek"_s, u"rachunki"_s, u"rachunków"_s)
          << " z miesiąca " << miesiac << '.' << Qt::endl;
    return 0;
}

int drukuj(const QStringList &argumenty, Console &k)
{
    const Arguments a =
        parseArguments(argumenty, {u"katalog"_s, u"pdf"_s, u"numer"_s, u"miesiac"_s}, {u"duplikat"_s, u"jeden_plik"_s});
    const QString uzycie =
        u"drukuj POZYCJA|--numer NUMER --pdf PLIK [--duplikat] albo drukuj --miesiac RRRR-MM --pdf KATALOG|--jeden-plik --pdf PLIK"_s;
    // --numer and --miesiac already say which bills are meant, so no word may accompany them;
    // otherwise exactly one is needed, the bill's position.
    requireWords(a, a.has(u"numer"_s) || a.has(u"miesiac"_s) ? 0 : 1, uzycie);
    // option() gives an empty text both for a missing --pdf and for "--pdf=", so one test refuses
    // both.
    if (a.option(u"pdf"_s).isEmpty())
        throw Notice(u"Użycie: rachunki " + uzycie);
    const QString cel = QDir::current().absoluteFilePath(a.option(u"pdf"_s));
    const Katalogi kat = katalogi(a);
    // The month run branches off before wskazanyRachunek, which looks for a single bill.
    if (a.has(u"miesiac"_s))
        return drukujMiesiac(kat, a.option(u"miesiac"_s), cel, a.has(u"jeden_plik"_s), k);
    const TDokument dokument = wskazanyRachunek(a, kat).dokument;
    const bool duplikat = a.has(u"duplikat"_s);
    // The duplicate's date is today's; an empty text prints the ordinary page.
    zapiszStrony({daneDoDruku(kat, dokument, duplikat ? QDate::currentDate().toString(Qt::ISODate) : QString())}, cel);
    k.out << (duplikat ? "Duplikat rachunku " : "Rachunek ") << numerDokumentu(dokument) << " zapisano w "
          << QDir::toNativeSeparators(cel) << Qt::endl;
    return 0;
}

// "wyslij": the bill's PDF file attached to a new message in the mail program.
int wyslij(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"numer"_s, u"do"_s}, {});
    requireWords(a, a.has(u"numer"_s) ? 0 : 1, u"wyslij POZYCJA|--numer NUMER [--do ADRES]"_s);
    const Katalogi kat = katalogi(a);
    const TDokument dokument = wskazanyRachunek(a, kat).dokument;
    const QString plik = plikDoWyslania(dokument);
    // The PDF has to be on disk before the mail program is asked to attach it.
    zapiszStrony({daneDoDruku(kat, dokument, QString())}, plik);
    // --do wins even when empty: "--do=" opens the message without a recipient in place of the
    // buyer's address.
    const QString adres = a.has(u"do"_s) ? a.option(u"do"_s) : adresNabywcy(dokument);
    // otworzWiadomosc reports failure by a text, and an empty one means success. The text becomes
    // the Notice the user sees.
    if (const QString blad = otworzWiadomosc(plik, tematRachunku(dokument), adres); !blad.isEmpty())
        throw Notice(blad);
    k.out << tematRachunku(dokument) << " (" << QDir::toNativeSeparators(plik) << ") otwarto w programie pocztowym"
          << (adres.isEmpty() ? QString() : u", do: "_s + adres) << '.' << Qt::endl;
    return 0;
}

} // namespace

void wlaczDrukowanie()
{
    // The functions are matched to the fields of Drukowanie by position. drukuj and wyslij have
    // the same signature, so the compiler would not notice them swapped. This must run before
    // drukowanie() is first called.
    ustawDrukowanie({drukuj, zapiszWydrukPdf, wyslij, wezwanie});
}
