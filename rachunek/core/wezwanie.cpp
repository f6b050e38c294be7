/*
 * Prepares and prints a letter asking one buyer to pay the bills past their term. daneWezwania
 * gathers all the letter needs: stanZaplat gives the buyer's bills, zaleglosciNabywcy keeps the
 * late ones and makes sure they belong to one buyer, and the address comes from the last of them.
 * drukujWezwanie then draws the page from that data alone and reads no files. Its texts go through
 * pisz and piszDoPrawej, which shrink what is too wide.
 */
#include "rachunek/core/wezwanie.h"

#include "data/liczebnik.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/rejestr.h"
#include "rachunek/core/kwoty.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text at x, y, made smaller where it would reach past `prawa`.
void pisz(PrintSurface &s, int x, int y, double prawa, const QString &font, int size, bool bold, const QString &text)
{
    // The font and weight come first because the measured width depends on them. A text 120 wide
    // with room for 90 is drawn at 0.75; an empty one has width 0 and is never divided by.
    s.UstawCzcionke(font, size);
    s.Pogrubienie(bold ? 1 : 0);
    const double szer = s.szerokosc(text);
    s.PiszWSkali(x, y, text, szer > prawa - x ? (prawa - x) / szer : 1.0);
}

// The same ending at `prawa`: an amount in its column.
void piszDoPrawej(PrintSurface &s, int lewa, int y, int prawa, const QString &font, int size, const QString &text)
{
    s.UstawCzcionke(font, size);
    s.Pogrubienie(0);
    const double szer = s.szerokosc(text);
    // In a column from 95 to 119, a text 10 wide starts at 109, while one 30 wide is scaled by 0.8
    // and starts at 95.
    const double k = szer > prawa - lewa ? (prawa - lewa) / szer : 1.0;
    s.PiszWSkali(int(prawa - szer * k), y, text, k);
}

// One column of the table. `kwota` means set to the right edge, which the count of days uses as
// well as the amounts.
struct KolumnaWezwania
{
    int lewa, prawa;
    const char16_t *naglowek;
    bool kwota;
};

const KolumnaWezwania kolumnyWezwania[] = {
    {10, 44, u"Rachunek nr", false},   {45, 69, u"Data wystawienia", false}, {70, 94, u"Termin zapłaty", false},
    {95, 119, u"Do zapłaty", true},    {120, 144, u"Zapłacono", true},       {145, 172, u"Pozostało", true},
    {173, 200, u"Dni po terminie", true},
};

} // namespace

qint64 DaneWezwania::razem() const
{
    qint64 suma = 0;
    for (const StanRachunku &r : rachunki)
        suma += r.pozostalo();
    return suma;
}

// Keeps the register's order and never returns an empty list, which lets daneWezwania take back().
// Only buyers with late bills count towards the one-buyer rule, so a matching buyer who owes
// nothing late does not get in the way. Names are compared exactly here: two spellings that differ
// in case are two buyers.
std::vector<StanRachunku> zaleglosciNabywcy(const StanZaplat &stan, const QString &klient, const QDate &naDzien)
{
    std::vector<StanRachunku> wynik;
    QStringList nabywcy;
    for (const StanRachunku &r : stan.rachunki) {
        if (r.dniPoTerminie(naDzien) <= 0 || !r.nabywca.contains(klient, Qt::CaseInsensitive))
            continue;
        if (!nabywcy.contains(r.nabywca))
            nabywcy << r.nabywca;
        wynik.push_back(r);
    }
    if (wynik.empty())
        throw Notice(u"Nabywca, którego nazwa zawiera „"_s + klient + u"”, nie ma rachunków po terminie zapłaty na dzień "
                     + naDzien.toString(Qt::ISODate) + u'.');
    if (nabywcy.size() > 1)
        throw Notice(u"Tekst „"_s + klient + u"” pasuje do kilku nabywców z rachunkami po terminie: " + nabywcy.join(u"; ")
                     + u". Podaj dłuższy tekst, który wskaże jednego.");
    return wynik;
}

