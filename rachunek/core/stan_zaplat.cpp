/*
 * Works out what bills are due and what was paid of them by joining the register with its
 * payments. stanZaplat does it for many bills in one scan and stanRachunku for one; both start
 * from stanZapisanego, then add the corrections, then settle cash bills, then add the payments,
 * and that order matters. ZaplatyRachunkow serves a caller that scans the register itself: it sums
 * the payments once and finds a bill's sum by the bytes of its record.
 */
#include "rachunek/core/stan_zaplat.h"

#include "data/notice.h"
#include "data/rejestr.h"
#include "data/windows1250.h"
#include "rachunek/core/naleznosc.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The bill's key as bytes of the code page: kind, number, extension, issue
// date, each trimmed, apart. Written into `bufor`, which holds them all.
QByteArrayView kluczRekordu(const TDokument &d, char (&bufor)[128])
{
    // The separator keeps "1" and "23" apart from "12" and "3". The trimmed fields and their four
    // separators must fit the 128 bytes. The result is a view into `bufor` and lasts no longer
    // than it.
    char *p = bufor;
    const auto dopisz = [&](QByteArrayView pole) {
        std::memcpy(p, pole.data(), std::size_t(pole.size()));
        p += pole.size();
        *p++ = '\x1f';
    };
    dopisz(bajtyBezOdstepow(d.rodzaj.chars, d.rodzaj.size()));
    dopisz(bajtyBezOdstepow(d.numerator.chars, d.numerator.size()));
    dopisz(bajtyBezOdstepow(d.rozszerzenie.chars, d.rozszerzenie.size()));
    dopisz(bajtyBezOdstepow(d.data_wystawienia.chars, d.data_wystawienia.size()));
    return QByteArrayView(bufor, p - bufor);
}

QByteArray kluczZaplaty(const KluczRachunku &k)
{
    // Must give the same bytes as kluczRekordu: the same fields in the same order, with a
    // separator after the last one too. Otherwise dla() finds no payments.
    return toWindows1250(k.rodzaj) + '\x1f' + toWindows1250(k.numer) + '\x1f' + toWindows1250(k.rozszerzenie) + '\x1f'
        + toWindows1250(k.wystawiony) + '\x1f';
}

StanRachunku stanZapisanego(qint64 pozycja, const TDokument &d)
{
    // The state from the record alone: no correction is counted yet and nothing is paid, even for
    // a cash bill.
    StanRachunku r;
    r.pozycja = pozycja;
    r.klucz = kluczRachunku(d);
    r.nabywca = d.odbiorca1.text().trimmed();
    const QDate wystawiony = QDate::fromString(r.klucz.wystawiony, Qt::ISODate);
    const QDate termin = QDate::fromString(d.termin_zaplaty.text().trimmed(), Qt::ISODate);
    r.termin = termin.isValid() ? termin : wystawiony;
    r.naleznosc = groszeZ(naleznosc(d));
    r.gotowka = zaplaconyGotowka(d);
    return r;
}

// A bill paid in cash is paid in full on its issue date.
void zaplaconyWDniuWystawienia(StanRachunku &r)
{
    if (!r.gotowka)
        return;
    // Run this after the corrections and before the payments. A cash bill of 100.00 corrected by
    // -20.00 is due 8000 grosze and so paid 8000; settled before its correction it would show
    // 10000 paid. As this is an assignment, it would also wipe out payments added earlier.
    r.zaplacono = r.naleznosc;
    r.ostatniaZaplata = QDate::fromString(r.klucz.wystawiony, Qt::ISODate);
}

} // namespace

bool zaplaconyGotowka(const TDokument &d)
{
    // On the record's bytes, as a scan of the register asks it of every
    // bill: "gotówk" in any case, after blanks ("ó" is 0xF3, "Ó" 0xD3).
    static constexpr unsigned char gotowka[] = {'g', 'o', 't', 0xF3, 'w', 'k'};
    const QByteArrayView forma = bajtyBezOdstepow(d.forma_zaplaty.chars, d.forma_zaplaty.size());
    if (forma.size() < qsizetype(sizeof gotowka))
        return false;
    for (size_t i = 0; i < sizeof gotowka; ++i) {
        // Without the cast a signed char would make 0xF3 negative, and it would never equal the
        // table's byte.
        unsigned char c = static_cast<unsigned char>(forma[qsizetype(i)]);
        if ((c >= 'A' && c <= 'Z') || c == 0xD3)
            c = static_cast<unsigned char>(c + 0x20);
        if (c != gotowka[i])
            return false;
    }
    return true;
}

