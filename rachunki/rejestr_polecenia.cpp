// "lista", "eksport" and "podliczenie": the register read from the first bill
// to the last.

#include "data/liczebnik.h"
#include "data/links.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "data/rejestr.h"
#include "data/windows1250.h"
#include "rachunek/core/filtr_rachunkow.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/naleznosc.h"
#include "rachunek/core/podliczenie.h"
#include "rachunek/core/stan_zaplat.h"
#include "rachunki/field_writer.h"
#include "rachunki/in_order.h"
#include "rachunki/katalogi.h"
#include "rachunki/output_buffer.h"
#include "rachunki/polecenia.h"
#include "wymiana/csv.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

// A year as the commands take it: four digits.
QString rokPolecenia(const QString &tekst)
{
    static const QRegularExpression czteryCyfry(u"^[0-9]{4}$"_s);
    if (!czteryCyfry.match(tekst).hasMatch())
        throw Notice(u"Rok to cztery cyfry, np. 2026, nie „"_s + tekst + u"”.");
    return tekst;
}

// The register, opened once before anything is written out, so that an
// unreadable register prints its error alone. Where there is none yet (the
// bill module makes it at its first start) there are no bills: said on the
// error stream, as `sprawdz` sees no problem in it. Empty then.
QString otworzRejestr(const Katalogi &kat, Console &k)
{
    const QString plik = kat.plik(pliki::rejestr);
    if (const QString link = danglingLinkText(plik); !link.isEmpty())
        throw Notice(link);
    if (namingFile(plik, [&] { return brakPliku(plik); })) {
        k.warn(u"nie ma jeszcze rejestru rachunków; moduł rachunków założy go przy pierwszym uruchomieniu."_s);
        return {};
    }
    namingFile(plik, [&] { rejestr::liczbaWpisow(plik); });
    return plik;
}

// Every record written by `zapisz(out, pozycja, dokument)` on two
// processors: the register read and written a block at a time on two
// threads by turns, each block into memory first, then out in its turn.
// The first `doPierwszego` bytes of what is written first are left out (a
// separator that only goes between records).
template<typename Zapisz>
void dwaWatki(const QString &plik, OutputBuffer &w, qsizetype doPierwszego, Zapisz &&zapisz)
{
    if (plik.isEmpty())
        return;
    OutputBuffer bloki[2];
    InOrder kolej;
    bool pierwszy = true;
    namingFile(plik, [&] {
        rejestr::czytajBlokamiWDwochWatkach(
            plik,
            [&](qint64 numer, qint64 pozycja, const TDokument *dokumenty, qint64 ile) {
            OutputBuffer &blok = bloki[numer % 2];
            blok.clear();
            for (qint64 i = 0; i < ile; ++i)
                zapisz(blok, pozycja + i, dokumenty[i]);
            if (!kolej.waitForTurn(numer))
                return;
            std::string_view bajty = blok.bytes();
            if (pierwszy && !bajty.empty()) {
                bajty.remove_prefix(std::size_t(doPierwszego));
                pierwszy = false;
            }
            w.ascii(bajty);
            kolej.passTurn();
            },
            [&] { kolej.abort(); });
    });
}

// The record opening the pad, told by its bytes first: a bill's number or
// date differs at once.
bool poczatekBloczka(const TDokument &d)
{
    return d.numerator.size() == 1 && d.numerator.chars[0] == '0' && d.data_wystawienia.isEmpty() && isStartOfPad(d);
}

// A bill's row written at a position with room for all of it (see
// wierszNajwyzej), the position kept in a register rather than in the
// buffer between one field and the next.
struct Wiersz
{
    char *p;

    void ascii(std::string_view t)
    {
        std::memcpy(p, t.data(), t.size());
        p += t.size();
    }
    void znak(char c) { *p++ = c; }
};

// The most a bill's row takes in any form: six bytes for each of the
// record's bytes (a JSON escape), and for each of its some hundred fields
// its name, quotes, separators and the sixteen bytes a field may be written
// past its end.
constexpr qsizetype wierszNajwyzej = 6 * qsizetype(sizeof(TDokument)) + 100 * 48;

template<int N>
void jsonPole(Wiersz &w, std::string_view nazwa, const ShortString<N> &pole, const TDokument &d)
{
    w.ascii(",\"");
    w.ascii(nazwa);
    w.ascii("\":");
    w.p = field_writer::json(w.p, pole, &d + 1);
}

