#pragma once

#include "data/parametry.h"
#include "data/stawki_ryczaltu.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// The income record (ewidencja przychodów) of a taxpayer on the lump-sum
// tax, made from the bills of a period: one entry a bill, its amount split
// by the lump-sum rate of each line, a correcting bill as its difference, in
// the order of the issue dates. Sent to the tax office as JPK_EWP(4), or
// opened in a spreadsheet.

struct WpisEwidencji
{
    int lp = 0;
    QDate dataWpisu, dataPrzychodu; // both the issue date
    QString numer; // "12/2026"
    QString nabywca, nip;
    QMap<QString, qint64> kwoty; // grosze under each rate ("8.5")
    QString uwagi; // of a correcting bill: which bill it corrects

    qint64 razem() const;
};

struct EwidencjaPrzychodow
{
    QDate od, doDnia;
    std::vector<WpisEwidencji> wpisy;

    qint64 suma() const;
    // Every rate used, in the order the law lists them.
    QStringList stawki() const;
};

// The record of the bills issued from `od` to `doDnia` in the register
// `rejestr`. A line's rate is that of its PKWiU, else that of the service
// code `kodyUslug` gives its name, else the default one. Throws Notice
// naming every line whose rate is not known (nothing is made then), IoError
// or Notice where the register cannot be read.
EwidencjaPrzychodow ewidencjaPrzychodow(const QString &rejestr, const StawkiRyczaltu &stawki,
                                        const QHash<QString, QString> &kodyUslug, const QDate &od,
                                        const QDate &doDnia);

// The services' codes by their names, of the service lists in `folderList`
// (every "*.usl" and "uslugi.dat"). Throws IoError.
QHash<QString, QString> kodyUslug(const QString &folderList);

// The record as JPK_EWP(4): the taxpayer from `stawki` and the NIP of
// `firma`, made at `wytworzono`, `korekta` for a correcting file. Throws
// Notice naming what is missing for the tax office, or a period without a
// bill (the file must have an entry).
QByteArray jpkEwp(const EwidencjaPrzychodow &ewidencja, const TFirma &firma, const StawkiRyczaltu::Podatnik &podatnik,
                  const QDateTime &wytworzono, bool korekta);

// The record for a spreadsheet: Polish headers, a column for each rate,
// amounts as numbers, the sums in the last row.
QString csvEwidencji(const EwidencjaPrzychodow &ewidencja);
