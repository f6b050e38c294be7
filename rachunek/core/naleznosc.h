#pragma once

#include "data/dokument.h"

// The amounts of a stored bill, read from its "Razem" cells by the number
// reading rule.

// The three "Razem" cells of a table added up.
double sumaRazem(const TDokument::Tabela &tabela);
// What a correcting bill changes: the three cells of `tabela_k` added up, then
// the three cells of `tabela` taken away one by one.
double zmianaKorekty(const TDokument &dokument);
// The amount due: the total of an ordinary bill, the change of a correcting
// one, 0 for a record of any other kind.
double naleznosc(const TDokument &dokument);
