#include "rachunki/output_buffer.h"

#include "data/windows1250.h"
#include "rachunek/core/kwoty.h"
#include "wymiana/csv.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype chunk = 1 << 20;

// Eight bytes at a time: not zero when a byte of the word is zero, or below
// a blank.
constexpr quint64 ones = 0x0101010101010101u, high = 0x8080808080808080u;
constexpr quint64 zeroByte(quint64 word)
{
    return (word - ones) & ~word & high;
}
constexpr quint64 belowSpace(quint64 word)
{
    return (word - ones * ' ') & ~word & high;
}

// Up to eight bytes as a word, filled up with `filler`.
quint64 wordOf(const char *bytes, int n, char filler)
{
    quint64 word = ones * static_cast<unsigned char>(filler);
    std::memcpy(&word, bytes, std::size_t(n));
    return word;
}

// Eight bytes that go into a JSON string as they are: ASCII, no control
// character, no quote, no backslash.
bool plainJson(quint64 word)
{
    return ((word & high) | belowSpace(word) | zeroByte(word ^ (ones * '"')) | zeroByte(word ^ (ones * '\\'))) == 0;
}

// ASCII bytes that make a CSV field quoted.
constexpr auto quotedBy = [] {
    std::array<bool, 0x80> table{};
    for (int c = 0; c < 0x80; ++c)
        table[c] = needsQuotes(char16_t(c));
    return table;
}();

// Eight bytes that go into a CSV field as they are and leave it unquoted:
// ASCII, no control character (a tab and the line breaks among them), no
// ";", "," or quote. A word that is not is looked at byte by byte.
bool plainCsv(quint64 word)
{
    return ((word & high) | belowSpace(word) | zeroByte(word ^ (ones * ';')) | zeroByte(word ^ (ones * ','))
            | zeroByte(word ^ (ones * '"')))
        == 0;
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
    : m_console(console)
    , m_buffer(std::make_unique_for_overwrite<char[]>(std::size_t(chunk)))
    , m_capacity(chunk)
    , m_position(m_buffer.get())
    , m_end(m_buffer.get() + chunk)
{
    // What was written through the text stream goes first.
    m_console.out.flush();
}

OutputBuffer::~OutputBuffer()
{
    if (m_position != m_buffer.get())
        flush();
}

void OutputBuffer::makeRoom(qsizetype n)
{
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
    if (m_console.rawOutput < 0) {
        m_console.out << m_decoder(QByteArrayView(p, left));
        return;
    }
    while (left > 0 && m_error == 0) {
        const ssize_t n = ::write(m_console.rawOutput, p, size_t(left));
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

int OutputBuffer::field(const char *bytes, int length)
{
    m_position = windows1250ToUtf8(reserve(qsizetype(length) * 3 + 8), bytes, length);
    return length;
}

void OutputBuffer::csvField(const char *bytes, int length, bool spreadsheetText)
{
    // At most three bytes a character, a quote doubled, an apostrophe, two
    // quotes around; eight bytes written at a time.
    char *const start = reserve(qsizetype(length) * 3 + 3 + 8);
    const bool apostrophe = spreadsheetText && looksLikeFormula(bytes, length);
    // Written unquoted until a byte says otherwise, then again from the start.
    char *p = start;
    if (apostrophe)
        *p++ = '\'';
    for (int i = 0; i < length; i += 8) {
        const int n = std::min(8, length - i);
        const quint64 word = wordOf(bytes + i, n, 'a');
        if (plainCsv(word)) {
            std::memcpy(p, &word, 8);
            p += n;
            continue;
        }
        for (int k = i; k < i + n; ++k) {
            const auto c = static_cast<unsigned char>(bytes[k]);
            if (c >= 0x80) {
                p = windows1250ToUtf8(p, char(c));
            } else if (quotedBy[c]) {
                m_position = quotedCsv(start, bytes, length, apostrophe);
                return;
            } else {
                *p++ = char(c);
            }
        }
    }
    m_position = p;
}

void OutputBuffer::jsonField(const char *bytes, int length)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    // At most six bytes a character (\u00XX), two around; eight bytes
    // written at a time.
    char *p = reserve(qsizetype(length) * 6 + 2 + 8);
    *p++ = '"';
    for (int i = 0; i < length; i += 8) {
        const int n = std::min(8, length - i);
        const quint64 word = wordOf(bytes + i, n, 'a');
        if (plainJson(word)) {
            std::memcpy(p, &word, 8);
            p += n;
            continue;
        }
        for (int k = i; k < i + n; ++k) {
            const auto c = static_cast<unsigned char>(bytes[k]);
            if (c >= 0x80) {
                p = windows1250ToUtf8(p, char(c));
            } else if (c == '"' || c == '\\') {
                *p++ = '\\';
                *p++ = char(c);
            } else if (c < 0x20) {
                std::memcpy(p, "\\u00", 4);
                p[4] = hexDigits[c >> 4];
                p[5] = hexDigits[c & 15];
                p += 6;
            } else {
                *p++ = char(c);
            }
        }
    }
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