constexpr auto kolumnyJson = [] {
    std::array<std::string_view, TDokument::kolumny> nazwy;
    std::copy(std::begin(kolumnyTabeli), std::end(kolumnyTabeli), nazwy.begin());
    return nazwy;
}();

void jsonTabela(Wiersz &w, const TDokument::Tabela &tabela, const TDokument &d)
{
    w.znak('[');
    for (int r = 0; r < TDokument::wiersze; ++r) {
        if (r > 0)
            w.znak(',');
        w.ascii("{\"lp\":");
        w.p = field_writer::number(w.p, r + 1);
        for (int c = 0; c < TDokument::kolumny; ++c)
            jsonPole(w, kolumnyJson[c], tabela[c][r], d);
        w.znak('}');
    }
    w.znak(']');
}

void jsonRachunku(OutputBuffer &out, qint64 pozycja, const TDokument &d)
{
    Wiersz w{out.room(wierszNajwyzej)};
    w.ascii(",\n{\"pozycja\":");
    w.p = field_writer::number(w.p, pozycja);
    polaDokumentu(
        d, [&](const auto &nazwa, const auto &pole) { jsonPole(w, std::string_view(nazwa, sizeof nazwa - 1), pole, d); });
    w.ascii(",\"tabela\":");
    jsonTabela(w, d.tabela, d);
    if (d.isKorekta()) {
        w.ascii(",\"tabela_k\":");
        jsonTabela(w, d.tabela_k, d);
    }
    w.ascii(",\"do_zaplaty\":");
    w.p = formatMoney(naleznosc(d), 0, w.p);
    w.znak('}');
    out.wroteTo(w.p);
}

// The columns by their field names (the raw form, for programs), or as a
// person reads them in a spreadsheet, in the words `wystaw` takes back.
QStringList naglowekCsv(bool poPolsku)
{
    static const QHash<QString, QString> podpisy = {
        {u"pozycja"_s, u"Pozycja"_s},
        {u"miejscowosc"_s, u"Miejscowość wystawienia"_s},
        {u"data_wystawienia"_s, u"Data wystawienia"_s},
        {u"numerator"_s, u"Numer"_s},
        {u"rozszerzenie"_s, u"Rozszerzenie numeru"_s},
        {u"odbiorca1"_s, u"Nabywca"_s},
        {u"odbiorca2"_s, u"Adres"_s},
        {u"odbiorca3"_s, u"Kod i miejscowość"_s},
        {u"odbiorca4"_s, u"Wiersz 4"_s},
        {u"nip_odbiorcy"_s, u"NIP"_s},
        {u"forma_zaplaty"_s, u"Forma zapłaty"_s},
        {u"data_uslugi"_s, u"Data usługi"_s},
        {u"termin_zaplaty"_s, u"Termin zapłaty"_s},
        {u"podpis"_s, u"Podpis"_s},
        {u"rodzaj"_s, u"Rodzaj"_s},
        {u"dotyczy"_s, u"Dotyczy rachunku"_s},
        {u"nazwa"_s, u"Usługa"_s},
        {u"pkwiu"_s, u"PKWiU"_s},
        {u"jm"_s, u"J.m."_s},
        {u"ilosc"_s, u"Ilość"_s},
        {u"brutto"_s, u"Cena"_s},
        {u"razem"_s, u"Wartość"_s},
        {u"do_zaplaty"_s, u"Do zapłaty"_s},
    };
    const auto nazwa = [&](const QString &pole) { return poPolsku ? podpisy.value(pole) : pole; };
    QStringList naglowek{nazwa(u"pozycja"_s)};
    const TDokument pusty{};
    polaDokumentu(pusty, [&](const char *pole, const auto &) { naglowek << nazwa(QString::fromLatin1(pole)); });
    for (const bool poKorekcie : {false, true}) {
        for (int r = 1; r <= TDokument::wiersze; ++r) {
            for (const char *kolumna : kolumnyTabeli) {
                const QString pole = QString::fromLatin1(kolumna);
                naglowek << (poPolsku ? (poKorekcie ? u"Po korekcie: "_s : QString()) + nazwa(pole) + u' '
                                            + QString::number(r)
                                      : (poKorekcie ? u"k_"_s : QString()) + pole + u'_' + QString::number(r));
            }
        }
    }
    naglowek << nazwa(u"do_zaplaty"_s);
    // Payments, for people: the raw form stays as the register is.
    if (poPolsku)
        naglowek << u"Zapłacono"_s << u"Data zapłaty"_s;
    return naglowek;
}

