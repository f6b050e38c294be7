#pragma once

#include <QString>

// Resolves the data root from the start folder through "\Admini\siec.dat",
// creating the pointer file when it is missing. Throws IoError.
QString UstalKatalogDanych(const QString &startFolder);

// The same data root without writing anything: a missing pointer file means
// the start folder, as it would once the programs had created it. Throws IoError.
QString OdczytajKatalogDanych(const QString &startFolder);
