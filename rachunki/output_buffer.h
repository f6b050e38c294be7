#pragma once

#include "rachunki/console.h"

#include <QStringDecoder>

#include <cstring>
#include <memory>
#include <string_view>

// A big result (a list, an export) written as UTF-8 bytes 128 KB at a time
// straight to the tool's standard output (the records' texts put there by
// field_writer); without one (a test), to the console's text stream. finish() writes the rest and says whether all of
// it went out.
class OutputBuffer
{
public:
    explicit OutputBuffer(Console &console);
    // Bytes kept in memory, growing as needed, to be written out through
    // another buffer (see bytes()).
    OutputBuffer();
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer &) = delete;
    OutputBuffer &operator=(const OutputBuffer &) = delete;

    void ascii(std::string_view text)
    {
        char *const p = room(qsizetype(text.size()));
        std::memcpy(p, text.data(), text.size());
        m_position = p + text.size();
    }
    void text(const QString &text);

    // Room for `n` more bytes at the returned position, for the writers of
    // field_writer; what is written there counts once wroteTo() is told
    // where it ends.
    char *room(qsizetype n)
    {
        if (m_end - m_position < n) [[unlikely]]
            makeRoom(n);
        return m_position;
    }
    void wroteTo(char *end) { m_position = end; }

    // Throws Notice when the output could not be written whole.
    void finish();

    // What a buffer in memory holds; clear() empties it.
    std::string_view bytes() const { return {m_buffer.get(), std::size_t(m_position - m_buffer.get())}; }
    void clear() { m_position = m_buffer.get(); }

private:
    void makeRoom(qsizetype n);
    void flush();

    Console *m_console = nullptr; // none: in memory
    // Without standard output: the bytes as text, a byte order mark kept.
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_capacity = 0;
    char *m_position = nullptr;
    char *m_end = nullptr;
    int m_error = 0;
};
