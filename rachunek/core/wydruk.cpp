#include "rachunek/core/wydruk.h"

#include "data/nowy_katalog_danych.h"

#include "rachunek/core/kwoty.h"
#include "rachunek/core/naleznosc.h"
#include "rachunek/core/slownie.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

const QString courier = QStringLiteral("Courier New");

// Room kept between one text's box and the next one's, in print units: below
// a line and beside a column.
constexpr double odstepPionowy = 0.4;
constexpr double odstepPoziomy = 1.0;

struct Kolumna
{
    int lewa, szerokosc, tekst;
    const char16_t *naglowek;
};

const Kolumna kolumny[6] = {
    {10, 100, 11, u"Nazwa"},  {110, 20, 111, u"PKWiU"}, {130, 10, 131, u"J.m."},
    {140, 20, 141, u"Ilość"}, {160, 20, 161, u"Cena"},  {180, 20, 181, u"Razem"},
};

// The part of the current font's size at which `text` fits `w` across and
// `h` down: 1 where it fits as it is, never more.
double skala(const PrintSurface &s, const QString &text, double w, double h)
{
    double k = 1.0;
    if (const double szer = s.szerokosc(text); szer > w)
        k = w / szer;
    if (const double wys = s.wysokosc(); wys > h)
        k = std::min(k, h / wys);
    return k;
}

// `text` at x, y in the font given, made smaller where it would reach past
// `prawa` or below `dol`: a long name or a large print size never runs into
// the next text.
void tekst(PrintSurface &s, int x, int y, double prawa, double dol, const QString &font, int size, bool bold,
           const QString &text)
{
    s.UstawCzcionke(font, size);
    s.Pogrubienie(bold ? 1 : 0);
    s.PiszWSkali(x, y, text, skala(s, text, prawa - x, dol - y));
}

// A line of the usual five units at x, y in the font given.
void wiersz(PrintSurface &s, int x, int y, double prawa, const QString &font, int size, bool bold,
            const QString &text)
{
    tekst(s, x, y, prawa, y + 5 - odstepPionowy, font, size, bold, text);
}

// The left of the values that follow captions drawn at the left margin in the
// current font, `wysokosc` high: at `zwykle`, or right of the widest caption.
int poPodpisach(const PrintSurface &s, std::initializer_list<QString> podpisy, double wysokosc, int zwykle)
{
    double najszerszy = 0;
    for (const QString &p : podpisy)
        najszerszy = std::max(najszerszy, s.szerokosc(p) * skala(s, p, 1e9, wysokosc));
    return std::max(zwykle, int(std::ceil(stronaLewa + najszerszy + odstepPoziomy)));
}

// Head of an item table at `top`, then its three rows of cells and, under the
// "Razem" column, `suma` where given. A column's cells share one size, so
// that amounts stay lined up, each inside its box.
void tabela(PrintSurface &s, const DaneWydruku &d, int top, const TDokument::Tabela &komorki,
            const QString *suma = nullptr)
{
    for (const Kolumna &k : kolumny)
        s.Prostokat(k.lewa, top, k.szerokosc, 8);
    for (const Kolumna &k : kolumny)
        tekst(s, k.tekst, top + 2, k.lewa + k.szerokosc - 0.5, top + 8 - odstepPionowy, d.kroj, d.rozmiar, true,
              QString::fromUtf16(k.naglowek));
    s.UstawCzcionke(courier, d.rozmiar - 1);
    s.Pogrubienie(0);
    constexpr double wysokoscKomorki = 4 - odstepPionowy / 2;
    double skale[6];
    for (int c = 0; c < 6; ++c) {
        const double w = kolumny[c].lewa + kolumny[c].szerokosc - 0.5 - kolumny[c].tekst;
        skale[c] = 1.0;
        for (int r = 0; r < 3; ++r)
            skale[c] = std::min(skale[c], skala(s, komorki[c][r].text(), w, wysokoscKomorki));
        if (c == 5 && suma)
            skale[c] = std::min(skale[c], skala(s, *suma, w, wysokoscKomorki));
    }
    for (int r = 0; r < 3; ++r) {
        const int y = top + 8 + r * 5;
        for (const Kolumna &k : kolumny)
            s.Prostokat(k.lewa, y, k.szerokosc, 5);
        s.UstawCzcionke(courier, d.rozmiar - 1);
        s.Pogrubienie(0);
        for (int c = 0; c < 6; ++c)
            s.PiszWSkali(kolumny[c].tekst, y + 1, komorki[c][r].text(), skale[c]);
    }
    if (suma) {
        s.Prostokat(180, top + 23, 20, 5);
        s.PiszWSkali(181, top + 24, *suma, skale[5]);
    }
}

