#pragma once

#include "data/short_string.h"

#include <QByteArrayView>
#include <QDate>

#include <cstddef>
#include <type_traits>

// The columns of a bill table, as `tabela` counts them.
namespace kolumna {
enum : int { nazwa, pkwiu, jm, ilosc, brutto, razem };
}

// One bill in the register "\Uslugi\dokumenty_r.dat", and the record of a
// template file.
struct TDokument
{
    static constexpr int kolumny = 6;
    static constexpr int wiersze = 3;
    using Tabela = ShortString<60>[kolumny][wiersze]; // column after column, as on disk

    ShortString<40> miejscowosc;
    ShortString<10> data_wystawienia;
    ShortString<10> numerator;
    ShortString<20> rozszerzenie;
    ShortString<80> odbiorca1;
    ShortString<80> odbiorca2;
    ShortString<80> odbiorca3;
    ShortString<80> odbiorca4;
    ShortString<20> nip_odbiorcy;
    ShortString<15> forma_zaplaty;
    ShortString<10> data_uslugi;
    ShortString<20> termin_zaplaty;
    ShortString<40> podpis;
    Tabela tabela;
    unsigned char rezerwa[252];
    Tabela tabela_k; // a correcting bill's table after correction
    unsigned char rezerwa_k[252];
    ShortString<1> rodzaj; // "F" ordinary, "K" correcting
    ShortString<30> dotyczy; // number/extension of the corrected bill

    bool isKorekta() const { return rodzaj.size() == 1 && rodzaj.chars[0] == 'K'; }
    bool isZwykly() const { return rodzaj.size() == 1 && rodzaj.chars[0] == 'F'; }
};

static_assert(std::is_trivially_copyable_v<TDokument>);
static_assert(sizeof(TDokument) == 3251);
static_assert(offsetof(TDokument, data_wystawienia) == 41);
static_assert(offsetof(TDokument, numerator) == 52);
static_assert(offsetof(TDokument, rozszerzenie) == 63);
static_assert(offsetof(TDokument, odbiorca1) == 84);
static_assert(offsetof(TDokument, nip_odbiorcy) == 408);
static_assert(offsetof(TDokument, forma_zaplaty) == 429);
static_assert(offsetof(TDokument, data_uslugi) == 445);
static_assert(offsetof(TDokument, termin_zaplaty) == 456);
static_assert(offsetof(TDokument, podpis) == 477);
static_assert(offsetof(TDokument, tabela) == 518);
static_assert(offsetof(TDokument, tabela[5][2]) == 1555);
static_assert(offsetof(TDokument, rezerwa) == 1616);
static_assert(offsetof(TDokument, tabela_k) == 1868);
static_assert(offsetof(TDokument, tabela_k[5][2]) == 2905);
static_assert(offsetof(TDokument, rezerwa_k) == 2966);
static_assert(offsetof(TDokument, rodzaj) == 3218);
static_assert(offsetof(TDokument, dotyczy) == 3220);

// The record a new register starts with, opening the pad of bills.
TDokument startOfPadRecord(const QDate &dzisiaj);
// True for such a record: a placeholder, not a bill.
bool isStartOfPad(const TDokument &dokument);
// The bill's number as it is shown and printed: "12/2026".
QString numerDokumentu(const TDokument &dokument);

// A field's bytes without the blanks around them, as QString::trimmed()
// takes them away.
QByteArrayView bajtyBezOdstepow(const char *bajty, int dlugosc);

// A date field stored as RRRR-MM-DD (blanks around it allowed), read from
// the record's bytes, as a scan of the register reads it of every bill;
// invalid for anything else.
QDate dataZRekordu(const char *bajty, int dlugosc);
template<int N>
QDate dataZRekordu(const ShortString<N> &pole)
{
    return dataZRekordu(pole.chars, pole.size());
}
