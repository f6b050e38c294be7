#include "data/plik_wpisow.h"

#include "data/dziennik_plikow.h"
#include "data/one_record_file.h"
#include "data/zmiany_rejestru.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QString idWiersza(QByteArrayView linia)
{
    const QJsonDocument doc = QJsonDocument::fromJson(linia.toByteArray());
    return doc.isObject() ? doc.object().value(u"id"_s).toString() : QString();
}

// The file `p` with the entries this workstation recorded before and
// another's late write replaced put back, and what `nowy` makes of them
// after them.
void zmien(const QString &p, const std::function<QByteArray(const QList<QByteArrayView> &)> &nowy)
{
    changeWholeFile(p, [&](const QByteArray &teraz) -> QByteArray {
        QByteArray nowa = teraz;
        if (!nowa.isEmpty() && !nowa.endsWith('\n'))
            nowa.truncate(nowa.lastIndexOf('\n') + 1);
        QSet<QString> sa;
        for (const QByteArrayView linia : plikWpisow::linie(nowa))
            sa.insert(idWiersza(linia));
        const QByteArray wczesniej = dziennikPlikow::zastapiona(p);
        for (const QByteArrayView linia : plikWpisow::linie(wczesniej)) {
            const QString id = idWiersza(linia);
            if (!id.isEmpty() && !sa.contains(id)) {
                nowa += linia.toByteArray() + '\n';
                sa.insert(id);
            }
        }
        return nowa + nowy(plikWpisow::linie(nowa));
    });
}

} // namespace

namespace plikWpisow {

QList<QByteArrayView> linie(const QByteArray &tresc)
{
    QList<QByteArrayView> wynik;
    qsizetype od = 0;
    for (qsizetype koniec; (koniec = tresc.indexOf('\n', od)) >= 0; od = koniec + 1) {
        if (koniec > od)
            wynik << QByteArrayView(tresc).sliced(od, koniec - od);
    }
    return wynik;
}

QString noweId()
{
    return QSysInfo::machineHostName() + u'-' + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'-'
        + QString::number(QRandomGenerator::global()->generate(), 16);
}

void dopisz(const QString &plik, const QByteArray &wpis)
{
    zmien(plik, [&](const QList<QByteArrayView> &) { return wpis; });
}

void dopisz(const QString &plik, const std::function<QByteArray(const QList<QByteArrayView> &)> &wpis)
{
    zmien(plik, wpis);
}

bool jestPlikiemWpisow(const QString &sciezka)
{
    return sciezka.endsWith(u".zaplaty"_s) || sciezka.endsWith(u".historia"_s);
}

void przywroc(const QString &plik)
{
    zmien(plik, [](const QList<QByteArrayView> &) { return QByteArray(); });
    // Every entry of this workstation's is in the file now (a late write
    // may have left them all): what the file holds is no longer a change of
    // theirs replaced.
    if (!dziennikPlikow::zastapiona(plik).isEmpty())
        dziennikPlikow::zapamietaj(plik, rejestr::przeczytaj(plik));
}

} // namespace plikWpisow
