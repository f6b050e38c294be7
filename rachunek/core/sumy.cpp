/*
 * Multiplies each row's quantity by its price, adds up the unrounded products, and gives the total
 * as a number, as money text and in words.
 */
#include "rachunek/core/sumy.h"

#include "rachunek/core/kwoty.h"

Sumy policzSumy(const std::array<WierszKwot, 3> &wiersze)
{
    Sumy sumy;
    long double razem = 0.0L;
    for (std::size_t r = 0; r < wiersze.size(); ++r) {
        sumy.iloczyny[r] = readNumber(wiersze[r].ilosc) * readNumber(wiersze[r].brutto);
        razem += sumy.iloczyny[r];
        sumy.nieLiczby[r] = {!zaczynaSieLiczba(wiersze[r].ilosc), !zaczynaSieLiczba(wiersze[r].brutto)};
    }
    sumy.razem = static_cast<double>(razem);
    sumy.razem_tekst = formatMoney(sumy.razem, 12);
    sumy.slownie = KwotaSlownie(sumy.razem);
    return sumy;
}