// A value after its caption ("Nip 123…"); nothing where there is no value.
QString zPodpisem(QStringView podpis, const QString &wartosc)
{
    return wartosc.trimmed().isEmpty() ? QString() : podpis + u' ' + wartosc;
}

QString kwota(double value)
{
    return formatMoney(value, 12) + u" PLN";
}

} // namespace

int pikseleNaJednostke(int dpi)
{
    return int(std::nearbyint(dpi / 25.0));
}

int wysokoscCzcionki(int points, int dpi)
{
    return -int(std::nearbyint(double(points * dpi) / 72.0));
}

void ustawCzcionkeWydruku(DaneWydruku &dane, const TCzcionka &czcionka)
{
    dane.kroj = czcionka.czcionka.text();
    // No size (no font file in the folder, or a size of 0) would print the
    // table, the totals and the words a point or two high: the size a new
    // data folder gets instead.
    dane.rozmiar = czcionka.rozmiar > 0 ? qint32(czcionka.rozmiar) : qint32(czcionkaNowegoFolderu().rozmiar);
    dane.kolor = quint32(qint32(czcionka.kolor));
}

DaneWydruku daneWydruku(Formularz naglowek, const QString &napis, const QString &stopka, const QString &dotyczy,
                        const TFirma &firma, const TDokument &dokument)
{
    DaneWydruku d;
    d.naglowek = std::move(naglowek);
    d.napis = napis;
    d.stopka = stopka;
    d.dotyczy = dotyczy;
    d.firma = firma;
    d.dokument = dokument;
    return d;
}

DaneWydruku daneZapisanego(const TDokument &dokument, const TRachunekParam &parametry, const TFirma &firma)
{
    return daneWydruku(formularzZapisanego(dokument), parametry.napis.text(), parametry.stopka.text(),
                       dokument.isKorekta() ? dokument.dotyczy.text() : QString(), firma, dokument);
}

void drukujRachunek(PrintSurface &surface, const DaneWydruku &dane, int kopie)
{
    surface.ustawKolorTekstu(dane.kolor);
    for (int i = 0; i < kopie; ++i) {
        surface.UstawPionowo();
        surface.rozpocznijZadanie();
        surface.UstawStrone();
        rysujStrone(surface, dane);
        surface.zakonczZadanie();
        surface.UstawPionowo();
    }
}

namespace {

// The parts of the page, in the order they are drawn. T is the typeface and
// S the base size of the font settings; P the page's right edge.

// Above the first rule: a duplicate's mark, the place and the issue date.
void miejsceIData(PrintSurface &s, const DaneWydruku &d)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar, P = stronaPrawa;
    const bool duplikat = !d.duplikat.isEmpty();
    if (duplikat) {
        // Above the rule, right of the place and date: a free part of the page.
        tekst(s, 115, 1, P, 9 - odstepPionowy, T, S + 7, true, QStringLiteral("DUPLIKAT"));
        tekst(s, 115, 9, P, 15 - odstepPionowy, T, S, false, u"Data wystawienia duplikatu: " + d.duplikat);
    }
    const double prawa = duplikat ? 115 - odstepPoziomy : P;
    wiersz(s, 10, 5, prawa, T, S, true, u"Miejscowość " + d.naglowek.miejscowosc);
    wiersz(s, 10, 10, prawa, T, S, true, u"Data wystawienia " + d.naglowek.data_wystawienia);
    s.Prostokat(10, 15, 190, 1);
}

// The seller's lines in their frame.
void sprzedawca(PrintSurface &s, const DaneWydruku &d)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar;
    wiersz(s, 10, 23, stronaPrawa, T, S + 2, true, QStringLiteral("Sprzedawca :"));
    s.Prostokat(10, 28, 190, 32);
    const double wRamce = stronaPrawa - odstepPoziomy;
    wiersz(s, 14, 30, wRamce, T, S, false, d.firma.sprzedawca1.text());
    wiersz(s, 14, 35, wRamce, T, S, false, d.firma.sprzedawca2.text());
    wiersz(s, 14, 40, wRamce, T, S, false, d.firma.sprzedawca3.text());
    wiersz(s, 14, 45, wRamce, T, S, false, zPodpisem(u"Nip", d.firma.nip_sprzedawcy.text()));
    // A bank named "Bank …" is not captioned twice.
    const QString bank = d.firma.bank.text().trimmed();
    wiersz(s, 14, 50, wRamce, T, S, false,
           bank.startsWith(u"Bank", Qt::CaseInsensitive) ? bank : zPodpisem(u"Bank", bank));
    wiersz(s, 14, 55, wRamce, T, S, false, u"Konto " + d.firma.konto.text());
}

