#pragma once

#include "rachunek/core/linie_list.h"

#include <QAbstractListModel>

// The pick list's lines for the list box, with the entry each stands for.
class PickListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void set(ListaWyboru lista);
    const ListaWyboru &lista() const { return m_lista; }
    qint64 entry(int line) const { return m_lista.wpis(line); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    ListaWyboru m_lista;
};
