#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// A file of this product's own that is only ever added to: one line of JSON
// an entry, each with an "id" made when it is recorded, changed as a whole
// under its own lock and read again under it. An entry this workstation
// recorded that another's late write replaced (noted beside the file) comes
// back with the next entry, or with przywroc(). The payments and the seller
// data's history are such files.
namespace plikWpisow {

// The whole lines of a file's content, viewed in it; a last line without
// its end (a write cut short) is not one.
QList<QByteArrayView> linie(QByteArray &&) = delete;
QList<QByteArrayView> linie(const QByteArray &tresc);
// An id for a new entry: the workstation, the time, a random part.
QString noweId();
// Adds the line `wpis` (ending with '\n') to the file `plik`. Throws
// IoError or Notice; nothing is written then.
void dopisz(const QString &plik, const QByteArray &wpis);
// The same with the line `wpis` makes of the file's lines as they are under
// its lock; nothing is added where it makes none.
void dopisz(const QString &plik, const std::function<QByteArray(const QList<QByteArrayView> &)> &wpis);
// Whether `sciezka` names such a file: "*.zaplaty", "*.historia".
bool jestPlikiemWpisow(const QString &sciezka);
// Puts back the entries this workstation recorded that another's late write
// replaced. Throws IoError or Notice.
void przywroc(const QString &plik);

} // namespace plikWpisow