DaneWezwania daneWezwania(const QString &rejestr, const QString &plikFirmy, const QString &plikParametrow,
                          const TCzcionka &czcionka, const QString &klient, bool dokladnie, const QDate &naDzien,
                          TDokument &ostatni)
{
    DaneWezwania dane;
    dane.naDzien = naDzien;
    const StanZaplat stan = stanZaplat(rejestr, [&](const TDokument &d) {
        const QString nabywca = d.odbiorca1.text();
        // The exact match is against the trimmed name, so `klient` must come without outer blanks.
        // An exact name also contains itself, so it passes the looser test in zaleglosciNabywcy.
        return dokladnie ? nabywca.trimmed() == klient : nabywca.contains(klient, Qt::CaseInsensitive);
    });
    dane.rachunki = zaleglosciNabywcy(stan, klient, naDzien);
    // The last late bill in the register's order supplies the address, and the caller gets its
    // record through `ostatni`.
    ostatni = rejestr::czytaj(rejestr, dane.rachunki.back().pozycja);
    dane.nabywca = {ostatni.odbiorca1.text(), ostatni.odbiorca2.text(), ostatni.odbiorca3.text(),
                    ostatni.odbiorca4.text()};
    dane.firma = readOrEmpty<TFirma>(plikFirmy);
    const TRachunekParam parametry = readOrEmpty<TRachunekParam>(plikParametrow);
    dane.miejscowosc = parametry.miejscowosc.text();
    dane.podpis = parametry.podpis.text();
    // A scratch object: ustawCzcionkeWydruku sets the font on print data, and only the typeface
    // and size are taken from it.
    DaneWydruku wzor;
    ustawCzcionkeWydruku(wzor, czcionka);
    dane.kroj = wzor.kroj;
    dane.rozmiar = wzor.rozmiar;
    return dane;
}

