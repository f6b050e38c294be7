#pragma once

#include "data/dokument.h"

#include <QByteArray>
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

// The same test on a record's bytes: the text is put into Windows-1250 once,
// and a text with a character the code page cannot hold occurs nowhere, as it
// occurs in no text read from a record.
class SzukanyTekst
{
public:
    explicit SzukanyTekst(const QString &tekst);
    bool wystepujeW(const char *bajty, qsizetype dlugosc) const;
    template<int N>
    bool wystepujeW(const ShortString<N> &pole) const
    {
        return wystepujeW(pole.chars, pole.size());
    }

private:
    QByteArray m_bajty; // empty for a text that occurs nowhere
};

// The month in characters 6 and 7 of an issue date, 0 when there is none.
int miesiacDaty(const QString &data);
int miesiacDaty(const ShortString<10> &data);
