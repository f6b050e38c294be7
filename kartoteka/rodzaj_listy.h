#pragma once

#include "data/edycja_listy.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One kind of list as the window works on it, whatever its record: the
// fields as a person sees them, and every change, made under the list's lock.
class RodzajListy
{
public:
    // A list read from CSV, to be shown before anything is written.
    struct Import
    {
        QStringList problemy;
        QStringList przyciete;
        qint64 wpisy = 0;
        QString kodowanie; // what the file was read as
        std::shared_ptr<const void> lista;
    };

    virtual ~RodzajListy() = default;

    virtual QString wpis() const = 0; // "Klient", "Usługa"
    virtual QString ilu(qint64 n) const = 0; // "3 klientów"
    virtual QString filtr() const = 0; // for the file dialogs
    virtual QString rozszerzenie() const = 0; // "kli"
    virtual QString domyslna() const = 0; // "klienci.dat"
    virtual bool jestListaTegoRodzaju(const QString &nazwaPliku) const = 0;
    // Captions, capacities and whether a person edits each field, in the
    // order of the record; the price field, if any.
    virtual QStringList podpisy() const = 0;
    virtual QList<int> pojemnosci() const = 0;
    virtual QList<bool> edytowane() const = 0;
    virtual int poleCeny() const = 0;

    virtual std::vector<WpisListy> wczytaj(const QString &plik) const = 0;
    virtual int dodaj(const QString &plik, const QStringList &pola) const = 0;
    virtual void zmien(const QString &plik, const WpisListy &pokazany, const QStringList &pola) const = 0;
    virtual void usun(const QString &plik, const WpisListy &pokazany) const = 0;
    // A new empty list; refused where a file exists.
    virtual void utworz(const QString &plik) const = 0;
    virtual Import czytajCsv(const QByteArray &csv, const QString &plikCsv, bool przytnij) const = 0;
    virtual void zastap(const QString &plik, const std::vector<WpisListy> &pokazane, const Import &import) const = 0;
    virtual QString doCsv(const QString &plik) const = 0;
};

const RodzajListy &rodzajKlientow();
const RodzajListy &rodzajUslug();
