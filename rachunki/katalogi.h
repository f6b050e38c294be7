#pragma once

#include "rachunki/arguments.h"

#include <QString>

// The folders a command works on: the start folder (--katalog, else the
// current folder) and the data root it leads to, found as the programs find
// it but without creating the pointer file.
struct Katalogi
{
    QString start;
    QString dane;

    // A data file below the data root, named as the programs name it ("\Uslugi\...").
    QString plik(const QString &tekst) const;
    // The same below the start folder, where the windows look for lists,
    // templates and font settings.
    QString wStarcie(const QString &tekst) const;
    // A list named alone lies in "Uslugi" of the start folder, where the
    // window's list dialog opens; a path is taken as it is.
    QString lista(const QString &nazwa) const;
};

Katalogi katalogi(const Arguments &a);
