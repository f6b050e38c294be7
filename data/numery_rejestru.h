#pragma once

#include "data/dokument.h"
#include "data/rejestr.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <map>

// Bill numbers as the register holds them. A number is told apart by its
// kind (ordinary or correcting), its extension and the number itself, where
// "06" and "6" are the same number.

// The number as it is compared: blanks around it dropped, and a number of
// digits alone without its leading zeros.
QString kluczNumeru(const QString &numer);

// A kind and an extension of numbers: "F/2026", "K/K/2026".
QString kluczRodzaju(bool korekta, const QString &rozszerzenie);

// Whether the record is a bill with a number: of one of the two kinds, and
// not the start of the pad.
bool maNumer(const TDokument &d);

// The record's number as numbers are told apart, its kind and extension
// with it; empty for a record with none.
QString numerWpisu(const TDokument &d);

// The numbers of one kind and extension in the register.
struct Numeracja
{
    // Numbers of digits alone, by kluczNumeru, as runs: the first of each
    // run to its last. A register numbered in turn holds a run a year.
    std::map<qint64, qint64> ciagi;
    QSet<QString> inne; // every other number, by kluczNumeru
    qint64 najwyzszy = 0; // the highest number they begin with, 0 for none

    bool zajety(const QString &numer) const;
    void dodaj(const QString &numer);
    bool operator==(const Numeracja &) const = default;
};

// The numbers of every kind and extension, by kluczRodzaju.
using Numeracje = QHash<QString, Numeracja>;

namespace rejestr {

// The numbers the register holds, with its lock held. They are kept beside
// it in "dokumenty_r.numery", as they were up to some record with the
// fingerprint of the records before it, and read from there on: a save
// reads what it must, whatever the register's length. Where the note is
// missing or unreadable, where the register no longer holds those records
// (another module of the suite changed them, a backup was restored) or a
// write landed late since (see zmiany_rejestru.h), the register is read
// whole. Nothing is written: zapiszNumery notes them after an append. Throws
// IoError.
Numeracje numery(const Lock &lock, const QString &path);

// After an append with the lock held: `numery` are the numbers the register
// holds now, to its end. Noted where it can be; a note that cannot be
// written leaves the one before, which the next save brings up to date.
void zapiszNumery(const Lock &lock, const QString &path, const Numeracje &numery);

// Before a change that may take a number out of the register (a delete, a
// save in place that changes a bill's number): the note goes, and the next
// save reads the register whole. Throws IoError or Notice (the lock lost).
void zapomnijNumery(const Lock &lock, const QString &path);

} // namespace rejestr
