#pragma once

#include <QString>

#include <optional>

// A cell of the bill table as a number: the number its beginning forms, with a
// point or a comma between digits as the decimal point ("12,50" is 12.5,
// "1.25 zł" 1.25, "abc" and "" 0), and digit grouping read as people write
// it ("1 250,00" and "1.234,56" are 1250 and 1234.56).
double readNumber(const QString &text);
// The same for a text in Windows-1250 as a record holds it.
double readNumber(const char *bajty, qsizetype dlugosc);
// False for a text that holds something but no number at its beginning
// ("abc", "x12"): such a cell counts as 0 and is shown so.
bool zaczynaSieLiczba(const QString &text);
// A cell that is wholly a number as people write one, plain or Polish:
// digits with a point or a comma before the decimals ("12.50", "12,50"),
// groups of three digits apart by a blank or a no-break space ("1 250,00"),
// a minus before, blanks around. Its value is what readNumber reads; none
// for anything else ("12 50", "1/2", "1e3", "12 zł", "") and for a number
// too big for a double.
std::optional<double> liczbaKomorki(const QString &text);

// An amount with two decimals, halves away from zero, padded on the left with
// blanks to `width` characters (never cut): formatMoney(25, 9) is "    25.00".
QString formatMoney(double amount, int width);
// An amount in grosze as the tool and a reminder say it: "125.50 zł".
QString zlote(qint64 grosze);
// The same into `out` as ASCII, which must hold max(width, 400) bytes;
// returns the position after the last byte.
char *formatMoney(double amount, int width, char *out);

// A quantity or price cell as a saved bill keeps it: a non-zero number with
// two decimals padded to `width` ("2" is "   2.00" at 7); anything that reads
// as zero stays as typed.
QString normalizujKomorke(const QString &text, int width);