ZaplatyRachunkow::ZaplatyRachunkow(const std::vector<Zaplata> &zaplaty)
{
    for (const Zaplata &z : zaplaty) {
        const QByteArray klucz = kluczZaplaty(z.rachunek);
        // Keyed by the hash alone, so that dla() can look up a view without building a QByteArray.
        // Different keys with one hash share a vector and are told apart by their full bytes.
        std::vector<Wpis> &wpisy = m_sumy[qHash(klucz)];
        auto w = std::find_if(wpisy.begin(), wpisy.end(), [&](const Wpis &x) { return x.klucz == klucz; });
        if (w == wpisy.end())
            w = wpisy.insert(wpisy.end(), Wpis{klucz, {}});
        w->suma.grosze += z.grosze;
        // A null date is less than any valid one, so the first payment sets it.
        w->suma.ostatnia = std::max(w->suma.ostatnia, z.data);
    }
}

const ZaplatyRachunkow::Suma *ZaplatyRachunkow::dla(const TDokument &d) const
{
    char bufor[128];
    const QByteArrayView klucz = kluczRekordu(d, bufor);
    const auto i = m_sumy.constFind(qHash(klucz));
    if (i == m_sumy.cend())
        return nullptr;
    for (const Wpis &w : *i) {
        if (w.klucz == klucz)
            return &w.suma;
    }
    return nullptr;
}

qint64 groszeZ(double kwota)
{
    // Rounds, as 0.29 * 100 comes out just below 29 and a plain cast would give 28.
    return std::llround(kwota * 100);
}

qint64 StanRachunku::dniPoTerminie(QDate naDzien) const
{
    if (pozostalo() <= 0 || !termin.isValid())
        return 0;
    return std::max<qint64>(0, termin.daysTo(naDzien));
}

StanZaplat stanZaplat(const QString &rejestr, const std::function<bool(const TDokument &)> &ktore)
{
    StanZaplat stan;
    // The ordinary bills by their number, for the correcting bills after them.
    QHash<QString, std::vector<size_t>> poNumerze;
    QHash<KluczRachunku, size_t> poKluczu;
    rejestr::czytajWszystkie(rejestr, [&](qint64 pozycja, const TDokument &d) {
        if (d.isKorekta()) {
            // Corrections do not go through `ktore`. One naming a number not met so far changes
            // nothing, and where several bills carry the number, each of them is changed.
            for (const size_t i : poNumerze.value(d.dotyczy.text().trimmed()))
                stan.rachunki[i].naleznosc += groszeZ(zmianaKorekty(d));
            return;
        }
        if (!d.isZwykly() || (ktore && !ktore(d)))
            return;
        const StanRachunku r = stanZapisanego(pozycja, d);
        // Indexes are kept, not pointers, because the vector moves its elements as it grows.
        poNumerze[r.klucz.numer + u'/' + r.klucz.rozszerzenie].push_back(stan.rachunki.size());
        // Where two bills have the same key, the later index replaces the earlier, and the
        // payments go to the later bill.
        poKluczu.insert(r.klucz, stan.rachunki.size());
        stan.rachunki.push_back(r);
    });
    for (StanRachunku &r : stan.rachunki)
        zaplaconyWDniuWystawienia(r);
    for (const Zaplata &z : zaplaty::czytaj(rejestr, &stan.uszkodzone)) {
        const auto i = poKluczu.constFind(z.rachunek);
        if (i == poKluczu.cend()) {
            if (!ktore)
                stan.bezRachunku.push_back(z);
            continue;
        }
        StanRachunku &r = stan.rachunki[*i];
        r.zaplacono += z.grosze;
        r.ostatniaZaplata = std::max(r.ostatniaZaplata, z.data);
    }
    return stan;
}

StanRachunku stanRachunku(const QString &rejestr, qint64 pozycja, const TDokument &dokument)
{
    StanRachunku r = stanZapisanego(pozycja, dokument);
    const QString numer = r.klucz.numer + u'/' + r.klucz.rozszerzenie;
    bool tenSam = false;
    rejestr::czytajBlokami(rejestr, [&](qint64 pierwsza, const TDokument *dokumenty, qint64 ile) {
        for (qint64 i = 0; i < ile; ++i) {
            const TDokument &d = dokumenty[i];
            // Compares the whole record byte for byte, so `dokument` must be the record as it was
            // read. If the register now ends before `pozycja`, `tenSam` stays false and the call
            // throws. As in stanZaplat, only corrections after the bill count.
            if (pierwsza + i == pozycja)
                tenSam = std::memcmp(&d, &dokument, sizeof d) == 0;
            else if (pierwsza + i > pozycja && d.isKorekta() && d.dotyczy.text().trimmed() == numer)
                r.naleznosc += groszeZ(zmianaKorekty(d));
        }
    });
    if (!tenSam)
        throw Notice(QStringLiteral("Rachunek nr %1 nie jest już na pozycji %2: rejestr zmieniono na innym stanowisku. "
                                    "Odśwież listę i spróbuj ponownie.")
                         .arg(r.klucz.opis())
                         .arg(pozycja));
    zaplaconyWDniuWystawienia(r);
    for (const Zaplata &z : zaplaty::czytaj(rejestr)) {
        if (z.rachunek == r.klucz) {
            r.zaplacono += z.grosze;
            r.ostatniaZaplata = std::max(r.ostatniaZaplata, z.data);
        }
    }
    return r;
}
