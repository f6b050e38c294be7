#pragma once

#include "data/dokument.h"

#include <QDate>
#include <QString>

// A bill sent by e-mail: its PDF file attached to a new message in the mail
// program the desktop has set up, through the desktop's standard command
// (xdg-email); the person sends it from there.

// "Rachunek nr 12/2026", "Rachunek korygujący nr 1/K/2026".
QString tematRachunku(const TDokument &dokument);
// The first e-mail address among the buyer's lines, or empty.
QString adresNabywcy(const TDokument &dokument);
// Where the PDF file of a bill to be sent is made: named as the print dialog
// proposes, in "Rachunki do wysłania" in the user's documents, where they
// find it again.
QString plikDoWyslania(const TDokument &dokument);
// The same for a reminder to pay to `nabywca` on `dzien`.
QString plikWezwaniaDoWyslania(const QString &nabywca, const QDate &dzien);
// Opens a new message with `zalacznik` attached, `temat` and the recipient
// `adres` (may be empty). Empty when the mail program took it; otherwise why
// not, in Polish.
QString otworzWiadomosc(const QString &zalacznik, const QString &temat, const QString &adres);
