// "firma", "parametry", "czcionka": the one-record settings files, shown or
// changed field by field.

#include "data/historia_firmy.h"
#include "data/nowy_katalog_danych.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "data/pole_tekstowe.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Walks a zero-initialised record with `pola` only to collect the field names; the values are
// never looked at. The same names serve as the accepted options and as the labels in the output,
// so a field added to `pola` becomes an option without a change here.
template<typename Record>
QStringList nazwyPol()
{
    QStringList nazwy;
    Record r{};
    pola(r, [&](const char *nazwa, auto &) { nazwy << QString::fromLatin1(nazwa); });
    return nazwy;
}

// The text fields given as options are written onto the file as it is under
// its lock, so that another workstation's change of other fields stays.
// `sprawdzOpcje` refuses values first (throws Notice). Shows every field
// afterwards.
template<typename Record, typename Sprawdz>
int polecenieUstawien(const QStringList &argumenty, Console &k, const QString &tekstPliku, const QString &uzycie,
                      Sprawdz &&sprawdzOpcje)
{
    // "katalog" is added only to the copy given to the parser. `nazwy` itself stays the list of
    // record fields, so that --katalog alone does not count as a change further down.
    const QStringList nazwy = nazwyPol<Record>();
    const Arguments opcje = parseArguments(argumenty, QStringList(nazwy) << u"katalog"_s, {});
    requireWords(opcje, 0, uzycie);
    sprawdzOpcje(opcje);
    const QString plik = katalogi(opcje).plik(tekstPliku);

    QStringList uwagi;
    // Fills in the record handed over by changeRecordFile. The warnings are cleared first, so that
    // a repeated call would not list them twice.
    const auto wpisz = [&](Record &r) {
        uwagi.clear();
        pola(r, [&](const char *nazwa, auto &pole) {
            const QString opcja = QString::fromLatin1(nazwa);
            // A field whose option was not given keeps the value the record came with.
            if (!opcje.has(opcja))
                return;
            bool blad = false;
            // A text that does not fit is only noted here and the write goes on with the cut text.
            // czcionka passes false instead and refuses the value when `blad` is set.
            const QString strata = wpiszPole(pole, nazwa, opcje.option(opcja), true, blad);
            if (!strata.isEmpty())
                uwagi << strata + u"; zapisano przycięte.";
        });
    };
    // With no field option given the command only shows the settings: the file is read and neither
    // it nor the history is written.
    const bool zmiana = std::any_of(nazwy.cbegin(), nazwy.cend(), [&](const QString &n) { return opcje.has(n); });
    const Record r = namingFile(plik, [&] {
        if (!zmiana)
            return readOrEmpty<Record>(plik);
        // The history is told only after changeRecordFile has returned, so a failed write that
        // throws adds nothing to it. The test is made at compile time because only the TFirma
        // record has a history to pass to.
        const Record zapisany = changeRecordFile<Record>(plik, wpisz);
        if constexpr (std::is_same_v<Record, TFirma>)
            historiaFirmy::zmieniona(plik, zapisany, QDate::currentDate());
        return zapisany;
    });
    // Given out only once the write has succeeded; if it throws, no warning claims that a cut text
    // was stored.
    for (const QString &uwaga : uwagi)
        k.warn(uwaga);

    // Shows the record as it was returned by the read or the change, so a cut text appears here as
    // stored. Names are padded to 16 columns; a longer one would be printed whole and push its
    // value right.
    pola(r, [&](const char *nazwa, const auto &pole) {
        k.out << QString::fromLatin1(nazwa).leftJustified(16) << pole.text() << Qt::endl;
    });
    return 0;
}

