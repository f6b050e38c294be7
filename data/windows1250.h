#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstring>

// Texts in the data files are Windows-1250, one byte per character.
QString fromWindows1250(const char *bytes, qsizetype length);
// The same, written to `out`; returns the position after the last character.
QChar *decodeWindows1250(QChar *out, const char *bytes, qsizetype length);
// Characters the code page cannot hold become "?", one per character.
QByteArray toWindows1250(const QString &text);
// True when the text survives the trip through the code page unchanged.
bool fitsWindows1250(const QString &text);
// A record's text as UTF-8 bytes written to `out`, which must hold three bytes
// a character and eight more (ASCII goes eight bytes at a time, and a
// character's three bytes are written when it has two); returns the position
// after the last one.
char *windows1250ToUtf8(char *out, const char *bytes, qsizetype length);

// One byte's character as UTF-8, for a caller that looks at each byte anyway.
struct Utf8Character
{
    char bytes[3];
    unsigned char size;
};
extern const std::array<Utf8Character, 256> windows1250Utf8;
// Writes three bytes at `out`; returns the position after the character.
inline char *windows1250ToUtf8(char *out, char byte)
{
    const Utf8Character &c = windows1250Utf8[static_cast<unsigned char>(byte)];
    std::memcpy(out, c.bytes, 3);
    return out + c.size;
}
