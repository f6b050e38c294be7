#include "rachunek/core/linie_list.h"

#include <cstring>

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
    QChar *out = dokument.rodzaj.decodeTo(line.data());
    *out++ = u' ';
    out = dokument.numerator.decodeTo(out);
    *out++ = u'/';
    out = dokument.rozszerzenie.decodeTo(out);
    *out++ = u' ';
    dokument.odbiorca1.decodeTo(out);
    return line;
}

quint32 ListaWyboru::Teksty::id(const char *bajty, qsizetype dlugosc)
{
    // Bills in a row mostly share the kind and extension.
    if (m_ostatni < m_teksty.size() && m_teksty[m_ostatni].size() == dlugosc
        && std::memcmp(m_teksty[m_ostatni].constData(), bajty, size_t(dlugosc)) == 0)
        return m_ostatni;
    m_ostatni = idZeSlownika(bajty, dlugosc);
    return m_ostatni;
}

quint32 ListaWyboru::Teksty::idZeSlownika(const char *bajty, qsizetype dlugosc)
{
    const QByteArray klucz = QByteArray::fromRawData(bajty, dlugosc);
    const auto it = m_ids.constFind(klucz);
    if (it != m_ids.cend())
        return *it;
    const auto nowy = quint32(m_teksty.size());
    m_teksty.emplace_back(bajty, dlugosc);
    m_ids.insert(m_teksty.back(), nowy);
    return nowy;
}

void ListaWyboru::dodaj(const QString &linia, qint64 wpis)
{
    m_linie << linia;
    m_wpisy.push_back(wpis);
}

void ListaWyboru::dodajRachunek(const TDokument &d, qint64 pozycja)
{
    m_odbiorcy.push_back(m_teksty.id(d.odbiorca1.chars, d.odbiorca1.size()));

    // A number written as digits alone, without leading zeros, is kept as
    // its value; anything else as text.
    const int n = d.numerator.size();
    quint32 numer = 0;
    bool zwykly = n > 0 && n <= 9 && (d.numerator.chars[0] != '0' || n == 1);
    for (int i = 0; zwykly && i < n; ++i) {
        zwykly = d.numerator.chars[i] >= '0' && d.numerator.chars[i] <= '9';
        numer = numer * 10 + quint32(d.numerator.chars[i] - '0');
    }
    m_numery.push_back(zwykly ? numer : 0x80000000u | m_teksty.id(d.numerator.chars, n));

    char rodzaj[1 + 2 + 20];
    rodzaj[0] = char(d.rodzaj.size());
    std::memcpy(rodzaj + 1, d.rodzaj.chars, d.rodzaj.size());
    std::memcpy(rodzaj + 1 + d.rodzaj.size(), d.rozszerzenie.chars, d.rozszerzenie.size());
    m_rodzaje.push_back(m_rodzajeTeksty.id(rodzaj, 1 + d.rodzaj.size() + d.rozszerzenie.size()));

    if (m_odbiorcy.size() == 1)
        m_pierwsza = pozycja;
    else if (m_pozycje.empty() && pozycja != m_pierwsza + qint64(m_odbiorcy.size()) - 1) {
        for (qint64 i = 0; i + 1 < qint64(m_odbiorcy.size()); ++i)
            m_pozycje.push_back(m_pierwsza + i);
    }
    if (!m_pozycje.empty())
        m_pozycje.push_back(pozycja);
}

QString ListaWyboru::linia(qsizetype i) const
{
    if (!m_linie.isEmpty())
        return m_linie.at(i);
    const QByteArray &rodzaj = m_rodzajeTeksty.tekst(m_rodzaje[i]);
    const int dlugoscRodzaju = static_cast<unsigned char>(rodzaj[0]);
    const quint32 n = m_numery[i];
    const QByteArray numer = n & 0x80000000u ? m_teksty.tekst(n & 0x7fffffffu) : QByteArray::number(n);
    const QByteArray &odbiorca = m_teksty.tekst(m_odbiorcy[i]);
    QByteArray bajty;
    bajty.reserve(rodzaj.size() + numer.size() + odbiorca.size() + 3);
    bajty.append(rodzaj.constData() + 1, dlugoscRodzaju).append(' ').append(numer).append('/');
    bajty.append(rodzaj.constData() + 1 + dlugoscRodzaju, rodzaj.size() - 1 - dlugoscRodzaju)
        .append(' ')
        .append(odbiorca);
    return fromWindows1250(bajty.constData(), bajty.size());
}

qint64 ListaWyboru::wpis(qsizetype i) const
{
    if (!m_linie.isEmpty())
        return m_wpisy.at(i);
    return m_pozycje.empty() ? m_pierwsza + i : m_pozycje.at(i);
}

qsizetype ListaWyboru::znajdz(const QString &fraza) const
{
    if (fraza.isEmpty())
        return -1;
    for (qsizetype i = 0; i < size(); ++i) {
        if (linia(i).contains(fraza, Qt::CaseSensitive))
            return i;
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
