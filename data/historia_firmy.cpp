#include "data/historia_firmy.h"

#include "data/io_error.h"
#include "data/links.h"
#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/plik_wpisow.h"
#include "data/zmiany_rejestru.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray bajty(const TFirma &f)
{
    return QByteArray(reinterpret_cast<const char *>(&f), sizeof f);
}

QByteArray wiersz(const WpisFirmy &w)
{
    const QJsonObject o{{u"id"_s, w.id},
                        {u"od"_s, w.od.toString(Qt::ISODate)},
                        {u"zapisany"_s, w.zapisany.toString(Qt::ISODate)},
                        {u"skad"_s, w.zauwazony ? u"zauważona zmiana innego programu"_s : u"zmiana w tym programie"_s},
                        {u"rekord"_s, QString::fromLatin1(bajty(w.firma).toBase64())}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

bool zWiersza(QByteArrayView linia, WpisFirmy &w)
{
    const QJsonDocument doc = QJsonDocument::fromJson(linia.toByteArray());
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    const QByteArray rekord = QByteArray::fromBase64(o.value(u"rekord"_s).toString().toLatin1());
    w.id = o.value(u"id"_s).toString();
    w.od = QDate::fromString(o.value(u"od"_s).toString(), Qt::ISODate);
    w.zapisany = QDateTime::fromString(o.value(u"zapisany"_s).toString(), Qt::ISODate);
    w.zauwazony = o.value(u"skad"_s).toString() != u"zmiana w tym programie"_s;
    if (w.id.isEmpty() || !w.od.isValid() || rekord.size() != qsizetype(sizeof w.firma))
        return false;
    std::memcpy(&w.firma, rekord.constData(), sizeof w.firma);
    return true;
}

// The entry recorded last among the lines, or null.
std::optional<WpisFirmy> ostatni(const QList<QByteArrayView> &linie)
{
    for (auto i = linie.crbegin(); i != linie.crend(); ++i) {
        WpisFirmy w;
        if (zWiersza(*i, w))
            return w;
    }
    return std::nullopt;
}

// Adds the data `firma` makes (read under the history's lock) as in force
// from `dzien`, unless they are the latest entry already; what was added
// or found.
TFirma dopisz(const QString &plikFirmy, const QDate &dzien, bool zauwazony, const std::function<TFirma()> &firma)
{
    TFirma wynik{};
    plikWpisow::dopisz(historiaFirmy::plik(plikFirmy), [&](const QList<QByteArrayView> &linie) {
        wynik = firma();
        const std::optional<WpisFirmy> byl = ostatni(linie);
        if (byl && bajty(byl->firma) == bajty(wynik))
            return QByteArray();
        WpisFirmy w;
        w.id = plikWpisow::noweId();
        w.od = dzien;
        w.zapisany = QDateTime::currentDateTimeUtc();
        w.zauwazony = zauwazony;
        w.firma = wynik;
        return wiersz(w);
    });
    return wynik;
}

} // namespace

namespace historiaFirmy {

QString plik(const QString &plikFirmy)
{
    return rejestr::obok(followedPath(plikFirmy), "historia");
}

std::vector<WpisFirmy> czytaj(const QString &plikFirmy)
{
    std::vector<WpisFirmy> wpisy;
    const QByteArray tresc = rejestr::przeczytaj(plik(plikFirmy));
    for (const QByteArrayView linia : plikWpisow::linie(tresc)) {
        WpisFirmy w;
        if (zWiersza(linia, w))
            wpisy.push_back(w);
    }
    return wpisy;
}

void zmieniona(const QString &plikFirmy, const TFirma &firma, const QDate &dzien)
{
    dopisz(plikFirmy, dzien, false, [&] { return firma; });
}

// What `plikFirmy` holds, and the history recorded with it: read without
// the lock, as every start and print asks, which is taken only for a change
// to record.
static std::pair<TFirma, std::vector<WpisFirmy>> uzgodniona(const QString &plikFirmy, const QDate &dzien)
{
    const TFirma teraz = readOrEmpty<TFirma>(plikFirmy);
    std::vector<WpisFirmy> wpisy = czytaj(plikFirmy);
    if (!wpisy.empty() && bajty(wpisy.back().firma) == bajty(teraz))
        return {teraz, std::move(wpisy)};
    const TFirma zapisana = dopisz(plikFirmy, dzien, true, [&] { return readOrEmpty<TFirma>(plikFirmy); });
    return {zapisana, czytaj(plikFirmy)};
}

TFirma uzgodnij(const QString &plikFirmy, const QDate &dzien)
{
    return uzgodniona(plikFirmy, dzien).first;
}

TFirma naDzien(const std::vector<WpisFirmy> &wpisy, const QDate &dzien, const TFirma &teraz, bool *przed)
{
    if (przed)
        *przed = false;
    const WpisFirmy *wtedy = nullptr;
    const WpisFirmy *najstarszy = nullptr;
    for (const WpisFirmy &w : wpisy) {
        // Of entries of one day, the one recorded last.
        if (w.od <= dzien && (!wtedy || w.od >= wtedy->od))
            wtedy = &w;
        if (!najstarszy || w.od < najstarszy->od)
            najstarszy = &w;
    }
    if (!wtedy && !najstarszy)
        return teraz;
    if (!wtedy) {
        if (przed)
            *przed = true;
        wtedy = najstarszy;
    }
    // Data without the seller's name were none: the first filled in after
    // them, as the bill's first print asked.
    if (wtedy->firma.sprzedawca1.text().trimmed().isEmpty()) {
        const WpisFirmy *pozniej = nullptr;
        for (const WpisFirmy &w : wpisy) {
            if (w.od >= wtedy->od && !w.firma.sprzedawca1.text().trimmed().isEmpty() && (!pozniej || w.od < pozniej->od))
                pozniej = &w;
        }
        if (pozniej)
            return pozniej->firma;
    }
    return wtedy->firma;
}

TFirma doWydruku(const QString &plikFirmy, const QString &dataWystawienia, const QDate &dzisiaj)
{
    std::pair<TFirma, std::vector<WpisFirmy>> stan;
    try {
        stan = uzgodniona(plikFirmy, dzisiaj);
    } catch (const IoError &) {
        // A user who may only read the data folder: the history as it is.
        stan = {readOrEmpty<TFirma>(plikFirmy), czytaj(plikFirmy)};
    } catch (const Notice &) {
        stan = {readOrEmpty<TFirma>(plikFirmy), czytaj(plikFirmy)};
    }
    const QDate dzien = QDate::fromString(dataWystawienia.trimmed(), Qt::ISODate);
    if (!dzien.isValid())
        return stan.first;
    return naDzien(stan.second, dzien, stan.first);
}

} // namespace historiaFirmy
