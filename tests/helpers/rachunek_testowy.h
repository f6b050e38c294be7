#pragma once

#include "data/dokument.h"

// A bill made from its number alone, as the test helpers write them, so that a
// record mixed from two writes or torn shows.
inline TDokument rachunekZNumeru(const QString &numer)
{
    TDokument d{};
    d.numerator.setText(numer);
    d.odbiorca1.setText(QStringLiteral("Klient ") + numer);
    d.podpis.setText(QStringLiteral("Podpis ") + numer);
    d.tabela[0][0].setText(QStringLiteral("Usługa ") + numer);
    d.rodzaj.setText(QStringLiteral("F"));
    return d;
}

inline bool zgodnyZNumerem(const TDokument &d)
{
    const QString n = d.numerator.text();
    return d.odbiorca1.text() == u"Klient " + n && d.podpis.text() == u"Podpis " + n
        && d.tabela[0][0].text() == u"Usługa " + n && d.rodzaj.text() == u"F";
}
