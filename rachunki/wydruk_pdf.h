#pragma once

#include "rachunek/core/wydruk.h"
#include "rachunki/katalogi.h"

// A stored bill printed into the PDF file `cel`, with the data folder's
// parameters, seller and print font; made aside and put in place whole.
// Returns what was printed. Throws Notice.
DaneWydruku zapiszWydrukPdf(const Katalogi &kat, const TDokument &dokument, const QString &cel);