// What was paid of an ordinary bill due `kwota`, and when last: in cash on
// its issue date, or the payments recorded; nothing for any other record
// (a correcting bill's payments are its bill's).
std::optional<ZaplatyRachunkow::Suma> zaplaconoZa(const TDokument &d, const ZaplatyRachunkow &zaplaty, double kwota)
{
    if (!d.isZwykly() || poczatekBloczka(d))
        return std::nullopt;
    if (zaplaconyGotowka(d))
        return ZaplatyRachunkow::Suma{groszeZ(kwota), dataZRekordu(d.data_wystawienia)};
    const ZaplatyRachunkow::Suma *s = zaplaty.puste() ? nullptr : zaplaty.dla(d);
    return s ? *s : ZaplatyRachunkow::Suma{};
}

// The payments of the register's bills, none where there is no register.
ZaplatyRachunkow zaplatyRejestru(const QString &plik)
{
    if (plik.isEmpty())
        return ZaplatyRachunkow({});
    const QString plikZaplat = zaplaty::plik(plik);
    return ZaplatyRachunkow(namingFile(plikZaplat, [&] { return zaplaty::czytaj(plik); }));
}

// An amount as a spreadsheet reads it, on the record's bytes. A cell that
// holds no number but begins as a formula would begin ("=1+1" typed as a
// quantity) goes as text, so that the spreadsheet does not run it.
char *liczbaCsv(char *out, const char *bajty, int dlugosc)
{
    // An amount as the bill module stores it (blanks, digits, a decimal
    // point) goes at once: the point becomes a comma, in quotes.
    const char *b = bajty;
    const char *const e = bajty + dlugosc;
    while (b < e && *b == ' ')
        ++b;
    char *o = out + 1;
    bool kropka = false;
    for (; b < e; ++b) {
        const char c = *b;
        if (c >= '0' && c <= '9') {
            *o++ = c;
        } else if (c == '.' && !kropka) {
            *o++ = ',';
            kropka = true;
        } else {
            break;
        }
    }
    if (b == e && o > out + 1) {
        if (!kropka) {
            std::memmove(out, out + 1, std::size_t(o - out - 1));
            return o - 1;
        }
        *out = '"';
        *o++ = '"';
        return o;
    }
    // Any other text as a spreadsheet would read it, written after the
    // room for a quote.
    char *const liczba = out + 1;
    const int n = int(numberForSpreadsheet(bajty, dlugosc, liczba));
    bool cyfry = n > 0, przecinek = false;
    for (int i = 0; i < n; ++i) {
        const char c = liczba[i];
        przecinek |= c == ',';
        cyfry &= (c >= '0' && c <= '9') || c == ',' || c == '.';
    }
    // Digits and marks alone, as most amounts are: no formula, quoted for
    // their comma.
    if (cyfry && przecinek) {
        *out = '"';
        liczba[n] = '"';
        return liczba + n + 1;
    }
    if (cyfry) {
        std::memmove(out, liczba, std::size_t(n));
        return out + n;
    }
    char tekst[440];
    const int t = std::clamp(n, 0, int(sizeof tekst));
    std::memcpy(tekst, liczba, std::size_t(t));
    return field_writer::csv(out, tekst, t, t, looksLikeFormula(tekst, t) && !liczbaKomorki(fromWindows1250(tekst, t)));
}

// For a spreadsheet the amounts (quantity, price, line total, amount due)
// are numbers with a decimal comma; otherwise the texts as stored.
void wierszCsvRachunku(OutputBuffer &out, qint64 pozycja, const TDokument &d, bool dlaLudzi,
                       const ZaplatyRachunkow &zaplaty)
{
    const TDokument *const koniec = &d + 1;
    char *p = field_writer::number(out.room(wierszNajwyzej), pozycja);
    polaDokumentu(d, [&](const char *, const auto &pole) {
        *p++ = ';';
        p = field_writer::csv(p, pole, koniec, dlaLudzi);
    });
    for (const bool korekta : {false, true}) {
        if (korekta && !d.isKorekta()) {
            std::memset(p, ';', TDokument::wiersze * TDokument::kolumny);
            p += TDokument::wiersze * TDokument::kolumny;
            break;
        }
        for (int r = 0; r < TDokument::wiersze; ++r) {
            for (int c = 0; c < TDokument::kolumny; ++c) {
                *p++ = ';';
                const ShortString<60> &komorka = (korekta ? d.tabela_k : d.tabela)[c][r];
                if (dlaLudzi && c >= 3)
                    p = liczbaCsv(p, komorka.chars, komorka.size());
                else
                    p = field_writer::csv(p, komorka, koniec, dlaLudzi);
            }
        }
    }
    char kwota[440];
    const double doZaplaty = naleznosc(d);
    const int dlugosc = int(formatMoney(doZaplaty, 0, kwota) - kwota);
    *p++ = ';';
    p = dlaLudzi ? liczbaCsv(p, kwota, dlugosc) : field_writer::csv(p, kwota, dlugosc, dlugosc, false);
    if (dlaLudzi) {
        *p++ = ';';
        if (const auto zaplacono = zaplaconoZa(d, zaplaty, doZaplaty)) {
            const int n = int(formatMoney(double(zaplacono->grosze) / 100, 0, kwota) - kwota);
            p = liczbaCsv(p, kwota, n);
            *p++ = ';';
            if (const QDate data = zaplacono->ostatnia; data.isValid()) {
                p = field_writer::number(p, data.year());
                const int md[2] = {data.month(), data.day()};
                for (const int n : md) {
                    *p++ = '-';
                    *p++ = char('0' + n / 10);
                    *p++ = char('0' + n % 10);
                }
            }
        } else {
            *p++ = ';';
        }
    }
    std::memcpy(p, "\r\n", 2);
    out.wroteTo(p + 2);
}

