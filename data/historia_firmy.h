#pragma once

#include "data/parametry.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

// The seller data as they were on each day, kept beside "ADMINI\firma.dat" in
// "firma.historia", a file of entries (plik_wpisow.h) of this product's own:
// the suite's modules never read it, and firma.dat stays byte for byte what
// they read. A change this product makes is recorded with its day; one made
// by another module is recorded at the next read, as first seen that day. A
// stored bill prints with the data in force on its issue date.

struct WpisFirmy
{
    QString id;
    QDate od; // in force from this day
    QDateTime zapisany; // when it was recorded
    bool zauwazony = false; // changed by another module, recorded when first seen
    TFirma firma{};
};

namespace historiaFirmy {

// The history beside the seller's file `plikFirmy`.
QString plik(const QString &plikFirmy);
// Every entry, in the order recorded; none without a file. Throws IoError.
std::vector<WpisFirmy> czytaj(const QString &plikFirmy);
// Records `firma`, as this product wrote it into `plikFirmy`, in force from
// `dzien`. Throws IoError or Notice.
void zmieniona(const QString &plikFirmy, const TFirma &firma, const QDate &dzien);
// What `plikFirmy` holds, recorded as first seen on `dzien` unless it is the
// latest entry already (the first read begins the history); returned.
// Throws IoError or Notice.
TFirma uzgodnij(const QString &plikFirmy, const QDate &dzien);
// Of `wpisy`, the data in force on `dzien`: the latest entry from that day
// or before; where the history begins later, the oldest one, and `przed`
// set; `teraz` where there is none. Data without the seller's name give way
// to the first entry after them that has it.
TFirma naDzien(const std::vector<WpisFirmy> &wpisy, const QDate &dzien, const TFirma &teraz, bool *przed = nullptr);
// The seller data to print a stored bill issued on `dataWystawienia` (as
// stored): the history brought up to date on `dzisiaj` (as far as this user
// may write it), then the data in force that day; today's for a bill
// without a date. Throws IoError or Notice where the files cannot be read.
TFirma doWydruku(const QString &plikFirmy, const QString &dataWystawienia, const QDate &dzisiaj);

} // namespace historiaFirmy
