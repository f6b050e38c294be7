#include "rachunki/output_buffer.h"

#include "data/windows1250.h"
#include "rachunek/core/kwoty.h"
#include "wymiana/csv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype chunk = 1 << 20;

} // namespace

OutputBuffer::OutputBuffer(Console &console)
    : m_console(console)
    , m_buffer(chunk + 4096, Qt::Uninitialized)
{
    // What was written through the text stream goes first.
    m_console.out.flush();
}

OutputBuffer::~OutputBuffer()
{
    if (m_used > 0)
        flush();
}

char *OutputBuffer::reserve(qsizetype n)
{
    if (m_used + n > m_buffer.size()) {
        flush();
        if (n > m_buffer.size())
            m_buffer.resize(n);
    }
    return m_buffer.data() + m_used;
}

void OutputBuffer::flush()
{
    if (m_console.rawOutput < 0) {
        m_console.out << m_decoder(QByteArrayView(m_buffer.constData(), m_used));
        m_used = 0;
        return;
    }
    const char *p = m_buffer.constData();
    qsizetype left = m_used;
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
    m_used = 0;
}

void OutputBuffer::ascii(std::string_view text)
{
    std::memcpy(reserve(qsizetype(text.size())), text.data(), text.size());
    m_used += qsizetype(text.size());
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
    std::memset(reserve(count), ' ', size_t(count));
    m_used += count;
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
    char *const start = reserve(std::max(width, 400));
    m_used += formatMoney(amount, width, start) - start;
}

int OutputBuffer::field(const char *bytes, int length)
{
    char *const start = reserve(qsizetype(length) * 3);
    m_used += windows1250ToUtf8(start, bytes, length) - start;
    return length;
}

void OutputBuffer::csvField(const char *bytes, int length, bool spreadsheetText)
{
    const bool quoted = std::any_of(bytes, bytes + length, [](char c) { return needsQuotes(char16_t(c)); });
    const bool apostrophe = spreadsheetText && looksLikeFormula(bytes, length);
    if (!quoted) {
        if (apostrophe)
            character('\'');
        field(bytes, length);
        return;
    }
    // At most three bytes a character, a quote doubled, an apostrophe, two
    // quotes around.
    char *p = reserve(qsizetype(length) * 3 + 3);
    *p++ = '"';
    if (apostrophe)
        *p++ = '\'';
    for (int i = 0; i < length; ++i) {
        if (bytes[i] == '"')
            *p++ = '"';
        p = windows1250ToUtf8(p, bytes + i, 1);
    }
    *p++ = '"';
    m_used = p - m_buffer.data();
}

void OutputBuffer::jsonField(const char *bytes, int length)
{
    static const char hexDigits[] = "0123456789abcdef";
    // At most six bytes a character (\u00XX), two around.
    char *p = reserve(qsizetype(length) * 6 + 2);
    *p++ = '"';
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            p = windows1250ToUtf8(p, bytes + i, 1);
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
    *p++ = '"';
    m_used = p - m_buffer.data();
}

void OutputBuffer::finish()
{
    flush();
    if (m_error != 0)
        throw Notice(QStringLiteral("Nie udało się wypisać wyniku: %1.")
                         .arg(describeError(IoError::fromErrno(m_error, QString()))));
}
