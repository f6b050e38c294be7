#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// What this workstation last wrote into each one-record file (seller data,
// parameters, lists, templates), kept on its own disk beside the register
// journals (see Dziennik): a change that another workstation's late write
// replaced can be named and brought back. A late writer notes its write in
// "<file>.kolizje" beside the file.
namespace dziennikPlikow {

struct Wersja
{
    QString plik; // the data file, its path followed
    qint64 czas = 0; // when written, in ms since 1970
    qint64 kolizje = 0; // late writes noted beside the file by then
    QByteArray tresc; // as written
};

// The notes of late writes of `plik`.
QString notatki(const QString &plik);
// Notes `tresc` as what this workstation wrote into `plik` now. Throws IoError.
void zapamietaj(const QString &plik, const QByteArray &tresc);
// What this workstation last wrote into `plik` where a late write of
// another workstation noted since replaced it; empty otherwise.
QByteArray zastapiona(const QString &plik);
// The changes kept for files below `katalog` that a late write of another
// workstation noted since replaced (the file is no longer as written).
// Files that cannot be looked at now are passed over.
std::vector<Wersja> zastapione(const QString &katalog);

} // namespace dziennikPlikow
