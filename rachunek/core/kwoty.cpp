#include "rachunek/core/kwoty.h"

#include "data/windows1250.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Rounds a plain decimal text ("0.125", no sign) to two decimals, halves up.
QByteArray roundToCents(const QByteArray &digits)
{
    const qsizetype point = digits.indexOf('.');
    QByteArray whole = point < 0 ? digits : digits.left(point);
    QByteArray fraction = point < 0 ? QByteArray() : digits.mid(point + 1);
    fraction = fraction.leftJustified(3, '0');
    QByteArray kept = whole + fraction.left(2);
    if (fraction[2] >= '5') {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i < 0)
            kept.prepend('1');
        else
            ++kept[i];
    }
    kept.insert(kept.size() - 2, '.');
    return kept;
}

__extension__ typedef unsigned __int128 u128;

// The decimal exponent of a magnitude, floor(log10(v)), 0 for 0: from a
// table of powers of ten, and from log10 itself near a power, where its own
// rounding decides (the amounts must keep the digits they always had).
int wykladnik(double v)
{
    static const auto potegi = [] {
        std::array<double, 40> p{};
        for (int i = 0; i < 40; ++i)
            p[i] = std::pow(10.0, i - 20);
        return p;
    }();
    if (v == 0)
        return 0;
    const auto wyzsza = std::upper_bound(potegi.begin(), potegi.end(), v);
    if (wyzsza == potegi.begin() || wyzsza == potegi.end())
        return int(std::floor(std::log10(v)));
    const int e = int(wyzsza - potegi.begin()) - 21;
    const double blisko = 1e-12;
    if (std::fabs(v / *(wyzsza - 1) - 1) < blisko || std::fabs(v / *wyzsza - 1) < blisko)
        return int(std::floor(std::log10(v)));
    return e;
}