// The buyer on the left, the title with the bill's number and the caption
// on the right; the buyer's lines beside the title stop before it.
void nabywcaITytul(PrintSurface &s, const DaneWydruku &d)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar, P = stronaPrawa;
    const QString numer = d.naglowek.numerator + u'/' + d.naglowek.rozszerzenie;
    wiersz(s, 10, 65, P, T, S + 2, true, QStringLiteral("Nabywca :"));
    wiersz(s, 10, 70, P, T, S, false, d.naglowek.odbiorca1);
    if (d.dokument.isKorekta()) {
        tekst(s, 115, 80, P, 86 - odstepPionowy, T, S + 7, true, QStringLiteral("Rachunek korygujący"));
        tekst(s, 115, 86, P, 93 - odstepPionowy, T, S + 7, true, u"nr " + numer);
        wiersz(s, 115, 93, P, T, S, false, d.napis);
    } else {
        tekst(s, 115, 80, P, 87 - odstepPionowy, T, S + 7, true, u"Rachunek nr " + numer);
        wiersz(s, 115, 87, P, T, S, false, d.napis);
    }
    const double lewaKolumna = 115 - odstepPoziomy;
    wiersz(s, 10, 75, P, T, S, false, d.naglowek.odbiorca2);
    wiersz(s, 10, 80, lewaKolumna, T, S, false, d.naglowek.odbiorca3);
    wiersz(s, 10, 85, lewaKolumna, T, S, false, d.naglowek.odbiorca4);
    wiersz(s, 10, 90, lewaKolumna, T, S, false, zPodpisem(u"Nip", d.naglowek.nip_odbiorcy));
}

// The payment terms, their values right of the widest caption and left of
// the payment code where there is one.
void platnosc(PrintSurface &s, const DaneWydruku &d, bool zKodem)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar;
    s.Prostokat(10, 100, 100, 1);
    const QString podpisy[3] = {QStringLiteral("Forma zapłaty :"), QStringLiteral("Termin płatności :"),
                                QStringLiteral("Data usługi :")};
    const QString wartosci[3] = {d.naglowek.forma_zaplaty, d.naglowek.termin_zaplaty, d.naglowek.data_uslugi};
    s.UstawCzcionke(T, S);
    s.Pogrubienie(1);
    const int x = poPodpisach(s, {podpisy[0], podpisy[1], podpisy[2]}, 5 - odstepPionowy, 40);
    const double prawa = zKodem ? 160 - odstepPoziomy : stronaPrawa;
    for (int i = 0; i < 3; ++i) {
        wiersz(s, 10, 105 + 5 * i, x, T, S, true, podpisy[i]);
        wiersz(s, x, 105 + 5 * i, prawa, T, S, false, wartosci[i]);
    }
}

// A correcting bill's table before correction and its three amounts; the
// top of the words line.
int korektaNaStronie(PrintSurface &s, const DaneWydruku &d, double a, double b, const QString &tekstD)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar, P = stronaPrawa;
    tekst(s, 10, 162, P, 166 - odstepPionowy, T, S, false,
          u"Korekta dotyczy rachunku nr " + d.dotyczy + u" o następującym wyglądzie pierwotnym");
    tabela(s, d, 166, d.dokument.tabela);
    const struct
    {
        int top;
        QString opis, kwota;
    } linie[] = {
        {208, QStringLiteral("Do zapłaty pierwotnie było:"), kwota(a)},
        {212, QStringLiteral("Do zapłaty po korekcie jest:"), kwota(b)},
        {216, QStringLiteral("Różnica do zapłaty:"), tekstD},
    };
    constexpr double wysokosc = 4 - odstepPionowy;
    s.UstawCzcionke(courier, S + 2);
    s.Pogrubienie(1);
    const int kwoty = poPodpisach(s, {linie[0].opis, linie[1].opis, linie[2].opis}, wysokosc, 75);
    for (const auto &l : linie) {
        tekst(s, 10, l.top, kwoty - odstepPoziomy, l.top + wysokosc, courier, S + 2, true, l.opis);
        tekst(s, kwoty, l.top, P, l.top + wysokosc, courier, S + 2, true, l.kwota);
    }
    return 222;
}

