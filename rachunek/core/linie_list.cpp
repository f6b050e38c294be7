/*
 * Builds the text lines of pick lists and finds phrases in them. Clients and services become
 * finished lines at once, each stored with its slot, while bills are kept only as a register path
 * and a count. An empty path therefore selects the stored lines, and a filled one sends linia()
 * through a two-block cache and znajdz() straight to the register. Lines count from 0 and register
 * positions from 1, a shift that blok(), wpis() and znajdz() each apply.
 */
#include "rachunek/core/linie_list.h"

#include "data/io_error.h"
#include "data/notice.h"
#include "data/rejestr.h"
#include "data/windows1250.h"

#include <algorithm>
#include <cstring>
#include <string_view>

QString liniaKlienta(const TKlienci &lista, int slot)
{
    return lista.kod[slot].text() + u' ' + lista.odbiorca1[slot].text() + u' ' + lista.odbiorca2[slot].text() + u' '
        + lista.nip_odbiorcy[slot].text() + u' ' + lista.odbiorca4[slot].text() + u' ' + lista.odbiorca3[slot].text();
}

QString liniaUslugi(const TUslugi &lista, int slot)
{
    return lista.kod[slot].text() + u' ' + lista.nazwa[slot].text() + u' ' + lista.pkwiu[slot].text() + u' '
        + lista.brutto[slot].text() + u' ' + lista.pole5[slot].text();
}

QString liniaRachunku(const TDokument &dokument)
{
    // One allocation, decoded in place: the bill list makes a line for every
    // stored bill.
    QString line(dokument.rodzaj.size() + dokument.numerator.size() + dokument.rozszerzenie.size()
                     + dokument.odbiorca1.size() + 3,
                 Qt::Uninitialized);
    // decodeTo() returns the place after its last character, so the fields chain. The 3 in the
    // size stands for two blanks and the slash; another separator needs its place there too, as
    // the string starts uninitialized.
    QChar *out = dokument.rodzaj.decodeTo(line.data());
    *out++ = u' ';
    out = dokument.numerator.decodeTo(out);
    *out++ = u'/';
    out = dokument.rozszerzenie.decodeTo(out);
    *out++ = u' ';
    dokument.odbiorca1.decodeTo(out);
    return line;
}

namespace {

constexpr qsizetype naBlok = 64; // bills read for showing at a time, about 200 KB
constexpr qint64 szukanychNaRaz = 320; // bills read by the search at a time, about 1 MB

// The bytes of liniaRachunku() as the register holds them.
std::string_view bajtyLinii(const TDokument &d, char (&bufor)[1 + 1 + 10 + 1 + 20 + 1 + 80])
{
    // Fields and separators must follow liniaRachunku() exactly, or a phrase such as "12/2026"
    // seen in a line would not be found. The view returned points into `bufor` and holds until
    // that is filled again.
    char *out = bufor;
    const auto dopisz = [&](const char *bajty, int dlugosc) {
        std::memcpy(out, bajty, std::size_t(dlugosc));
        out += dlugosc;
    };
    dopisz(d.rodzaj.chars, d.rodzaj.size());
    *out++ = ' ';
    dopisz(d.numerator.chars, d.numerator.size());
    *out++ = '/';
    dopisz(d.rozszerzenie.chars, d.rozszerzenie.size());
    *out++ = ' ';
    dopisz(d.odbiorca1.chars, d.odbiorca1.size());
    return {bufor, std::size_t(out - bufor)};
}

} // namespace

ListaWyboru ListaWyboru::rachunki(const QString &rejestr, qint64 liczba)
{
    ListaWyboru lista;
    lista.m_rejestr = rejestr;
    lista.m_rachunki = qsizetype(liczba);
    return lista;
}

void ListaWyboru::dodaj(const QString &linia, qint64 wpis)
{
    m_linie << linia;
    m_wpisy.push_back(wpis);
}

const ListaWyboru::Blok &ListaWyboru::blok(qsizetype i) const
{
    const qsizetype pierwsza = i - i % naBlok;
    for (int b = 0; b < 2; ++b) {
        if (m_bloki[b].pierwsza == pierwsza) {
            m_ostatni = b;
            return m_bloki[b];
        }
    }
    // `m_ostatni` is the block used last, so the other one gives way. The start is set before the
    // read, so a block that failed stays cached as empty until it is replaced.
    m_ostatni = 1 - m_ostatni;
    Blok &nowy = m_bloki[m_ostatni];
    nowy.pierwsza = pierwsza;
    nowy.linie.clear();
    try {
        for (const TDokument &d : rejestr::czytajOd(m_rejestr, pierwsza + 1, std::min(naBlok, m_rachunki - pierwsza)))
            nowy.linie << liniaRachunku(d);
    } catch (const IoError &) {
        // Shown empty; taking the line says why.
    } catch (const Notice &) {}
    return nowy;
}

QString ListaWyboru::linia(qsizetype i) const
{
    if (m_rejestr.isEmpty())
        return m_linie.at(i);
    const Blok &b = blok(i);
    // value() gives an empty string for a line beyond those the read returned.
    return b.linie.value(i - b.pierwsza);
}

qint64 ListaWyboru::wpis(qsizetype i) const
{
    return m_rejestr.isEmpty() ? m_wpisy.at(i) : qint64(i) + 1;
}

qsizetype ListaWyboru::znajdz(const QString &fraza) const
{
    if (fraza.isEmpty() || !fitsWindows1250(fraza))
        return -1;
    if (m_rejestr.isEmpty()) {
        for (qsizetype i = 0; i < m_linie.size(); ++i) {
            if (m_linie.at(i).contains(fraza, Qt::CaseSensitive))
                return i;
        }
        return -1;
    }
    const QByteArray szukane = toWindows1250(fraza);
    const std::string_view wzor(szukane.constData(), std::size_t(szukane.size()));
    char bufor[1 + 1 + 10 + 1 + 20 + 1 + 80];
    for (qint64 od = 1; od <= m_rachunki;) {
        const std::vector<TDokument> dokumenty =
            rejestr::czytajOd(m_rejestr, od, std::min<qint64>(szukanychNaRaz, m_rachunki - od + 1));
        // `od` moves by the records received, so a short read is continued where it stopped; an
        // empty one would repeat for ever without this break.
        if (dokumenty.empty())
            break;
        for (const TDokument &d : dokumenty) {
            if (bajtyLinii(d, bufor).find(wzor) != std::string_view::npos)
                return qsizetype(od) - 1;
            ++od;
        }
    }
    return -1;
}

namespace {

// A line for every slot whose `uzyty` field is not empty, in slot order.
template<typename Lista, typename Pole, typename Linia>
ListaWyboru liniePelnych(const Lista &lista, const Pole &uzyty, Linia &&linia)
{
    ListaWyboru w;
    for (int slot = 0; slot < Lista::slots; ++slot) {
        if (!uzyty[slot].isEmpty()) {
            w.dodaj(linia(lista, slot), slot);
        }
    }
    return w;
}

} // namespace

ListaWyboru listaWyboruKlientow(const TKlienci &lista)
{
    return liniePelnych(lista, lista.odbiorca1, liniaKlienta);
}

ListaWyboru listaWyboruUslug(const TUslugi &lista)
{
    return liniePelnych(lista, lista.nazwa, liniaUslugi);
}
