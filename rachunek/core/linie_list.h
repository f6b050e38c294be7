#pragma once

#include "data/dokument.h"
#include "data/listy.h"

#include <QStringList>

#include <vector>

// The lines of the pick-list panel.
QString liniaKlienta(const TKlienci &lista, int slot);
QString liniaUslugi(const TUslugi &lista, int slot);
QString liniaRachunku(const TDokument &dokument);

// The lines of a pick list and, for each, the entry it stands for: a slot of
// a list or a register position. The bill list keeps nothing of the bills:
// the register's records have a fixed size, so a line is read from it when
// it is shown, a block of bills at a time, and the search reads the register.
class ListaWyboru
{
public:
    void dodaj(const QString &linia, qint64 wpis);
    // The first `liczba` bills of the register at `rejestr`.
    static ListaWyboru rachunki(const QString &rejestr, qint64 liczba);

    qsizetype size() const { return m_rejestr.isEmpty() ? m_linie.size() : m_rachunki; }
    // A bill that can no longer be read (the register was shortened on
    // another workstation meanwhile) shows as an empty line.
    QString linia(qsizetype i) const;
    qint64 wpis(qsizetype i) const;
    // The first line holding the phrase, case-sensitive on the Windows-1250
    // text; -1 when none does or the phrase is empty.
    // Throws IoError or Notice when the register cannot be read.
    qsizetype znajdz(const QString &fraza) const;

private:
    // The lines of a block of bills read for showing.
    struct Blok
    {
        qsizetype pierwsza = -1;
        QStringList linie;
    };
    const Blok &blok(qsizetype i) const;

    QStringList m_linie; // lines given whole, with their entries
    std::vector<qint64> m_wpisy;
    QString m_rejestr; // bills: the register, line i is its bill i + 1
    qsizetype m_rachunki = 0;
    mutable Blok m_bloki[2]; // the view shows at most two blocks at once
    mutable int m_ostatni = 0;
};

// A line for every slot in use, in slot order.
ListaWyboru listaWyboruKlientow(const TKlienci &lista);
ListaWyboru listaWyboruUslug(const TUslugi &lista);
