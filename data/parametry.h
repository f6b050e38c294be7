/*
 * Lays out three fixed-size records byte for byte, so that each can be read or written in one
 * piece as raw memory. A ShortString<N> takes N + 1 bytes here, and the assertions after each
 * struct stop the build when a changed capacity or an added field moves the layout. Two neighbours
 * of equal size can still trade places unnoticed, so field order must be kept by hand.
 */
#pragma once

#include "data/short_string.h"

#include <QString>

#include <cstddef>
#include <type_traits>

// "\ADMINI\rachunek.dat": the bill parameters.
struct TRachunekParam
{
    ShortString<40> miejscowosc;
    ShortString<10> numerator;
    ShortString<20> rozszerzenie;
    ShortString<10> numerator_k;
    ShortString<20> rozszerzenie_k;
    ShortString<40> napis;
    ShortString<40> podpis;
    ShortString<3> kopie;
    ShortString<80> stopka;
};

static_assert(std::is_trivially_copyable_v<TRachunekParam>);
// Each capacity plus one, without padding: 41 + 11 + 21 + 11 + 21 + 41 + 41 + 4 + 81 = 272.
static_assert(sizeof(TRachunekParam) == 272);
static_assert(offsetof(TRachunekParam, numerator) == 41);
static_assert(offsetof(TRachunekParam, numerator_k) == 73);
static_assert(offsetof(TRachunekParam, napis) == 105);
static_assert(offsetof(TRachunekParam, kopie) == 187);
static_assert(offsetof(TRachunekParam, stopka) == 191);

// "\ADMINI\info.dat": captions of the six extra client fields.
struct TInfoPola
{
    ShortString<10> info1;
    ShortString<10> info2;
    ShortString<10> info3;
    ShortString<10> info4;
    ShortString<10> info5;
    ShortString<10> info6;
};

static_assert(std::is_trivially_copyable_v<TInfoPola>);
static_assert(sizeof(TInfoPola) == 66);
static_assert(offsetof(TInfoPola, info6) == 55);

// "\ADMINI\firma.dat": the seller, filled outside these programs.
struct TFirma
{
    ShortString<50> sprzedawca1;
    ShortString<50> sprzedawca2;
    ShortString<50> sprzedawca3;
    ShortString<50> nip_sprzedawcy;
    ShortString<50> bank;
    ShortString<50> konto;
};

static_assert(std::is_trivially_copyable_v<TFirma>);
static_assert(sizeof(TFirma) == 306);
// Three fields of 51 bytes come before it: 3 * 51 = 153.
static_assert(offsetof(TFirma, nip_sprzedawcy) == 153);
static_assert(offsetof(TFirma, konto) == 255);
