#pragma once

#include <QString>

// The number at the start of a text, as the bill parameters hold it ("15a" is
// 15, "$1F" 31, " 7" 7). A "-" counts only when the digits run to the end of
// the text ("-4" is -4, "-5x" is 5). No digits give 0. Values beyond the
// 32-bit range are held at its ends.
qint32 leadingInteger(const QString &text);
