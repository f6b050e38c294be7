#pragma once

#include "data/short_string.h"

#include <QString>

#include <memory>
#include <type_traits>

// A client list ("\Uslugi\klienci.dat" or a .kli file): one record holding
// 5001 slots, stored field by field. A slot is in use when odbiorca1 is set.
struct TKlienci
{
    static constexpr int slots = 5001;

    ShortString<5> kod[slots];
    ShortString<80> odbiorca1[slots];
    ShortString<80> odbiorca2[slots];
    ShortString<80> odbiorca3[slots];
    ShortString<80> odbiorca4[slots];
    ShortString<20> nip_odbiorcy[slots];
    unsigned char reszta[slots * 347]; // the client base's own data
};

static_assert(std::is_trivially_copyable_v<TKlienci>);
static_assert(sizeof(TKlienci) == 3490698);
static_assert(offsetof(TKlienci, odbiorca1) == 30006);
static_assert(offsetof(TKlienci, odbiorca2) == 435087);
static_assert(offsetof(TKlienci, odbiorca3) == 840168);
static_assert(offsetof(TKlienci, odbiorca4) == 1245249);
static_assert(offsetof(TKlienci, nip_odbiorcy) == 1650330);
static_assert(offsetof(TKlienci, reszta) == 1755351);

// A service list ("\Uslugi\uslugi.dat" or a .usl file): 201 slots, stored
// field by field. A slot is in use when nazwa is set.
struct TUslugi
{
    static constexpr int slots = 201;

    ShortString<3> kod[slots];
    ShortString<100> nazwa[slots];
    ShortString<30> pkwiu[slots];
    ShortString<20> jm[slots];
    ShortString<5> pole5[slots];
    ShortString<20> brutto[slots];
};

static_assert(std::is_trivially_copyable_v<TUslugi>);
static_assert(sizeof(TUslugi) == 36984);
static_assert(offsetof(TUslugi, nazwa) == 804);
static_assert(offsetof(TUslugi, pkwiu) == 21105);
static_assert(offsetof(TUslugi, jm) == 27336);
static_assert(offsetof(TUslugi, pole5) == 31557);
static_assert(offsetof(TUslugi, brutto) == 32763);

// New lists have every code set (01..09, 10, 11 ...) and nothing else.
std::unique_ptr<TKlienci> nowaListaKlientow();
std::unique_ptr<TUslugi> nowaListaUslug();
// A new list where there is none (a folder of that name makes it fail);
// true if it made one. The new list is built only then: it is megabytes.
bool UtworzListeKlientow(const QString &path);
bool UtworzListeUslug(const QString &path);

// Read the first record of the file. On failure nothing is returned, so a
// partly read list is never used.
std::unique_ptr<TKlienci> CzytajListeKlientow(const QString &path);
std::unique_ptr<TUslugi> CzytajListeUslug(const QString &path);
