#pragma once

#include "data/short_string.h"

#include <QString>

#include <type_traits>

// "\Admini\ewidencja.dat": the folder of the sales register program.
struct TEwidencja
{
    ShortString<250> folder;
};

static_assert(std::is_trivially_copyable_v<TEwidencja>);
static_assert(sizeof(TEwidencja) == 251);
