#pragma once

// The bills "wystaw" issues from the rows of a CSV file: where each column
// goes, what a row asks for, and what would stop a bill.

#include "data/listy.h"
#include "rachunek/core/formularz.h"
#include "wymiana/csv.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// A bill to issue and where it came from ("Wiersz 3", "Klient 04"), with
// what --od-wiersza or --od-klienta takes to start a run there ("3", "04").
struct DoWystawienia
{
    QString skad;
    QString znacznik;
    Formularz formularz;
};

// Where a column goes: a header field, a cell of a table row, or a code to
// look up in a list.
struct Cel
{
    QString Formularz::*pole = nullptr;
    int kolumna = -1; // of the table
    int wiersz = 0;
    bool kodKlienta = false;
    bool kodUslugi = false;
    const char *data = nullptr; // a date field: its name in messages
};

// The columns a file may have, by their names as people vary them.
QHash<QString, Cel> kolumnyRachunku();

// What a row of the file asks for. Problems are added to `problemy`.
Formularz zWiersza(const CsvRow &w, const std::vector<Cel> &kolumny, const TKlienci *klienci, const TUslugi *uslugi,
                   QStringList &problemy);

// Everything that would stop the bill or change what it says when stored,
// added to `problemy`.
void sprawdzRachunek(const DoWystawienia &b, QStringList &problemy);
