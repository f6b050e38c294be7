#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// CSV as spreadsheets write it (RFC 4180): fields in double quotes may hold
// separators, line breaks and doubled quotes.

struct CsvRow
{
    int line = 0; // the line of the file where the row begins, from 1
    QStringList fields;
};

// Reads UTF-8 text (a leading byte order mark is skipped). The separator is
// the first of ";", "," and tab found in the header row. Rows whose fields are
// all empty are left out. Invalid UTF-8 or an unclosed quote throws Notice.
std::vector<CsvRow> readCsv(const QByteArray &bytes);

// One row with ";" between fields, quoted where needed, ending in CRLF.
QString csvLine(const QStringList &pola);
