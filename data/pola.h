#pragma once

#include "data/czcionka.h"
#include "data/dokument.h"
#include "data/ewidencja.h"
#include "data/listy.h"
#include "data/parametry.h"
#include "data/siec.h"

#include <concepts>
#include <type_traits>

// The text fields of each record by the names they carry in the record, for
// whatever handles a record field by field without knowing its type: the
// command-line tool's options, its CSV and JSON columns, the file check.
// `R` is the record type, const or not; `v` is called with each name and field.

template<typename R, typename Record>
concept jest = std::same_as<std::remove_const_t<R>, Record>;

template<typename R, typename V>
    requires jest<R, TFirma>
void pola(R &f, V &&v)
{
    v("sprzedawca1", f.sprzedawca1);
    v("sprzedawca2", f.sprzedawca2);
    v("sprzedawca3", f.sprzedawca3);
    v("nip_sprzedawcy", f.nip_sprzedawcy);
    v("bank", f.bank);
    v("konto", f.konto);
}

template<typename R, typename V>
    requires jest<R, TRachunekParam>
void pola(R &p, V &&v)
{
    v("miejscowosc", p.miejscowosc);
    v("numerator", p.numerator);
    v("rozszerzenie", p.rozszerzenie);
    v("numerator_k", p.numerator_k);
    v("rozszerzenie_k", p.rozszerzenie_k);
    v("napis", p.napis);
    v("podpis", p.podpis);
    v("kopie", p.kopie);
    v("stopka", p.stopka);
}

template<typename R, typename V>
    requires jest<R, TInfoPola>
void pola(R &i, V &&v)
{
    v("info1", i.info1);
    v("info2", i.info2);
    v("info3", i.info3);
    v("info4", i.info4);
    v("info5", i.info5);
    v("info6", i.info6);
}

template<typename R, typename V>
    requires jest<R, TSiec>
void pola(R &s, V &&v)
{
    v("sciezka_lokalna", s.sciezka_lokalna);
    v("sciezka_sieciowa", s.sciezka_sieciowa);
}

template<typename R, typename V>
    requires jest<R, TEwidencja>
void pola(R &e, V &&v)
{
    v("folder", e.folder);
}

template<typename R, typename V>
    requires jest<R, TCzcionka>
void pola(R &c, V &&v)
{
    v("czcionka", c.czcionka);
}

// Every text field of a bill but its tables, in record order.
template<typename R, typename V>
void polaDokumentu(R &d, V &&v)
{
    v("miejscowosc", d.miejscowosc);
    v("data_wystawienia", d.data_wystawienia);
    v("numerator", d.numerator);
    v("rozszerzenie", d.rozszerzenie);
    v("odbiorca1", d.odbiorca1);
    v("odbiorca2", d.odbiorca2);
    v("odbiorca3", d.odbiorca3);
    v("odbiorca4", d.odbiorca4);
    v("nip_odbiorcy", d.nip_odbiorcy);
    v("forma_zaplaty", d.forma_zaplaty);
    v("data_uslugi", d.data_uslugi);
    v("termin_zaplaty", d.termin_zaplaty);
    v("podpis", d.podpis);
    v("rodzaj", d.rodzaj);
    v("dotyczy", d.dotyczy);
}

// The names of the six columns of a bill table (see `kolumna`).
inline constexpr const char *kolumnyTabeli[TDokument::kolumny] = {"nazwa", "pkwiu", "jm", "ilosc", "brutto", "razem"};

template<typename R, typename V>
void polaKlienta(R &k, int slot, V &&v)
{
    v("kod", k.kod[slot]);
    v("odbiorca1", k.odbiorca1[slot]);
    v("odbiorca2", k.odbiorca2[slot]);
    v("odbiorca3", k.odbiorca3[slot]);
    v("odbiorca4", k.odbiorca4[slot]);
    v("nip_odbiorcy", k.nip_odbiorcy[slot]);
}

template<typename R, typename V>
void polaUslugi(R &u, int slot, V &&v)
{
    v("kod", u.kod[slot]);
    v("nazwa", u.nazwa[slot]);
    v("pkwiu", u.pkwiu[slot]);
    v("jm", u.jm[slot]);
    v("pole5", u.pole5[slot]);
    v("brutto", u.brutto[slot]);
}
