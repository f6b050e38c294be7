#pragma once

#include "data/zaplaty.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>

#include <vector>

// What each bill of the register is due, what was paid of it and how late
// the rest is. A correcting bill changes what its bill is due; a bill paid in
// cash ("Gotówka") counts as paid on its issue date.
struct StanRachunku
{
    qint64 pozycja = 0;
    KluczRachunku klucz;
    QString nabywca;
    QDate termin; // the issue date where the term is no date
    qint64 naleznosc = 0; // grosze, the corrections counted
    qint64 zaplacono = 0;
    QDate ostatniaZaplata;
    bool gotowka = false;

    qint64 pozostalo() const { return naleznosc - zaplacono; }
    // Days past the term on `naDzien` of a bill not paid in full; 0 otherwise.
    qint64 dniPoTerminie(QDate naDzien) const;
};

struct StanZaplat
{
    std::vector<StanRachunku> rachunki; // every ordinary bill, in the register's order
    std::vector<Zaplata> bezRachunku; // payments whose bill is no longer in the register
    int uszkodzone = 0; // lines of the payments file that are not payments
};

// Of the bills `ktore` takes (all without it; the payments of the others are
// then not counted as without a bill). Throws IoError or Notice where the
// register or the payments cannot be read.
StanZaplat stanZaplat(const QString &rejestr, const std::function<bool(const TDokument &)> &ktore = {});

// The same of one ordinary bill, `dokument` at `pozycja`: a scan of the
// register for its corrections alone. Throws Notice when the register no
// longer holds that bill there, IoError or Notice where the register or the
// payments cannot be read.
StanRachunku stanRachunku(const QString &rejestr, qint64 pozycja, const TDokument &dokument);

// Whether a bill counts as paid on its issue date: paid in cash.
bool zaplaconyGotowka(const TDokument &dokument);

// What was paid of each bill, found during a scan of the register by the
// record's bytes, without a text made for every bill.
class ZaplatyRachunkow
{
public:
    struct Suma
    {
        qint64 grosze = 0;
        QDate ostatnia;
    };

    explicit ZaplatyRachunkow(const std::vector<Zaplata> &zaplaty);
    bool puste() const { return m_sumy.isEmpty(); }
    // The payments of the bill `dokument`, or null where there are none.
    const Suma *dla(const TDokument &dokument) const;

private:
    struct Wpis
    {
        QByteArray klucz;
        Suma suma;
    };
    QHash<quint64, std::vector<Wpis>> m_sumy;
};

// Grosze from a bill's amount.
qint64 groszeZ(double kwota);
