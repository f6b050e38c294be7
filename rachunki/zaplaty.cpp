// "zaplata" and "zalegle": payments recorded for bills, and the bills not
// paid in full.

#include "data/liczebnik.h"
#include "data/pliki.h"
#include "data/rejestr.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/stan_zaplat.h"
#include "rachunki/console.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "rachunki/wskazany.h"
#include "wymiana/csv.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// An amount above zero as the user types it: "125", "125,50", "125.50", "1 250,50".
qint64 kwotaOpcji(const QString &tekst)
{
    const std::optional<QString> liczba = numberForModules(tekst);
    static const QRegularExpression dwaMiejsca(u"^[0-9]+(\\.[0-9]{1,2})?$"_s);
    if (!liczba || !dwaMiejsca.match(*liczba).hasMatch() || groszeZ(liczba->toDouble()) <= 0)
        throw Notice(u"Kwota to liczba większa od zera, z co najwyżej dwoma miejscami po przecinku, np. 125,50, nie „"_s
                     + tekst + u"”.");
    return groszeZ(liczba->toDouble());
}

const StanRachunku *stanRachunku(const StanZaplat &stan, qint64 pozycja)
{
    for (const StanRachunku &r : stan.rachunki) {
        if (r.pozycja == pozycja)
            return &r;
    }
    return nullptr;
}

} // namespace

int zaplata(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"numer"_s, u"data"_s, u"kwota"_s}, {});
    requireWords(a, a.has(u"numer"_s) ? 0 : 1, u"zaplata POZYCJA|--numer NUMER [--data RRRR-MM-DD] [--kwota KWOTA]"_s);
    const QDate data = dateOption(a, u"data"_s, QDate::currentDate());
    // None given: 0.
    const qint64 podana = a.has(u"kwota"_s) ? kwotaOpcji(a.option(u"kwota"_s)) : 0;
    const Katalogi kat = katalogi(a);
    const WskazanyRachunek w = wskazanyRachunek(a, kat);
    const QString plik = kat.plik(pliki::rejestr);
    if (w.dokument.isKorekta())
        throw Notice(u"Rachunek nr "_s + numerDokumentu(w.dokument).trimmed()
                     + u" jest korygujący; zapłatę zapisuje się przy rachunku, którego dotyczy korekta (nr "
                     + w.dokument.dotyczy.text().trimmed() + u").");
    const StanZaplat stan = namingFile(plik, [&] { return stanZaplat(plik); });
    const StanRachunku *r = stanRachunku(stan, w.pozycja);
    if (!r)
        throw Notice(u"Na pozycji "_s + QString::number(w.pozycja) + u" nie ma rachunku do zapłaty.");
    if (r->gotowka)
        throw Notice(u"Rachunek nr "_s + r->klucz.numer + u'/' + r->klucz.rozszerzenie
                     + u" jest płatny gotówką i liczy się jako zapłacony w dniu wystawienia.");
    if (podana == 0 && r->pozostalo() <= 0)
        throw Notice(u"Rachunek nr "_s + r->klucz.numer + u'/' + r->klucz.rozszerzenie + u" jest już zapłacony ("
                     + zlote(r->zaplacono) + u" z " + zlote(r->naleznosc) + u"); kwotę kolejnej wpłaty podaje się w opcji --kwota.");
    Zaplata z;
    z.rachunek = r->klucz;
    z.data = data;
    z.grosze = podana > 0 ? podana : r->pozostalo();
    const QString plikZaplat = zaplaty::plik(plik);
    namingFile(plikZaplat, [&] { zaplaty::dopisz(plik, z); });
    const qint64 razem = r->zaplacono + z.grosze;
    k.out << "Zapisano zapłatę " << zlote(z.grosze) << " za rachunek nr " << r->klucz.opis() << " (dnia "
          << data.toString(Qt::ISODate) << "). Zapłacono " << zlote(razem) << " z " << zlote(r->naleznosc) << "; "
          << (razem >= r->naleznosc ? u"rachunek jest zapłacony."_s : u"pozostało "_s + zlote(r->naleznosc - razem) + u'.')
          << Qt::endl;
    return 0;
}

int zalegle(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"na_dzien"_s, u"klient"_s}, {});
    requireWords(a, 0, u"zalegle [--na-dzien RRRR-MM-DD] [--klient TEKST]"_s);
    const QDate naDzien = dateOption(a, u"na_dzien"_s, QDate::currentDate());
    const QString klient = a.option(u"klient"_s);
    const QString plik = katalogi(a).plik(pliki::rejestr);
    const StanZaplat stan = namingFile(plik, [&] { return stanZaplat(plik); });

    k.out << u"Poz."_s.rightJustified(6) << ' ' << u"Numer"_s.leftJustified(20) << ' ' << u"Data"_s.leftJustified(10)
          << ' ' << u"Termin"_s.leftJustified(10) << ' ' << u"Do zapłaty"_s.rightJustified(12) << ' '
          << u"Zapłacono"_s.rightJustified(12) << ' ' << u"Pozostało"_s.rightJustified(12) << ' '
          << u"Dni po"_s.rightJustified(6) << "  Nabywca\n";
    qint64 ile = 0, pozostalo = 0, poTerminie = 0;
    for (const StanRachunku &r : stan.rachunki) {
        if (r.pozostalo() <= 0 || !r.nabywca.contains(klient, Qt::CaseInsensitive))
            continue;
        const QDate wystawiony = QDate::fromString(r.klucz.wystawiony, Qt::ISODate);
        if (wystawiony.isValid() && wystawiony > naDzien)
            continue;
        const qint64 dni = r.dniPoTerminie(naDzien);
        k.out << QString::number(r.pozycja).rightJustified(6) << ' '
              << QString(r.klucz.numer + u'/' + r.klucz.rozszerzenie).leftJustified(20) << ' '
              << r.klucz.wystawiony.leftJustified(10) << ' ' << r.termin.toString(Qt::ISODate).leftJustified(10) << ' '
              << formatMoney(double(r.naleznosc) / 100, 12) << ' ' << formatMoney(double(r.zaplacono) / 100, 12) << ' '
              << formatMoney(double(r.pozostalo()) / 100, 12) << ' ' << QString::number(dni).rightJustified(6) << "  "
              << r.nabywca << '\n';
        ++ile;
        pozostalo += r.pozostalo();
        if (dni > 0)
            poTerminie += r.pozostalo();
    }
    k.out << "Razem " << liczebnik(ile, u"rachunek"_s, u"rachunki"_s, u"rachunków"_s) << " do zapłaty: "
          << zlote(pozostalo) << ", w tym po terminie na dzień " << naDzien.toString(Qt::ISODate) << ": "
          << zlote(poTerminie) << '.' << Qt::endl;
    if (!stan.bezRachunku.empty())
        k.warn(u"niektóre zapłaty dotyczą rachunków, których nie ma już w rejestrze; szczegóły: rachunki sprawdz."_s);
    return 0;
}