// The amount in words and the footer at `slowa`, the signature lines and
// the credit line at the foot.
void slownieIStopka(PrintSurface &s, const DaneWydruku &d, double roznica, int slowa)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar, P = stronaPrawa;
    QString znak;
    if (roznica < 0) {
        roznica = -roznica;
        znak = QStringLiteral("minus");
    }
    const KwotaSlowami slownie = KwotaSlownie(roznica);
    wiersz(s, 10, slowa, P, T, S - 1, false, u"Słownie :   " + znak + u' ' + slownie.zlote + u' ' + slownie.grosze);
    wiersz(s, 10, slowa + 5, P, T, S - 1, false, d.stopka);
}

void podpis(PrintSurface &s, const DaneWydruku &d)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar, P = stronaPrawa;
    wiersz(s, 150, 237, P, T, S, false, d.naglowek.podpis);
    tekst(s, 150, 242, P, 246 - odstepPionowy, T, S - 1, false, QStringLiteral("Podpis osoby uprawnionej"));
    tekst(s, 150, 246, P, 250 - odstepPionowy, T, S - 1, false, QStringLiteral("do wystawiania rachunku"));
    s.Prostokat(10, 258, 190, 1);
    tekst(s, 10, 260, P, stronaDol, T, S - 2, false,
          QStringLiteral("Rachunek        wydruk programu do wystawiania rachunków"));
}

} // namespace

void rysujStrone(PrintSurface &s, const DaneWydruku &d)
{
    const bool korekta = d.dokument.isKorekta();
    const double a = sumaRazem(d.dokument.tabela);
    const double b = sumaRazem(d.dokument.tabela_k);
    // Paid by transfer: the payment QR code right of the payment terms.
    QString kod;
    if (!korekta && d.naglowek.forma_zaplaty.trimmed().compare(u"Przelew", Qt::CaseInsensitive) == 0)
        kod = kodPlatnosci(d.firma, a, u"Rachunek nr " + d.naglowek.numerator + u'/' + d.naglowek.rozszerzenie);

    miejsceIData(s, d);
    sprzedawca(s, d);
    nabywcaITytul(s, d);
    platnosc(s, d, !kod.isEmpty());
    const double roznica = korekta ? zmianaKorekty(d.dokument) : a;
    const QString tekstD = kwota(roznica);
    int slowa = 183;
    if (korekta) {
        tabela(s, d, 135, d.dokument.tabela_k);
        slowa = korektaNaStronie(s, d, a, b, tekstD);
    } else {
        // The sum under the "Razem" column, in that column's width, so that
        // it lines up with the cells above and stays inside its box.
        const QString suma = formatMoney(roznica, 9);
        tabela(s, d, 135, d.dokument.tabela, &suma);
        tekst(s, 10, 177, stronaPrawa, 183 - odstepPionowy, d.kroj, d.rozmiar + 2, true, u"Do zapłaty :   " + tekstD);
    }
    slownieIStopka(s, d, roznica, slowa);
    if (!kod.isEmpty())
        s.KodQr(160, 98, 34, kod);
    podpis(s, d);
}

QString kodPlatnosci(const TFirma &firma, double kwota, const QString &tytul)
{
    QString konto = firma.konto.text();
    konto.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    if (konto.startsWith(u"PL", Qt::CaseInsensitive))
        konto = konto.mid(2);
    static const QRegularExpression nrb(QStringLiteral("^[0-9]{26}$"));
    const qint64 grosze = qRound64(kwota * 100);
    if (!nrb.match(konto).hasMatch() || grosze < 1)
        return QString();
    const QString poleKwoty = grosze <= 999999 ? QStringLiteral("%1").arg(grosze, 6, 10, QChar(u'0')) : QString();
    QString nip = firma.nip_sprzedawcy.text();
    nip.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (nip.size() != 10)
        nip.clear();
    // "|" would end a field early.
    const auto pole = [](QString t, int dlugosc) { return t.replace(u'|', u' ').trimmed().left(dlugosc).trimmed(); };
    return nip + u"|PL|" + konto + u'|' + poleKwoty + u'|'
        + pole(firma.sprzedawca1.text(), 20) + u'|' + pole(tytul, 32) + u"|||";
}

QString plikWydrukuRachunku(const QString &numerator, const QString &rozszerzenie, bool korekta, bool duplikat)
{
    QString nazwa = (korekta ? QStringLiteral("Korekta_") : QStringLiteral("Rachunek_")) + numerator.trimmed();
    if (!rozszerzenie.trimmed().isEmpty())
        nazwa += u'_' + rozszerzenie.trimmed();
    if (duplikat)
        nazwa += QStringLiteral("_duplikat");
    static const QRegularExpression niedozwolone(QStringLiteral("[/\\\\:*?\"<>|\\s]+"));
    nazwa.replace(niedozwolone, QStringLiteral("_"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(nazwa + QStringLiteral(".pdf"));
}
