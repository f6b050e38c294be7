#pragma once

#include "data/short_string.h"
#include "rachunki/console.h"

#include <QByteArray>
#include <QStringDecoder>

#include <string_view>

// A big result (a list, an export) written as UTF-8 bytes a megabyte at a
// time straight to the tool's standard output, the texts of the records
// converted from Windows-1250 on the way; without one (a test), to the
// console's text stream. zakoncz() writes the rest and says whether all of
// it went out.
class Wyjscie
{
public:
    explicit Wyjscie(Console &k);
    ~Wyjscie();
    Wyjscie(const Wyjscie &) = delete;
    Wyjscie &operator=(const Wyjscie &) = delete;

    void ascii(std::string_view tekst);
    void znak(char c) { *miejsce(1) = c; ++m_uzyte; }
    void tekst(const QString &tekst);
    void spacje(qsizetype ile);
    void liczba(qint64 n, int szerokosc = 0);
    void kwota(double kwota, int szerokosc);

    // A record's text as it is; the number of characters written.
    template<int N>
    int pole(const ShortString<N> &p) { return pole(p.chars, p.size()); }
    int pole(const char *bajty, int dlugosc);
    // The same as a CSV field (quoted where it holds a separator, a quote or
    // a line break; as a spreadsheet's text cell, with an apostrophe before a
    // text that looks like a formula), or as a JSON string.
    template<int N>
    void poleCsv(const ShortString<N> &p, bool tekstArkusza = false) { poleCsv(p.chars, p.size(), tekstArkusza); }
    void poleCsv(const char *bajty, int dlugosc, bool tekstArkusza = false);
    template<int N>
    void poleJson(const ShortString<N> &p) { poleJson(p.chars, p.size()); }
    void poleJson(const char *bajty, int dlugosc);

    // Throws Notice when the output could not be written whole.
    void zakoncz();

private:
    char *miejsce(qsizetype n);
    void wypisz();

    Console &m_k;
    // Without standard output: the bytes as text, a byte order mark kept.
    QStringDecoder m_dekoder{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
    QByteArray m_bufor;
    qsizetype m_uzyte = 0;
    int m_blad = 0;
};
