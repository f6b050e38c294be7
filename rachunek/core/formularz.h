#pragma once

#include "data/dokument.h"
#include "data/listy.h"

#include <QDate>
#include <QString>

#include <array>

// The bill's fields as the window shows them, without the window: what the
// user types, and what a command puts there.
struct Formularz
{
    QString miejscowosc, data_wystawienia, numerator, rozszerzenie;
    QString odbiorca1, odbiorca2, odbiorca3, odbiorca4, nip_odbiorcy;
    QString podpis, forma_zaplaty, data_uslugi, termin_zaplaty;
    // The grid's cells of columns 1 to 6 and rows 1 to 3, column after
    // column as a record stores them.
    std::array<std::array<QString, TDokument::wiersze>, TDokument::kolumny> tabela;

    bool operator==(const Formularz &) const = default;

    void ustawTabele(const TDokument::Tabela &komorki);
    // Each cell cut to its 60 characters.
    void zapiszTabele(TDokument::Tabela &komorki) const;
};

// The form's header fields, each with the name of the record field it is
// stored in.
template<typename F, typename V>
void polaNaglowka(F &f, V &&v)
{
    v("miejscowosc", f.miejscowosc);
    v("data_wystawienia", f.data_wystawienia);
    v("numerator", f.numerator);
    v("rozszerzenie", f.rozszerzenie);
    v("odbiorca1", f.odbiorca1);
    v("odbiorca2", f.odbiorca2);
    v("odbiorca3", f.odbiorca3);
    v("odbiorca4", f.odbiorca4);
    v("nip_odbiorcy", f.nip_odbiorcy);
    v("podpis", f.podpis);
    v("forma_zaplaty", f.forma_zaplaty);
    v("data_uslugi", f.data_uslugi);
    v("termin_zaplaty", f.termin_zaplaty);
}

// Calls `v(nazwa, tekst, pole)` for each header field of the form with the
// field of the same name of a record (a bill, a client list's slot), whose
// fields `polaRekordu(visitor)` visits.
template<typename F, typename PolaRekordu, typename V>
void zPolamiRekordu(F &f, PolaRekordu &&polaRekordu, V &&v)
{
    polaRekordu([&](const char *nazwa, auto &pole) {
        polaNaglowka(f, [&](const char *naglowek, auto &tekst) {
            if (qstrcmp(naglowek, nazwa) == 0)
                v(nazwa, tekst, pole);
        });
    });
}

// The window's fields into a record, as a save puts them there: the header,
// `dotyczy`, the kind (K for a correction, else F) and the grid into the
// table of that kind.
void formularzDoDokumentu(const Formularz &f, const QString &dotyczy, bool korekta, TDokument &d);

// The header of a stored record as the window shows it, with its table as
// the grid: `tabela_k` for a correcting bill, `tabela` for any other.
Formularz formularzZapisanego(const TDokument &dokument);

// The buyer of entry `slot` of a client list, as taking a client fills it in.
void wpiszNabywce(Formularz &f, const TKlienci &lista, int slot);

// A date as the form shows it: YYYY-MM-DD, month and day with two digits.
QString tekstDaty(const QDate &data);
