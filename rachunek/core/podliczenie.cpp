#include "rachunek/core/podliczenie.h"

#include "data/rejestr.h"
#include "rachunek/core/naleznosc.h"

#include <string_view>

bool wystepujeW(const QString &tekst, const QString &w)
{
    return !tekst.isEmpty() && w.contains(tekst, Qt::CaseSensitive);
}

SzukanyTekst::SzukanyTekst(const QString &tekst)
    : m_bajty(fitsWindows1250(tekst) ? toWindows1250(tekst) : QByteArray())
{}

bool SzukanyTekst::wystepujeW(const char *bajty, qsizetype dlugosc) const
{
    return !m_bajty.isEmpty()
        && std::string_view(bajty, std::size_t(dlugosc)).find(std::string_view(m_bajty.constData(), m_bajty.size()))
        != std::string_view::npos;
}

namespace {

// Characters 6 and 7 of a date: blanks before the digits, the digits read
// up to anything else.
template<typename C>
int miesiac(const C *znaki, qsizetype dlugosc)
{
    qsizetype i = 5;
    const qsizetype koniec = std::min<qsizetype>(dlugosc, 7);
    while (i < koniec && znaki[i] == C(' '))
        ++i;
    int m = 0;
    for (; i < koniec && znaki[i] >= C('0') && znaki[i] <= C('9'); ++i)
        m = m * 10 + int(znaki[i] - C('0'));
    return m;
}

// Runs `each` for the bills of the summary: `rok` in the issue date, `klient`
// (unless "Dowolny") in the first buyer line; with the month of their date.
// Only those cells of a record are looked at, on its bytes.
template<typename Each>
void wybrane(const QString &path, const QString &rok, const QString &klient, Each &&each)
{
    const bool dowolny = klient == u"Dowolny";
    const SzukanyTekst wRoku(rok), uKlienta(klient);
    rejestr::czytajBlokami(path, [&](qint64, const TDokument *dokumenty, qint64 ile) {
        for (const TDokument *d = dokumenty; d != dokumenty + ile; ++d) {
            if (wRoku.wystepujeW(d->data_wystawienia) && (dowolny || uKlienta.wystepujeW(d->odbiorca1)))
                each(*d, miesiacDaty(d->data_wystawienia));
        }
    });
}

} // namespace

int miesiacDaty(const QString &data)
{
    return miesiac(reinterpret_cast<const char16_t *>(data.constData()), data.size());
}

int miesiacDaty(const ShortString<10> &data)
{
    return miesiac(data.chars, data.size());
}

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
