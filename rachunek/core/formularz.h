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
