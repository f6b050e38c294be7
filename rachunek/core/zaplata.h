#pragma once

#include "data/dokument.h"
#include "rachunek/core/stan_zaplat.h"

#include <QDate>
#include <QString>

// Recording a payment of a bill, the one way the register window and the
// command-line tool both do it.

struct ZapisanaZaplata
{
    StanRachunku rachunek; // the bill, this payment counted
    Zaplata zaplata;

    // "Zapisano zapłatę … Zapłacono … z …; rachunek jest zapłacony."
    QString opis() const;
};

// What is due and paid of the ordinary bill `dokument` at `pozycja`, before
// a payment of it: throws Notice as zaplac() would refuse one, an amount
// given (`zKwota`) or not.
StanRachunku doZaplaty(const QString &rejestr, qint64 pozycja, const TDokument &dokument, bool zKwota);

// Records that `grosze` of the ordinary bill `dokument` at `pozycja` were
// paid on `data`; with 0, what is left to pay. Throws Notice for a
// correcting bill, a bill paid in cash, one paid in full already (unless an
// amount is given), or a register that no longer holds that bill there;
// IoError or Notice where the files cannot be read or written.
ZapisanaZaplata zaplac(const QString &rejestr, qint64 pozycja, const TDokument &dokument, const QDate &data,
                       qint64 grosze);

// An amount above zero as the user types it ("125", "125,50", "125.50",
// "1 250,50") in grosze. Throws Notice for anything else.
qint64 kwotaZaplaty(const QString &tekst);
