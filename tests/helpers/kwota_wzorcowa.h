#pragma once

// The money format worked out in decimal, on the exact value of the amount:
// the reference the program's format must equal byte for byte. The rule is
// the one the bills have always been written by: the amount to 18
// significant digits but never fewer than its whole part (to the nearest, an
// exact half to the even digit, as the C library writes it), then to cents,
// a half away from zero.

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

inline QString formatMoneyWzorcowy(double amount, int width)
{
    if (!std::isfinite(amount))
        return QString::fromLatin1(std::isnan(amount) ? "NAN" : amount < 0 ? "-INF" : "INF").rightJustified(width, u' ');
    // Every double is a whole number times a power of two, so its decimal
    // expansion ends: after at most 53 - (binary exponent) decimals.
    int binary = 0;
    std::frexp(amount, &binary);
    const int exact = std::max(0, 53 - binary);
    std::string printed(std::size_t(exact) + 400, '\0');
    printed.resize(std::size_t(std::snprintf(printed.data(), printed.size(), "%.*f", exact, std::fabs(amount))));
    const std::size_t point = printed.find('.');
    // The digits without the point; `whole` of them before it.
    std::string digits = point == std::string::npos ? printed : printed.substr(0, point) + printed.substr(point + 1);
    std::size_t whole = point == std::string::npos ? printed.size() : point;

    // Adds one at digit `at`, carrying; a carry out of the first digit adds one.
    const auto addOneAt = [&](std::size_t at) {
        for (std::size_t i = at + 1; i-- > 0;) {
            if (digits[i] != '9') {
                ++digits[i];
                return;
            }
            digits[i] = '0';
        }
        digits.insert(digits.begin(), '1');
        ++whole;
    };

    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos && std::max(first + 18, whole) < digits.size()) {
        const std::size_t cut = std::max(first + 18, whole);
        const std::string dropped = digits.substr(cut);
        const bool moreThanHalf = dropped[0] > '5' || (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
        const bool half = dropped[0] == '5' && !moreThanHalf;
        digits.resize(cut);
        if (moreThanHalf || (half && (digits[cut - 1] - '0') % 2 == 1))
            addOneAt(cut - 1);
    }
    while (digits.size() < whole + 3)
        digits.push_back('0');
    const bool centUp = digits[whole + 2] >= '5';
    digits.resize(whole + 2);
    if (centUp)
        addOneAt(whole + 1);

    std::string text = digits.substr(0, whole) + '.' + digits.substr(whole);
    if (std::signbit(amount) && text != "0.00")
        text.insert(text.begin(), '-');
    return QString::fromLatin1(text.data(), qsizetype(text.size())).rightJustified(width, u' ');
}
