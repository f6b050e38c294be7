/*
 * Keeps one version file per data file, holding the content last written from here and the number
 * of late-write notes that lay beside the file at that moment. Both lookups later compare that
 * number and content with the present state: only more notes together with different content mean
 * that the change was replaced. The followed path ties the parts together, as the source of the
 * version's name and as a field inside it.
 */
#include "data/dziennik_plikow.h"

#include "data/dziennik.h"
#include "data/io_error.h"
#include "data/zmiany_rejestru.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace dziennikPlikow {

namespace {

constexpr quint32 znak = 0x52504c31; // "RPL1"

QString katalogWersji()
{
    return Dziennik::katalogStanu() + QStringLiteral("/pliki");
}

// Following links gives one key to a file reached by several paths. canonicalFilePath() is empty
// for a file that does not exist, hence the absolute path as a fallback.
QString sciezkaPelna(const QString &plik)
{
    const QFileInfo info(plik);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QByteArray bajtyPliku(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The name is the first 24 hex digits of a hash and cannot be turned back into a path, so the path
// is stored in the version itself.
QString nazwaWersji(const QString &pelna)
{
    return katalogWersji() + u'/'
        + QString::fromLatin1(QCryptographicHash::hash(pelna.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace

QString notatki(const QString &plik)
{
    return plik + QStringLiteral(".kolizje");
}

void zapamietaj(const QString &plik, const QByteArray &tresc)
{
    const QString pelna = sciezkaPelna(plik);
    // The count of notes is the baseline for later checks: with 2 notes now, a third one makes the
    // file a candidate for having been replaced.
    const Wersja w{pelna, QDateTime::currentMSecsSinceEpoch(),
                   qint64(rejestr::notatkiKolizji(notatki(pelna)).size()), tresc};
    if (!QDir().mkpath(katalogWersji()))
        throw IoError::fromErrno(EACCES, katalogWersji());
    const QString nazwa = nazwaWersji(pelna);
    // QSaveFile puts the new version in place only on commit(), so a failure before that leaves
    // the previous version readable.
    QSaveFile f(nazwa);
    if (!f.open(QIODevice::WriteOnly))
        throw IoError::fromErrno(EACCES, nazwa);
    QDataStream s(&f);
    // Both readers take the fields in this order, and zastapione() relies on the path coming
    // before the content. A change here must be made there too.
    s << znak << w.plik << w.czas << w.kolizje << w.tresc;
    if (s.status() != QDataStream::Ok || !f.commit())
        throw IoError::fromErrno(EIO, nazwa);
}

QByteArray zastapiona(const QString &plik)
{
    const QString pelna = sciezkaPelna(plik);
    QFile f(nazwaWersji(pelna));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QDataStream s(&f);
    quint32 z = 0;
    Wersja w;
    s >> z >> w.plik >> w.czas >> w.kolizje >> w.tresc;
    // Comparing the stored path rules out a version of another file whose shortened hash happens
    // to be the same.
    if (s.status() != QDataStream::Ok || z != znak || w.plik != pelna)
        return {};
    try {
        // A new note alone is not enough: if the file again holds the kept bytes, there is nothing
        // to bring back.
        if (qint64(rejestr::notatkiKolizji(notatki(pelna)).size()) > w.kolizje && bajtyPliku(pelna) != w.tresc)
            return w.tresc;
    } catch (const IoError &) {
        // Notes that cannot be read now: nothing is known to be replaced.
    }
    return {};
}

std::vector<Wersja> zastapione(const QString &katalog)
{
    // The closing slash keeps "/dane2/x" from counting as a file below "/dane".
    const QString pod = sciezkaPelna(katalog) + u'/';
    std::vector<Wersja> wynik;
    for (const QFileInfo &info : QDir(katalogWersji()).entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QDataStream s(&f);
        quint32 z = 0;
        Wersja w;
        // The kept content is read only for a file of this folder: the
        // workstation keeps the versions of every folder it worked in.
        s >> z;
        if (s.status() != QDataStream::Ok || z != znak)
            continue;
        s >> w.plik;
        if (s.status() != QDataStream::Ok || !w.plik.startsWith(pod))
            continue;
        s >> w.czas >> w.kolizje >> w.tresc;
        if (s.status() != QDataStream::Ok)
            continue;
        try {
            if (qint64(rejestr::notatkiKolizji(notatki(w.plik)).size()) > w.kolizje && bajtyPliku(w.plik) != w.tresc)
                wynik.push_back(w);
        } catch (const IoError &) {
            // A file this user may not look at now: what reads it says so.
        }
    }
    // The folder lists versions by their hashed names, so sorting by path gives the caller a
    // meaningful order.
    std::sort(wynik.begin(), wynik.end(), [](const Wersja &a, const Wersja &b) { return a.plik < b.plik; });
    return wynik;
}

} // namespace dziennikPlikow
