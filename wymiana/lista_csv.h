#pragma once

#include "data/edycja_listy.h"
#include "data/notice.h"
#include "data/rodzaje_list.h"
#include "wymiana/csv.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

// Client and service lists to and from CSV, for the command-line tool and
// the window alike.

// A list as a CSV file: a header row naming the columns, then one row per
// entry in use. For people (a spreadsheet) the columns carry their Polish
// captions, a price is a number with a decimal comma and a text that looks
// like a formula has an apostrophe before it; otherwise the field names and
// the texts as stored.
template<typename R>
QString listaDoCsv(const typename R::Lista &lista, bool dlaLudzi)
{
    const qsizetype kwota = R::kwota ? nazwyPol<R>().indexOf(QString::fromLatin1(R::kwota)) : -1;
    QString csv = csvLine(dlaLudzi ? podpisyPol<R>() : nazwyPol<R>());
    for (const WpisListy &w : wpisyListy<R>(lista)) {
        QStringList pola = w.pola;
        for (qsizetype i = 0; dlaLudzi && i < pola.size(); ++i)
            pola[i] = i == kwota ? numberForSpreadsheet(pola[i]) : textForSpreadsheet(pola[i]);
        csv += csvLine(pola);
    }
    return csv;
}

// A list read from a CSV file, and what did not fit.
template<typename R>
struct ListaZCsv
{
    std::unique_ptr<typename R::Lista> lista;
    Encoding kodowanie = Encoding::Utf8;
    qint64 wpisy = 0;
    QStringList problemy; // "Wiersz 7: …" for rows that do not fit: nothing may be written
    QStringList przyciete; // with cutting allowed, what was cut or left out
    std::vector<bool> zKodem; // per entry: its row gave its code
};

namespace lista_csv {

// The columns of the header row, as field indexes: field names or the names
// people give them. Throws Notice.
template<typename R>
QList<int> kolumny(const CsvRow &naglowek)
{
    const QStringList nazwy = nazwyPol<R>();
    QHash<QString, int> znane;
    QStringList przyjmowane;
    for (int pole = 0; pole < nazwy.size(); ++pole) {
        znane.insert(columnKey(nazwy[pole]), pole);
        for (const QString &n : R::kolumny()[pole])
            znane.insert(columnKey(n), pole);
        przyjmowane << R::kolumny()[pole].join(QStringLiteral(" albo "));
    }
    QList<int> kolumny;
    for (const QString &kolumna : naglowek.fields) {
        const int pole = znane.value(columnKey(kolumna), -1);
        if (pole < 0)
            throw Notice(u"Wiersz " + QString::number(naglowek.line) + u": nieznana kolumna „" + kolumna
                         + u"”. Kolumny listy: " + przyjmowane.join(QStringLiteral("; ")) + u" (albo nazwy pól: "
                         + nazwy.join(QStringLiteral(", ")) + u").");
        if (kolumny.contains(pole))
            throw Notice(u"Wiersz " + QString::number(naglowek.line) + u": kolumna „" + kolumna + u"” powtarza się.");
        kolumny << pole;
    }
    const int wymagane = int(nazwy.indexOf(QString::fromLatin1(R::wymagane)));
    if (!kolumny.contains(wymagane))
        throw Notice(u"Wiersz " + QString::number(naglowek.line) + u": brak kolumny " + R::kolumny()[wymagane].front()
                     + u'.');
    return kolumny;
}

} // namespace lista_csv