// The cents of a magnitude as the text rounding gives them: the value to
// 18 significant digits (ties to even, as printf rounds the exact binary
// value), then halves up at the third decimal. Exact in 128-bit integers for
// amounts from a thousandth to below a quadrillion; false elsewhere.
bool centyZ18Cyfr(double v, int exponent, unsigned long long &centy)
{
    if (exponent < -3 || exponent > 14)
        return false;
    int binarny = 0;
    const double ulamek = std::frexp(v, &binarny);
    const auto mantysa = static_cast<u128>(std::ldexp(ulamek, 53));
    const int przesuniecie = 53 - binarny; // v = mantysa / 2^przesuniecie
    if (przesuniecie <= 0 || przesuniecie > 120)
        return false;
    static const auto potegi = [] {
        std::array<u128, 21> p{};
        p[0] = 1;
        for (int i = 1; i < 21; ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    const int s = 17 - exponent; // decimals of the 18 digits: 3 to 20
    const u128 iloczyn = mantysa * potegi[s];
    u128 cyfry = iloczyn >> przesuniecie;
    const u128 reszta = iloczyn - (cyfry << przesuniecie);
    const u128 polowa = static_cast<u128>(1) << (przesuniecie - 1);
    if (reszta > polowa || (reszta == polowa && (cyfry & 1)))
        ++cyfry;
    const u128 dzielnik = potegi[s - 2];
    u128 wynik = cyfry / dzielnik;
    if (cyfry % dzielnik >= potegi[s - 3] * 5)
        ++wynik;
    centy = static_cast<unsigned long long>(wynik);
    return true;
}

// The cents of an amount below a billion straight from the double: a
// hundred times the amount is then within a ten-thousandth of a cent of its
// exact value and of its 18 digits, so that where it lies farther than a
// thousandth from a half, the nearest whole number is what the text rounding
// gives. False near a half and for bigger amounts.
bool centyWprost(double v, unsigned long long &centy)
{
    if (!(v < 1e9))
        return false;
    const double x = v * 100;
    const double r = std::nearbyint(x);
    if (std::fabs(x - r) > 0.499)
        return false;
    centy = static_cast<unsigned long long>(r);
    return true;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00a0) || c == QChar(0x202f);
}

bool isMark(QChar c)
{
    return c == u'.' || c == u',';
}

// The number at the text's beginning as strtod reads it ("-1250.5e3"), and
// where it ends; no digits gives an empty text.
struct Poczatek
{
    QByteArray liczba;
    qsizetype koniec = 0;
};

// Without digit grouping: digits, then a point or a comma and digits. A point
// may end the number ("5."); a comma counts only between digits.
Poczatek bezGrupowania(const QString &text, qsizetype i, QByteArray liczba)
{
    const qsizetype n = text.size();
    bool anyDigit = false;
    for (; i < n && isDigit(text[i]); ++i, anyDigit = true)
        liczba.append(char(text[i].unicode()));
    if (i < n && isMark(text[i])) {
        const bool digitFollows = i + 1 < n && isDigit(text[i + 1]);
        if (text[i] == u'.' || (anyDigit && digitFollows)) {
            liczba.append('.');
            for (++i; i < n && isDigit(text[i]); ++i, anyDigit = true)
                liczba.append(char(text[i].unicode()));
        }
    }
    return anyDigit ? Poczatek{liczba, i} : Poczatek{};
}

// With digit grouping as Polish users write it: blanks between groups of
// three digits ("1 250,00"); when both a point and a comma occur, the last
// of them is the decimal mark and the others group ("1.234,56"); one mark
// repeated between groups of three groups ("1.000.000"). Anything else is
// read without grouping, as before.
Poczatek zGrupowaniem(const QString &text, qsizetype i, const QByteArray &znak)
{
    const qsizetype n = text.size();
    struct Grupa
    {
        QChar przed; // the character before the group; none for the first
        QByteArray cyfry;
        qsizetype koniec;
    };
    std::vector<Grupa> grupy;
    {
        Grupa pierwsza{QChar(), {}, i};
        for (; i < n && isDigit(text[i]); ++i)
            pierwsza.cyfry.append(char(text[i].unicode()));
        pierwsza.koniec = i;
        grupy.push_back(pierwsza);
    }
    bool poZnaku = false;
    while (i + 1 < n && (isBlank(text[i]) || isMark(text[i])) && isDigit(text[i + 1])
           && !grupy.front().cyfry.isEmpty()) {
        Grupa g{text[i], {}, 0};
        qsizetype k = i + 1;
        for (; k < n && isDigit(text[k]); ++k)
            g.cyfry.append(char(text[k].unicode()));
        g.koniec = k;
        // A blank groups only a group of three before any mark.
        if (isBlank(g.przed) && (g.cyfry.size() != 3 || poZnaku))
            break;
        poZnaku = poZnaku || isMark(g.przed);
        grupy.push_back(g);
        i = k;
    }
    qsizetype kropki = 0, przecinki = 0, ostatni = -1;
    for (qsizetype g = 1; g < qsizetype(grupy.size()); ++g) {
        if (grupy[g].przed == u'.')
            ++kropki;
        if (grupy[g].przed == u',')
            ++przecinki;
        if (isMark(grupy[g].przed))
            ostatni = g;
    }
    const bool grupowanie = grupy.size() > 1 && (kropki + przecinki != 1 || qsizetype(grupy.size()) > 2);
    if (!grupowanie)
        return {};
    // Which group follows the decimal mark; the other marks must group threes.
    const qsizetype dziesietne = (kropki > 0 && przecinki > 0) || kropki + przecinki == 1 ? ostatni : -1;
    QByteArray liczba = znak + grupy.front().cyfry;
    for (qsizetype g = 1; g < qsizetype(grupy.size()); ++g) {
        if (g == dziesietne) {
            liczba += '.' + grupy[g].cyfry;
            return {liczba, grupy[g].koniec};
        }
        if (grupy[g].cyfry.size() != 3)
            return {};
        liczba += grupy[g].cyfry;
    }
    return {liczba, grupy.back().koniec};
}

Poczatek poczatekLiczby(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    QByteArray znak;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        znak.append(char(text[i++].unicode()));
    Poczatek p = zGrupowaniem(text, i, znak);
    if (p.liczba.isEmpty())
        p = bezGrupowania(text, i, znak);
    if (p.liczba.isEmpty())
        return p;
    i = p.koniec;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QByteArray exponent("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent.append(char(text[j++].unicode()));
        if (j < n && isDigit(text[j])) {
            for (; j < n && isDigit(text[j]); ++j)
                exponent.append(char(text[j].unicode()));
            p.liczba += exponent;
            p.koniec = j;
        }
    }
    return p;
}

} // namespace

