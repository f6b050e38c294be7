#pragma once

#include "data/dokument.h"
#include "data/listy.h"

#include <QHash>
#include <QStringList>

#include <vector>

// The lines of the pick-list panel.
QString liniaKlienta(const TKlienci &lista, int slot);
QString liniaUslugi(const TUslugi &lista, int slot);
QString liniaRachunku(const TDokument &dokument);

// The lines of a pick list and, for each, the entry it stands for: a slot of
// a list or a register position. The bill list of a register of a million
// bills is kept in about a dozen bytes a bill: the buyer and the kind with
// the extension once for each distinct text, a plain number as a number;
// a line is written out when it is shown.
class ListaWyboru
{
public:
    void dodaj(const QString &linia, qint64 wpis);
    // The line of liniaRachunku().
    void dodajRachunek(const TDokument &dokument, qint64 pozycja);

    qsizetype size() const { return m_linie.isEmpty() ? qsizetype(m_odbiorcy.size()) : m_linie.size(); }
    QString linia(qsizetype i) const;
    qint64 wpis(qsizetype i) const;
    // The first line (from 0) holding the phrase, case-sensitive; -1 when
    // none does or the phrase is empty.
    qsizetype znajdz(const QString &fraza) const;

private:
    // Each distinct text once.
    class Teksty
    {
    public:
        quint32 id(const char *bajty, qsizetype dlugosc);
        const QByteArray &tekst(quint32 id) const { return m_teksty[id]; }

    private:
        quint32 idZeSlownika(const char *bajty, qsizetype dlugosc);

        QHash<QByteArray, quint32> m_ids;
        std::vector<QByteArray> m_teksty;
        quint32 m_ostatni = 0;
    };

    QStringList m_linie; // lines given whole, with their entries
    std::vector<qint64> m_wpisy;
    Teksty m_teksty; // bills: buyers, numbers that are not plain, in Windows-1250
    Teksty m_rodzajeTeksty; // and the kinds with extensions
    std::vector<quint32> m_odbiorcy;
    std::vector<quint32> m_numery; // the number, or with the top bit the id of its text
    std::vector<quint32> m_rodzaje; // id of the kind's length, the kind and the extension
    std::vector<qint64> m_pozycje; // only where they do not follow each other
    qint64 m_pierwsza = 0;
};

// A line for every slot in use, in slot order.
ListaWyboru listaWyboruKlientow(const TKlienci &lista);
ListaWyboru listaWyboruUslug(const TUslugi &lista);
