#pragma once

#include "rachunek/core/rejestr_rachunkow.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QDate>

#include <memory>
#include <optional>

// The register window's table. Its rows are register positions: every
// record but the one opening the pad as the register holds them until a
// scan has chosen them, then those the scan chose. A row is read from the
// register when it is painted, a block of neighbours at a time.
class ModelRejestru : public QAbstractTableModel
{
public:
    // Every bill of the register `rejestr` of `wpisy` records, the first of
    // which opens the pad when `odStartu`; what was paid by `zaplaty`. With
    // `zostawWybrane` the rows a scan chose stay until the next one.
    void otworz(const QString &rejestr, qint64 wpisy, bool odStartu,
                std::shared_ptr<const ZaplatyRachunkow> zaplaty, const QDate &dzisiaj, bool zostawWybrane);
    // The rows a scan chose, and the corrections it found.
    void ustaw(PrzegladRejestru przeglad);

    // What the last scan chose, or null before one.
    const PrzegladRejestru *przeglad() const { return m_przeglad ? &*m_przeglad : nullptr; }
    qint64 pozycja(int wiersz) const;
    // The row as read from the register; nothing where it cannot be read.
    std::optional<WierszRejestru> wiersz(int wiersz) const;
    // The row showing `pozycja`, or -1.
    int wierszPozycji(qint64 pozycja) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString m_rejestr;
    qint64 m_pierwsza = 1; // while no scan has chosen: the first position shown
    qint64 m_wszystkie = 0; // and how many
    std::optional<PrzegladRejestru> m_przeglad;
    std::shared_ptr<const ZaplatyRachunkow> m_zaplaty;
    QDate m_dzisiaj;
    mutable QCache<qint64, WierszRejestru> m_wiersze{2048};
};
