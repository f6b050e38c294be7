#pragma once

#include "data/dokument.h"
#include "rachunek/core/formularz.h"

#include <QString>

// Ordinary bills issued without the window, stored as "Zapisz rachunek"
// stores a new bill.

// The record of a new ordinary bill filled in `f` (number aside): quantity
// and price cells normalised and the line totals written as a save of the
// window leaves them.
TDokument nowyRachunek(Formularz f);

// Gives `d` the running number after the one in the bill parameters of the
// data folder, with their extension, appends it to the register and writes
// the number back, all under the parameters' lock, so that runs on several
// workstations never hand out one number twice. Returns its position.
// Throws IoError or Notice; a failure before the append stores nothing.
qint64 wystawRachunek(const QString &katalogDanych, TDokument &d);
