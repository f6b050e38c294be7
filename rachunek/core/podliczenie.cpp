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

namespace {

// Runs `each` for the bills of the summary: `rok` in the issue date, `klient`
// (unless "Dowolny") in the first buyer line; with the month of their date.
template<typename Each>
void wybrane(const QString &path, const QString &rok, const QString &klient, Each &&each)
{
    const bool dowolny = klient == u"Dowolny";
    rejestr::czytajWszystkie(path, [&](qint64, const TDokument &d) {
        // The issue date first: most records fall at it, and nothing else of
        // them is decoded.
        const QString data = d.data_wystawienia.text();
        if (!wystepujeW(rok, data) || (!dowolny && !wystepujeW(klient, d.odbiorca1.text())))
            return;
        each(d, miesiacDaty(data));
    });
}

} // namespace

Podliczenie Wylicz(const QString &path, const QString &rok, const QString &klient)
{
    Podliczenie wynik;
    wybrane(path, rok, klient, [&](const TDokument &d, int miesiac) {
        wynik.wybrano = true;
        if (miesiac < 1 || miesiac > 12)
            return;
        wynik.miesiace[miesiac - 1] += naleznosc(d);
    });
    return wynik;
}

std::vector<TDokument> rachunkiMiesiaca(const QString &path, const QString &rok, const QString &klient, int miesiac)
{
    std::vector<TDokument> rachunki;
    wybrane(path, rok, klient, [&](const TDokument &d, int m) {
        if (m == miesiac)
            rachunki.push_back(d);
    });
    return rachunki;
}
