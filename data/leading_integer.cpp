/*
 * Reads a text from left to right in one pass: spaces, a sign, a hexadecimal prefix, then digits
 * up to the first character that is none in that base.
 */
#include "data/leading_integer.h"

#include <limits>

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // In base 10 an "a" has the value 10 and fails here, which ends "15a" at 15.
    return value < base ? value : -1;
}

} // namespace

qint32 leadingInteger(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        i += 1;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 value = 0;
    // Capped at each step, so the next product stays far inside 64 bits however many digits
    // follow.
    for (int d; i < n && (d = digitValue(text[i], base)) >= 0; ++i)
        value = std::min(value * base + d, limit);
    // The cap is one above the 32-bit maximum, so -2147483648 comes out exact.
    if (negative && i == n)
        return qint32(-value);
    return qint32(std::min(value, limit - 1));
}
