/*
 * Moves a bill's text between the form, a stored record and a client list. Header fields are
 * paired by name through zPolamiRekordu, grid cells by column and row.
 */
#include "rachunek/core/formularz.h"

#include "data/pola.h"

void Formularz::ustawTabele(const TDokument::Tabela &komorki)
{
    for (int c = 0; c < TDokument::kolumny; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r)
            tabela[c][r] = komorki[c][r].text();
    }
}

void Formularz::zapiszTabele(TDokument::Tabela &komorki) const
{
    for (int c = 0; c < TDokument::kolumny; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r)
            komorki[c][r].setText(tabela[c][r]);
    }
}

void formularzDoDokumentu(const Formularz &f, const QString &dotyczy, bool korekta, TDokument &d)
{
    // Sets only fields that have a namesake in the form. The table of the other kind is not
    // touched either, so a correction keeps the original lines `d` holds in `tabela`.
    zPolamiRekordu(
        f, [&](auto &&v) { polaDokumentu(d, v); },
        [](const char *, const QString &tekst, auto &pole) { pole.setText(tekst); });
    d.dotyczy.setText(dotyczy);
    d.rodzaj.setText(korekta ? QStringLiteral("K") : QStringLiteral("F"));
    f.zapiszTabele(korekta ? d.tabela_k : d.tabela);
}

Formularz formularzZapisanego(const TDokument &d)
{
    Formularz f;
    zPolamiRekordu(
        f, [&](auto &&v) { polaDokumentu(d, v); },
        [](const char *, QString &tekst, const auto &pole) { tekst = pole.text(); });
    f.ustawTabele(d.isKorekta() ? d.tabela_k : d.tabela);
    return f;
}

void wpiszNabywce(Formularz &f, const TKlienci &k, int slot)
{
    // A field that is empty in the list also clears the form's.
    zPolamiRekordu(
        f, [&](auto &&v) { polaKlienta(k, slot, v); },
        [](const char *, QString &tekst, const auto &pole) { tekst = pole.text(); });
}

QString tekstDaty(const QDate &data)
{
    // An invalid date has year, month and day 0 and gives "00-00-00", not an empty text.
    return QString::number(data.year()).rightJustified(2, u'0') + u'-'
        + QString::number(data.month()).rightJustified(2, u'0') + u'-'
        + QString::number(data.day()).rightJustified(2, u'0');
}
