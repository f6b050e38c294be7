#pragma once

// The money format worked out in decimal, on the exact value of the amount:
// the reference the program's format must equal byte for byte. The rule is
// the one the bills have always been written by: the amount to 18
// significant digits but never fewer than the digits before the point (to the nearest, an
// exact half to the even digit, as the C library writes it; the digits
// counted from the decimal exponent the C library's log10 gives), then to
// cents, a half away from zero.

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

inline QString formatMoneyWzorcowy(double amount, int width)
{
    if (!std::isfinite(amount))
        return QString::fromLatin1(std::isnan(amount) ? "NAN"
                                       : amount < 0   ? "-INF"
                                                      : "INF")
            .rightJustified(width, u' ');
    // Every double is a whole number times a power of two, so its decimal
    // expansion ends: after at most 53 - (binary exponent) decimals, 1074
    // for the smallest. Before the point stand at most 309 digits.
    int binary = 0;
    std::frexp(amount, &binary);
    char printed[1500];
    const int length = std::snprintf(printed, sizeof printed, "%.*f", std::max(0, 53 - binary), std::fabs(amount));
    // The digits without the point (one more place in front for a carry);
    // `whole` of them before it.
    char digits[1500];
    char *const first = digits + 1;
    int count = 0;
    int whole = length;
    for (int i = 0; i < length; ++i) {
        if (printed[i] == '.')
            whole = i;
        else
            first[count++] = printed[i];
    }
    char *start = first;

    // Adds one at digit `at`, carrying; a carry out of the first digit adds one.
    const auto addOneAt = [&](int at) {
        for (int i = at; i >= 0; --i) {
            if (start[i] != '9') {
                ++start[i];
                return;
            }
            start[i] = '0';
        }
        *--start = '1';
        ++count;
        ++whole;
    };

    // 18 significant digits, the decimal exponent taken from the C
    // library's log10 (which near a power of ten says the power itself),
    // never fewer than the digits before the point, at most 340 decimals.
    const int exponent = amount == 0 ? 0 : int(std::floor(std::log10(std::fabs(amount))));
    const int cut = whole + std::clamp(17 - exponent, 0, 340);
    if (cut < count) {
        bool beyondHalf = false;
        for (int i = cut + 1; i < count && !beyondHalf; ++i)
            beyondHalf = start[i] != '0';
        const bool up = start[cut] > '5' || (start[cut] == '5' && (beyondHalf || (start[cut - 1] - '0') % 2 == 1));
        count = cut;
        if (up)
            addOneAt(cut - 1);
    }
    while (count < whole + 3)
        start[count++] = '0';
    const bool centUp = start[whole + 2] >= '5';
    count = whole + 2;
    if (centUp)
        addOneAt(count - 1);

    char text[1600];
    int n = 0;
    if (std::signbit(amount) && std::any_of(start, start + count, [](char c) { return c != '0'; }))
        text[n++] = '-';
    std::memcpy(text + n, start, size_t(whole));
    n += whole;
    text[n++] = '.';
    text[n++] = start[whole];
    text[n++] = start[whole + 1];
    return QString::fromLatin1(text, n).rightJustified(width, u' ');
}
