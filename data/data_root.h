#pragma once

#include <QString>

// Resolves the data root from the start folder through "\Admini\siec.dat",
// creating the pointer file when it is missing. Throws IoError.
QString UstalKatalogDanych(const QString &startFolder);
