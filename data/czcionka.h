#pragma once

#include "data/short_string.h"

#include <QtEndian>

#include <cstddef>
#include <type_traits>

// A font settings file below "FONT\". The integers are little-endian on disk
// whatever the host.
struct TCzcionka
{
    enum Styl : unsigned char { Pogrubiona = 1, Pochylona = 2, Podkreslona = 4, Przekreslona = 8 };

    qint32_le kolor; // 0x00BBGGRR
    ShortString<60> czcionka;
    unsigned char wypelnienie1[3];
    qint32_le rozmiar; // points
    unsigned char styl;
    unsigned char wypelnienie2[3];
};

static_assert(std::is_trivially_copyable_v<TCzcionka>);
static_assert(sizeof(TCzcionka) == 76);
static_assert(offsetof(TCzcionka, czcionka) == 4);
static_assert(offsetof(TCzcionka, rozmiar) == 68);
static_assert(offsetof(TCzcionka, styl) == 72);
