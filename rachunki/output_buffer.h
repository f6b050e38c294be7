#pragma once

#include "data/short_string.h"
#include "rachunki/console.h"

#include <QStringDecoder>

#include <cstring>
#include <memory>
#include <string_view>

// A big result (a list, an export) written as UTF-8 bytes 128 KB at a time
// straight to the tool's standard output, the texts of the records
// converted from Windows-1250 on the way; without one (a test), to the
// console's text stream. finish() writes the rest and says whether all of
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
        char *const p = reserve(qsizetype(text.size()));
        std::memcpy(p, text.data(), text.size());
        m_position = p + text.size();
    }
    void character(char c)
    {
        *reserve(1) = c;
        ++m_position;
    }
    void text(const QString &text);
    void spaces(qsizetype count);
    void number(qint64 n, int width = 0);
    void amount(double amount, int width);

    // A record's text as it is; the number of characters written.
    template<int N>
    int field(const ShortString<N> &f)
    {
        const WithRoom<N> copy(f);
        field(copy.bytes, f.size(), sizeof copy.bytes);
        return f.size();
    }
    int field(const char *bytes, int length)
    {
        field(bytes, length, length);
        return length;
    }
    // The same as a CSV field (quoted where it holds a separator, a quote or
    // a line break; as a spreadsheet's text cell, with an apostrophe before a
    // text that looks like a formula), or as a JSON string.
    template<int N>
    void csvField(const ShortString<N> &f, bool spreadsheetText = false)
    {
        const WithRoom<N> copy(f);
        csvField(copy.bytes, f.size(), sizeof copy.bytes, spreadsheetText);
    }
    void csvField(const char *bytes, int length, bool spreadsheetText = false)
    {
        csvField(bytes, length, length, spreadsheetText);
    }
    template<int N>
    void jsonField(const ShortString<N> &f)
    {
        const WithRoom<N> copy(f);
        jsonField(copy.bytes, f.size(), sizeof copy.bytes);
    }
    void jsonField(const char *bytes, int length) { jsonField(bytes, length, length); }

    // Throws Notice when the output could not be written whole.
    void finish();

    // What a buffer in memory holds; clear() empties it.
    std::string_view bytes() const { return {m_buffer.get(), std::size_t(m_position - m_buffer.get())}; }
    void clear() { m_position = m_buffer.get(); }

private:
    // Room for `n` more bytes at the returned position; what is written
    // there counts once m_position is moved past it.
    char *reserve(qsizetype n)
    {
        if (m_end - m_position < n) [[unlikely]]
            makeRoom(n);
        return m_position;
    }
    void makeRoom(qsizetype n);

    // A field's bytes copied whole, with sixteen more after them, so that
    // each of its bytes starts sixteen that can be read at once.
    template<int N>
    struct WithRoom
    {
        explicit WithRoom(const ShortString<N> &f)
        {
            std::memcpy(bytes, f.chars, N);
            std::memset(bytes + N, 0, 16);
        }
        char bytes[N + 16];
    };
    // `bytes` readable for `readable` bytes, at least `length`: fields go out
    // sixteen bytes at a time, the last few read as many as there are.
    void field(const char *bytes, int length, int readable);
    void csvField(const char *bytes, int length, int readable, bool spreadsheetText);
    void jsonField(const char *bytes, int length, int readable);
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
