#pragma once

#include "data/dokument.h"

// Where the bill's table lies in the window's grid: below a row of captions
// and right of a column of line numbers ("Lp"). The bill's cell (kolumna,
// wiersz), counted from 0 as `tabela` counts them, is the grid's cell
// (wierszSiatki(wiersz), kolumnaSiatki(kolumna)); a line's number is its
// grid row.
namespace siatka {

constexpr int naglowki = 0; // the row of captions
constexpr int lp = 0; // the column of line numbers
constexpr int wiersze = TDokument::wiersze + 1;
constexpr int kolumny = TDokument::kolumny + 1;

constexpr int kolumnaSiatki(int kolumna)
{
    return kolumna + 1;
}

constexpr int wierszSiatki(int wiersz)
{
    return wiersz + 1;
}

// The bill's column of a grid column; -1 for the line numbers.
constexpr int kolumnaRachunku(int kolumnaSiatki)
{
    return kolumnaSiatki - 1;
}

} // namespace siatka
