// "wezwanie": a reminder to pay to one buyer, in a PDF file.

#include "rachunki/wezwanie.h"

#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "druk/druk_qt.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/poczta.h"
#include "rachunek/core/wezwanie.h"
#include "rachunki/katalogi.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

int wezwanie(const QStringList &argumenty, Console &k)
{
    const Arguments a =
        parseArguments(argumenty, {u"katalog"_s, u"klient"_s, u"na_dzien"_s, u"pdf"_s, u"do"_s}, {u"wyslij"_s});
    const QString uzycie = u"wezwanie --klient TEKST [--na-dzien RRRR-MM-DD] --pdf PLIK|--wyslij [--do ADRES]"_s;
    requireWords(a, 0, uzycie);
    const bool wyslij = a.has(u"wyslij"_s);
    if (!a.has(u"klient"_s) || a.option(u"klient"_s).trimmed().isEmpty() || a.has(u"pdf"_s) == wyslij
        || (a.has(u"do"_s) && !wyslij))
        throw Notice(u"Użycie: rachunki "_s + uzycie);
    const Katalogi kat = katalogi(a);
    const QString plik = kat.plik(pliki::rejestr);
    DaneWezwania dane;
    dane.naDzien = dateOption(a, u"na_dzien"_s, QDate::currentDate());
    const StanZaplat stan = namingFile(plik, [&] { return stanZaplat(plik); });
    dane.rachunki = zaleglosciNabywcy(stan, a.option(u"klient"_s).trimmed(), dane.naDzien);
    // The buyer's lines as the latest of the bills has them.
    const TDokument ostatni = namingFile(plik, [&] { return rejestr::czytaj(plik, dane.rachunki.back().pozycja); });
    dane.nabywca = {ostatni.odbiorca1.text(), ostatni.odbiorca2.text(), ostatni.odbiorca3.text(),
                    ostatni.odbiorca4.text()};
    const QString plikFirmy = kat.plik(pliki::firma);
    dane.firma = namingFile(plikFirmy, [&] { return readOrEmpty<TFirma>(plikFirmy); });
    const QString plikParametrow = kat.plik(pliki::rachunek);
    const TRachunekParam parametry = namingFile(plikParametrow, [&] { return readOrEmpty<TRachunekParam>(plikParametrow); });
    dane.miejscowosc = parametry.miejscowosc.text();
    dane.podpis = parametry.podpis.text();
    const TCzcionka czcionka = readOrDefault<TCzcionka>(kat.wStarcie(pliki::czcionka));
    DaneWydruku wzor;
    ustawCzcionkeWydruku(wzor, czcionka);
    dane.kroj = wzor.kroj;
    dane.rozmiar = wzor.rozmiar;

    const QString nabywca = dane.nabywca.value(0).trimmed();
    const QString cel = wyslij ? plikWezwaniaDoWyslania(nabywca, dane.naDzien)
                               : QDir::current().absoluteFilePath(a.option(u"pdf"_s));
    namingFile(cel, [&] {
        zapiszPdf(u"Wezwanie do zapłaty – "_s + nabywca, [&](PrintSurface &surface) { drukujWezwanie(surface, dane); },
                  cel);
    });
    const QString opis = u"wezwanie do zapłaty ("_s + QString::number(dane.rachunki.size()) + u" rach., razem "
        + zlote(dane.razem()) + u") dla " + nabywca;
    if (!wyslij) {
        k.out << "Zapisano " << opis << ": " << QDir::toNativeSeparators(cel) << Qt::endl;
        return 0;
    }
    const QString adres = a.has(u"do"_s) ? a.option(u"do"_s) : adresNabywcy(ostatni);
    if (const QString blad = otworzWiadomosc(cel, u"Wezwanie do zapłaty"_s, adres); !blad.isEmpty())
        throw Notice(blad);
    k.out << "Otwarto w programie pocztowym " << opis << " (" << QDir::toNativeSeparators(cel) << ")"
          << (adres.isEmpty() ? QString() : u", do: "_s + adres) << '.' << Qt::endl;
    return 0;
}
