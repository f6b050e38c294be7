/*
 * Gathers output as bytes in one buffer and drains it when the next piece would not fit. Each
 * writer asks miejsce() for the room its worst case needs, fills it in and moves m_uzyte on by
 * what it really wrote. wypisz() empties the buffer; the first write error stays in m_blad, and
 * from then on bytes for the descriptor are dropped. A caller learns of that only from zakoncz(),
 * so it must be the last call.
 */
#include "rachunki/wyjscie.h"

#include "data/windows1250.h"
#include "rachunek/core/kwoty.h"
#include "wymiana/csv.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

constexpr qsizetype porcja = 1 << 20;

} // namespace

Wyjscie::Wyjscie(Console &k)
    : m_k(k)
    , m_bufor(porcja + 4096, Qt::Uninitialized)
{
    // What was written through the text stream goes first.
    m_k.out.flush();
}

// Writes what is left when zakoncz() was not reached, for instance after an exception; an error
// here goes unreported.
Wyjscie::~Wyjscie()
{
    if (m_uzyte > 0)
        wypisz();
}

// The pointer holds only until the next call, which may drain or enlarge the buffer. m_uzyte is
// left for the caller to advance.
char *Wyjscie::miejsce(qsizetype n)
{
    if (m_uzyte + n > m_bufor.size()) {
        wypisz();
        if (n > m_bufor.size())
            m_bufor.resize(n);
    }
    return m_bufor.data() + m_uzyte;
}

void Wyjscie::wypisz()
{
    if (m_k.surowe < 0) {
        m_k.out << m_dekoder(QByteArrayView(m_bufor.constData(), m_uzyte));
        m_uzyte = 0;
        return;
    }
    const char *p = m_bufor.constData();
    qsizetype zostalo = m_uzyte;
    // write() may take only part, so the loop goes on from the first byte not taken. A zero result
    // is recorded as EIO, or the loop would never end.
    while (zostalo > 0 && m_blad == 0) {
        const ssize_t n = ::write(m_k.surowe, p, size_t(zostalo));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_blad = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        zostalo -= n;
    }
    m_uzyte = 0;
}

void Wyjscie::ascii(std::string_view tekst)
{
    std::memcpy(miejsce(qsizetype(tekst.size())), tekst.data(), tekst.size());
    m_uzyte += qsizetype(tekst.size());
}

void Wyjscie::tekst(const QString &tekst)
{
    const QByteArray utf8 = tekst.toUtf8();
    ascii(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void Wyjscie::spacje(qsizetype ile)
{
    if (ile <= 0)
        return;
    std::memset(miejsce(ile), ' ', size_t(ile));
    m_uzyte += ile;
}

void Wyjscie::liczba(qint64 n, int szerokosc)
{
    char bufor[24];
    char *const koniec = bufor + sizeof bufor;
    char *p = koniec;
    const bool minus = n < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart: -2^63 gives
    // 9223372036854775808. With its minus that is 20 characters, within the 24 of the buffer.
    quint64 u = minus ? quint64(0) - quint64(n) : quint64(n);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (minus)
        *--p = '-';
    spacje(szerokosc - (koniec - p));
    ascii(std::string_view(p, size_t(koniec - p)));
}

void Wyjscie::kwota(double kwota, int szerokosc)
{
    // A double can have 309 digits before the point, so the room does not depend on szerokosc
    // alone.
    char *const start = miejsce(std::max(szerokosc, 400));
    m_uzyte += formatMoney(kwota, szerokosc, start) - start;
}

// Returns characters, not UTF-8 bytes, so a caller can pad columns: "ł" takes two bytes but counts
// as one.
int Wyjscie::pole(const char *bajty, int dlugosc)
{
    char *const start = miejsce(qsizetype(dlugosc) * 3);
    m_uzyte += windows1250ToUtf8(start, bajty, dlugosc) - start;
    return dlugosc;
}

void Wyjscie::poleCsv(const char *bajty, int dlugosc, bool tekstArkusza)
{
    const bool cytat = std::any_of(bajty, bajty + dlugosc, [](char c) { return needsQuotes(char16_t(c)); });
    const bool apostrof = tekstArkusza && looksLikeFormula(bajty, dlugosc);
    if (!cytat) {
        if (apostrof)
            znak('\'');
        pole(bajty, dlugosc);
        return;
    }
    // At most three bytes a character, a quote doubled, an apostrophe, two
    // quotes around.
    char *p = miejsce(qsizetype(dlugosc) * 3 + 3);
    *p++ = '"';
    // The apostrophe goes inside the quotes, as part of the field's text.
    if (apostrof)
        *p++ = '\'';
    for (int i = 0; i < dlugosc; ++i) {
        if (bajty[i] == '"')
            *p++ = '"';
        p = windows1250ToUtf8(p, bajty + i, 1);
    }
    *p++ = '"';
    // p already points past everything in the buffer, so this sets the whole length instead of
    // adding to it.
    m_uzyte = p - m_bufor.data();
}

void Wyjscie::poleJson(const char *bajty, int dlugosc)
{
    static const char cyfry[] = "0123456789abcdef";
    // At most six bytes a character (\u00XX), two around.
    char *p = miejsce(qsizetype(dlugosc) * 6 + 2);
    *p++ = '"';
    for (int i = 0; i < dlugosc; ++i) {
        const auto c = static_cast<unsigned char>(bajty[i]);
        if (c >= 0x80) {
            p = windows1250ToUtf8(p, bajty + i, 1);
        } else if (c == '"' || c == '\\') {
            *p++ = '\\';
            *p++ = char(c);
        } else if (c < 0x20) {
            std::memcpy(p, "\\u00", 4);
            p[4] = cyfry[c >> 4];
            p[5] = cyfry[c & 15];
            p += 6;
        } else {
            *p++ = char(c);
        }
    }
    *p++ = '"';
    m_uzyte = p - m_bufor.data();
}

void Wyjscie::zakoncz()
{
    wypisz();
    if (m_blad != 0)
        throw Notice(QStringLiteral("Nie udało się wypisać wyniku: %1.").arg(describeError(IoError::fromErrno(m_blad, QString()))));
}
