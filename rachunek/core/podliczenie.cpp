#include "rachunek/core/podliczenie.h"

#include "data/rejestr.h"
#include "rachunek/core/naleznosc.h"

bool wystepujeW(const QString &tekst, const QString &w)
{
    return !tekst.isEmpty() && w.contains(tekst, Qt::CaseSensitive);
}

int miesiacDaty(const QString &data)
{
    const QString znaki = data.mid(5, 2);
    qsizetype i = 0;
    while (i < znaki.size() && znaki[i] == u' ')
        ++i;
    int miesiac = 0;
    for (; i < znaki.size() && znaki[i] >= u'0' && znaki[i] <= u'9'; ++i)
        miesiac = miesiac * 10 + (znaki[i].unicode() - u'0');
    return miesiac;
}

Podliczenie Wylicz(const QString &path, const QString &rok, const QString &klient)
{
    Podliczenie wynik;
    const bool dowolny = klient == u"Dowolny";
    rejestr::czytajWszystkie(path, [&](qint64, const TDokument &d) {
        // The issue date first: most records fall at it, and nothing else of
        // them is decoded.
        const QString data = d.data_wystawienia.text();
        if (!wystepujeW(rok, data) || (!dowolny && !wystepujeW(klient, d.odbiorca1.text())))
            return;
        wynik.wybrano = true;
        const int miesiac = miesiacDaty(data);
        if (miesiac < 1 || miesiac > 12)
            return;
        wynik.miesiace[miesiac - 1] += naleznosc(d);
    });
    return wynik;
}
