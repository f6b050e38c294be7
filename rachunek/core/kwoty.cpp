#include "rachunek/core/kwoty.h"

#include <QByteArray>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Rounds a plain decimal text ("0.125", no sign) to two decimals, halves up.
QByteArray roundToCents(const QByteArray &digits)
{
    const qsizetype point = digits.indexOf('.');
    QByteArray whole = point < 0 ? digits : digits.left(point);
    QByteArray fraction = point < 0 ? QByteArray() : digits.mid(point + 1);
    fraction = fraction.leftJustified(3, '0');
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
    return kept;
}

} // namespace

double readNumber(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    QByteArray number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number.append(char(text[i++].unicode()));
    bool anyDigit = false;
    for (; i < n && isDigit(text[i]); ++i, anyDigit = true)
        number.append(char(text[i].unicode()));
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        // A point may end the number ("5."); a comma counts only between digits.
        const bool digitFollows = i + 1 < n && isDigit(text[i + 1]);
        if (text[i] == u'.' || (anyDigit && digitFollows)) {
            number.append('.');
            for (++i; i < n && isDigit(text[i]); ++i, anyDigit = true)
                number.append(char(text[i].unicode()));
        }
    }
    if (!anyDigit)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QByteArray exponent("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent.append(char(text[j++].unicode()));
        if (j < n && isDigit(text[j])) {
            for (; j < n && isDigit(text[j]); ++j)
                exponent.append(char(text[j].unicode()));
            number += exponent;
        }
    }
    return std::strtod(number.constData(), nullptr);
}

QString formatMoney(double amount, int width)
{
    if (!std::isfinite(amount))
        return QString::fromLatin1(std::isnan(amount) ? "NAN" : amount < 0 ? "-INF" : "INF").rightJustified(width, u' ');
    // The value as 18 significant digits, then rounded on those digits, so
    // that 0.125 is 0.13 as a person reading it would expect.
    char buffer[400];
    const int exponent = amount == 0 ? 0 : int(std::floor(std::log10(std::fabs(amount))));
    const int decimals = std::max(0, 17 - exponent);
    std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 340), std::fabs(amount));
    QByteArray text = roundToCents(buffer);
    if (std::signbit(amount) && text != "0.00")
        text.prepend('-');
    return QString::fromLatin1(text).rightJustified(width, u' ');
}

QString normalizujKomorke(const QString &text, int width)
{
    const double value = readNumber(text);
    return value != 0.0 ? formatMoney(value, width) : text;
}
