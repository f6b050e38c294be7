#include "rachunki/output_buffer.h"

#include "data/windows1250.h"
#include "rachunek/core/kwoty.h"
#include "wymiana/csv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype chunk = 1 << 17;

// Sixteen bytes at a time, as the processor compares them at once; a lane
// is all ones where a comparison holds.
using Bytes16 = signed char __attribute__((vector_size(16)));

// Sixteen bytes, or as many as there are (`readable`), the rest zeros.
Bytes16 load16(const char *bytes, int readable)
{
    Bytes16 v{};
    if (readable >= 16) [[likely]]
        std::memcpy(&v, bytes, 16);
    else
        std::memcpy(&v, bytes, std::size_t(readable));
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

OutputBuffer::OutputBuffer(Console &console)
    : OutputBuffer()
{
    m_console = &console;
    // What was written through the text stream goes first.
    m_console->out.flush();
}

OutputBuffer::OutputBuffer()
    : m_buffer(std::make_unique_for_overwrite<char[]>(std::size_t(chunk)))
    , m_capacity(chunk)
    , m_position(m_buffer.get())
    , m_end(m_buffer.get() + chunk)
{}

OutputBuffer::~OutputBuffer()
{
    if (m_console && m_position != m_buffer.get())
        flush();
}

void OutputBuffer::makeRoom(qsizetype n)
{
    if (!m_console) {
        // In memory: kept, in twice the room.
        const qsizetype used = m_position - m_buffer.get();
        const qsizetype capacity = std::max(2 * m_capacity, used + n);
        auto bigger = std::make_unique_for_overwrite<char[]>(std::size_t(capacity));
        std::memcpy(bigger.get(), m_buffer.get(), std::size_t(used));
        m_buffer = std::move(bigger);
        m_capacity = capacity;
        m_position = m_buffer.get() + used;
        m_end = m_buffer.get() + capacity;
        return;
    }
    flush();
    if (n > m_capacity) {
        m_buffer = std::make_unique_for_overwrite<char[]>(std::size_t(n));
        m_capacity = n;
    }
    m_position = m_buffer.get();
    m_end = m_buffer.get() + m_capacity;
}

void OutputBuffer::flush()
{
    const char *p = m_buffer.get();
    qsizetype left = m_position - p;
    m_position = m_buffer.get();
    if (m_console->rawOutput < 0) {
        m_console->out << m_decoder(QByteArrayView(p, left));
        return;
    }
    while (left > 0 && m_error == 0) {
        const ssize_t n = ::write(m_console->rawOutput, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= n;
    }
}

void OutputBuffer::text(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    ascii(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void OutputBuffer::spaces(qsizetype count)
{
    if (count <= 0)
        return;
    char *const p = reserve(count);
    std::memset(p, ' ', size_t(count));
    m_position = p + count;
}

void OutputBuffer::number(qint64 n, int width)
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
    spaces(width - (end - p));
    ascii(std::string_view(p, size_t(end - p)));
}

void OutputBuffer::amount(double amount, int width)
{
    m_position = formatMoney(amount, width, reserve(std::max(width, 400)));
}

void OutputBuffer::field(const char *bytes, int length, int readable)
{
    // Three bytes a character at most; sixteen written at a time.
    m_position = inRuns(
        reserve(qsizetype(length) * 3 + 16), bytes, length, readable, [](Bytes16 v) { return v < 0; },
        [](char *p, unsigned char c) { return windows1250ToUtf8(p, char(c)); });
}

void OutputBuffer::csvField(const char *bytes, int length, int readable, bool spreadsheetText)
{
    // At most three bytes a character, a quote doubled, an apostrophe, two
    // quotes around; sixteen bytes written at a time.
    char *const start = reserve(qsizetype(length) * 3 + 3 + 16);
    const bool apostrophe = spreadsheetText && looksLikeFormula(bytes, length);
    // Written unquoted until a byte says otherwise, then again from the start.
    char *p = start;
    if (apostrophe)
        *p++ = '\'';
    p = inRuns(
        p, bytes, length, readable, [](Bytes16 v) { return notPlainCsv(v); },
        [](char *out, unsigned char c) -> char * {
            if (c >= 0x80)
                return windows1250ToUtf8(out, char(c));
            if (quotedBy[c])
                return nullptr;
            *out++ = char(c);
            return out;
        });
    m_position = p ? p : quotedCsv(start, bytes, length, apostrophe);
}

void OutputBuffer::jsonField(const char *bytes, int length, int readable)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    // At most six bytes a character (\u00XX), two around; sixteen bytes
    // written at a time.
    char *p = reserve(qsizetype(length) * 6 + 2 + 16);
    *p++ = '"';
    p = inRuns(
        p, bytes, length, readable, [](Bytes16 v) { return notPlainJson(v); },
        [](char *out, unsigned char c) {
        if (c >= 0x80)
            return windows1250ToUtf8(out, char(c));
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = char(c);
        } else if (c < 0x20) {
            std::memcpy(out, "\\u00", 4);
            out[4] = hexDigits[c >> 4];
            out[5] = hexDigits[c & 15];
            out += 6;
        } else {
            *out++ = char(c);
        }
        return out;
        });
    *p++ = '"';
    m_position = p;
}

void OutputBuffer::finish()
{
    flush();
    if (m_error != 0)
        throw Notice(QStringLiteral("Nie udało się wypisać wyniku: %1.")
                         .arg(describeError(IoError::fromErrno(m_error, QString()))));
}
