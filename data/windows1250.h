#pragma once

#include <QByteArray>
#include <QString>

// Texts in the data files are Windows-1250, one byte per character.
QString fromWindows1250(const char *bytes, qsizetype length);
// The same, written to `out`; returns the position after the last character.
QChar *decodeWindows1250(QChar *out, const char *bytes, qsizetype length);
// Characters the code page cannot hold become "?", one per character.
QByteArray toWindows1250(const QString &text);
// True when the text survives the trip through the code page unchanged.
bool fitsWindows1250(const QString &text);
// The same as UTF-8 bytes written to `out` (up to three per character);
// returns the position after the last byte.
char *windows1250ToUtf8(char *out, const char *bytes, qsizetype length);
