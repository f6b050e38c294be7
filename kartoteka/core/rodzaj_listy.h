#pragma once

#include "data/edycja_listy.h"
#include "data/user_questions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One kind of list (see Klienci and Uslugi) as the Kartoteka works on it,
// whatever its record: the fields as a person sees them, and every change,
// made under the list's lock.
class RodzajListy
{
public:
    virtual ~RodzajListy() = default;

    virtual QString wpis() const = 0; // "Klient", "Usługa"
    virtual QString ilu(qint64 n) const = 0; // "zapisano 1 klienta"
    virtual QString ile(qint64 n) const = 0; // a count alone: "1 klient", "3 klienci"
    virtual QString filtr() const = 0; // for the file dialogs
    virtual QString szukanie() const = 0; // what the search looks in, as its hint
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
    // Replaces the list `plik`, whose entries were `pokazane`, with the one
    // read from the CSV bytes of `plikCsv`. What does not fit is shown first,
    // and the person may have it cut; the replacement is asked for. False
    // when the person said No.
    virtual bool importuj(const QString &plik, const std::vector<WpisListy> &pokazane, const QByteArray &csv,
                          const QString &plikCsv, UserQuestions &questions) const = 0;
    // Adds the entries read from the CSV bytes of `plikCsv` to the list
    // `plik`, whose entries were `pokazane`: entries whose codes the list
    // has are named, and replace theirs only if the person says so; nothing
    // is written otherwise. False when the person said No.
    virtual bool dopisz(const QString &plik, const std::vector<WpisListy> &pokazane, const QByteArray &csv,
                        const QString &plikCsv, UserQuestions &questions) const = 0;
    virtual QString doCsv(const QString &plik) const = 0;
};

const RodzajListy &rodzajKlientow();
const RodzajListy &rodzajUslug();
