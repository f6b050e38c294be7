/*
 * Turns rows of a CSV file into bill forms and finds what is wrong with them. kolumnyRachunku maps
 * each known column name to a target, and zWiersza takes the targets in the order of the file's
 * columns and puts each cell where its target says, looking codes up in the client and service
 * lists. sprawdzRachunek then examines the finished form, whatever it was made from. Problems are
 * appended to a list owned by the caller instead of being thrown, so that one pass can report them
 * for many rows; the caller has to look at that list before issuing anything.
 */
#include "rachunki/wiersze_wystawiania.h"

#include "data/dokument.h"
#include "data/edycja_listy.h"
#include "data/pole_tekstowe.h"
#include "rachunek/core/kwoty.h"
#include "wymiana/csv.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The entry with the code `kod` of the list given in the option named after
// the kind of list ("klienta" or "usługi" in `czego`). No list, no entry or
// more than one is a problem added to `problemy`.
template<typename R>
std::optional<WpisListy> wpisOKodzie(const typename R::Lista *lista, const QString &kod, const QString &czego,
                                     const QString &gdzie, QStringList &problemy)
{
    // A missing list is a problem only once a row really uses a code, so files without codes need
    // no list.
    if (!lista) {
        problemy << gdzie + u"kod " + czego + u" wymaga opcji --" + R::polecenie + u'.';
        return std::nullopt;
    }
    // All matches are collected instead of stopping at the first, because a code present twice
    // must be refused: taking either entry would be a guess. Spaces around the code are ignored on
    // both sides.
    std::vector<WpisListy> wpisy;
    for (const WpisListy &w : wpisyListy<R>(*lista)) {
        if (w.pola[0].trimmed() == kod.trimmed())
            wpisy.push_back(w);
    }
    if (wpisy.size() == 1)
        return wpisy.front();
    if (wpisy.empty())
        problemy << gdzie + u"nie ma " + czego + u" o kodzie „" + kod + u"”.";
    else
        problemy << gdzie + u"kod " + czego + u" „" + kod + u"” jest w liście więcej niż raz.";
    return std::nullopt;
}

// A date as people type it: the year first with "-" or "/" between the
// year, month and day (2026-01-31, 2026/1/31), or the day first with ".", "-" or "/"
// (31.01.2026, 31-1-2026). None for anything else or a day the calendar
// lacks (2026-02-30).
std::optional<QDate> dataKomorki(const QString &tekst)
{
    // The \2 demands the same separator in both places, so 2026-01/31 matches neither pattern.
    static const QRegularExpression rokPierwszy(u"^([0-9]{4})([-/])([0-9]{1,2})\\2([0-9]{1,2})$"_s);
    // The day comes before the month here: 01-02-2026 is 1 February. The four-digit year keeps the
    // two patterns apart, so no text matches both.
    static const QRegularExpression dzienPierwszy(u"^([0-9]{1,2})([-./])([0-9]{1,2})\\2([0-9]{4})$"_s);
    const QString t = tekst.trimmed();
    QDate data;
    if (const QRegularExpressionMatch m = rokPierwszy.match(t); m.hasMatch())
        data = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    else if (const QRegularExpressionMatch d = dzienPierwszy.match(t); d.hasMatch())
        data = QDate(d.captured(4).toInt(), d.captured(3).toInt(), d.captured(1).toInt());
    // One test covers both failures: a text matching no pattern leaves the default QDate, which is
    // invalid, and so is a QDate built from a day the calendar lacks.
    return data.isValid() ? std::optional(data) : std::nullopt;
}

} // namespace

