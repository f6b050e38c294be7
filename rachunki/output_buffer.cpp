/*
 * Gathers output in one block of memory. When the block is full, its bytes go out to the console
 * and it is filled again; with no console, a larger block takes them over. A failed write does not
 * throw at once: the error is kept, later bytes are dropped, and finish() reports it.
 */
#include "rachunki/output_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype chunk = 1 << 17;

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
    // Sends what finish() did not, as when an exception cuts the output short; an error here is
    // recorded but reaches nobody.
    if (m_console && m_position != m_buffer.get())
        flush();
}

void OutputBuffer::makeRoom(qsizetype n)
{
    if (!m_console) {
        // In memory: kept, in twice the room.
        const qsizetype used = m_position - m_buffer.get();
        // With 100000 of 131072 bytes used and 200000 asked for, doubling gives only 262144, so
        // 300000 is taken.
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
        // The decoder keeps its state between calls, so a character split across two flushes still
        // comes out whole.
        m_console->out << m_decoder(QByteArrayView(p, left));
        return;
    }
    // write() may take only part of the bytes; the next turn sends the rest.
    while (left > 0 && m_error == 0) {
        const ssize_t n = ::write(m_console->rawOutput, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes taken counts as an error too, or the loop might never end.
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

void OutputBuffer::finish()
{
    flush();
    if (m_error != 0)
        throw Notice(QStringLiteral("Nie udało się wypisać wyniku: %1.")
                         .arg(describeError(IoError::fromErrno(m_error, QString()))));
}
