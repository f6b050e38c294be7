/*
 * Lists, filters, sorts and totals the bills of a register, with later corrections and recorded
 * payments taken into account. przegladaj() scans the register once into small candidates while
 * collecting the corrections, rereads just the bills a correction may name, then drops settled
 * rows if asked, adds the totals and sorts. Its result is mainly register positions;
 * wierszRejestru() makes the full row for one position from its record and the same corrections.
 * Both work out the amount due, the amount paid and the days overdue, so a change to these rules
 * belongs in both. Amounts are whole grosze.
 */
#include "rachunek/core/rejestr_rachunkow.h"

#include "data/rejestr.h"
#include "data/windows1250.h"
#include "rachunek/core/naleznosc.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

// "12/2026" as a correcting bill names it in `dotyczy`, hashed from the
// record's bytes: the number and the extension, each without its blanks.
quint64 skrotNumeru(const TDokument &d)
{
    // Room for both fields at full length and the slash between them.
    char bufor[sizeof d.numerator.chars + 1 + sizeof d.rozszerzenie.chars];
    const QByteArrayView numer = bajtyBezOdstepow(d.numerator.chars, d.numerator.size());
    const QByteArrayView rozszerzenie = bajtyBezOdstepow(d.rozszerzenie.chars, d.rozszerzenie.size());
    std::memcpy(bufor, numer.data(), size_t(numer.size()));
    bufor[numer.size()] = '/';
    std::memcpy(bufor + numer.size() + 1, rozszerzenie.data(), size_t(rozszerzenie.size()));
    return qHash(QByteArrayView(bufor, numer.size() + 1 + rozszerzenie.size()));
}

quint64 skrotKorygowanego(const TDokument &korekta)
{
    // Must give the same hash as skrotNumeru() does for the bill named, so both hash the bytes
    // "12/2026" with the outer blanks gone.
    return qHash(bajtyBezOdstepow(korekta.dotyczy.chars, korekta.dotyczy.size()));
}

// A date field as a Julian day; 0 for anything but RRRR-MM-DD.
template<int N>
qint32 dzienPola(const ShortString<N> &pole)
{
    const QDate data = dataZRekordu(pole);
    return data.isValid() ? qint32(data.toJulianDay()) : 0;
}

// The digits of a field as one number, whatever stands between them ("K/2026"
// is 2026); 0 without any.
qint64 liczbaZ(const char *bajty, int dlugosc)
{
    qint64 n = 0;
    for (const char c : bajtyBezOdstepow(bajty, dlugosc)) {
        // Digits are taken only while the number is below 2^35, so the result stays under 10 *
        // 2^35, which is less than 2^39. kluczNumeru() relies on that to keep the running number
        // clear of the bits above it.
        if (c >= '0' && c <= '9' && n < (qint64(1) << 35))
            n = n * 10 + (c - '0');
    }
    return n;
}

// The number's order: the extension (a year), then bills before correcting
// ones, then the running number.
qint64 kluczNumeru(const TDokument &d)
{
    const qint64 rok = std::min<qint64>(liczbaZ(d.rozszerzenie.chars, d.rozszerzenie.size()), 99999);
    // The extension lies from bit 40 up, the correcting mark in bit 39 and the running number
    // below, so one comparison orders all three: 12/2026, 13/2026, 1/K/2026, 1/2027. The cap of
    // 99999 keeps the shifted extension within 57 bits.
    return (rok << 40) | (qint64(d.isKorekta()) << 39) | liczbaZ(d.numerator.chars, d.numerator.size());
}

// "1 234,56", as a Polish table shows an amount.
QString kwota(qint64 grosze)
{
    static const QLocale polski(QLocale::Polish, QLocale::Poland);
    return polski.toString(double(grosze) / 100, 'f', 2);
}

// What the scan keeps of a row shown until the corrections after it are known.
struct Kandydat
{
    qint64 pozycja;
    qint64 brutto;
    qint64 zaplacono; // -1: a correcting bill; for cash, the due is added once known
    qint64 klucz; // the order's key
    quint64 skrotNumeru;
    qint32 termin; // a Julian day; 0 where there is none
    bool gotowka;
};

} // namespace

