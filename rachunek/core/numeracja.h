#pragma once

#include "data/dokument.h"
#include "data/rejestr.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// Bill numbers as the register holds them. A number is told apart by its
// kind (ordinary or correcting), its extension and the number itself, where
// "06" and "6" are the same number.

// The number as it is compared: blanks around it dropped, and a number of
// digits alone without its leading zeros.
QString kluczNumeru(const QString &numer);

// The numbers of one kind and extension in the register.
struct Numeracja
{
    QSet<QString> uzyte; // by kluczNumeru
    qint64 najwyzszy = 0; // the highest number they begin with, 0 for none

    bool zajety(const QString &numer) const { return uzyte.contains(kluczNumeru(numer)); }
    void dodaj(const QString &numer);
};

// A new calendar year for an extension that names an earlier one than
// `dzisiaj`'s: "2027" for "2026", "K/2027" for the "K/2026" of correcting
// bills. Empty for any other extension, which stays as it is.
QString rozszerzenieNowegoRoku(const QString &rozszerzenie, bool korekta, const QDate &dzisiaj);

// Reads the whole register at `plik`, under its lock.
Numeracja numeracja(const rejestr::Lock &lock, const QString &plik, bool korekta, const QString &rozszerzenie);

// A number stored more than once for the same kind and extension.
struct PowtorzonyNumer
{
    bool korekta = false;
    QString numer; // as shown: "6/2026"
    std::vector<qint64> pozycje;
};

// What the whole register holds, for a check: every number stored twice or
// more, and the highest number of each kind and extension.
struct PrzegladNumerow
{
    std::vector<PowtorzonyNumer> powtorzone;
    QHash<QString, qint64> najwyzsze; // by kind ("F"/"K") and extension, as klucz() makes it

    static QString klucz(bool korekta, const QString &rozszerzenie);
    qint64 najwyzszy(bool korekta, const QString &rozszerzenie) const
    {
        return najwyzsze.value(klucz(korekta, rozszerzenie));
    }
};

// `czytaj` calls its argument for every record with its position.
PrzegladNumerow
przejrzyjNumery(const std::function<void(const std::function<void(qint64, const TDokument &)> &)> &czytaj);
