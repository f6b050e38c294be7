#pragma once

#include "data/czcionka.h"
#include "data/parametry.h"

#include <QDate>
#include <QString>

// A data folder as a new office gets it: the four folders, and the bill
// parameters and print font that printing and numbering need from the first
// bill on.

// What the person creating the folder may give; empty texts stay empty.
struct NowyKatalogDanych
{
    QString miejscowosc;
    QString podpis;
    TFirma sprzedawca{}; // the seller's data, as the bill prints them
};

// True when `folder` already holds data: an "Admini" or "Uslugi" folder in
// any spelling of its case.
bool jestKatalogiemDanych(const QString &folder);

// Bill parameters of a new folder: one copy, numbering from 1, the year as
// extension ("K/<year>" for correcting bills); caption and footer empty.
TRachunekParam parametryNowegoFolderu(const NowyKatalogDanych &nowy, const QDate &dzisiaj);

// The print font of a new folder: a typeface the package installs, at a size
// whose smallest texts (two points less) still read well.
TCzcionka czcionkaNowegoFolderu();

// Makes what is missing of a data folder in `folder` (created too if needed):
// the folders, the bill parameters, the seller's data, an empty client list
// and service list of the kinds the bill window's list dialogs offer, and the
// print font file. Files already there are left as they are. Throws Notice or
// IoError.
void zalozKatalogDanych(const QString &folder, const NowyKatalogDanych &nowy, const QDate &dzisiaj);
