#include "data/windows1250.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Upper half of code page 1250. The five bytes the code page leaves undefined
// map to the C1 control of the same number, so every byte survives a round trip.
constexpr std::array<char16_t, 128> upperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Inverse of upperHalf, built once: Unicode up to U+2122 fits in a flat table.
struct Encoder
{
    std::array<unsigned char, 0x2123> table{};
    Encoder()
    {
        for (int i = 0; i < 128; ++i)
            table[upperHalf[i]] = static_cast<unsigned char>(0x80 + i);
    }
};

unsigned char encodeChar(char16_t c)
{
    static const Encoder encoder;
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c < encoder.table.size() && encoder.table[c] != 0)
        return encoder.table[c];
    return '?';
}

// Every byte's character, so that decoding is one look-up per byte.
constexpr std::array<char16_t, 256> decoder = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = b < 0x80 ? char16_t(b) : upperHalf[b - 0x80];
    return table;
}();

} // namespace

QChar *decodeWindows1250(QChar *out, const char *bytes, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(decoder[static_cast<unsigned char>(bytes[i])]);
    return out + length;
}

QString fromWindows1250(const char *bytes, qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    decodeWindows1250(text.data(), bytes, length);
    return text;
}

QByteArray toWindows1250(const QString &text)
{
    // Composed form first, so that a letter typed as base + combining mark
    // (a + ogonek) is still the one byte the code page has for it.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray bytes;
    bytes.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed[i];
        // A character beyond 16 bits is a surrogate pair, and one "?".
        if (c.isHighSurrogate() && i + 1 < composed.size() && composed[i + 1].isLowSurrogate())
            ++i;
        bytes.append(static_cast<char>(encodeChar(c.isSurrogate() ? u'?' : c.unicode())));
    }
    return bytes;
}

bool fitsWindows1250(const QString &text)
{
    const QByteArray bytes = toWindows1250(text);
    return fromWindows1250(bytes.constData(), bytes.size()) == text;
}

extern constexpr std::array<Utf8Character, 256> windows1250Utf8 = [] {
    std::array<Utf8Character, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char16_t c = decoder[b];
        Utf8Character &u = table[b];
        if (c < 0x80) {
            u = {{char(c), 0, 0}, 1};
        } else if (c < 0x800) {
            u = {{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0}, 2};
        } else {
            u = {{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}, 3};
        }
    }
    return table;
}();

char *windows1250ToUtf8(char *out, const char *bytes, qsizetype length)
{
    // ASCII eight bytes at a time; the last few bytes as a word of their own,
    // filled up with zeros.
    constexpr quint64 highBits = 0x8080808080808080u;
    for (qsizetype i = 0; i < length; i += 8) {
        const qsizetype n = std::min<qsizetype>(8, length - i);
        quint64 word = 0;
        std::memcpy(&word, bytes + i, std::size_t(n));
        if ((word & highBits) == 0) {
            std::memcpy(out, &word, 8);
            out += n;
        } else {
            for (qsizetype k = i; k < i + n; ++k)
                out = windows1250ToUtf8(out, bytes[k]);
        }
    }
    return out;
}