QHash<QString, Cel> kolumnyRachunku()
{
    QHash<QString, Cel> k;
    // Enters one header field under all its names. A non-null `data` marks the field as a date and
    // is also its name in messages.
    const auto pole =
        [&](QString Formularz::*p, std::initializer_list<const char *> nazwy, const char *data = nullptr) {
        Cel cel{p};
        cel.data = data;
        for (const char *n : nazwy)
            k.insert(QString::fromLatin1(n), cel);
    };
    pole(&Formularz::odbiorca1, {"nabywca", "nazwa", "klient", "odbiorca", "odbiorca1"});
    pole(&Formularz::odbiorca2, {"adres", "ulica", "odbiorca2"});
    pole(&Formularz::odbiorca3, {"miejscowosc", "kodimiejscowosc", "miasto", "odbiorca3"});
    pole(&Formularz::odbiorca4, {"wiersz4", "odbiorca4"});
    pole(&Formularz::nip_odbiorcy, {"nip", "nipodbiorcy"});
    pole(&Formularz::data_wystawienia, {"datawystawienia", "data"}, "data wystawienia");
    pole(&Formularz::data_uslugi, {"datauslugi"}, "data usługi");
    pole(&Formularz::forma_zaplaty, {"formazaplaty", "platnosc"});
    pole(&Formularz::termin_zaplaty, {"terminzaplaty", "termin"});
    // The field pointer stays null and the column -1, so that zWiersza passes over its field and
    // cell branches and reaches the code lookup.
    k.insert(u"kodklienta"_s, Cel{nullptr, -1, 0, true});
    // The place of each group is the column index in the form's table, so the order matters:
    // "ilosc" is column 3 and "cena" column 4.
    const QList<QStringList> komorki = {{u"usluga"_s, u"nazwauslugi"_s},
                                        {u"pkwiu"_s},
                                        {u"jm"_s, u"jednostka"_s},
                                        {u"ilosc"_s},
                                        {u"cena"_s, u"brutto"_s, u"cenabrutto"_s}};
    for (int w = 0; w < TDokument::wiersze; ++w) {
        const QString numer = QString::number(w + 1);
        for (int kolumna = 0; kolumna < komorki.size(); ++kolumna) {
            for (const QString &n : komorki[kolumna]) {
                k.insert(n + numer, Cel{nullptr, kolumna, w});
                // The first table row can be named without a number: "ilosc" and "ilosc1" both go
                // to column 3 of row 0, while "ilosc2" goes to row 1.
                if (w == 0)
                    k.insert(n, Cel{nullptr, kolumna, w});
            }
        }
        k.insert(u"koduslugi"_s + numer, Cel{nullptr, -1, w, false, true});
        if (w == 0)
            k.insert(u"koduslugi"_s, Cel{nullptr, -1, w, false, true});
    }
    return k;
}

// What a row of the file asks for. Problems are added to `problemy`.
Formularz zWiersza(const CsvRow &w, const std::vector<Cel> &kolumny, const TKlienci *klienci, const TUslugi *uslugi,
                   QStringList &problemy)
{
    Formularz f;
    const QString gdzie = u"Wiersz "_s + QString::number(w.line) + u": ";
    // Surplus fields are reported and then left out, since they have no target. A row shorter than
    // the header is accepted; its remaining columns count as empty.
    if (w.fields.size() > qsizetype(kolumny.size()))
        problemy << gdzie + u"więcej pól niż kolumn w nagłówku.";
    for (qsizetype i = 0; i < w.fields.size() && i < qsizetype(kolumny.size()); ++i) {
        const Cel &c = kolumny[i];
        // A text a spreadsheet got as text ("'=..."), as it was typed.
        const QString tekst = textFromSpreadsheet(w.fields[i]);
        // An empty cell changes nothing, so it cannot wipe out what a code in an earlier column
        // has filled in.
        if (tekst.isEmpty())
            continue;
        if (const QString znak = controlCharacterName(tekst); !znak.isEmpty()) {
            problemy << gdzie + u"kolumna " + QString::number(i + 1) + u" zawiera znak sterujący (" + znak
                    + u"); pole mieści jeden wiersz tekstu.";
            continue;
        }
        // The branches depend on their order: a date is also a header field, so it has to be
        // tested before the plain one. The code targets come last, having neither a field nor a
        // column.
        if (c.pole && c.data) {
            // Stored as the register keeps dates, which the totals and exports read.
            if (const auto data = dataKomorki(tekst))
                f.*c.pole = tekstDaty(*data);
            else
                problemy << gdzie + QString::fromUtf8(c.data) + u" „" + tekst
                        + u"” nie jest datą (np. 2026-01-31 albo 31.01.2026).";
        } else if (c.pole) {
            f.*c.pole = tekst;
        } else if (c.kolumna >= 0) {
            f.tabela[c.kolumna][c.wiersz] = tekst;
        } else if (c.kodKlienta) {
            const auto k = wpisOKodzie<Klienci>(klienci, tekst, u"klienta"_s, gdzie, problemy);
            if (!k)
                continue;
            // `klienci` can be dereferenced because wpisOKodzie returns an entry only when the
            // list is there.
            wpiszNabywce(f, *klienci, k->slot);
        } else if (c.kodUslugi) {
            const auto u = wpisOKodzie<Uslugi>(uslugi, tekst, u"usługi"_s, gdzie, problemy);
            if (!u)
                continue;
            // What the row gives itself wins over the list.
            for (const auto &[k, pole] : {std::pair{kolumna::nazwa, 1}, std::pair{kolumna::pkwiu, 2},
                                          std::pair{kolumna::jm, 3}, std::pair{kolumna::brutto, 5}}) {
                // Filling only empty cells makes the column order irrelevant: a cell read earlier
                // is kept, and one read later overwrites the list's value. The quantity is not
                // among the copied columns, so it has to come from the row.
                if (f.tabela[k][c.wiersz].isEmpty())
                    f.tabela[k][c.wiersz] = u->pola[pole];
            }
        }
    }
    return f;
}

