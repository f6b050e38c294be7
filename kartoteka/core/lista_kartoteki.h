#pragma once

#include "data/edycja_listy.h"
#include "data/user_questions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class RodzajListy;

// One kind of list as the Kartoteka edits it, without the window: the lists
// of that kind in the lists folder, the entries of the one chosen, the entry
// shown, what a person typed into its fields, and every change, which goes
// to the file at once under the list's lock. A change that fails throws and
// writes nothing; the window reads the list again after any change.
class ListaKartoteki
{
public:
    ListaKartoteki(const RodzajListy &rodzaj, UserQuestions &questions, QString folder);

    const RodzajListy &rodzaj() const { return m_rodzaj; }
    const QString &folder() const { return m_folder; }

    // The lists of the folder: those the bill window's dialogs offer first,
    // the default list of the data folder last.
    QStringList pliki() const;
    // Reads the list `nazwa` of the folder (none when empty); the entry shown
    // stays shown while the list still holds it.
    void wczytaj(const QString &nazwa);
    // The whole path of the list read, or empty.
    QString plik() const;
    const std::vector<WpisListy> &wpisy() const { return m_wpisy; }
    // An entry's fields as the list shows them, the price as people write it.
    QStringList naLiscie(const WpisListy &wpis) const;
    const std::optional<WpisListy> &pokazany() const { return m_pokazany; }
    // Shows the entry in `slot`, or none when the list has no such entry.
    void wybierz(std::optional<int> slot);

    // The fields of the entry shown as a person edits them, in field order
    // (a price as people write it, "12,50"); empty texts without an entry.
    QStringList doEdycji() const;
    // What a person typed (in field order; the texts of fields not edited
    // here are ignored) as it would be stored: a price as the suite's modules
    // read one ("12.50"), the fields not edited as the entry shown holds them.
    QStringList doZapisu(const QStringList &wpisane) const;
    // Typed and not saved.
    bool niezapisane(const QStringList &wpisane) const;

    // What the fields typed allow, and why not.
    struct Sprawdzenie
    {
        QStringList powody; // per field: why it cannot be stored, or empty
        QStringList uwagi; // "Caption: reason", for every field that has one
        QString cenaNaRachunku; // what a bill reads in the price ("na rachunku: 12.50 PLN")
        bool moznaDodac = false;
        bool moznaZapisac = false;
        bool moznaUsunac = false;
    };
    Sprawdzenie sprawdz(const QStringList &wpisane) const;

    // The changes of the entries; each returns once the file holds it.
    int dodaj(const QStringList &wpisane);
    void zapisz(const QStringList &wpisane);
    // Asks first; false when the person said No.
    bool usun();
    // A new empty list of this kind at `plik`; false (said why) when its
    // name is not one of a list of this kind.
    bool nowaLista(const QString &plik);
    // Replaces the list read with the one in the CSV file (see
    // RodzajListy::importuj); false when the person said No.
    bool importuj(const QString &plikCsv);
    // Adds the entries of the CSV file to the list read (see
    // RodzajListy::dopisz); false when the person said No.
    bool dopisz(const QString &plikCsv);
    // The list read into a CSV file for a spreadsheet; says where.
    void eksportuj(const QString &plikCsv);

private:
    const RodzajListy &m_rodzaj;
    UserQuestions &m_questions;
    QString m_folder;
    QString m_nazwa;
    std::vector<WpisListy> m_wpisy;
    std::optional<WpisListy> m_pokazany;
};