// The running numbers and the copies are numbers the programs count with:
// a number of another form would be read as another one, or cut.
void sprawdzParametry(const Arguments &opcje)
{
    // Ten digits at most keep toLongLong far from overflow, while the comparison with the qint32
    // maximum does the exact cut: 2147483648 has the right form but is refused.
    static const QRegularExpression numer(u"^[0-9]{1,10}$"_s);
    // The pattern sets the upper limit of 99 by its length. It also lets "0" and "00" through,
    // which is why the value is compared with 1 below; "05" passes as 5.
    static const QRegularExpression kopie(u"^[0-9]{1,2}$"_s);
    for (const QString &opcja : {u"numerator"_s, u"numerator_k"_s}) {
        if (opcje.has(opcja)
            && (!numer.match(opcje.option(opcja)).hasMatch()
                || opcje.option(opcja).toLongLong() > std::numeric_limits<qint32>::max()))
            throw Notice(u"Opcja --"_s + opcja + u" to ostatni wydany numer: liczba od 0 do "
                         + QString::number(std::numeric_limits<qint32>::max()) + u", nie „" + opcje.option(opcja)
                         + u"”.");
    }
    const QString liczbaKopii = opcje.option(u"kopie"_s);
    if (opcje.has(u"kopie"_s) && (!kopie.match(liczbaKopii).hasMatch() || liczbaKopii.toInt() < 1))
        throw Notice(u"Liczba kopii to liczba od 1 do 99, nie „"_s + liczbaKopii + u"”.");
}

} // namespace

// Any text is accepted for these fields, so the check is empty; a text too long for its field ends
// in a warning, not a refusal.
int firma(const QStringList &argumenty, Console &k)
{
    return polecenieUstawien<TFirma>(argumenty, k, pliki::firma, u"firma [--sprzedawca1 TEKST] ... [--konto TEKST]"_s,
                                     [](const Arguments &) {});
}

// sprawdzParametry runs before the file is touched, so one refused number leaves all the
// parameters of that call unwritten.
int parametry(const QStringList &argumenty, Console &k)
{
    return polecenieUstawien<TRachunekParam>(
        argumenty, k, pliki::rachunek, u"parametry [--miejscowosc TEKST] ... [--stopka TEKST]"_s, sprawdzParametry);
}

// The print font lies below the start folder, where the bill module looks for it.
int czcionka(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"kroj"_s, u"rozmiar"_s}, {});
    requireWords(a, 0, u"czcionka [--kroj NAZWA] [--rozmiar PUNKTY]"_s);
    const QString plik = katalogi(a).wStarcie(pliki::czcionka);

    bool liczba = true;
    // Without --rozmiar the outcome of this conversion means nothing; both the check and the write
    // below look at has() first.
    const int rozmiar = a.option(u"rozmiar"_s).toInt(&liczba);
    if (a.has(u"rozmiar"_s) && (!liczba || rozmiar < 1 || rozmiar > 72))
        throw Notice(u"Rozmiar czcionki to liczba punktów od 1 do 72, nie „"_s + a.option(u"rozmiar"_s) + u"”.");
    QString uwaga;
    const auto wpisz = [&](TCzcionka &c) {
        // With no file yet, the record starts from the new folder's font, so giving only --kroj or
        // only --rozmiar leaves the other field with that default.
        if (!fileExists(plik))
            c = czcionkaNowegoFolderu();
        if (a.has(u"kroj"_s)) {
            bool blad = false;
            uwaga = wpiszPole(c.czcionka, "kroj", a.option(u"kroj"_s), false, blad);
            // The reason is made into a sentence of its own: first letter raised, full stop added.
            // This needs wpiszPole to return a non-empty text whenever it sets `blad`. Throwing
            // from inside the callback leaves changeRecordFile before it gets a record to store.
            if (blad)
                throw Notice(uwaga.replace(0, 1, uwaga[0].toUpper()) + u'.');
        }
        if (a.has(u"rozmiar"_s))
            c.rozmiar = rozmiar;
    };
    const bool zmiana = a.has(u"kroj"_s) || a.has(u"rozmiar"_s);
    const TCzcionka c = namingFile(
        plik, [&] { return zmiana ? changeRecordFile<TCzcionka>(plik, wpisz) : readOrEmpty<TCzcionka>(plik); });
    // Labels are padded by hand to the 16 columns that polecenieUstawien uses, so the settings
    // commands line up alike.
    k.out << "kroj            " << c.czcionka.text() << Qt::endl;
    k.out << "rozmiar         " << qint32(c.rozmiar) << Qt::endl;
    return 0;
}
