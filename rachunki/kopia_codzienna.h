#pragma once

#include "rachunki/console.h"
#include "rachunki/katalogi.h"

#include <QString>

// The whole data folder as one archive in `cel`, made under the register's
// lock and read back; its path. `ilePlikow` and `ileRachunkow`, where given,
// get the number of files and folders in it and of bills in its register.
// Throws Notice or IoError.
QString zapiszKopie(const Katalogi &kat, const QString &cel, qint64 *ilePlikow = nullptr,
                    qint64 *ileRachunkow = nullptr);

// "kopia --automatyczna": the day's backup of the data folder (see
// kopie::codziennaWTle), unless one was made today or is being made, and
// the older ones not kept removed. `cel` given becomes the folder of the
// backups from now on.
int kopiaCodzienna(const Katalogi &kat, const QString &cel, Console &k);
