#pragma once

#include "data/siec.h"

#include <QString>

// Resolves the data root from the start folder through "\Admini\siec.dat",
// creating the pointer file when it is missing. Throws IoError.
QString UstalKatalogDanych(const QString &startFolder);

// The same data root without writing anything: a missing pointer file means
// the start folder, as it would once the programs had created it. Throws IoError.
QString OdczytajKatalogDanych(const QString &startFolder);

// The data root a pointer record names, for programs started in `startFolder`.
QString katalogWskazany(const TSiec &siec, const QString &startFolder);

// Points `siec` at `folder` as its local path; for a folder the field cannot hold
// (too long, or letters outside Windows-1250), which would send the programs to a cut
// or misspelt folder, the folder the programs start in is the root instead.
void wskazNa(TSiec &siec, const QString &folder);