// Reads a list from CSV bytes. A file whose header is the field names as
// they are is the stored texts; any other is from a spreadsheet, whose
// apostrophe before a text that looks like a formula is taken off and whose
// prices are numbers, stored in the suite's form. A control
// character (a line break among them: every field is one line), a text too
// long for its field, or more rows than the list holds, is a problem, or with `przytnij` is cut (or left out)
// and said so. Two rows with one code are a problem, also where a row
// without a code keeps its slot's own: a code finds one entry. A file that
// cannot be read as a list throws Notice; `plik` names it there.
template<typename R>
ListaZCsv<R> listaZCsv(const QByteArray &bytes, const QString &plik, bool przytnij)
{
    Encoding kodowanie;
    const std::vector<CsvRow> wiersze = readCsv(bytes, &kodowanie);
    if (wiersze.empty())
        throw Notice(QStringLiteral("Plik %1 jest pusty.").arg(QDir::toNativeSeparators(plik)));
    const QList<int> kol = lista_csv::kolumny<R>(wiersze.front());
    const bool zArkusza = wiersze.front().fields != nazwyPol<R>();

    ListaZCsv<R> wynik;
    wynik.lista = R::nowa();
    wynik.kodowanie = kodowanie;
    QHash<QString, int> wierszeKodow; // code -> the row that has it
    for (size_t i = 1; i < wiersze.size(); ++i) {
        const CsvRow &w = wiersze[i];
        const QString wiersz = u"Wiersz " + QString::number(w.line) + u": ";
        const int slot = int(i - 1);
        if (slot >= R::Lista::slots) {
            const QString strata = wiersz + u"lista mieści tylko " + R::ilu(R::Lista::slots) + u'.';
            if (przytnij)
                wynik.przyciete << strata + u" Pominięto ten i dalsze wiersze.";
            else
                wynik.problemy << strata;
            break;
        }
        if (w.fields.size() > kol.size()) {
            wynik.problemy << wiersz + u"więcej pól niż kolumn w nagłówku.";
            continue;
        }
        int pole = 0;
        bool brakWymaganego = false;
        bool kodMiejsca = false;
        R::pola(*wynik.lista, slot, [&](const char *nazwaPola, auto &p) {
            const qsizetype kolumna = kol.indexOf(pole++);
            const QString komorka = kolumna >= 0 && kolumna < w.fields.size() ? w.fields[kolumna] : QString();
            QString tekst = zArkusza ? textFromSpreadsheet(komorka) : komorka;
            // A price from a spreadsheet is stored as the suite's modules
            // read a number ("12,50" as "12.50"); the texts of a file of
            // field names stay as they are.
            if (zArkusza && R::kwota && qstrcmp(nazwaPola, R::kwota) == 0) {
                const std::optional<QString> liczba = numberForModules(tekst);
                if (!liczba) {
                    wynik.problemy << wiersz + u"cena „" + tekst + u"” nie jest liczbą (np. 12,50 albo 1 250,00).";
                    return;
                }
                tekst = *liczba;
            }
            if (qstrcmp(nazwaPola, R::wymagane) == 0)
                brakWymaganego = tekst.isEmpty();
            if (qstrcmp(nazwaPola, "kod") == 0)
                kodMiejsca = tekst.isEmpty();
            if (tekst.isEmpty())
                return; // an empty code keeps the slot's own
            if (const QString znak = controlCharacterName(tekst); !znak.isEmpty()) {
                wynik.problemy << wiersz + u"pole " + QString::fromLatin1(nazwaPola) + u" zawiera znak sterujący ("
                        + znak + u"); pole mieści jeden wiersz tekstu.";
                return;
            }
            bool blad = false;
            const QString strata = wpiszPole(p, nazwaPola, tekst, przytnij, blad);
            if (blad)
                wynik.problemy << wiersz + strata + u'.';
            else if (!strata.isEmpty())
                wynik.przyciete << wiersz + strata + u"; zapisano przycięte.";
        });
        if (brakWymaganego)
            wynik.problemy << wiersz + u"pole " + QString::fromLatin1(R::wymagane) + u" jest puste.";
        const QString kod = wpisListy<R>(*wynik.lista, slot).pola[0].trimmed();
        if (const auto wczesniej = wierszeKodow.constFind(kod); wczesniej != wierszeKodow.cend())
            wynik.problemy << wiersz + u"kod „" + kod + (kodMiejsca ? u"” (nadany wierszowi bez kodu)" : u"”")
                    + u" ma już wiersz " + QString::number(*wczesniej) + u'.';
        else
            wierszeKodow.insert(kod, w.line);
        wynik.zKodem.push_back(!kodMiejsca);
        ++wynik.wpisy;
    }
    return wynik;
}
