#include "rachunek/core/wydruk.h"

#include "data/nowy_katalog_danych.h"

#include "rachunek/core/kwoty.h"
#include "rachunek/core/naleznosc.h"
#include "rachunek/core/slownie.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString courier = QStringLiteral("Courier New");

struct Kolumna
{
    int lewa, szerokosc, tekst;
    const char16_t *naglowek;
};

const Kolumna kolumny[6] = {
    {10, 100, 11, u"Nazwa"},  {110, 20, 111, u"PKWiU"}, {130, 10, 131, u"J.m."},
    {140, 20, 141, u"Ilość"}, {160, 20, 161, u"Cena"},  {180, 20, 181, u"Razem"},
};

void tekst(PrintSurface &s, int x, int y, const QString &font, int size, bool bold, const QString &text)
{
    s.UstawCzcionke(font, size);
    s.Pogrubienie(bold ? 1 : 0);
    s.Pisz(x, y, text);
}

// Head of an item table at `top`, then its three rows of cells.
void tabela(PrintSurface &s, const DaneWydruku &d, int top, const TDokument::Tabela &komorki)
{
    for (const Kolumna &k : kolumny)
        s.Prostokat(k.lewa, top, k.szerokosc, 8);
    s.UstawCzcionke(d.kroj, d.rozmiar);
    s.Pogrubienie(1);
    for (const Kolumna &k : kolumny)
        s.Pisz(k.tekst, top + 2, QString::fromUtf16(k.naglowek));
    for (int r = 0; r < 3; ++r) {
        const int y = top + 8 + r * 5;
        for (const Kolumna &k : kolumny)
            s.Prostokat(k.lewa, y, k.szerokosc, 5);
        s.UstawCzcionke(courier, d.rozmiar - 1);
        s.Pogrubienie(0);
        for (int c = 0; c < 6; ++c)
            s.Pisz(kolumny[c].tekst, y + 1, komorki[c][r].text());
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

void rysujStrone(PrintSurface &s, const DaneWydruku &d)
{
    const QString &T = d.kroj;
    const int S = d.rozmiar;
    const bool korekta = d.dokument.isKorekta();

    if (!d.duplikat.isEmpty()) {
        // Above the rule, right of the place and date: a free part of the page.
        tekst(s, 115, 1, T, S + 7, true, QStringLiteral("DUPLIKAT"));
        tekst(s, 115, 9, T, S, false, u"Data wystawienia duplikatu: " + d.duplikat);
    }
    tekst(s, 10, 5, T, S, true, u"Miejscowość " + d.naglowek.miejscowosc);
    tekst(s, 10, 10, T, S, true, u"Data wystawienia " + d.naglowek.data_wystawienia);
    s.Prostokat(10, 15, 180, 1);
    tekst(s, 10, 23, T, S + 2, true, QStringLiteral("Sprzedawca :"));
    s.Prostokat(10, 28, 177, 30);
    s.Prostokat(11, 28, 178, 31);
    s.Prostokat(12, 28, 179, 32);
    tekst(s, 14, 30, T, S, false, d.firma.sprzedawca1.text());
    tekst(s, 14, 35, T, S, false, d.firma.sprzedawca2.text());
    tekst(s, 14, 40, T, S, false, d.firma.sprzedawca3.text());
    tekst(s, 14, 45, T, S, false, zPodpisem(u"Nip", d.firma.nip_sprzedawcy.text()));
    // A bank named "Bank …" is not captioned twice.
    const QString bank = d.firma.bank.text().trimmed();
    tekst(s, 14, 50, T, S, false, bank.startsWith(u"Bank", Qt::CaseInsensitive) ? bank : zPodpisem(u"Bank", bank));
    tekst(s, 14, 55, T, S, false, u"Konto " + d.firma.konto.text());
    tekst(s, 10, 65, T, S + 2, true, QStringLiteral("Nabywca :"));
    tekst(s, 10, 70, T, S, false, d.naglowek.odbiorca1);
    const QString numer = d.naglowek.numerator + u'/' + d.naglowek.rozszerzenie;
    if (korekta) {
        tekst(s, 115, 80, T, S + 7, true, QStringLiteral("Rachunek korygujący"));
        tekst(s, 115, 86, T, S + 7, true, u"nr " + numer);
    } else {
        tekst(s, 115, 80, T, S + 7, true, u"Rachunek nr " + numer);
    }
    tekst(s, 115, korekta ? 93 : 87, T, S, false, d.napis);
    tekst(s, 10, 75, T, S, false, d.naglowek.odbiorca2);
    tekst(s, 10, 80, T, S, false, d.naglowek.odbiorca3);
    tekst(s, 10, 85, T, S, false, d.naglowek.odbiorca4);
    tekst(s, 10, 90, T, S, false, zPodpisem(u"Nip", d.naglowek.nip_odbiorcy));
    s.Prostokat(10, 100, 100, 1);
    tekst(s, 10, 105, T, S, true, QStringLiteral("Forma zapłaty :"));
    tekst(s, 40, 105, T, S, false, d.naglowek.forma_zaplaty);
    tekst(s, 10, 110, T, S, true, QStringLiteral("Termin płatności :"));
    tekst(s, 40, 110, T, S, false, d.naglowek.termin_zaplaty);
    tekst(s, 10, 115, T, S, true, QStringLiteral("Data usługi :"));
    tekst(s, 40, 115, T, S, false, d.naglowek.data_uslugi);
    tabela(s, d, 135, korekta ? d.dokument.tabela_k : d.dokument.tabela);

    const double a = sumaRazem(d.dokument.tabela);
    const double b = sumaRazem(d.dokument.tabela_k);
    double roznica = korekta ? zmianaKorekty(d.dokument) : a;
    const QString tekstD = kwota(roznica);

    int slowa = 183;
    int stopka = 188;
    if (korekta) {
        tekst(s, 10, 162, T, S, false,
              u"Korekta dotyczy rachunku nr " + d.dotyczy + u" o następującym wyglądzie pierwotnym");
        tabela(s, d, 166, d.dokument.tabela);
        const struct
        {
            int top;
            const char16_t *opis;
            QString kwota;
        } linie[] = {
            {208, u"Do zapłaty pierwotnie było:", kwota(a)},
            {212, u"Do zapłaty po korekcie jest:", kwota(b)},
            {216, u"Różnica do zapłaty:", tekstD},
        };
        for (const auto &l : linie) {
            tekst(s, 10, l.top, courier, S + 2, true, QString::fromUtf16(l.opis));
            s.Pisz(75, l.top, l.kwota);
        }
        slowa = 222;
        stopka = 227;
    } else {
        // The sum under the "Razem" column, in that column's width, so that
        // it lines up with the cells above and stays inside its box.
        s.Prostokat(180, 158, 20, 5);
        tekst(s, 181, 159, courier, S - 1, false, formatMoney(roznica, 9));
        tekst(s, 10, 177, T, S + 2, true, u"Do zapłaty :   " + tekstD);
    }

    QString znak;
    if (roznica < 0) {
        roznica = -roznica;
        znak = QStringLiteral("minus");
    }
    const KwotaSlowami slownie = KwotaSlownie(roznica);
    tekst(s, 10, slowa, T, S - 1, false, u"Słownie :   " + znak + u' ' + slownie.zlote + u' ' + slownie.grosze);
    tekst(s, 10, stopka, T, S - 1, false, d.stopka);
    // Paid by transfer: the payment QR code right of the payment terms.
    if (!korekta && d.naglowek.forma_zaplaty.trimmed().compare(u"Przelew", Qt::CaseInsensitive) == 0) {
        if (const QString kod = kodPlatnosci(d.firma, a, u"Rachunek nr " + numer); !kod.isEmpty())
            s.KodQr(160, 98, 34, kod);
    }
    tekst(s, 150, 237, T, S, false, d.naglowek.podpis);
    tekst(s, 150, 242, T, S - 1, false, QStringLiteral("Podpis osoby uprawnionej"));
    tekst(s, 150, 246, T, S - 1, false, QStringLiteral("do wystawiania rachunku"));
    s.Prostokat(10, 258, 180, 1);
    tekst(s, 10, 260, T, S - 2, false, QStringLiteral("Rachunek        wydruk programu do wystawiania rachunków"));
}

QString kodPlatnosci(const TFirma &firma, double kwota, const QString &tytul)
{
    QString konto = firma.konto.text();
    konto.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    if (konto.startsWith(u"PL", Qt::CaseInsensitive))
        konto = konto.mid(2);
    static const QRegularExpression nrb(QStringLiteral("^[0-9]{26}$"));
    const qint64 grosze = qRound64(kwota * 100);
    if (!nrb.match(konto).hasMatch() || grosze < 1 || grosze > 999999)
        return QString();
    QString nip = firma.nip_sprzedawcy.text();
    nip.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (nip.size() != 10)
        nip.clear();
    // "|" would end a field early.
    const auto pole = [](QString t, int dlugosc) { return t.replace(u'|', u' ').trimmed().left(dlugosc).trimmed(); };
    return nip + u"|PL|" + konto + u'|' + QStringLiteral("%1").arg(grosze, 6, 10, QChar(u'0')) + u'|'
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
