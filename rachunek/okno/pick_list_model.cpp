/*
 * Shows a ListaWyboru in a list view, one entry a line; set swaps the list within a model reset,
 * so views drop their old indexes.
 */
#include "rachunek/okno/pick_list_model.h"

void PickListModel::set(ListaWyboru lista)
{
    beginResetModel();
    m_lista = std::move(lista);
    endResetModel();
}

int PickListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lista.size());
}

QVariant PickListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_lista.size())
        return {};
    return m_lista.linia(index.row());
}
