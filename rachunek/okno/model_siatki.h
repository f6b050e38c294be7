#pragma once

#include "rachunek/okno/siatka_rachunku.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QString>

#include <array>

// The bill's grid as the window shows it: a row of captions, a column of
// line numbers, and the bill's table. The window reaches a cell of the table
// by the bill's column (kolumna::…) and row from 0; a view sees the grid.
// Captions and line numbers are read-only, as are the line totals ("Razem"),
// which are worked out.
class ModelSiatki : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModelSiatki(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QModelIndex indeks(int kolumna, int wiersz) const;
    QString komorka(int kolumna, int wiersz) const;
    // A cell's text, written only where it differs.
    void ustawKomorke(int kolumna, int wiersz, const QString &tekst);
    // The text of a cell of the grid itself: captions, line numbers.
    void ustawTekstSiatki(int wiersz, int kolumna, const QString &tekst);
    // The colour of the table's texts.
    QColor kolor() const { return m_kolor; }
    void ustawKolor(const QColor &kolor);
    // A quantity or price that is not a number: marked, and said why.
    void oznaczNieLiczbe(int kolumna, int wiersz, bool nieLiczba);

private:
    struct Komorka
    {
        QString tekst;
        bool nieLiczba = false;
    };
    Komorka &komorkaSiatki(const QModelIndex &index);
    const Komorka &komorkaSiatki(const QModelIndex &index) const;

    std::array<std::array<Komorka, siatka::kolumny>, siatka::wiersze> m_komorki;
    QColor m_kolor = QColor(0, 0, 128);
};