// The common cell ("   300.00", "-2", "12.5"): blanks, a sign, at most 15
// digits with one point among them and nothing after. Its value is then the
// digits as an integer divided by a power of ten, which is exact and rounds
// as strtod does. False for anything else.
template<typename Znak>
bool zwyklaLiczba(const Znak *t, qsizetype n, double &wynik)
{
    static constexpr double potegi[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    while (i < n && t[i] == Znak(' '))
        ++i;
    const bool minus = i < n && t[i] == Znak('-');
    if (i < n && (t[i] == Znak('-') || t[i] == Znak('+')))
        ++i;
    long long cyfry = 0;
    int ile = 0, poPrzecinku = 0;
    bool kropka = false;
    for (; i < n; ++i) {
        const auto c = t[i];
        if (c >= Znak('0') && c <= Znak('9')) {
            if (++ile > 15)
                return false;
            cyfry = cyfry * 10 + (int(c) - '0');
            poPrzecinku += kropka;
        } else if (c == Znak('.') && !kropka && ile > 0) {
            kropka = true;
        } else {
            return false;
        }
    }
    if (ile == 0)
        return false;
    const double wartosc = double(cyfry) / potegi[poPrzecinku];
    wynik = minus ? -wartosc : wartosc;
    return true;
}

double readNumber(const QString &text)
{
    double szybko = 0;
    if (zwyklaLiczba(reinterpret_cast<const char16_t *>(text.constData()), text.size(), szybko))
        return szybko;
    const Poczatek p = poczatekLiczby(text);
    return p.liczba.isEmpty() ? 0.0 : std::strtod(p.liczba.constData(), nullptr);
}

double readNumber(const char *bajty, qsizetype dlugosc)
{
    double szybko = 0;
    if (zwyklaLiczba(bajty, dlugosc, szybko))
        return szybko;
    return readNumber(fromWindows1250(bajty, dlugosc));
}

bool zaczynaSieLiczba(const QString &text)
{
    return text.trimmed().isEmpty() || !poczatekLiczby(text).liczba.isEmpty();
}

std::optional<double> liczbaKomorki(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    const auto cyfry = [&](qsizetype od) {
        qsizetype k = od;
        while (k < n && isDigit(t[k]))
            ++k;
        return k - od;
    };
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    const qsizetype calosci = cyfry(i);
    if (calosci == 0)
        return std::nullopt;
    i += calosci;
    if (calosci <= 3) {
        while (i < n && isBlank(t[i]) && cyfry(i + 1) == 3)
            i += 4;
    }
    if (i < n && isMark(t[i])) {
        const qsizetype dziesietne = cyfry(i + 1);
        if (dziesietne == 0)
            return std::nullopt;
        i += 1 + dziesietne;
    }
    if (i != n)
        return std::nullopt;
    const double wartosc = readNumber(t);
    return std::isfinite(wartosc) ? std::optional(wartosc) : std::nullopt;
}

char *formatMoney(double amount, int width, char *out)
{
    char bufor[400];
    char *const koniec = bufor + sizeof bufor;
    char *p = koniec;
    const double v = std::fabs(amount);
    unsigned long long centy = 0;
    if (!std::isfinite(amount)) {
        const char *tekst = std::isnan(amount) ? "NAN" : amount < 0 ? "-INF" : "INF";
        p -= std::strlen(tekst);
        std::memcpy(p, tekst, std::strlen(tekst));
    } else if (centyWprost(v, centy) || centyZ18Cyfr(v, wykladnik(v), centy)) {
        // Written from the end.
        int cyfra = 0;
        const bool zero = centy == 0;
        do {
            if (cyfra++ == 2)
                *--p = '.';
            *--p = char('0' + centy % 10);
            centy /= 10;
        } while (centy > 0 || cyfra < 3);
        if (std::signbit(amount) && !zero)
            *--p = '-';
    } else {
        // Amounts beyond a bill's (from a quadrillion on, or below a
        // thousandth): the 18 digits written out and rounded as text.
        char cyfry[400];
        const int decimals = std::max(0, 17 - wykladnik(v));
        std::snprintf(cyfry, sizeof cyfry, "%.*f", std::min(decimals, 340), v);
        QByteArray text = roundToCents(cyfry);
        if (std::signbit(amount) && text != "0.00")
            text.prepend('-');
        p -= text.size();
        std::memcpy(p, text.constData(), text.size());
    }
    const qsizetype dlugosc = koniec - p;
    for (qsizetype i = dlugosc; i < width; ++i)
        *out++ = ' ';
    std::memcpy(out, p, dlugosc);
    return out + dlugosc;
}

QString formatMoney(double amount, int width)
{
    char bufor[440];
    char *const koniec = formatMoney(amount, std::min(width, 40), bufor);
    return QString::fromLatin1(bufor, koniec - bufor).rightJustified(width, u' ');
}

QString zlote(qint64 grosze)
{
    return formatMoney(double(grosze) / 100, 0) + QStringLiteral(" zł");
}

QString normalizujKomorke(const QString &text, int width)
{
    const double value = readNumber(text);
    return value != 0.0 ? formatMoney(value, width) : text;
}
