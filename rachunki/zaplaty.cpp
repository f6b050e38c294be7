// "zaplata" and "zalegle": payments recorded for bills, and the bills not
// paid in full.

#include "data/liczebnik.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/stan_zaplat.h"
#include "rachunek/core/zaplata.h"
#include "rachunki/console.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "rachunki/wskazany.h"

using namespace Qt::Literals::StringLiterals;

// The options are read before the bill is looked up, and the payment is recorded last, for the
// position and record that wskazanyRachunek() found.
int zaplata(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"numer"_s, u"data"_s, u"kwota"_s}, {});
    // The bill is named in one way only: with --numer no word may follow, without it exactly one,
    // the position.
    requireWords(a, a.has(u"numer"_s) ? 0 : 1, u"zaplata POZYCJA|--numer NUMER [--data RRRR-MM-DD] [--kwota KWOTA]"_s);
    const QDate data = dateOption(a, u"data"_s, QDate::currentDate());
    // None given: 0.
    const qint64 podana = a.has(u"kwota"_s) ? kwotaZaplaty(a.option(u"kwota"_s)) : 0;
    const Katalogi kat = katalogi(a);
    const WskazanyRachunek w = wskazanyRachunek(a, kat);
    const QString plik = kat.plik(pliki::rejestr);
    const ZapisanaZaplata z = namingFile(plik, [&] { return zaplac(plik, w.pozycja, w.dokument, data, podana); });
    k.out << z.opis() << Qt::endl;
    return 0;
}

// The date given decides which bills are listed and how many days overdue they are; the sums paid
// are those stanZaplat() returns, which is not told the date.
int zalegle(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"na_dzien"_s, u"klient"_s}, {});
    requireWords(a, 0, u"zalegle [--na-dzien RRRR-MM-DD] [--klient TEKST]"_s);
    const QDate naDzien = dateOption(a, u"na_dzien"_s, QDate::currentDate());
    const QString klient = a.option(u"klient"_s);
    const QString plik = katalogi(a).plik(pliki::rejestr);
    const StanZaplat stan = namingFile(plik, [&] { return stanZaplat(plik); });

    // These widths must match those of the rows below. The buyer comes last because its length is
    // not bounded.
    k.out << u"Poz."_s.rightJustified(6) << ' ' << u"Numer"_s.leftJustified(20) << ' ' << u"Data"_s.leftJustified(10)
          << ' ' << u"Termin"_s.leftJustified(10) << ' ' << u"Do zapłaty"_s.rightJustified(12) << ' '
          << u"Zapłacono"_s.rightJustified(12) << ' ' << u"Pozostało"_s.rightJustified(12) << ' '
          << u"Dni po"_s.rightJustified(6) << "  Nabywca\n";
    // Sums are kept in whole hundredths, so adding them up brings no rounding error.
    qint64 ile = 0, pozostalo = 0, poTerminie = 0;
    for (const StanRachunku &r : stan.rachunki) {
        // Bills paid in full or overpaid are left out, so an overpayment does not lower the total.
        // An empty klient matches every buyer.
        if (r.pozostalo() <= 0 || !r.nabywca.contains(klient, Qt::CaseInsensitive))
            continue;
        // A bill whose issue date cannot be read stays in the list; only a date known to be later
        // than naDzien removes it.
        const QDate wystawiony = QDate::fromString(r.klucz.wystawiony, Qt::ISODate);
        if (wystawiony.isValid() && wystawiony > naDzien)
            continue;
        const qint64 dni = r.dniPoTerminie(naDzien);
        // Divided by 100 for display only: 12345 is shown from 123.45, while the totals use the
        // integers.
        k.out << QString::number(r.pozycja).rightJustified(6) << ' '
              << QString(r.klucz.numer + u'/' + r.klucz.rozszerzenie).leftJustified(20) << ' '
              << r.klucz.wystawiony.leftJustified(10) << ' ' << r.termin.toString(Qt::ISODate).leftJustified(10) << ' '
              << formatMoney(double(r.naleznosc) / 100, 12) << ' ' << formatMoney(double(r.zaplacono) / 100, 12) << ' '
              << formatMoney(double(r.pozostalo()) / 100, 12) << ' ' << QString::number(dni).rightJustified(6) << "  "
              << r.nabywca << '\n';
        ++ile;
        pozostalo += r.pozostalo();
        // The overdue sum is a part of the total: 100.00 left three days after the term and 50.00
        // not yet due give 15000 in pozostalo and 10000 in poTerminie.
        if (dni > 0)
            poTerminie += r.pozostalo();
    }
    k.out << "Razem " << liczebnik(ile, u"rachunek"_s, u"rachunki"_s, u"rachunków"_s) << " do zapłaty: "
          << zlote(pozostalo) << ", w tym po terminie na dzień " << naDzien.toString(Qt::ISODate) << ": "
          << zlote(poTerminie) << '.' << Qt::endl;
    // Such payments have no row above and enter neither total, so they are mentioned separately;
    // the command still returns 0.
    if (!stan.bezRachunku.empty())
        k.warn(u"niektóre zapłaty dotyczą rachunków, których nie ma już w rejestrze; szczegóły: rachunki sprawdz."_s);
    return 0;
}
