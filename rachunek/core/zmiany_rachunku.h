#pragma once

#include "data/dokument.h"
#include "data/rejestr.h"
#include "rachunek/core/formularz.h"

#include <QString>

// The changes of the register a bill goes through, made once below every
// front end (the window's controller, the command-line tool): the record a
// save stores, and the delete. Issuing is Wystawianie's.

// The record a save stores from the form `f` over `d` (a stored bill, the
// bill being corrected, or an empty record for a new bill): the form
// prepared as a save prepares it, its header and table, the kind, and for a
// correcting bill the number it corrects; a correcting bill's table before
// correction stays `d`'s.
TDokument rekordZFormularza(TDokument d, Formularz f, bool korekta, const QString &dotyczy, const QString &dzisiaj);

// Deletes the bill at `pozycja`, if the register still holds it as
// `pokazany`. The record opening the register is never deleted: Notice
// "Nie można usunąć ostatniego wpisu".
void usunRachunek(const QString &rejestr, qint64 pozycja, const TDokument &pokazany);

// Whether the register holds a bill that may be deleted.
bool moznaUsunac(const QString &rejestr);
