#pragma once

#include "data/dokument.h"

#include <QDate>
#include <QSet>
#include <QString>

// Which bills a list of the register shows: issued in a period, for a buyer,
// of a kind, not paid in full. With none of them, every record.
struct FiltrRachunkow
{
    QDate od, doDnia; // issue dates, each bound kept where valid
    QString klient; // in the buyer's first line, whatever the case
    QString rodzaj; // "F" or "K"; empty: both
    bool niezaplacone = false; // ordinary bills not paid in full (see StanZaplat)

    bool wszystkie() const { return !od.isValid() && !doDnia.isValid() && klient.isEmpty() && rodzaj.isEmpty() && !niezaplacone; }
    // Reads what the filter needs of the register `rejestr` before a scan:
    // the bills not paid in full. Throws IoError or Notice.
    void przygotuj(const QString &rejestr);
    // Whether the record at `pozycja` is shown.
    bool pokazuje(qint64 pozycja, const TDokument &dokument) const;

private:
    QSet<qint64> m_niezaplacone;
};
