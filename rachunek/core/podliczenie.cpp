#include "podliczenie.h"

#include "kwoty.h"
#include "rejestr.h"

namespace {

bool wystepuje(const QString &tekst, const QString &w)
{
    return !tekst.isEmpty() && w.contains(tekst, Qt::CaseSensitive);
}

double sumaRazem(const TDokument::Tabela &tabela)
{
    double suma = 0;
    for (int r = 0; r < TDokument::wiersze; ++r)
        suma += readNumber(tabela[5][r].text());
    return suma;
}

} // namespace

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
        if (!wystepuje(rok, data) || (!dowolny && !wystepuje(klient, d.odbiorca1.text())))
            return;
        wynik.wybrano = true;
        const int miesiac = miesiacDaty(data);
        if (miesiac < 1 || miesiac > 12)
            return;
        double kwota = 0;
        if (d.isZwykly()) {
            kwota = sumaRazem(d.tabela);
        } else if (d.isKorekta()) {
            kwota = sumaRazem(d.tabela_k);
            for (int r = 0; r < TDokument::wiersze; ++r)
                kwota -= readNumber(d.tabela[5][r].text());
        }
        wynik.miesiace[miesiac - 1] += kwota;
    });
    return wynik;
}