void drukujWezwanie(PrintSurface &s, const DaneWezwania &d)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar;
    s.UstawPionowo();
    s.rozpocznijZadanie();
    s.UstawStrone();
    s.ustawKolorTekstu(0);

    // The seller at the left, the place and date at the right.
    pisz(s, 10, 5, 110, T, S + 1, true, d.firma.sprzedawca1.text());
    int y = 11;
    for (const QString &linia : {d.firma.sprzedawca2.text(), d.firma.sprzedawca3.text()}) {
        // A blank line takes no room, so the NIP moves up: it stands at 21 after two lines, at 16
        // after one and at 11 after none.
        if (!linia.trimmed().isEmpty()) {
            pisz(s, 10, y, 110, T, S, false, linia);
            y += 5;
        }
    }
    if (!d.firma.nip_sprzedawcy.text().trimmed().isEmpty())
        pisz(s, 10, y, 110, T, S, false, u"NIP: "_s + d.firma.nip_sprzedawcy.text().trimmed());
    const QString miejsce = d.miejscowosc.trimmed();
    pisz(s, 120, 5, 200, T, S, false,
         (miejsce.isEmpty() ? QString() : miejsce + u", "_s) + d.naDzien.toString(u"dd.MM.yyyy"_s));

    // The buyer.
    pisz(s, 110, 38, 200, T, S, true, u"Nabywca:"_s);
    y = 44;
    for (const QString &linia : d.nabywca) {
        if (linia.trimmed().isEmpty())
            continue;
        pisz(s, 110, y, 200, T, S, false, linia.trimmed());
        y += 5;
    }

    pisz(s, 10, 72, 200, T, S + 6, true, u"WEZWANIE DO ZAPŁATY"_s);
    pisz(s, 10, 84, 200, T, S, false,
         u"Uprzejmie prosimy o zapłatę należności z rachunków, których termin zapłaty minął (stan na dzień "_s
             + d.naDzien.toString(u"dd.MM.yyyy"_s) + u"):");

    // The table: a rule under the head, a row a bill.
    y = 93;
    for (const KolumnaWezwania &k : kolumnyWezwania) {
        if (k.kwota)
            piszDoPrawej(s, k.lewa, y, k.prawa, T, S - 1, QString::fromUtf16(k.naglowek));
        else
            pisz(s, k.lewa, y, k.prawa, T, S - 1, true, QString::fromUtf16(k.naglowek));
    }
    s.Prostokat(10, y + 6, 190, 1);
    y += 8;
    // Bills beyond najwiecejWierszy get no row of their own; they are summed in one line below,
    // and razem() still counts them.
    const int wiersze = int(std::min<size_t>(d.rachunki.size(), size_t(najwiecejWierszy)));
    for (int i = 0; i < wiersze; ++i) {
        const StanRachunku &r = d.rachunki[size_t(i)];
        // The cells are matched to kolumnyWezwania by index, so both must have the same order and
        // length. formatMoney takes złote, hence the division: 12345 grosze print as 123.45. A
        // date that cannot be read leaves its cell empty.
        const QString pola[] = {r.klucz.numer + u'/' + r.klucz.rozszerzenie,
                                QDate::fromString(r.klucz.wystawiony, Qt::ISODate).toString(u"dd.MM.yyyy"_s),
                                r.termin.toString(u"dd.MM.yyyy"_s),
                                formatMoney(double(r.naleznosc) / 100, 0),
                                formatMoney(double(r.zaplacono) / 100, 0),
                                formatMoney(double(r.pozostalo()) / 100, 0),
                                QString::number(r.dniPoTerminie(d.naDzien))};
        for (size_t c = 0; c < std::size(kolumnyWezwania); ++c) {
            if (kolumnyWezwania[c].kwota)
                piszDoPrawej(s, kolumnyWezwania[c].lewa, y, kolumnyWezwania[c].prawa, T, S - 1, pola[c]);
            else
                pisz(s, kolumnyWezwania[c].lewa, y, kolumnyWezwania[c].prawa - 1, T, S - 1, false, pola[c]);
        }
        y += 6;
    }
    if (d.rachunki.size() > size_t(wiersze)) {
        qint64 reszta = 0;
        for (size_t i = size_t(wiersze); i < d.rachunki.size(); ++i)
            reszta += d.rachunki[i].pozostalo();
        const qint64 ile = qint64(d.rachunki.size()) - wiersze;
        pisz(s, 10, y, 200, T, S - 1, false,
             u"oraz "_s + liczebnik(ile, u"kolejny rachunek"_s, u"kolejne rachunki"_s, u"kolejnych rachunków"_s)
                 + u" na kwotę " + zlote(reszta));
        y += 6;
    }
    s.Prostokat(10, y, 190, 1);
    y += 3;
    pisz(s, 95, y, 200, T, S + 1, true, u"Razem do zapłaty: "_s + zlote(d.razem()));

    y += 12;
    const QString bank = d.firma.bank.text().trimmed();
    const QString konto = d.firma.konto.text().trimmed();
    // Without an account number the bank is not named either, and the closing sentence moves up.
    if (!konto.isEmpty()) {
        pisz(s, 10, y, 200, T, S, false, u"Prosimy o wpłatę na rachunek bankowy"_s + (bank.isEmpty() ? QString() : u" w "_s + bank) + u':');
        pisz(s, 10, y + 6, 200, T, S + 1, true, konto);
        y += 14;
    }
    pisz(s, 10, y, 200, T, S, false,
         u"Jeżeli należność została już zapłacona, prosimy uznać to wezwanie za nieaktualne."_s);

    // The signature, at the foot.
    s.Prostokat(130, 240, 70, 1);
    pisz(s, 130, 242, 200, T, S - 1, false, d.podpis.trimmed().isEmpty() ? u"podpis"_s : d.podpis.trimmed());
    s.zakonczZadanie();
}
