// "drukuj": a stored bill as its printed page, in a PDF file.

#include "data/liczebnik.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "druk/druk_qt.h"
#include "rachunki/katalogi.h"
#include "rachunki/drukuj.h"
#include "rachunki/polecenia.h"
#include "rachunki/wydruk_pdf.h"

#include <QDate>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

template<typename Record>
Record czytajJesliJest(const QString &plik)
{
    return namingFile(plik, [&] { return readOrEmpty<Record>(plik); });
}

// The position of the bill numbered `numer`; none or several are refused,
// the latter with the positions to choose from.
qint64 pozycjaNumeru(const QString &plikRejestru, const QString &numer)
{
    QList<qint64> pozycje;
    namingFile(plikRejestru, [&] {
        rejestr::czytajWszystkie(plikRejestru, [&](qint64 pozycja, const TDokument &d) {
            if (!isStartOfPad(d) && numerDokumentu(d).trimmed() == numer.trimmed())
                pozycje << pozycja;
        });
    });
    if (pozycje.isEmpty())
        throw Notice(u"W rejestrze nie ma rachunku nr „"_s + numer + u"”.");
    if (pozycje.size() > 1) {
        QStringList lista;
        for (const qint64 p : std::as_const(pozycje))
            lista << QString::number(p);
        throw Notice(u"Numer „"_s + numer + u"” ma " + liczebnik(pozycje.size(), u"rachunek"_s, u"rachunki"_s, u"rachunków"_s)
                     + u", na pozycjach " + lista.join(u", ") + u"; podaj pozycję.");
    }
    return pozycje.front();
}

// The stored bill as a PDF file at `cel`; a duplicate issued on the day
// `duplikat` where that is given.
void zapiszPdf(const Katalogi &kat, const TDokument &dokument, const QString &cel, const QString &duplikat)
{
    DaneWydruku dane = daneZapisanego(dokument, czytajJesliJest<TRachunekParam>(kat.plik(pliki::rachunek)),
                                      czytajJesliJest<TFirma>(kat.plik(pliki::firma)));
    ustawCzcionkeWydruku(dane, readOrDefault<TCzcionka>(kat.wStarcie(pliki::czcionka)));
    dane.duplikat = duplikat;

    // The page is made aside and put in place whole.
    QTemporaryDir roboczy;
    const QString pdf = roboczy.filePath(u"rachunek.pdf"_s);
    {
        QPrinter drukarka(QPrinter::HighResolution);
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        drukarka.setOutputFileName(pdf);
        drukarka.setDocName(u"Rachunek "_s + dane.naglowek.numerator + u'/' + dane.naglowek.rozszerzenie);
        PrinterSurface surface(drukarka);
        drukujRachunek(surface, dane, 1);
    }
    QFile plik(pdf);
    if (!roboczy.isValid() || !plik.open(QIODevice::ReadOnly))
        throw Notice(u"Nie udało się utworzyć pliku PDF."_s);
    const QByteArray strona = plik.readAll();
    namingFile(cel, [&] { writeWholeFile(cel, strona.constData(), strona.size()); });
}

void zapiszWydrukPdf(const Katalogi &kat, const TDokument &dokument, const QString &cel)
{
    zapiszPdf(kat, dokument, cel, QString());
}

int drukuj(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"pdf"_s, u"numer"_s}, {u"duplikat"_s});
    const QString uzycie = u"drukuj POZYCJA|--numer NUMER --pdf PLIK [--duplikat]"_s;
    requireWords(a, a.has(u"numer"_s) ? 0 : 1, uzycie);
    if (a.option(u"pdf"_s).isEmpty())
        throw Notice(u"Użycie: rachunki " + uzycie);
    const QString cel = QDir::current().absoluteFilePath(a.option(u"pdf"_s));
    const Katalogi kat = katalogi(a);
    const QString plikRejestru = kat.plik(pliki::rejestr);

    qint64 pozycja = 0;
    if (a.has(u"numer"_s)) {
        pozycja = pozycjaNumeru(plikRejestru, a.option(u"numer"_s));
    } else {
        bool liczba = false;
        pozycja = a.words[0].toLongLong(&liczba);
        if (!liczba || pozycja < 1)
            throw Notice(u"Pozycja rachunku to liczba od 1 (jak w poleceniu lista), nie „" + a.words[0]
                         + u"”; numer rachunku podaje się w opcji --numer.");
        const qint64 wpisy = namingFile(plikRejestru, [&] { return rejestr::liczbaWpisow(plikRejestru); });
        if (pozycja > wpisy)
            throw Notice(u"Rejestr ma " + liczebnik(wpisy, u"pozycję"_s, u"pozycje"_s, u"pozycji"_s) + u"; nie ma pozycji "
                         + a.words[0] + u'.');
    }
    const TDokument dokument = namingFile(plikRejestru, [&] { return rejestr::czytaj(plikRejestru, pozycja); });
    if (isStartOfPad(dokument))
        throw Notice(u"Pozycja "_s + QString::number(pozycja) + u" to początek bloczka, nie rachunek.");

    const bool duplikat = a.has(u"duplikat"_s);
    zapiszPdf(kat, dokument, cel, duplikat ? QDate::currentDate().toString(Qt::ISODate) : QString());
    k.out << (duplikat ? "Duplikat rachunku " : "Rachunek ") << numerDokumentu(dokument) << " zapisano w "
          << QDir::toNativeSeparators(cel) << Qt::endl;
    return 0;
}

} // namespace

void wlaczDrukowanie()
{
    ustawDrukowanie({drukuj, zapiszWydrukPdf});
}
