#pragma once

#include "data/dokument.h"
#include "rachunek/core/filtr_rachunkow.h"
#include "rachunek/core/stan_zaplat.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <atomic>
#include <optional>
#include <vector>

// The register window's table: its columns, a row of it as read from the
// register when shown, and the scan that chooses, orders and sums the rows
// a filter shows. Only the positions of the rows are kept; a row is read
// again when it is painted.

enum class KolumnaRejestru { Numer, Rodzaj, Wystawiony, Nabywca, Brutto, Termin, Zaplacono, DniPoTerminie };
inline constexpr int liczbaKolumnRejestru = 8;
QString naglowekKolumny(KolumnaRejestru kolumna);

// The correcting bills of the register: what each changes of the bills that
// carry the number it names and come before it.
class KorektyRejestru
{
public:
    struct Korekta
    {
        qint64 pozycja, grosze;
        QString dotyczy; // the number it names
    };
    static Korekta korekta(qint64 pozycja, const TDokument &d);
    // The correcting bill `korekta`, naming the number hashed as `skrot`.
    void dodaj(quint64 skrot, Korekta korekta);
    // What the corrections change, in grosze, of what the ordinary bill `d` at
    // `pozycja` is due.
    qint64 zmiana(qint64 pozycja, const TDokument &d) const;
    // Whether a correcting bill may name the number hashed as `skrot`.
    bool moze(quint64 skrot) const { return m_poNumerze.contains(skrot); }

private:
    QHash<quint64, std::vector<Korekta>> m_poNumerze; // by the hash of the number named
};

// One row of the table.
struct WierszRejestru
{
    qint64 pozycja = 0;
    bool korekta = false;
    QString numer; // "12/2026"
    QString wystawiony; // the issue date as stored
    QString nabywca;
    qint64 brutto = 0; // the bill's own amount: an ordinary bill's total, a correcting one's change
    QDate termin; // the issue date where the term is no date
    // Of an ordinary bill: what it is due (its corrections counted), what
    // was paid of it (all of it for cash) and the days past the term.
    std::optional<qint64> zaplacono;
    qint64 naleznosc = 0;
    qint64 dniPoTerminie = 0;

    QString tekst(KolumnaRejestru kolumna) const;
};

WierszRejestru wierszRejestru(qint64 pozycja, const TDokument &d, const ZaplatyRachunkow &zaplaty,
                              const KorektyRejestru &korekty, const QDate &dzisiaj);

// How the rows are ordered: by a column, or without one as the register
// holds them (the order of issue).
struct Porzadek
{
    std::optional<KolumnaRejestru> kolumna;
    bool malejaco = false;
};

// What a scan of the register chose for a filter and an order.
struct PrzegladRejestru
{
    std::vector<qint64> pozycje; // the rows shown, in order
    KorektyRejestru korekty;
    qint64 brutto = 0; // of the rows shown, each row's own amount
    qint64 zaplacono = 0, pozostalo = 0; // of the ordinary bills shown
};

// Thrown by przegladaj() when `przerwij` was set.
struct PrzegladPrzerwany
{
};

// Scans the register `rejestr` for the bills `filtr` shows, ordered as
// asked, with the payments `zaplaty` on `dzisiaj`. Throws IoError or Notice
// where the register cannot be read, PrzegladPrzerwany once `przerwij` is set.
PrzegladRejestru przegladaj(const QString &rejestr, const FiltrRachunkow &filtr, const Porzadek &porzadek,
                            const ZaplatyRachunkow &zaplaty, const QDate &dzisiaj,
                            const std::atomic<bool> &przerwij = false);
