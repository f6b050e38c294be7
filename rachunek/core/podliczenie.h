#pragma once

#include "data/dokument.h"

#include <QString>

#include <array>
#include <vector>

// Monthly totals of one year's bills, for every client or for one.
struct Podliczenie
{
    std::array<double, 12> miesiace{};
    bool wybrano = false; // at least one bill was selected
};

// `rok` must occur in the issue date and, unless `klient` is "Dowolny",
// `klient` in the first buyer line; both case-sensitive, and an empty text
// occurs nowhere. Ordinary bills count their "Razem" cells, correcting bills
// the change they make. A bill whose month is not 1 to 12 counts nowhere.
// Reads the register at `path` from the first record to the last; throws IoError.
Podliczenie Wylicz(const QString &path, const QString &rok, const QString &klient);
// The bills one month of such a summary totals, in the register's order.
std::vector<TDokument> rachunkiMiesiaca(const QString &path, const QString &rok, const QString &klient, int miesiac);

// True when `tekst` occurs in `w`, case-sensitive; an empty text occurs nowhere.
// This is how a year selects bills by their issue date.
bool wystepujeW(const QString &tekst, const QString &w);

// The month in characters 6 and 7 of an issue date, 0 when there is none.
int miesiacDaty(const QString &data);
