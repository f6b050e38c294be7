/*
 * Reads the text cells of a bill's total column as doubles and adds them up, the record's kind
 * deciding which of its two tables count.
 */
#include "rachunek/core/naleznosc.h"

#include "rachunek/core/kwoty.h"

double sumaRazem(const TDokument::Tabela &tabela)
{
    double suma = 0;
    for (int r = 0; r < TDokument::wiersze; ++r)
        suma += readNumber(tabela[kolumna::razem][r].chars, tabela[kolumna::razem][r].size());
    return suma;
}

double zmianaKorekty(const TDokument &dokument)
{
    // With 80 in `tabela_k` and 100 in `tabela` the change is -20.
    double zmiana = sumaRazem(dokument.tabela_k);
    for (int r = 0; r < TDokument::wiersze; ++r)
        zmiana -= readNumber(dokument.tabela[kolumna::razem][r].chars, dokument.tabela[kolumna::razem][r].size());
    return zmiana;
}

double naleznosc(const TDokument &dokument)
{
    if (dokument.isZwykly())
        return sumaRazem(dokument.tabela);
    if (dokument.isKorekta())
        return zmianaKorekty(dokument);
    return 0;
}
