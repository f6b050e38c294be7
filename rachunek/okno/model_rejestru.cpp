/*
 * Serves the register to a Qt table view, reading rows from the file as they are asked for.
 * pozycja() maps a row to its place in the register, by a plain offset or through the list in
 * m_przeglad, and wiersz() fetches that record from m_wiersze or from the file. otworz() and
 * ustaw() swap the source inside a model reset and empty m_wiersze, whose rows were worked out
 * from the earlier data. otworz() has to come before the first row is read, since it sets the path
 * and the payments that wiersz() dereferences.
 */
#include "rachunek/okno/model_rejestru.h"

#include "data/io_error.h"
#include "data/notice.h"
#include "data/rejestr.h"

#include <QColor>

#include <algorithm>

namespace {

// Rows read at once around the one painted: a screenful and more.
constexpr qint64 blok = 64;

// Asked for both cells and headings, so that a right-aligned column has its heading on the same
// side.
bool kwotowa(KolumnaRejestru k)
{
    return k == KolumnaRejestru::Brutto || k == KolumnaRejestru::Zaplacono || k == KolumnaRejestru::DniPoTerminie;
}

} // namespace

void ModelRejestru::otworz(const QString &rejestr, qint64 wpisy, bool odStartu,
                           std::shared_ptr<const ZaplatyRachunkow> zaplaty, const QDate &dzisiaj, bool zostawWybrane)
{
    beginResetModel();
    m_rejestr = rejestr;
    // Positions count from 1. Starting at 2 leaves out the first entry: 10 entries give 9 rows,
    // positions 2 to 10. The lower bound of 0 keeps an empty register from giving -1 rows.
    m_pierwsza = odStartu ? 2 : 1;
    m_wszystkie = std::max<qint64>(0, wpisy - (m_pierwsza - 1));
    // A view that is kept goes on with its own positions and corrections, whatever the new number
    // of entries.
    if (!zostawWybrane)
        m_przeglad.reset();
    m_zaplaty = std::move(zaplaty);
    m_dzisiaj = dzisiaj;
    m_wiersze.clear();
    endResetModel();
}

void ModelRejestru::ustaw(PrzegladRejestru przeglad)
{
    beginResetModel();
    m_przeglad = std::move(przeglad);
    m_wiersze.clear();
    endResetModel();
}

qint64 ModelRejestru::pozycja(int wiersz) const
{
    // 0 stands for "no such row", which cannot clash with a position; wiersz() relies on it.
    if (wiersz < 0 || wiersz >= rowCount())
        return 0;
    return m_przeglad ? m_przeglad->pozycje[size_t(wiersz)] : m_pierwsza + wiersz;
}

int ModelRejestru::wierszPozycji(qint64 pozycja) const
{
    // The inverse of pozycja(): with the first position 2, position 5 is row 3. With a view set,
    // the list is searched from its start, as it need not be in order.
    if (!m_przeglad)
        return pozycja >= m_pierwsza && pozycja < m_pierwsza + m_wszystkie ? int(pozycja - m_pierwsza) : -1;
    const auto &p = m_przeglad->pozycje;
    const auto i = std::find(p.cbegin(), p.cend(), pozycja);
    return i == p.cend() ? -1 : int(i - p.cbegin());
}

std::optional<WierszRejestru> ModelRejestru::wiersz(int w) const
{
    const qint64 poz = pozycja(w);
    if (poz <= 0)
        return std::nullopt;
    if (const WierszRejestru *znany = m_wiersze.object(poz))
        return *znany;
    static const KorektyRejestru bezKorekt;
    const KorektyRejestru &korekty = m_przeglad ? m_przeglad->korekty : bezKorekt;
    try {
        // Rows in the register's order are read a block at a time; rows
        // sorted otherwise one by one.
        const bool kolejne = !m_przeglad || (w + 1 < rowCount() && pozycja(w + 1) == poz + 1);
        // The next row alone decides: positions 7, 8 read a block from 7, while 7, 3 read one
        // record. A block may bring in positions the view does not list.
        const std::vector<TDokument> dokumenty = rejestr::czytajOd(m_rejestr, poz, kolejne ? blok : 1);
        for (size_t i = 0; i < dokumenty.size(); ++i) {
            const qint64 p = poz + qint64(i);
            // Stored by position, not by row, so records outside the view do not turn up in a
            // wrong row.
            m_wiersze.insert(p, new WierszRejestru(wierszRejestru(p, dokumenty[i], *m_zaplaty, korekty, m_dzisiaj)));
        }
    } catch (const IoError &) {
        // Shortened or unreadable meanwhile: an empty row until the next refresh.
        return std::nullopt;
    } catch (const Notice &) {
        return std::nullopt;
    }
    // Looked up again because the read may have returned no records; the row is then empty.
    if (const WierszRejestru *przeczytany = m_wiersze.object(poz))
        return *przeczytany;
    return std::nullopt;
}

int ModelRejestru::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent, which is a cell, gets 0.
    if (parent.isValid())
        return 0;
    return int(m_przeglad ? qint64(m_przeglad->pozycje.size()) : m_wszystkie);
}

int ModelRejestru::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : liczbaKolumnRejestru;
}

QVariant ModelRejestru::data(const QModelIndex &index, int role) const
{
    const auto kolumna = KolumnaRejestru(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const std::optional<WierszRejestru> w = wiersz(index.row());
        return w ? w->tekst(kolumna) : QString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (kwotowa(kolumna) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
        if (kolumna == KolumnaRejestru::DniPoTerminie) {
            // Days past due are red from 1 upwards; 0 or fewer keep the view's usual colour.
            const std::optional<WierszRejestru> w = wiersz(index.row());
            if (w && w->dniPoTerminie > 0)
                return QColor(0xB0, 0x00, 0x00);
        }
        return {};
    default:
        return {};
    }
}

QVariant ModelRejestru::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings and sections out of range go to the base class, so the casts below see a valid
    // column.
    if (orientation != Qt::Horizontal || section < 0 || section >= liczbaKolumnRejestru)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return naglowekKolumny(KolumnaRejestru(section));
    if (role == Qt::TextAlignmentRole && kwotowa(KolumnaRejestru(section)))
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignRight);
    return QAbstractTableModel::headerData(section, orientation, role);
}
