#pragma once

#include "rachunek/core/slownie.h"

#include <QString>

#include <array>

// The totals of a bill table, recomputed from the cells on every refresh.
struct Sumy
{
    std::array<double, 3> iloczyny{}; // quantity times price, per row
    double razem = 0.0;
    QString razem_tekst; // money format of width 12
    KwotaSlowami slownie;
    // Per row: the quantity, the price holds something that is not a number
    // and counts as 0.
    std::array<std::array<bool, 2>, 3> nieLiczby{};
};

struct WierszKwot
{
    QString ilosc;
    QString brutto;
};

Sumy policzSumy(const std::array<WierszKwot, 3> &wiersze);
