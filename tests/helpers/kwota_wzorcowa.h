#pragma once

// The money format as first written, digit by digit through printf: the
// reference the fast one must equal byte for byte.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

inline QString formatMoneyWzorcowy(double amount, int width)
{
    if (!std::isfinite(amount))
        return QString::fromLatin1(std::isnan(amount) ? "NAN" : amount < 0 ? "-INF" : "INF").rightJustified(width, u' ');
    char buffer[400];
    const int exponent = amount == 0 ? 0 : int(std::floor(std::log10(std::fabs(amount))));
    const int decimals = std::max(0, 17 - exponent);
    std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 340), std::fabs(amount));
    const QByteArray digits(buffer);
    const qsizetype point = digits.indexOf('.');
    const QByteArray whole = point < 0 ? digits : digits.left(point);
    const QByteArray fraction = (point < 0 ? QByteArray() : digits.mid(point + 1)).leftJustified(3, '0');
    QByteArray kept = whole + fraction.left(2);
    if (fraction[2] >= '5') {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0)
            kept.prepend('1');
        else
            ++kept[i];
    }
    kept.insert(kept.size() - 2, '.');
    if (std::signbit(amount) && kept != "0.00")
        kept.prepend('-');
    return QString::fromLatin1(kept).rightJustified(width, u' ');
}
