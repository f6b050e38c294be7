#include "rachunki/field_writer.h"

#include "data/windows1250.h"
#include "wymiana/csv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// Sixteen bytes at a time, as the processor compares them at once; a lane
// is all ones where a comparison holds.
using Bytes16 = signed char __attribute__((vector_size(16)));

// The last few bytes of a record, the rest zeros.
[[gnu::noinline]] Bytes16 loadLast(const char *bytes, int readable)
{
    Bytes16 v{};
    std::memcpy(&v, bytes, std::size_t(readable));
    return v;
}

// Sixteen bytes, or as many as there are (`readable`), the rest zeros; the
// first straight into a register.
Bytes16 load16(const char *bytes, int readable)
{
    if (readable < 16) [[unlikely]]
        return loadLast(bytes, readable);
    Bytes16 v;
    std::memcpy(&v, bytes, 16);
    return v;
}

// The first of the first `n` lanes that holds, `n` when none does.
int firstOf(Bytes16 lanes, int n)
{
    quint64 halves[2];
    std::memcpy(halves, &lanes, 16);
    const auto first = [](quint64 half) {
        return (std::endian::native == std::endian::little ? std::countr_zero(half) : std::countl_zero(half)) / 8;
    };
    return std::min(halves[0] != 0 ? first(halves[0]) : halves[1] != 0 ? 8 + first(halves[1]) : 16, n);
}

// Bytes that a JSON string does not take as they are: beyond ASCII (below
// zero as signed), control characters, a quote, a backslash.
Bytes16 notPlainJson(Bytes16 v)
{
    return (v < ' ') | (v == '"') | (v == '\\');
}

// ASCII bytes that make a CSV field quoted.
constexpr auto quotedBy = [] {
    std::array<bool, 0x80> table{};
    for (int c = 0; c < 0x80; ++c)
        table[c] = needsQuotes(char16_t(c));
    return table;
}();

// Bytes that a CSV field does not take as they are: beyond ASCII, control
// characters (a tab and the line breaks among them), ";", "," and a quote.
// The bytes before one go at once, then it alone.
Bytes16 notPlainCsv(Bytes16 v)
{
    return (v < ' ') | (v == ';') | (v == ',') | (v == '"');
}

// A field's bytes written at `out`: the runs of bytes that need nothing
// (no lane of `special`) copied sixteen at a time, each other byte through
// `one(out, byte)`, which returns the position after what it wrote, or null
// to give up. Returns the position after the field, or null.
template<typename Special, typename One>
char *inRuns(char *out, const char *bytes, int length, int readable, Special special, One one)
{
    for (int i = 0; i < length;) {
        const Bytes16 v = load16(bytes + i, readable - i);
        const int plain = firstOf(special(v), length - i);
        std::memcpy(out, &v, 16);
        out += plain;
        i += plain;
        if (i == length)
            break;
        out = one(out, static_cast<unsigned char>(bytes[i++]));
        if (!out)
            return nullptr;
    }
    return out;
}

// A CSV field in quotes at `out`, a quote in it doubled; returns the
// position after it.
char *quotedCsv(char *out, const char *bytes, int length, bool apostrophe)
{
    *out++ = '"';
    if (apostrophe)
        *out++ = '\'';
    const char *const end = bytes + length;
    for (const char *run = bytes;;) {
        const auto *quote = static_cast<const char *>(std::memchr(run, '"', size_t(end - run)));
        out = windows1250ToUtf8(out, run, (quote ? quote : end) - run);
        if (!quote)
            break;
        *out++ = '"';
        *out++ = '"';
        run = quote + 1;
    }
    *out++ = '"';
    return out;
}

} // namespace

namespace field_writer {

char *text(char *out, const char *bytes, int length, int readable)
{
    return inRuns(
        out, bytes, length, readable, [](Bytes16 v) { return v < 0; },
        [](char *p, unsigned char c) { return windows1250ToUtf8(p, char(c)); });
}

char *csv(char *out, const char *bytes, int length, int readable, bool spreadsheetText)
{
    if (length == 0)
        return out;
    const bool apostrophe = spreadsheetText && looksLikeFormula(bytes, length);
    // Written unquoted until a byte says otherwise, then again from the start.
    char *p = out;
    if (apostrophe)
        *p++ = '\'';
    p = inRuns(
        p, bytes, length, readable, [](Bytes16 v) { return notPlainCsv(v); },
        [](char *o, unsigned char c) -> char * {
            if (c >= 0x80)
                return windows1250ToUtf8(o, char(c));
            if (quotedBy[c])
                return nullptr;
            *o++ = char(c);
            return o;
        });
    return p ? p : quotedCsv(out, bytes, length, apostrophe);
}

char *json(char *out, const char *bytes, int length, int readable)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    *out++ = '"';
    out = inRuns(
        out, bytes, length, readable, [](Bytes16 v) { return notPlainJson(v); },
        [](char *o, unsigned char c) {
        if (c >= 0x80)
            return windows1250ToUtf8(o, char(c));
        if (c == '"' || c == '\\') {
            *o++ = '\\';
            *o++ = char(c);
        } else if (c < 0x20) {
            std::memcpy(o, "\\u00", 4);
            o[4] = hexDigits[c >> 4];
            o[5] = hexDigits[c & 15];
            o += 6;
        } else {
            *o++ = char(c);
        }
        return o;
        });
    *out++ = '"';
    return out;
}

char *number(char *out, qint64 n, int width)
{
    char digits[24];
    char *const end = digits + sizeof digits;
    char *p = end;
    const bool minus = n < 0;
    quint64 u = minus ? quint64(0) - quint64(n) : quint64(n);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (minus)
        *--p = '-';
    const auto size = end - p;
    out = blanks(out, width - size);
    std::memcpy(out, p, std::size_t(size));
    return out + size;
}

char *blanks(char *out, qsizetype count)
{
    if (count <= 0)
        return out;
    std::memset(out, ' ', std::size_t(count));
    return out + count;
}

} // namespace field_writer
