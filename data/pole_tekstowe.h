#pragma once

#include "data/short_string.h"

#include <QString>

// What storing `tekst` in a text field of `pojemnosc` characters would change,
// in words ("ma 95 znaków, a pole mieści 80"); empty when it fits as it is.
QString strataPola(const QString &tekst, int pojemnosc);
// The same as a person typing it is told ("Tekst się nie mieści: …."), or empty.
QString powodNiedopasowania(const QString &tekst, int pojemnosc);

// Stores `tekst` in the field when it fits; otherwise, if `przytnij`, stores
// it cut (characters the code page lacks become "?") and returns the loss as
// a warning, else leaves the field and returns the loss as the error. The
// returned text names the field: "pole nazwa ma 95 znaków...".
template<int N>
QString wpiszPole(ShortString<N> &pole, const char *nazwa, const QString &tekst, bool przytnij, bool &blad)
{
    const QString strata = strataPola(tekst, N);
    blad = !strata.isEmpty() && !przytnij;
    if (!blad)
        pole.setText(tekst);
    return strata.isEmpty() ? QString() : u"pole " + QString::fromLatin1(nazwa) + u' ' + strata;
}
