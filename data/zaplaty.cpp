/*
 * Turns payments into lines of compact JSON and back, amounts being whole grosze in memory and
 * decimal text in the file. Recording stamps a new id, builds the line and hands it to plikWpisow;
 * reading takes the whole file and parses it line by line, leaving out what fails a check. Both
 * directions must agree on the field names and on every value being a string.
 */
#include "data/zaplaty.h"

#include "data/links.h"
#include "data/plik_wpisow.h"
#include "data/zmiany_rejestru.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

// Grosze from "125.50" (a minus, digits, at most two after the point); false
// for anything else.
bool kwotaZTekstu(const QString &tekst, qint64 &grosze)
{
    const qsizetype kropka = tekst.indexOf(u'.');
    const QString calosc = kropka < 0 ? tekst : tekst.left(kropka);
    QString ulamek = kropka < 0 ? QString() : tekst.mid(kropka + 1);
    if (ulamek.size() > 2)
        return false;
    // Padded on the right, so that a single digit means tens: "125.5" gives "50" and 12550 grosze,
    // "125" gives "00".
    ulamek = ulamek.leftJustified(2, u'0');
    bool ok1 = false, ok2 = false;
    const qint64 zl = calosc.toLongLong(&ok1);
    const qint64 gr = ulamek.toLongLong(&ok2);
    if (!ok1 || !ok2 || gr < 0 || calosc.isEmpty() || calosc.startsWith(u'+'))
        return false;
    // The sign is taken from the text, since the whole part of "-0.50" parses to 0 and would lose
    // it: 0 * 100 - 50 is -50.
    grosze = calosc.startsWith(u'-') ? zl * 100 - gr : zl * 100 + gr;
    return true;
}

QByteArray wiersz(const Zaplata &z)
{
    const QJsonObject o{{u"id"_s, z.id},
                        {u"rodzaj"_s, z.rachunek.rodzaj},
                        {u"numer"_s, z.rachunek.numer},
                        {u"rozszerzenie"_s, z.rachunek.rozszerzenie},
                        {u"wystawiony"_s, z.rachunek.wystawiony},
                        {u"data"_s, z.data.toString(Qt::ISODate)},
                        {u"kwota"_s, kwotaZGroszy(z.grosze)}};
    // Compact JSON escapes a line break inside a text, so the only one in the bytes ends the
    // payment.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

bool zWiersza(QByteArrayView linia, Zaplata &z)
{
    QJsonParseError blad;
    const QJsonDocument doc = QJsonDocument::fromJson(linia.toByteArray(), &blad);
    if (blad.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // A missing field is undefined, not a string, so it is refused here too.
    for (const char *pole : {"id", "rodzaj", "numer", "rozszerzenie", "wystawiony", "data", "kwota"}) {
        if (!o.value(QLatin1String(pole)).isString())
            return false;
    }
    z.id = o.value(u"id"_s).toString();
    z.rachunek = {o.value(u"rodzaj"_s).toString(), o.value(u"numer"_s).toString(),
                  o.value(u"rozszerzenie"_s).toString(), o.value(u"wystawiony"_s).toString()};
    z.data = QDate::fromString(o.value(u"data"_s).toString(), Qt::ISODate);
    return !z.id.isEmpty() && z.data.isValid() && kwotaZTekstu(o.value(u"kwota"_s).toString(), z.grosze);
}

} // namespace

QString kwotaZGroszy(qint64 grosze)
{
    // The minus is put on apart, because -50 / 100 is 0: -50 becomes "-0.50", and the padding
    // makes 5 "0.05".
    const qint64 bez = grosze < 0 ? -grosze : grosze;
    return (grosze < 0 ? u"-"_s : QString()) + QString::number(bez / 100) + u'.'
        + QString::number(bez % 100).rightJustified(2, u'0');
}

QString KluczRachunku::opis() const
{
    return numer + u'/' + rozszerzenie + u" z " + wystawiony;
}

// Trimmed, so that blanks around a field do not make two keys of one bill.
KluczRachunku kluczRachunku(const TDokument &d)
{
    return {d.rodzaj.text().trimmed(), d.numerator.text().trimmed(), d.rozszerzenie.text().trimmed(),
            d.data_wystawienia.text().trimmed()};
}

size_t qHash(const KluczRachunku &k, size_t seed)
{
    // The same four fields as operator== compares, so equal keys hash alike.
    return qHashMulti(seed, k.rodzaj, k.numer, k.rozszerzenie, k.wystawiony);
}

namespace zaplaty {

QString plik(const QString &rejestr)
{
    return rejestr::obok(followedPath(rejestr), "zaplaty");
}

std::vector<Zaplata> czytaj(const QString &rejestr, int *uszkodzone)
{
    const QString p = plik(rejestr);
    if (uszkodzone)
        *uszkodzone = 0;
    const QByteArray tresc = rejestr::przeczytaj(p);
    std::vector<Zaplata> wynik;
    for (const QByteArrayView linia : plikWpisow::linie(tresc)) {
        Zaplata z;
        if (zWiersza(linia, z))
            wynik.push_back(z);
        else if (uszkodzone)
            ++*uszkodzone;
    }
    return wynik;
}

Zaplata dopisz(const QString &rejestr, Zaplata zaplata)
{
    // An id passed in is overwritten; the returned copy carries the new one.
    zaplata.id = plikWpisow::noweId();
    plikWpisow::dopisz(plik(rejestr), wiersz(zaplata));
    return zaplata;
}

} // namespace zaplaty