QString naglowekKolumny(KolumnaRejestru kolumna)
{
    static const QString naglowki[] = {u"Numer"_s,  u"Rodzaj"_s, u"Data wystawienia"_s, u"Nabywca"_s,
                                       u"Brutto"_s, u"Termin"_s, u"Zapłacono"_s,        u"Dni po terminie"_s};
    // The column's value is the index, so the headings must stand in the order of the enumerators.
    return naglowki[int(kolumna)];
}

KorektyRejestru::Korekta KorektyRejestru::korekta(qint64 pozycja, const TDokument &d)
{
    // The number is trimmed here because zmiana() compares it with one built from trimmed parts.
    return {pozycja, groszeZ(zmianaKorekty(d)), d.dotyczy.text().trimmed()};
}

void KorektyRejestru::dodaj(quint64 skrot, Korekta korekta)
{
    // One hash may hold several corrections, of the same bill or of different numbers that happen
    // to share it.
    m_poNumerze[skrot].push_back(std::move(korekta));
}

qint64 KorektyRejestru::zmiana(qint64 pozycja, const TDokument &d) const
{
    if (m_poNumerze.isEmpty())
        return 0;
    const auto i = m_poNumerze.constFind(skrotNumeru(d));
    if (i == m_poNumerze.cend())
        return 0;
    const QString numer = d.numerator.text().trimmed() + u'/' + d.rozszerzenie.text().trimmed();
    qint64 suma = 0;
    for (const Korekta &k : *i) {
        // The text is compared because equal hashes do not prove equal numbers. Only corrections
        // stored after the bill count: for a bill at position 40, changes of -2000 at 41 and 500
        // at 90 give -1500, while one at 39 is ignored.
        if (k.pozycja > pozycja && k.dotyczy == numer)
            suma += k.grosze;
    }
    return suma;
}

QString WierszRejestru::tekst(KolumnaRejestru kolumna) const
{
    switch (kolumna) {
    case KolumnaRejestru::Numer:
        return numer;
    case KolumnaRejestru::Rodzaj:
        return korekta ? u"Korekta"_s : u"Rachunek"_s;
    case KolumnaRejestru::Wystawiony:
        return wystawiony;
    case KolumnaRejestru::Nabywca:
        return nabywca;
    case KolumnaRejestru::Brutto:
        return kwota(brutto);
    case KolumnaRejestru::Termin:
        return termin.toString(Qt::ISODate);
    case KolumnaRejestru::Zaplacono:
        // No value means that payment does not apply and leaves the cell blank; a bill with
        // nothing paid shows "0,00".
        return zaplacono ? kwota(*zaplacono) : QString();
    case KolumnaRejestru::DniPoTerminie:
        return dniPoTerminie > 0 ? QString::number(dniPoTerminie) : QString();
    }
    return {};
}

WierszRejestru wierszRejestru(qint64 pozycja, const TDokument &d, const ZaplatyRachunkow &zaplaty,
                              const KorektyRejestru &korekty, const QDate &dzisiaj)
{
    WierszRejestru w;
    w.pozycja = pozycja;
    w.korekta = d.isKorekta();
    w.numer = numerDokumentu(d).trimmed();
    w.wystawiony = d.data_wystawienia.text().trimmed();
    w.nabywca = d.odbiorca1.text().trimmed();
    w.brutto = groszeZ(naleznosc(d));
    const qint32 termin = dzienPola(d.termin_zaplaty);
    // A bill without a readable payment date is due on its issue date; when neither can be read,
    // `termin` stays invalid and no days are counted.
    if (const qint32 dzien = termin ? termin : dzienPola(d.data_wystawienia))
        w.termin = QDate::fromJulianDay(dzien);
    // Rows of other kinds, correcting bills among them, keep the defaults for the amount due, the
    // payment and the days overdue.
    if (!d.isZwykly())
        return w;
    w.naleznosc = w.brutto + korekty.zmiana(pozycja, d);
    // Cash is paid on the issue date; payments recorded besides add to it.
    const ZaplatyRachunkow::Suma *suma = zaplaty.dla(d);
    w.zaplacono = (zaplaconyGotowka(d) ? w.naleznosc : 0) + (suma ? suma->grosze : 0);
    // Days count only while something is still owed, and a date yet to come gives 0 instead of a
    // negative number.
    if (*w.zaplacono < w.naleznosc && w.termin.isValid())
        w.dniPoTerminie = std::max<qint64>(0, w.termin.daysTo(dzisiaj));
    return w;
}

