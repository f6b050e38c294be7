/*
 * Lays out a fixed 403-byte record of one mode byte and two 200-character paths, with assertions
 * that stop the build if the layout shifts.
 */
#pragma once

#include "data/short_string.h"

#include <cstddef>
#include <type_traits>

// "\Admini\siec.dat": where the data root lies.
struct TSiec
{
    enum Tryb : unsigned char { Lokalna = 1, Sieciowa = 2 };

    unsigned char tryb;
    ShortString<200> sciezka_lokalna;
    ShortString<200> sciezka_sieciowa;
};

static_assert(std::is_trivially_copyable_v<TSiec>);
static_assert(sizeof(TSiec) == 403);
static_assert(offsetof(TSiec, sciezka_lokalna) == 1);
static_assert(offsetof(TSiec, sciezka_sieciowa) == 202);
