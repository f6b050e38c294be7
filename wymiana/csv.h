#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// CSV as spreadsheets write it (RFC 4180): fields in double quotes may hold
// separators, line breaks and doubled quotes.

struct CsvRow
{
    int line = 0; // the line of the file where the row begins, from 1
    QStringList fields;
};

// What a file was read as: UTF-8 (with or without a byte order mark), or
// Windows-1250, which a Polish spreadsheet writes as "CSV".
enum class Encoding { Utf8, Windows1250 };
QString encodingName(Encoding encoding);

// Reads CSV text: UTF-8 when the bytes are valid UTF-8 (a leading byte order
// mark is skipped), else Windows-1250 when they are valid there; `encoding`
// tells which. A first line "sep=;" (or "sep=," or "sep=" and a tab), as a
// spreadsheet may write it, names the separator and is no row; otherwise the
// separator is the first of ";", "," and tab found in the header row. Empty
// fields at the end of the header, and those of a row beyond the header's
// columns, are left out, and so are rows whose fields are all empty. A file
// in UTF-16, bytes neither code page holds, or an unclosed quote, throw
// Notice.
std::vector<CsvRow> readCsv(const QByteArray &bytes, Encoding *encoding = nullptr);

// One row with ";" between fields, quoted where needed, ending in CRLF.
QString csvLine(const QStringList &fields);
// Whether a field holding `c` is quoted: a separator of any kind, a quote,
// a line break.
constexpr bool needsQuotes(char16_t c)
{
    return c == u';' || c == u'"' || c == u'\n' || c == u'\r' || c == u',' || c == u'\t';
}

// A text cell that a spreadsheet would take for a formula: its first
// character after any apostrophes is "=", "+", "-", "@", a tab or a carriage
// return. For a spreadsheet it is written with an apostrophe before it, which
// makes it text there; reading such a cell takes that one apostrophe off, so
// that every text comes back as it was written.
template<typename C>
constexpr bool looksLikeFormula(const C *text, qsizetype length)
{
    qsizetype i = 0;
    while (i < length && text[i] == C('\''))
        ++i;
    if (i == length)
        return false;
    const C c = text[i];
    return c == C('=') || c == C('+') || c == C('-') || c == C('@') || c == C('\t') || c == C('\r');
}
QString textForSpreadsheet(const QString &text);
QString textFromSpreadsheet(const QString &cell);

// The first control character of a text (a line break, a tab, NUL and the
// like) named for people, or an empty text when it has none.
QString controlCharacterName(const QString &text);

// A column name as people vary it: no case, no Polish letters, nothing but
// letters and digits ("Miejscowość" and "miejscowosc", "J.m." and "jm").
QString columnKey(const QString &header);

// A file for a spreadsheet: with a byte order mark, so that written as UTF-8
// its Polish letters show as they are.
QString forSpreadsheet(const QString &csv);
// An amount as a Polish spreadsheet reads a number: no padding, decimal
// comma (a text that has a comma already keeps its points as grouping).
// The bytes of a record's text (Windows-1250) into `out`, which holds as
// many; returns the length written.
qsizetype numberForSpreadsheet(const char *amount, qsizetype length, char *out);
QString numberForSpreadsheet(const QString &amount);
// A number as a person types it ("12,50", "1 250,00", "12.5") in the form the
// suite's modules read one (digits, "." as the decimal mark: "12.50",
// "1250.00", "12.5"); an empty text stays empty. Nothing when it is no number.
std::optional<QString> numberForModules(const QString &typed);
