#pragma once

#include "data/dokument.h"

#include <QDate>
#include <QString>

#include <vector>

// The payments of bills, kept beside the register in "dokumenty_r.zaplaty":
// a file of this product's own (the suite's modules never read it, and the
// register stays byte for byte), one line of JSON a payment, changed as a
// whole under its own lock. A payment names its bill by kind, number,
// extension and issue date, so that a delete or a correction elsewhere
// moves no payment to another bill; one whose bill is gone is named by
// `rachunki sprawdz`. Payments are only ever added: a change puts back the
// payments this workstation wrote that another's late write replaced.

// Which bill a payment is for.
struct KluczRachunku
{
    QString rodzaj, numer, rozszerzenie, wystawiony;

    bool operator==(const KluczRachunku &) const = default;
    // "12/2026 z 2026-12-01", as the user is told.
    QString opis() const;
};
KluczRachunku kluczRachunku(const TDokument &dokument);
size_t qHash(const KluczRachunku &klucz, size_t seed = 0);

struct Zaplata
{
    QString id; // made when recorded: the workstation, the time, a random part
    KluczRachunku rachunek;
    QDate data;
    qint64 grosze = 0;
};

// "125.50" from 12550 grosze ("-40.00" below zero), as the payments file and
// the files for the tax office write an amount.
QString kwotaZGroszy(qint64 grosze);

namespace zaplaty {

// The file beside the register `rejestr`.
QString plik(const QString &rejestr);
// Every payment recorded, in the order recorded; none where there is no
// file. A line that is not a payment is skipped and counted in `uszkodzone`.
// Throws IoError.
std::vector<Zaplata> czytaj(const QString &rejestr, int *uszkodzone = nullptr);
// Records `zaplata` (given an id here), under the file's lock. Throws
// IoError or Notice; nothing is written then.
Zaplata dopisz(const QString &rejestr, Zaplata zaplata);
} // namespace zaplaty
