#pragma once

#include "data/short_string.h"

#include <QtGlobal>

// Record texts written as UTF-8 at a position in memory that has room for
// them: as they are, as a CSV field, as a JSON string. A text of `length`
// bytes is read from `bytes` sixteen bytes at a time where `readable` bytes
// allow it (at least `length`). Each returns the position after what it
// wrote, and may write up to sixteen bytes past it.
namespace field_writer {

// The room each needs for a text of `length` bytes: at most three bytes a
// character, a quote doubled, an apostrophe and two quotes around (CSV), or
// six bytes a character and two quotes (JSON); sixteen written at a time.
constexpr qsizetype textRoom(qsizetype length)
{
    return length * 3 + 16;
}
constexpr qsizetype csvRoom(qsizetype length)
{
    return length * 3 + 3 + 16;
}
constexpr qsizetype jsonRoom(qsizetype length)
{
    return length * 6 + 2 + 16;
}
constexpr qsizetype numberRoom = 24;

char *text(char *out, const char *bytes, int length, int readable);
// Quoted where it holds a separator, a quote or a line break; as a
// spreadsheet's text cell (`spreadsheetText`), with an apostrophe before a
// text that looks like a formula.
char *csv(char *out, const char *bytes, int length, int readable, bool spreadsheetText);
char *json(char *out, const char *bytes, int length, int readable);
// Digits, with blanks before them up to `width` characters.
char *number(char *out, qint64 n, int width = 0);
// `count` blanks, none when it is not above zero.
char *blanks(char *out, qsizetype count);

// The bytes from a field's text to the end of the record holding it, which
// ends at `recordEnd`: all of them may be read.
template<int N>
int readableIn(const ShortString<N> &f, const void *recordEnd)
{
    return int(static_cast<const char *>(recordEnd) - f.chars);
}

template<int N>
char *text(char *out, const ShortString<N> &f, const void *recordEnd)
{
    return text(out, f.chars, f.size(), readableIn(f, recordEnd));
}
template<int N>
char *csv(char *out, const ShortString<N> &f, const void *recordEnd, bool spreadsheetText)
{
    return csv(out, f.chars, f.size(), readableIn(f, recordEnd), spreadsheetText);
}
template<int N>
char *json(char *out, const ShortString<N> &f, const void *recordEnd)
{
    return json(out, f.chars, f.size(), readableIn(f, recordEnd));
}

} // namespace field_writer
