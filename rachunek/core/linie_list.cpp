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

void ListaLinii::ustaw(QStringList linie, std::vector<qint64> wpisy)
{
    beginResetModel();
    m_linie = std::move(linie);
    m_wpisy = std::move(wpisy);
    endResetModel();
}

int ListaLinii::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_linie.size());
}

QVariant ListaLinii::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_linie.size())
        return {};
    return m_linie.at(index.row());
}
