#pragma once

#include "data/dokument.h"
#include "rachunki/arguments.h"
#include "rachunki/katalogi.h"

#include <QtGlobal>

// A stored bill a command names, and where the register holds it.
struct WskazanyRachunek
{
    qint64 pozycja = 0;
    TDokument dokument{};
};

// The bill a command names: by its position (the first word, as `lista`
// numbers them) or by --numer. A position out of the register, the record
// opening it, a number no bill or several bills carry are refused with
// Notice, the last with the positions to choose from.
WskazanyRachunek wskazanyRachunek(const Arguments &a, const Katalogi &kat);