const QString miesiace[12] = {u"Styczeń"_s,  u"Luty"_s,        u"Marzec"_s,   u"Kwiecień"_s,
                              u"Maj"_s,      u"Czerwiec"_s,    u"Lipiec"_s,   u"Sierpień"_s,
                              u"Wrzesień"_s, u"Październik"_s, u"Listopad"_s, u"Grudzień"_s};

} // namespace

int lista(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty,
                                       {u"katalog"_s, u"numer"_s, u"od"_s, u"do"_s, u"klient"_s, u"rodzaj"_s},
                                       {u"niezaplacone"_s, u"suma"_s});
    requireWords(a, 0,
                 u"lista [--numer NUMER] [--od RRRR-MM-DD] [--do RRRR-MM-DD] [--klient TEKST] [--rodzaj F|K] "
                 u"[--niezaplacone] [--suma]"_s);
    const bool wybranyNumer = a.has(u"numer"_s);
    const QString szukany = a.option(u"numer"_s).trimmed();
    FiltrRachunkow filtr;
    filtr.od = dateOption(a, u"od"_s, {});
    filtr.doDnia = dateOption(a, u"do"_s, {});
    filtr.klient = a.option(u"klient"_s);
    filtr.rodzaj = a.option(u"rodzaj"_s).toUpper();
    if (!filtr.rodzaj.isEmpty() && filtr.rodzaj != u"F" && filtr.rodzaj != u"K")
        throw Notice(u"Rodzaj rachunku to F (zwykły) albo K (korygujący), nie „"_s + a.option(u"rodzaj"_s) + u"”.");
    filtr.niezaplacone = a.has(u"niezaplacone"_s);
    const QString plik = otworzRejestr(katalogi(a), k);
    if (!plik.isEmpty())
        namingFile(plik, [&] { filtr.przygotuj(plik); });
    k.out << u"Poz."_s.rightJustified(6) << " R " << u"Numer"_s.leftJustified(20) << ' ' << u"Data"_s.leftJustified(10)
          << ' ' << u"Do zapłaty"_s.rightJustified(12) << ' ' << u"Zapłacono"_s.rightJustified(12) << "  Nabywca\n";
    const ZaplatyRachunkow zaplaty = zaplatyRejestru(plik);
    // The sums of what is shown, from both threads, where they are asked for.
    const bool suma = a.has(u"suma"_s);
    std::atomic<qint64> ile = 0, doZaplaty = 0, zaplaconoRazem = 0;
    OutputBuffer wynik(k);
    dwaWatki(plik, wynik, 0, [&](OutputBuffer &w, qint64 pozycja, const TDokument &d) {
        if (wybranyNumer && (isStartOfPad(d) || numerDokumentu(d).trimmed() != szukany))
            return;
        if (!filtr.pokazuje(pozycja, d))
            return;
        const double kwota = naleznosc(d);
        const auto zaplacono = zaplaconoZa(d, zaplaty, kwota);
        if (suma) {
            ++ile;
            doZaplaty += groszeZ(kwota);
            zaplaconoRazem += zaplacono ? zaplacono->grosze : 0;
        }
        const TDokument *const koniec = &d + 1;
        char *p = field_writer::number(w.room(wierszNajwyzej), pozycja, 6);
        *p++ = ' ';
        p = field_writer::text(p, d.rodzaj, koniec);
        p = field_writer::blanks(p, 1 - d.rodzaj.size());
        *p++ = ' ';
        p = field_writer::text(p, d.numerator, koniec);
        *p++ = '/';
        p = field_writer::text(p, d.rozszerzenie, koniec);
        p = field_writer::blanks(p, 20 - (d.numerator.size() + 1 + d.rozszerzenie.size()));
        *p++ = ' ';
        p = field_writer::text(p, d.data_wystawienia, koniec);
        p = field_writer::blanks(p, 10 - d.data_wystawienia.size());
        *p++ = ' ';
        p = formatMoney(kwota, 12, p);
        *p++ = ' ';
        if (zaplacono)
            p = formatMoney(double(zaplacono->grosze) / 100, 12, p);
        else
            p = field_writer::blanks(p, 12);
        std::memcpy(p, "  ", 2);
        p = field_writer::text(p + 2, d.odbiorca1, koniec);
        *p++ = '\n';
        w.wroteTo(p);
    });
    wynik.finish();
    if (suma)
        k.out << "Razem " << liczebnik(ile, u"rachunek"_s, u"rachunki"_s, u"rachunków"_s) << ": do zapłaty "
              << zlote(doZaplaty) << ", zapłacono " << zlote(zaplaconoRazem) << '.' << Qt::endl;
    return 0;
}

