#include "rachunek/core/linie_list.h"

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

int znajdzLinie(const QStringList &linie, const QString &fraza)
{
    if (fraza.isEmpty())
        return -1;
    for (int i = 0; i < linie.size(); ++i) {
        if (linie[i].contains(fraza, Qt::CaseSensitive))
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
            w.linie << linia(lista, slot);
            w.wpisy.push_back(slot);
        }
    }
    return w;
}

} // namespace

ListaWyboru listaKlientow(const TKlienci &lista)
{
    return liniePelnych(lista, lista.odbiorca1, liniaKlienta);
}

ListaWyboru listaUslug(const TUslugi &lista)
{
    return liniePelnych(lista, lista.nazwa, liniaUslugi);
}
