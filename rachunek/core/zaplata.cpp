/*
 * Turns a request to pay a bill into a stored payment and a sentence confirming it. zaplac() first
 * sends the bill through doZaplaty(), which refuses bills that take no payment and otherwise
 * returns what is due and paid, then stores the payment and adds it to that state in memory.
 * opis() words its message from the updated state, without reading the files again. Amounts are
 * whole grosze; kwotaZaplaty() makes them from typed text.
 */
#include "rachunek/core/zaplata.h"

#include "data/notice.h"
#include "rachunek/core/kwoty.h"
#include "wymiana/csv.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

QString ZapisanaZaplata::opis() const
{
    const StanRachunku &r = rachunek;
    return u"Zapisano zapłatę "_s + zlote(zaplata.grosze) + u" za rachunek nr " + r.klucz.opis() + u" (dnia "
        + zaplata.data.toString(Qt::ISODate) + u"). Zapłacono " + zlote(r.zaplacono) + u" z " + zlote(r.naleznosc)
        + u"; "
        + (r.pozostalo() <= 0 ? u"rachunek jest zapłacony."_s : u"pozostało "_s + zlote(r.pozostalo()) + u'.');
}

StanRachunku doZaplaty(const QString &rejestr, qint64 pozycja, const TDokument &dokument, bool zKwota)
{
    if (dokument.isKorekta())
        throw Notice(u"Rachunek nr "_s + numerDokumentu(dokument).trimmed()
                     + u" jest korygujący; zapłatę zapisuje się przy rachunku, którego dotyczy korekta (nr "
                     + dokument.dotyczy.text().trimmed() + u").");
    if (!dokument.isZwykly() || isStartOfPad(dokument))
        throw Notice(u"Na pozycji "_s + QString::number(pozycja) + u" nie ma rachunku do zapłaty.");
    const StanRachunku r = stanRachunku(rejestr, pozycja, dokument);
    const QString numer = r.klucz.numer + u'/' + r.klucz.rozszerzenie;
    if (r.gotowka)
        throw Notice(u"Rachunek nr "_s + numer + u" jest płatny gotówką i liczy się jako zapłacony w dniu wystawienia.");
    // With an amount given, a bill already paid in full passes, so what is left may be zero or
    // below from here on.
    if (!zKwota && r.pozostalo() <= 0)
        throw Notice(u"Rachunek nr "_s + numer + u" jest już zapłacony (" + zlote(r.zaplacono) + u" z "
                     + zlote(r.naleznosc) + u"); podaj kwotę kolejnej wpłaty.");
    return r;
}

ZapisanaZaplata zaplac(const QString &rejestr, qint64 pozycja, const TDokument &dokument, const QDate &data,
                       qint64 grosze)
{
    ZapisanaZaplata z;
    // The same test picks the amount below: with 0 given, doZaplaty() has made sure something is
    // left, so the payment is above zero.
    z.rachunek = doZaplaty(rejestr, pozycja, dokument, grosze > 0);
    StanRachunku &r = z.rachunek;
    z.zaplata.rachunek = r.klucz;
    z.zaplata.data = data;
    z.zaplata.grosze = grosze > 0 ? grosze : r.pozostalo();
    z.zaplata = zaplaty::dopisz(rejestr, z.zaplata);
    r.zaplacono += z.zaplata.grosze;
    // A payment entered late, with an earlier date, does not move the last payment date back.
    r.ostatniaZaplata = std::max(r.ostatniaZaplata, data);
    return z;
}

qint64 kwotaZaplaty(const QString &tekst)
{
    const std::optional<QString> liczba = numberForModules(tekst);
    static const QRegularExpression dwaMiejsca(u"^[0-9]+(\\.[0-9]{1,2})?$"_s);
    // "0.00" fits the pattern and is refused by the last test; "125.505" and "-5" fail the pattern
    // itself.
    if (!liczba || !dwaMiejsca.match(*liczba).hasMatch() || groszeZ(liczba->toDouble()) <= 0)
        throw Notice(u"Kwota to liczba większa od zera, z co najwyżej dwoma miejscami po przecinku, np. 125,50, nie „"_s
                     + tekst + u"”.");
    return groszeZ(liczba->toDouble());
}