PrzegladRejestru przegladaj(const QString &rejestr, const FiltrRachunkow &filtr, const Porzadek &porzadek,
                            const ZaplatyRachunkow &zaplaty, const QDate &dzisiaj, const std::atomic<bool> &przerwij)
{
    PrzegladRejestru p;
    FiltrRachunkow bezZaplat = filtr;
    // Whether a bill is paid depends on corrections that may stand later in the register, so this
    // condition waits for the second pass; the others are applied during the scan.
    bezZaplat.niezaplacone = false;
    const KolumnaRejestru kolumna = porzadek.kolumna.value_or(KolumnaRejestru::Numer);
    // The buyers, each once, for an order by buyer.
    QHash<QByteArray, qint64> nabywcy;
    std::vector<Kandydat> kandydaci;
    kandydaci.reserve(size_t(rejestr::liczbaWpisow(rejestr)));
    rejestr::czytajBlokami(rejestr, [&](qint64 pierwsza, const TDokument *dokumenty, qint64 ile) {
        // The flag is looked at once per block, so a cancelled scan ends by exception before the
        // next block is processed.
        if (przerwij)
            throw PrzegladPrzerwany{};
        for (qint64 i = 0; i < ile; ++i) {
            const TDokument &d = dokumenty[i];
            const qint64 pozycja = pierwsza + i;
            if (d.isKorekta())
                p.korekty.dodaj(skrotKorygowanego(d), KorektyRejestru::korekta(pozycja, d));
            else if (!d.isZwykly() || isStartOfPad(d))
                continue;
            if (!bezZaplat.pokazuje(pozycja, d))
                continue;
            // The -1 for the payment marks a correcting bill until the branch for ordinary bills
            // replaces it.
            Kandydat k{pozycja, groszeZ(naleznosc(d)), -1, 0, 0, 0, false};
            const qint32 wystawiony = dzienPola(d.data_wystawienia);
            const qint32 termin = dzienPola(d.termin_zaplaty);
            k.termin = termin ? termin : wystawiony;
            if (d.isZwykly()) {
                k.skrotNumeru = skrotNumeru(d);
                k.gotowka = zaplaconyGotowka(d);
                const ZaplatyRachunkow::Suma *suma = zaplaty.dla(d);
                k.zaplacono = suma ? suma->grosze : 0;
            }
            switch (kolumna) {
            case KolumnaRejestru::Numer:
                // With no column chosen the key is the position, so a descending order shows the
                // newest records first.
                k.klucz = porzadek.kolumna ? kluczNumeru(d) : pozycja;
                break;
            case KolumnaRejestru::Rodzaj:
                k.klucz = d.isKorekta();
                break;
            case KolumnaRejestru::Wystawiony:
                k.klucz = wystawiony;
                break;
            case KolumnaRejestru::Nabywca: {
                const QByteArray nabywca = bajtyBezOdstepow(d.odbiorca1.chars, d.odbiorca1.size()).toByteArray();
                auto znany = nabywcy.constFind(nabywca);
                // Buyers are numbered 0, 1, 2 as they first appear; this number stands in for the
                // name until the alphabetical places are known.
                if (znany == nabywcy.cend())
                    znany = nabywcy.insert(nabywca, nabywcy.size());
                k.klucz = *znany;
                break;
            }
            case KolumnaRejestru::Brutto:
                k.klucz = k.brutto;
                break;
            case KolumnaRejestru::Termin:
                k.klucz = k.termin;
                break;
            case KolumnaRejestru::Zaplacono:
            case KolumnaRejestru::DniPoTerminie:
                break; // known once the corrections are
            }
            kandydaci.push_back(k);
        }
    });

    // What the corrections change of the bills whose number one names: those
    // bills are read again, in one read.
    std::vector<qint64> korygowane;
    for (const Kandydat &k : kandydaci) {
        // The hash only picks out bills that may be corrected; zmiana() then compares the number
        // itself on the record read again.
        if (k.zaplacono >= 0 && p.korekty.moze(k.skrotNumeru))
            korygowane.push_back(k.pozycja);
    }
    QHash<qint64, qint64> zmiany;
    if (!korygowane.empty()) {
        rejestr::czytajPozycje(rejestr, korygowane,
                               [&](qint64 pozycja, const TDokument &d) { zmiany[pozycja] = p.korekty.zmiana(pozycja, d); });
    }
    // A bill missing from `zmiany` gets 0, so its gross amount is the amount due.
    const auto naleznoscKandydata = [&](const Kandydat &k) { return k.brutto + zmiany.value(k.pozycja); };
    const qint64 dzien = dzisiaj.toJulianDay();
    // The rows shown are moved to the front, in place: at a million bills
    // the rows take tens of megabytes.
    size_t pokazanych = 0;
    for (Kandydat &k : kandydaci) {
        qint64 dniPo = 0;
        if (k.zaplacono >= 0) {
            const qint64 nalezy = naleznoscKandydata(k);
            // Until here a cash bill holds just its recorded payments. With 80.00 due and none
            // recorded it now has 80.00 paid and counts as settled.
            if (k.gotowka)
                k.zaplacono += nalezy;
            if (k.zaplacono < nalezy) {
                // Only shortfalls are added, so an overpayment does not lower what others owe: 60
                // paid of 100 adds 40, 120 paid of 100 adds nothing.
                p.pozostalo += nalezy - k.zaplacono;
                dniPo = k.termin > 0 ? std::max<qint64>(0, dzien - k.termin) : 0;
            } else if (filtr.niezaplacone) {
                continue;
            }
            p.zaplacono += k.zaplacono;
        } else if (filtr.niezaplacone) {
            continue;
        }
        // Rows dropped by the filter have left the loop by now, so the totals cover the rows
        // shown.
        p.brutto += k.brutto;
        if (kolumna == KolumnaRejestru::Zaplacono)
            k.klucz = k.zaplacono;
        else if (kolumna == KolumnaRejestru::DniPoTerminie)
            k.klucz = dniPo;
        // The write index never passes the row being read, so no row is overwritten before its
        // turn.
        kandydaci[pokazanych++] = k;
    }
    kandydaci.resize(pokazanych);
    std::vector<Kandydat> &pokazane = kandydaci;

    if (kolumna == KolumnaRejestru::Nabywca) {
        // Alphabetically as Polish orders it, whatever the case.
        std::vector<std::pair<QString, qint64>> nazwy;
        nazwy.reserve(size_t(nabywcy.size()));
        for (auto i = nabywcy.cbegin(); i != nabywcy.cend(); ++i)
            nazwy.emplace_back(fromWindows1250(i.key().constData(), i.key().size()), i.value());
        QCollator polski{QLocale(QLocale::Polish, QLocale::Poland)};
        polski.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(nazwy.begin(), nazwy.end(),
                  [&](const auto &a, const auto &b) { return polski.compare(a.first, b.first) < 0; });
        std::vector<qint64> miejsce(nazwy.size());
        // Turns a buyer's first-seen number into its alphabetical place: with "Zeta" as 0 and
        // "Alfa" as 1, `miejsce` is {1, 0}. Names are thus compared once per buyer list, and the
        // rows are sorted by plain integers.
        for (size_t i = 0; i < nazwy.size(); ++i)
            miejsce[size_t(nazwy[i].second)] = qint64(i);
        for (Kandydat &k : pokazane)
            k.klucz = miejsce[size_t(k.klucz)];
    }
    // Equal keys keep the register's order, which the rows are in already.
    if (porzadek.kolumna || porzadek.malejaco) {
        std::stable_sort(pokazane.begin(), pokazane.end(), [&](const Kandydat &a, const Kandydat &b) {
            // Descending order swaps the comparison instead of reversing a sorted list, which
            // would also turn round the rows with equal keys.
            return porzadek.malejaco ? a.klucz > b.klucz : a.klucz < b.klucz;
        });
    }
    p.pozycje.reserve(pokazane.size());
    for (const Kandydat &k : pokazane)
        p.pozycje.push_back(k.pozycja);
    return p;
}
