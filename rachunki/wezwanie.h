#pragma once

#include "rachunki/arguments.h"
#include "rachunki/console.h"

#include <QStringList>

// "wezwanie --klient TEKST [--na-dzien RRRR-MM-DD] --pdf PLIK": a reminder to
// pay of the one buyer the text names, with its bills past their term, in a
// PDF file (printing: rachunki-druk).
int wezwanie(const QStringList &argumenty, Console &k);