int eksport(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"rok"_s}, {u"csv"_s, u"json"_s, u"surowy"_s});
    const QString uzycie = u"eksport --csv [--surowy]|--json [--rok ROK]"_s;
    requireWords(a, 0, uzycie);
    if (a.has(u"csv"_s) == a.has(u"json"_s) || (a.has(u"surowy"_s) && !a.has(u"csv"_s)))
        throw Notice(u"Użycie: rachunki " + uzycie);
    const bool json = a.has(u"json"_s);
    const bool dlaLudzi = a.has(u"csv"_s) && !a.has(u"surowy"_s);
    const bool wybranyRok = a.has(u"rok"_s);
    const SzukanyTekst wRoku(wybranyRok ? rokPolecenia(a.option(u"rok"_s)) : QString());
    const QString plik = otworzRejestr(katalogi(a), k);
    const ZaplatyRachunkow zaplaty = dlaLudzi ? zaplatyRejestru(plik) : ZaplatyRachunkow({});

    // Streamed: a register of 100,000 bills is some hundreds of megabytes of
    // JSON. A read failure midway ends with a non-zero status.
    OutputBuffer w(k);
    w.text(json ? u"["_s : dlaLudzi ? forSpreadsheet(csvLine(naglowekCsv(true))) : csvLine(naglowekCsv(false)));
    // Each bill of JSON after a comma, the first without.
    dwaWatki(plik, w, json ? 1 : 0, [&](OutputBuffer &out, qint64 pozycja, const TDokument &d) {
        if (poczatekBloczka(d) || (wybranyRok && !wRoku.wystepujeW(d.data_wystawienia)))
            return;
        if (json) {
            jsonRachunku(out, pozycja, d);
        } else {
            wierszCsvRachunku(out, pozycja, d, dlaLudzi, zaplaty);
        }
    });
    if (json)
        w.ascii("\n]\n");
    w.finish();
    return 0;
}

int podliczenie(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"klient"_s}, {});
    requireWords(a, 1, u"podliczenie ROK [--klient TEKST]"_s);
    const QString rok = rokPolecenia(a.words[0]);
    const QString klient = a.has(u"klient"_s) ? a.option(u"klient"_s) : u"Dowolny"_s;
    const QString plik = otworzRejestr(katalogi(a), k);
    const Podliczenie wynik =
        plik.isEmpty() ? Podliczenie{} : namingFile(plik, [&] { return Wylicz(plik, rok, klient); });

    if (klient == u"Dowolny")
        k.out << "Podliczenie dokumentów dla wszystkich klientów, rok " << a.words[0] << '\n';
    else
        k.out << "Podliczenie dokumentów dla wybranego klienta: " << klient << ", rok " << a.words[0] << '\n';
    double razem = 0;
    for (int m = 0; m < 12; ++m) {
        k.out << miesiace[m].leftJustified(12) << formatMoney(wynik.miesiace[m], 12) << " PLN\n";
        razem += wynik.miesiace[m];
    }
    k.out << u"Razem"_s.leftJustified(12) << formatMoney(razem, 12) << " PLN" << Qt::endl;
    if (!wynik.wybrano)
        k.warn(u"żaden rachunek nie pasuje do roku i klienta."_s);
    return 0;
}