// Everything that would stop the bill or change what it says when stored.
namespace {

// The services of a bill: each named, its quantity and price numbers, its
// line total within its column; at least one. `gdzie` begins each problem.
void sprawdzUslugi(const Formularz &f, const QString &gdzie, QStringList &problemy)
{
    bool pozycja = false;
    for (int r = 0; r < TDokument::wiersze; ++r) {
        const QString wiersz = QString::number(r + 1);
        // A table row without a name counts as unused unless it has a quantity or a price, which
        // would show that the name was forgotten.
        if (f.tabela[kolumna::nazwa][r].trimmed().isEmpty()) {
            if (!f.tabela[kolumna::ilosc][r].isEmpty() || !f.tabela[kolumna::brutto][r].isEmpty())
                problemy << gdzie + u"usługa " + wiersz + u" nie ma nazwy.";
            continue;
        }
        pozycja = true;
        bool liczby = true;
        for (const auto &[k, nazwa] : {std::pair{kolumna::ilosc, u"ilość"_s}, std::pair{kolumna::brutto, u"cena"_s}}) {
            // Both cells are tested before the row is given up, so a bad quantity and a bad price
            // are reported together. The total is then skipped, as it would be computed from text
            // that is no number.
            if (!liczbaKomorki(f.tabela[k][r])) {
                problemy << gdzie + nazwa + u' ' + wiersz + u" „" + f.tabela[k][r] + u"” nie jest liczbą.";
                liczby = false;
            }
        }
        if (!liczby)
            continue;
        // The line total from the cells as the bill stores them, in its column.
        const double wartosc = readNumber(normalizujKomorke(f.tabela[kolumna::ilosc][r], 0))
            * readNumber(normalizujKomorke(f.tabela[kolumna::brutto][r], 0));
        // The limit is on the printed length: 999999.99 takes 9 characters and fits, while 1000 ×
        // 1000 gives 1000000.00, which takes 10 and is refused.
        if (const QString tekst = formatMoney(wartosc, 0); tekst.size() > 9)
            problemy << gdzie + u"wartość usługi " + wiersz + u" (ilość × cena) " + tekst
                    + u" nie mieści się w kolumnie wartości (9 znaków, najwyżej 999999.99).";
    }
    if (!pozycja)
        problemy << gdzie + u"brak usługi.";
}

// A text the record cannot hold would be stored cut.
void sprawdzPojemnosc(const Formularz &f, const QString &gdzie, QStringList &problemy)
{
    struct Pole
    {
        QString Formularz::*pole;
        const char *nazwa;
        int pojemnosc;
    };
    // The capacities are taken from the record's own field types, so they follow a change of the
    // record. A field added to the form has to be added here as well, or its loss would go
    // unreported.
    const Pole pola[] = {
        {&Formularz::odbiorca1, "nabywca", decltype(TDokument::odbiorca1)::capacity},
        {&Formularz::odbiorca2, "adres", decltype(TDokument::odbiorca2)::capacity},
        {&Formularz::odbiorca3, "miejscowość", decltype(TDokument::odbiorca3)::capacity},
        {&Formularz::odbiorca4, "wiersz 4", decltype(TDokument::odbiorca4)::capacity},
        {&Formularz::nip_odbiorcy, "NIP", decltype(TDokument::nip_odbiorcy)::capacity},
        {&Formularz::data_wystawienia, "data wystawienia", decltype(TDokument::data_wystawienia)::capacity},
        {&Formularz::data_uslugi, "data usługi", decltype(TDokument::data_uslugi)::capacity},
        {&Formularz::forma_zaplaty, "forma zapłaty", decltype(TDokument::forma_zaplaty)::capacity},
        {&Formularz::termin_zaplaty, "termin zapłaty", decltype(TDokument::termin_zaplaty)::capacity},
    };
    for (const Pole &p : pola) {
        if (const QString strata = strataPola(f.*p.pole, p.pojemnosc); !strata.isEmpty())
            problemy << gdzie + QString::fromUtf8(p.nazwa) + u' ' + strata + u'.';
    }
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r) {
            // Columns 3 and 4, quantity and price, are measured after normalising, which can
            // change their length; the first three are measured as typed. The message gives the
            // row first and counts from 1, so r = 1, c = 3 is reported as 2/4.
            const QString tekst = c < 3 ? f.tabela[c][r] : normalizujKomorke(f.tabela[c][r], 0);
            if (const QString strata = strataPola(tekst, 60); !strata.isEmpty())
                problemy << gdzie + u"komórka tabeli " + QString::number(r + 1) + u'/' + QString::number(c + 1) + u' '
                        + strata + u'.';
        }
    }
}

} // namespace

// All the checks run even after one has failed, so a bill's problems are listed together, each
// beginning with where the bill came from, such as "Wiersz 3: ". The form is not changed.
void sprawdzRachunek(const DoWystawienia &b, QStringList &problemy)
{
    const QString gdzie = b.skad + u": ";
    if (b.formularz.odbiorca1.trimmed().isEmpty())
        problemy << gdzie + u"brak nabywcy.";
    sprawdzUslugi(b.formularz, gdzie, problemy);
    sprawdzPojemnosc(b.formularz, gdzie, problemy);
}
