#pragma once

#include "data/dokument.h"
#include "data/parametry.h"

#include <QString>

// What the bill window remembers between commands.
struct StanOkna
{
    QString katalog_danych; // the data root
    QString dzisiaj; // the start-up date, YYYY-MM-DD; never recomputed
    bool nowy_dokument = false; // the bill shown is not stored yet
    bool tryb_korekty = false; // the bill shown is a correcting bill
    bool mozna_zapisac = true;
    bool mozna_usunac = true;
    qint64 pozycja_dokumentu = 0; // position of the bill shown, from 1
    int liczba_kopii = 0;
    TDokument dokument{}; // the current record
    TRachunekParam parametry{};
    TFirma firma{};
    QString razem_tekst; // the bill total as last formatted, width 12
};
