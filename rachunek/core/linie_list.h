#pragma once

#include "data/dokument.h"
#include "data/listy.h"

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

// The lines of the pick-list panel.
QString liniaKlienta(const TKlienci &lista, int slot);
QString liniaUslugi(const TUslugi &lista, int slot);
QString liniaRachunku(const TDokument &dokument);

// The first line (from 0) holding the phrase, case-sensitive; -1 when none
// does or the phrase is empty.
int znajdzLinie(const QStringList &linie, const QString &fraza);

// The lines shown and, for each, the entry it stands for: a slot of a list
// or a register position.
class ListaLinii : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void ustaw(QStringList linie, std::vector<qint64> wpisy);
    const QStringList &linie() const { return m_linie; }
    qint64 wpis(int linia) const { return m_wpisy.at(linia); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QStringList m_linie;
    std::vector<qint64> m_wpisy;
};
