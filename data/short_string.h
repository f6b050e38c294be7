#pragma once

#include "data/windows1250.h"

#include <QString>

#include <algorithm>
#include <cstring>

// A text field of N characters as it lies in a record: a length byte, then
// the characters in Windows-1250. Bytes past the length are not significant.
template<int N>
struct ShortString
{
    static_assert(N > 0 && N < 256);
    static constexpr int capacity = N;

    unsigned char length;
    char chars[N];

    // A damaged length byte larger than the field reads as the whole field,
    // never past it.
    int size() const { return std::min<int>(length, N); }
    bool isEmpty() const { return length == 0; }

    QString text() const { return fromWindows1250(chars, size()); }
    // Writes the text to `out`, returning the position after it.
    QChar *decodeTo(QChar *out) const { return decodeWindows1250(out, chars, size()); }

    // Cut to N characters; the rest of the field is cleared so that no older,
    // longer text lingers behind the new one.
    void setText(const QString &value) { setBytes(toWindows1250(value)); }

    void setBytes(const QByteArray &bytes)
    {
        const int n = std::min<int>(bytes.size(), N);
        length = static_cast<unsigned char>(n);
        std::memcpy(chars, bytes.constData(), n);
        std::memset(chars + n, 0, N - n);
    }
};
