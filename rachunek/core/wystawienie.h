#pragma once

#include "data/dokument.h"
#include "data/parametry.h"
#include "data/rejestr.h"
#include "data/shared_lock.h"
#include "rachunek/core/formularz.h"
#include "rachunek/core/numeracja.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

// Issuing a new bill, the one way the bill window and the command-line tool
// both store one.

// The cells and the payment term as a save stores them: quantity and price
// normalised, the line total of every row whose product is not zero, and for
// cash the payment term of `dzisiaj`, as the window's refresh shows them.
void przygotujDoZapisu(Formularz &f, const QString &dzisiaj);
// The due date of a bill paid in cash: the day it is issued (`dzisiaj` while
// the bill has no issue date).
QString terminGotowki(const QString &data_wystawienia, const QString &dzisiaj);

// The stored running number plus one, in decimal digits: the number a new
// bill of its kind is offered.
QString nastepnyNumer(const ShortString<10> &numerator);

// The header every new bill starts with, in the window's "Nowy rachunek"
// and in the tool alike: the place and signature of the bill parameters,
// issued `dzisiaj`, numbered after the parameters' running number.
Formularz naglowekNowegoRachunku(const TRachunekParam &p, const QString &dzisiaj);

// The record of a new ordinary bill filled in `f` (number aside), prepared
// as above.
TDokument nowyRachunek(Formularz f, const QString &dzisiaj);

// The place and signature of `naglowek` in `f`, and its issue date where
// `f` has none.
void uzupelnijNaglowek(Formularz &f, const Formularz &naglowek);

// The same bill again: the buyer, payment and lines of the ordinary bill
// `wzor` stored at `pozycja`, issued and done on `data`, its payment term as
// many days later as the stored bill's was. Throws Notice for a record of
// another kind.
Formularz formularzPodobnego(qint64 pozycja, const TDokument &wzor, const QDate &data);

enum class Numer {
    Podany, // the number the bill carries (the window: proposed, maybe changed)
    Nastepny, // the next after the bill parameters' and the register's (the tool)
};

struct Wystawiony
{
    // Position of the stored bill; 0 when nothing was stored because the
    // number given is in the register already.
    qint64 pozycja = 0;
    TDokument dokument{}; // as stored, with its number and extension
    // The number given, or the one after the stored running number, when the
    // register holds it already.
    QString zajety;
    // For a number given that is taken: the next free one to offer.
    QString propozycja;
    // Stored, but the running number could not be written back: why. The
    // next issue takes its number from the register all the same.
    QString uwaga;
    TRachunekParam parametry{}; // as written back
    // The extension of a new calendar year its kind's numbering began with
    // at this bill ("2027"); empty otherwise.
    QString nowyRok;
};

// New bills stored one after another while the object lives, under the
// register's lock and then the bill parameters' lock, both taken at its
// start (in this order, by every program) and held to its end, so that the
// register is read for its numbers once.
class Wystawianie
{
public:
    // With `dzisiaj`, the next number (Numer::Nastepny) of a calendar year
    // later than its extension's is the first of that year (see
    // rozszerzenieNowegoRoku).
    explicit Wystawianie(const QString &katalogDanych, const QDate &dzisiaj = {});

    // Stores `d`, ordinary or correcting by its kind: reads the parameters
    // afresh, chooses the number, appends the bill and writes the number
    // back (with the bill's place and signature when `miejsceIPodpis`). A
    // number is never stored twice for the same kind and extension, and the
    // running number written back is never below the register's highest of
    // its kind and extension. Throws IoError or Notice; a failure before the
    // append stores nothing.
    Wystawiony wystaw(const TDokument &d, Numer numer, bool miejsceIPodpis);

    // What a batch stored: the bills in order, all of them, or the first
    // ones and the failure that stopped the rest.
    struct Razem
    {
        std::vector<Wystawiony> rachunki;
        std::exception_ptr przerwanie;
    };
    // Stores the bills with the next numbers (Numer::Nastepny) as one, as
    // wystaw() stores each: the numbers chosen in order, the records
    // appended in one write and one flush, the running numbers written back
    // once. Throws IoError or Notice when none was stored.
    Razem wystawRazem(const std::vector<TDokument> &dokumenty);

private:
    // The numbers of a kind and extension in the register, with those this
    // object stored; read once, at the first need.
    Numeracja &numeracja(bool korekta, const QString &rozszerzenie);
    // Chooses the number of `w.dokument` in the parameters `p` read under
    // the lock and makes it the running number there.
    void numeruj(Wystawiony &w, TRachunekParam &p, Numer numer, bool miejsceIPodpis);
    struct Zapisane
    {
        qsizetype ile = 0;
        QString uwaga; // all stored, the parameters not written back: why
        std::exception_ptr przerwanie; // what stopped the bills after the stored ones
    };
    // Numbers and appends the bills of `ws`, writing the parameters back.
    Zapisane zapisz(std::vector<Wystawiony> &ws, Numer numer, bool miejsceIPodpis);

    QString m_rejestr;
    QString m_parametry;
    QDate m_dzisiaj;
    rejestr::Lock m_blokadaRejestru;
    SharedLock m_blokadaParametrow;
    std::optional<Numeracje> m_numeracje;
};

// One bill, as Wystawianie stores it.
Wystawiony wystawRachunek(const QString &katalogDanych, const TDokument &d, Numer numer, bool miejsceIPodpis);
