/*
 * Keeps the bill's grid as one array of text cells and serves it to a Qt view. The window
 * addresses cells by bill column and row, which indeks turns into grid positions; captions and
 * line numbers go in by grid position through ustawTekstSiatki. Text from the view and from the
 * window alike ends in setData, which emits dataChanged only when a cell really changes. Colour
 * and not-a-number marks are kept beside the text and announced in the same way.
 */
#include "rachunek/okno/model_siatki.h"

#include <QColor>

namespace {

const QString opisNieLiczby = QStringLiteral("To nie jest liczba: liczy się jako 0.");

// True outside the caption row and the line number column; data and flags both use it to tell the
// bill's cells from the frame.
bool wTabeli(const QModelIndex &index)
{
    return index.row() != siatka::naglowki && index.column() != siatka::lp;
}

} // namespace

ModelSiatki::ModelSiatki(QObject *parent)
    : QAbstractTableModel(parent)
{}

int ModelSiatki::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : siatka::wiersze;
}

int ModelSiatki::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : siatka::kolumny;
}

// The index must be valid: row and column go straight into the array, and an invalid index has -1
// for both.
ModelSiatki::Komorka &ModelSiatki::komorkaSiatki(const QModelIndex &index)
{
    return m_komorki[size_t(index.row())][size_t(index.column())];
}

const ModelSiatki::Komorka &ModelSiatki::komorkaSiatki(const QModelIndex &index) const
{
    return m_komorki[size_t(index.row())][size_t(index.column())];
}

QVariant ModelSiatki::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Komorka &k = komorkaSiatki(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return k.tekst;
    case Qt::ForegroundRole:
        return wTabeli(index) ? QVariant(QBrush(m_kolor)) : QVariant();
    case Qt::BackgroundRole:
        // The frame's grey is settled first, so a mark can colour only a cell of the table.
        if (!wTabeli(index))
            return QBrush(QColor(245, 245, 245));
        return k.nieLiczba ? QVariant(QBrush(QColor(255, 205, 205))) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // Said by a screen reader too, as the colour is not.
        return k.nieLiczba ? QVariant(opisNieLiczby) : QVariant();
    default:
        return {};
    }
}

// Does not ask flags, so the window can write captions and worked-out totals that the user cannot
// edit. An equal text counts as success but emits nothing, which keeps repeated refreshes silent.
bool ModelSiatki::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    Komorka &k = komorkaSiatki(index);
    const QString tekst = value.toString();
    if (k.tekst == tekst)
        return true;
    k.tekst = tekst;
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ModelSiatki::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    if (!wTabeli(index))
        return Qt::ItemIsEnabled;
    // Quantity times price, worked out: shown, never typed.
    if (index.column() == siatka::kolumnaSiatki(kolumna::razem))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QModelIndex ModelSiatki::indeks(int kolumna, int wiersz) const
{
    return index(siatka::wierszSiatki(wiersz), siatka::kolumnaSiatki(kolumna));
}

QString ModelSiatki::komorka(int kolumna, int wiersz) const
{
    return komorkaSiatki(indeks(kolumna, wiersz)).tekst;
}

void ModelSiatki::ustawKomorke(int kolumna, int wiersz, const QString &tekst)
{
    setData(indeks(kolumna, wiersz), tekst);
}

void ModelSiatki::ustawTekstSiatki(int wiersz, int kolumna, const QString &tekst)
{
    setData(index(wiersz, kolumna), tekst);
}

void ModelSiatki::ustawKolor(const QColor &kolor)
{
    if (m_kolor == kolor)
        return;
    m_kolor = kolor;
    Q_EMIT dataChanged(index(0, 0), index(siatka::wiersze - 1, siatka::kolumny - 1), {Qt::ForegroundRole});
}

// Also takes the mark away again once the cell holds a number; the cell's text is untouched.
void ModelSiatki::oznaczNieLiczbe(int kolumna, int wiersz, bool nieLiczba)
{
    const QModelIndex i = indeks(kolumna, wiersz);
    Komorka &k = komorkaSiatki(i);
    if (k.nieLiczba == nieLiczba)
        return;
    k.nieLiczba = nieLiczba;
    Q_EMIT dataChanged(i, i, {Qt::BackgroundRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}
