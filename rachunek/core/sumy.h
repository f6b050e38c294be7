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
};

struct WierszKwot
{
    QString ilosc;
    QString brutto;
};

Sumy policzSumy(const std::array<WierszKwot, 3> &wiersze);
