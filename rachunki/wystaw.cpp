// "wystaw": ordinary bills issued without the window, one per row of a CSV
// file or one per client of a list from a template, numbered and stored as
// "Zapisz rachunek" stores a new bill.

#include "data/dokument.h"
#include "data/edycja_listy.h"
#include "data/liczebnik.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/pliki.h"
#include "data/pole_tekstowe.h"
#include "data/whole_file.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/naleznosc.h"
#include "rachunek/core/wydruk.h"
#include "rachunek/core/wystawienie.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "rachunki/wydruk_pdf.h"
#include "wymiana/csv.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A bill to issue and where it came from ("Wiersz 3", "Klient 04"), with
// what --od-wiersza or --od-klienta takes to start a run there ("3", "04").
struct DoWystawienia
{
    QString skad;
    QString znacznik;
    Formularz formularz;
};

// Where a column goes: a header field, a cell of a table row, or a code to
// look up in a list.
struct Cel
{
    QString Formularz::*pole = nullptr;
    int kolumna = -1; // of the table
    int wiersz = 0;
    bool kodKlienta = false;
    bool kodUslugi = false;
    const char *data = nullptr; // a date field: its name in messages
};

QHash<QString, Cel> kolumnyRachunku()
{
    QHash<QString, Cel> k;
    const auto pole = [&](QString Formularz::*p, std::initializer_list<const char *> nazwy, const char *data = nullptr) {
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
    k.insert(u"kodklienta"_s, Cel{nullptr, -1, 0, true});
    const QList<QStringList> komorki = {
        {u"usluga"_s, u"nazwauslugi"_s}, {u"pkwiu"_s}, {u"jm"_s, u"jednostka"_s}, {u"ilosc"_s}, {u"cena"_s, u"brutto"_s, u"cenabrutto"_s}};
    for (int w = 0; w < TDokument::wiersze; ++w) {
        const QString numer = QString::number(w + 1);
        for (int kolumna = 0; kolumna < komorki.size(); ++kolumna) {
            for (const QString &n : komorki[kolumna]) {
                k.insert(n + numer, Cel{nullptr, kolumna, w});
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

// The entry with the code `kod` of the list given in the option named after
// the kind of list ("klienta" or "usługi" in `czego`). No list, no entry or
// more than one is a problem added to `problemy`.
template<typename R>
std::optional<WpisListy> wpisOKodzie(const typename R::Lista *lista, const QString &kod, const QString &czego,
                                const QString &gdzie, QStringList &problemy)
{
    if (!lista) {
        problemy << gdzie + u"kod " + czego + u" wymaga opcji --" + R::polecenie + u'.';
        return std::nullopt;
    }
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
// parts (2026-01-31, 2026/1/31), or the day first with ".", "-" or "/"
// (31.01.2026, 31-1-2026). None for anything else or a day the calendar
// lacks (2026-02-30).
std::optional<QDate> dataKomorki(const QString &tekst)
{
    static const QRegularExpression rokPierwszy(u"^([0-9]{4})([-/])([0-9]{1,2})\\2([0-9]{1,2})$"_s);
    static const QRegularExpression dzienPierwszy(u"^([0-9]{1,2})([-./])([0-9]{1,2})\\2([0-9]{4})$"_s);
    const QString t = tekst.trimmed();
    QDate data;
    if (const QRegularExpressionMatch m = rokPierwszy.match(t); m.hasMatch())
        data = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    else if (const QRegularExpressionMatch d = dzienPierwszy.match(t); d.hasMatch())
        data = QDate(d.captured(4).toInt(), d.captured(3).toInt(), d.captured(1).toInt());
    return data.isValid() ? std::optional(data) : std::nullopt;
}

// What a row of the file asks for. Problems are added to `problemy`.
Formularz zWiersza(const CsvRow &w, const std::vector<Cel> &kolumny, const TKlienci *klienci, const TUslugi *uslugi,
                   QStringList &problemy)
{
    Formularz f;
    const QString gdzie = u"Wiersz "_s + QString::number(w.line) + u": ";
    if (w.fields.size() > qsizetype(kolumny.size()))
        problemy << gdzie + u"więcej pól niż kolumn w nagłówku.";
    for (qsizetype i = 0; i < w.fields.size() && i < qsizetype(kolumny.size()); ++i) {
        const Cel &c = kolumny[i];
        // A text a spreadsheet got as text ("'=..."), as it was typed.
        const QString tekst = textFromSpreadsheet(w.fields[i]);
        if (tekst.isEmpty())
            continue;
        if (const QString znak = controlCharacterName(tekst); !znak.isEmpty()) {
            problemy << gdzie + u"kolumna " + QString::number(i + 1) + u" zawiera znak sterujący (" + znak
                    + u"); pole mieści jeden wiersz tekstu.";
            continue;
        }
        if (c.pole && c.data) {
            // Stored as the register keeps dates, which the totals and exports read.
            if (const auto data = dataKomorki(tekst))
                f.*c.pole = tekstDaty(*data);
            else
                problemy << gdzie + QString::fromUtf8(c.data) + u" „" + tekst + u"” nie jest datą (np. 2026-01-31 albo 31.01.2026).";
        } else if (c.pole) {
            f.*c.pole = tekst;
        } else if (c.kolumna >= 0) {
            f.tabela[c.kolumna][c.wiersz] = tekst;
        } else if (c.kodKlienta) {
            const auto k = wpisOKodzie<Klienci>(klienci, tekst, u"klienta"_s, gdzie, problemy);
            if (!k)
                continue;
            wpiszNabywce(f, *klienci, k->slot);
        } else if (c.kodUslugi) {
            const auto u = wpisOKodzie<Uslugi>(uslugi, tekst, u"usługi"_s, gdzie, problemy);
            if (!u)
                continue;
            // What the row gives itself wins over the list.
            for (const auto &[k, pole] : {std::pair{kolumna::nazwa, 1}, std::pair{kolumna::pkwiu, 2}, std::pair{kolumna::jm, 3},
                                          std::pair{kolumna::brutto, 5}}) {
                if (f.tabela[k][c.wiersz].isEmpty())
                    f.tabela[k][c.wiersz] = u->pola[pole];
            }
        }
    }
    return f;
}

// Everything that would stop the bill or change what it says when stored.
void sprawdz(const DoWystawienia &b, QStringList &problemy)
{
    const Formularz &f = b.formularz;
    const QString gdzie = b.skad + u": ";
    if (f.odbiorca1.trimmed().isEmpty())
        problemy << gdzie + u"brak nabywcy.";
    bool pozycja = false;
    for (int r = 0; r < TDokument::wiersze; ++r) {
        const QString wiersz = QString::number(r + 1);
        if (f.tabela[kolumna::nazwa][r].trimmed().isEmpty()) {
            if (!f.tabela[kolumna::ilosc][r].isEmpty() || !f.tabela[kolumna::brutto][r].isEmpty())
                problemy << gdzie + u"usługa " + wiersz + u" nie ma nazwy.";
            continue;
        }
        pozycja = true;
        bool liczby = true;
        for (const auto &[k, nazwa] : {std::pair{kolumna::ilosc, u"ilość"_s}, std::pair{kolumna::brutto, u"cena"_s}}) {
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
        if (const QString tekst = formatMoney(wartosc, 0); tekst.size() > 9)
            problemy << gdzie + u"wartość usługi " + wiersz + u" (ilość × cena) " + tekst
                    + u" nie mieści się w kolumnie wartości (9 znaków, najwyżej 999999.99).";
    }
    if (!pozycja)
        problemy << gdzie + u"brak usługi.";
    // A text the record cannot hold would be stored cut.
    struct Pole
    {
        QString Formularz::*pole;
        const char *nazwa;
        int pojemnosc;
    };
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
            const QString tekst = c < 3 ? f.tabela[c][r] : normalizujKomorke(f.tabela[c][r], 0);
            if (const QString strata = strataPola(tekst, 60); !strata.isEmpty())
                problemy << gdzie + u"komórka tabeli " + QString::number(r + 1) + u'/' + QString::number(c + 1) + u' ' + strata + u'.';
        }
    }
}

template<typename Lista, typename Czytaj>
std::unique_ptr<Lista> listaZOpcji(const Arguments &a, const QString &opcja, const Katalogi &kat, Czytaj &&czytaj)
{
    if (!a.has(opcja))
        return nullptr;
    const QString plik = kat.lista(a.option(opcja));
    return namingFile(plik, [&] { return czytaj(plik); });
}

// The header every new bill starts with, as "Nowy rachunek" fills it.
Formularz naglowekNowego(const TRachunekParam &p, const QDate &dzisiaj)
{
    Formularz f;
    f.miejscowosc = p.miejscowosc.text();
    f.podpis = p.podpis.text();
    f.data_wystawienia = tekstDaty(dzisiaj);
    return f;
}

// A word as a shell takes it: quoted unless it holds only letters, digits
// and marks the shell leaves alone.
QString dlaPowloki(const QString &slowo)
{
    const bool zwykle = !slowo.isEmpty() && std::all_of(slowo.cbegin(), slowo.cend(), [](QChar c) {
        return c.isLetterOrNumber() || QStringView(u"_-./,:=@%+").contains(c);
    });
    return zwykle ? slowo : u'\'' + QString(slowo).replace(u"'"_s, u"'\\''"_s) + u'\'';
}

// The command of this run without the option that says where to start.
QString polecenieWznowienia(const Arguments &a, bool zSzablonu)
{
    QStringList slowa = {u"rachunki"_s};
    if (a.has(u"katalog"_s))
        slowa << u"--katalog"_s << a.option(u"katalog"_s);
    slowa << u"wystaw"_s;
    if (!zSzablonu)
        slowa << a.words[0];
    for (const QString &opcja : {u"szablon"_s, u"klienci"_s, u"uslugi"_s, u"pdf"_s}) {
        if (a.has(opcja))
            slowa << u"--" + opcja << a.option(opcja);
    }
    QStringList wynik;
    for (const QString &s : std::as_const(slowa))
        wynik << dlaPowloki(s);
    return wynik.join(u' ');
}

// What a run that stored the first `wystawione` bills and then stopped for
// `powod` says: the rows (or clients) stored, the first not stored, and the
// command that issues the rest.
QString opisPrzerwania(const std::vector<DoWystawienia> &rachunki, size_t wystawione, const QString &powod, const Arguments &a,
                       bool zSzablonu)
{
    const QString &pierwszy = rachunki.front().znacznik;
    const QString &ostatni = rachunki[wystawione - 1].znacznik;
    QString opis;
    if (zSzablonu && wystawione == 1)
        opis = u"Wystawiono rachunek dla klienta " + pierwszy;
    else if (zSzablonu)
        opis = u"Wystawiono rachunki dla klientów od " + pierwszy + u" do " + ostatni;
    else if (wystawione == 1)
        opis = u"Wystawiono rachunek z wiersza " + pierwszy;
    else
        opis = u"Wystawiono rachunki z wierszy " + pierwszy + u'–' + ostatni;
    if (wystawione == rachunki.size())
        return opis + u"; " + powod;
    const QString &nastepny = rachunki[wystawione].znacznik;
    if (zSzablonu)
        opis += u"; dla klienta " + nastepny + u" i dalszych nie wystawiono: ";
    else
        opis += u"; wiersz " + nastepny + u" i dalsze nie zostały wystawione: ";
    return opis + powod + u"\nPozostałe rachunki wystawi polecenie: " + polecenieWznowienia(a, zSzablonu)
        + (zSzablonu ? u" --od-klienta " : u" --od-wiersza ") + dlaPowloki(nastepny);
}

void uzupelnij(Formularz &f, const Formularz &naglowek)
{
    f.miejscowosc = naglowek.miejscowosc;
    f.podpis = naglowek.podpis;
    if (f.data_wystawienia.isEmpty())
        f.data_wystawienia = naglowek.data_wystawienia;
}

} // namespace

int wystaw(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(
        argumenty, {u"katalog"_s, u"klienci"_s, u"uslugi"_s, u"szablon"_s, u"pdf"_s, u"od_wiersza"_s, u"od_klienta"_s}, {});
    const QString uzycie = u"wystaw PLIK.csv [--klienci LISTA.kli] [--uslugi LISTA.usl] [--pdf KATALOG] [--od-wiersza N] | "
                           u"wystaw --szablon PLIK.sza --klienci LISTA.kli [--pdf KATALOG] [--od-klienta KOD]"_s;
    const bool zSzablonu = a.has(u"szablon"_s);
    requireWords(a, zSzablonu ? 0 : 1, uzycie);
    if (zSzablonu ? !a.has(u"klienci"_s) || a.has(u"od_wiersza"_s) : a.has(u"od_klienta"_s))
        throw Notice(u"Użycie: rachunki " + uzycie);
    int odWiersza = 2;
    if (a.has(u"od_wiersza"_s)) {
        bool liczba = false;
        odWiersza = a.option(u"od_wiersza"_s).toInt(&liczba);
        if (!liczba || odWiersza < 2)
            throw Notice(u"Opcja --od-wiersza to numer wiersza pliku od 2 (w pierwszym są nazwy kolumn), nie „"_s
                         + a.option(u"od_wiersza"_s) + u"”.");
    }
    const Katalogi kat = katalogi(a);
    const QDate dzisiaj = QDate::currentDate();
    const QString folderPdf = a.has(u"pdf"_s) ? QDir::current().absoluteFilePath(a.option(u"pdf"_s)) : QString();
    if (!folderPdf.isEmpty())
        drukowanie(); // a program that cannot print says so before storing anything
    if (!folderPdf.isEmpty() && !QFileInfo(folderPdf).isDir())
        throw Notice(u"Nie ma katalogu "_s + QDir::toNativeSeparators(folderPdf) + u" na pliki PDF.");

    // Every bill is checked before the first is stored, row by row.
    const QString plikParametrow = kat.plik(pliki::rachunek);
    const TRachunekParam parametry = namingFile(plikParametrow, [&] { return readOrEmpty<TRachunekParam>(plikParametrow); });
    const Formularz naglowek = naglowekNowego(parametry, dzisiaj);
    const auto klienci = listaZOpcji<TKlienci>(a, u"klienci"_s, kat, CzytajListeKlientow);
    const auto uslugi = listaZOpcji<TUslugi>(a, u"uslugi"_s, kat, CzytajListeUslug);
    std::vector<DoWystawienia> rachunki;
    QStringList problemy;
    const auto dodaj = [&](DoWystawienia b) {
        uzupelnij(b.formularz, naglowek);
        sprawdz(b, problemy);
        rachunki.push_back(std::move(b));
    };
    if (zSzablonu) {
        const QString plik = QDir::current().absoluteFilePath(a.option(u"szablon"_s));
        TDokument szablon{};
        namingFile(plik, [&] { readRecordFile(plik, szablon); });
        const std::vector<WpisListy> wpisy = wpisyListy<Klienci>(*klienci);
        QHash<QString, int> kody;
        for (const WpisListy &w : wpisy)
            ++kody[w.pola[0].trimmed()];
        auto od = wpisy.cbegin();
        if (a.has(u"od_klienta"_s)) {
            const QString kod = a.option(u"od_klienta"_s).trimmed();
            od = std::find_if(wpisy.cbegin(), wpisy.cend(), [&](const WpisListy &w) { return w.pola[0].trimmed() == kod; });
            if (od == wpisy.cend())
                throw Notice(u"W liście "_s + a.option(u"klienci"_s) + u" nie ma klienta o kodzie „" + kod + u"”.");
        }
        for (auto w = od; w != wpisy.cend(); ++w) {
            Formularz f = formularzZapisanego(szablon);
            wpiszNabywce(f, *klienci, w->slot);
            f.data_wystawienia.clear();
            const QString kod = w->pola[0].trimmed();
            dodaj({u"Klient "_s + w->pola[0], kod, f});
            if (kody.value(kod) > 1)
                problemy << u"Klient "_s + w->pola[0] + u": kod klienta „" + kod + u"” jest w liście więcej niż raz.";
        }
    } else {
        const QString plik = QDir::current().absoluteFilePath(a.words[0]);
        const std::vector<CsvRow> wiersze = readCsv(namingFile(plik, [&] { return readWholeFile(plik); }));
        if (wiersze.empty())
            throw Notice(u"Plik "_s + QDir::toNativeSeparators(plik) + u" jest pusty.");
        const QHash<QString, Cel> znane = kolumnyRachunku();
        std::vector<Cel> kolumny;
        for (const QString &kolumna : wiersze.front().fields) {
            if (!znane.contains(columnKey(kolumna)))
                throw Notice(u"Wiersz 1: nieznana kolumna „"_s + kolumna
                             + u"”. Kolumny: Nabywca albo Kod klienta, Adres, Miejscowość, Wiersz 4, NIP, Data wystawienia, "
                               u"Data usługi, Forma zapłaty, Termin zapłaty, a dla usług 1–3: Usługa, PKWiU, J.m., Ilość, Cena "
                               u"albo Kod usługi (np. Usługa 2, Ilość 2).");
            kolumny.push_back(znane.value(columnKey(kolumna)));
        }
        for (size_t i = 1; i < wiersze.size(); ++i) {
            if (wiersze[i].line < odWiersza)
                continue;
            const QString linia = QString::number(wiersze[i].line);
            dodaj({u"Wiersz "_s + linia, linia, zWiersza(wiersze[i], kolumny, klienci.get(), uslugi.get(), problemy)});
        }
    }
    if (rachunki.empty())
        throw Notice(u"Nie ma rachunków do wystawienia."_s);

    if (!problemy.isEmpty()) {
        for (const QString &p : std::as_const(problemy))
            k.err << p << Qt::endl;
        throw Notice(u"Nic nie wystawiono: "_s + liczebnik(problemy.size(), u"problem"_s, u"problemy"_s, u"problemów"_s) + u'.');
    }

    const QString plikRejestru = kat.plik(pliki::rejestr);
    namingFile(plikRejestru, [&] { UtworzJesliBrak(plikRejestru, startOfPadRecord(dzisiaj)); });
    qint64 wystawione = 0;
    // Bills follow one another under the same locks for up to a second, so
    // that the register is read for its numbers once; then the other
    // workstations get their turn.
    std::optional<Wystawianie> wystawianie;
    QElapsedTimer odWziecia;
    const QString dzis = tekstDaty(dzisiaj);
    const auto wystawJeden = [&](const DoWystawienia &b) {
        if (wystawianie && odWziecia.hasExpired(1000))
            wystawianie.reset();
        if (!wystawianie) {
            namingFile(plikRejestru, [&] { wystawianie.emplace(kat.dane, dzisiaj); });
            odWziecia.start();
        }
        const Wystawiony w = namingFile(
            plikRejestru, [&] { return wystawianie->wystaw(nowyRachunek(b.formularz, dzis), Numer::Nastepny, false); });
        ++wystawione;
        const TDokument &d = w.dokument;
        if (!w.nowyRok.isEmpty())
            k.out << "Rozpoczął się rok " << dzisiaj.year() << ": numeracja "
                  << (d.isKorekta() ? "rachunków korygujących" : "rachunków") << " od nowa, z rozszerzeniem " << w.nowyRok
                  << '.' << Qt::endl;
        if (!w.zajety.isEmpty())
            k.out << "Numer " << w.zajety << '/' << d.rozszerzenie.text() << " jest już w rejestrze: rachunek wystawiono jako nr "
                  << numerDokumentu(d) << '.' << Qt::endl;
        k.out << "Pozycja " << w.pozycja << ": rachunek nr " << numerDokumentu(d) << ", " << d.odbiorca1.text() << ", "
              << formatMoney(naleznosc(d), 0) << " PLN" << Qt::endl;
        if (!w.uwaga.isEmpty())
            k.warn(w.uwaga);
        return d;
    };
    // A run that stops part-way says which bills it stored, so that the rest
    // can be issued without issuing those twice.
    const auto przerwanie = [&](const QString &powod) {
        return wystawione == 0 ? Notice(powod) : Notice(opisPrzerwania(rachunki, size_t(wystawione), powod, a, zSzablonu));
    };
    for (const DoWystawienia &b : rachunki) {
        TDokument d{};
        try {
            d = wystawJeden(b);
        } catch (const Notice &e) {
            throw przerwanie(e.text());
        } catch (const IoError &e) {
            throw przerwanie(describeError(e));
        }
        if (!folderPdf.isEmpty()) {
            wystawianie.reset(); // no lock is held while printing
            const QString pdf = QDir(folderPdf).filePath(QFileInfo(plikWydrukuRachunku(d.numerator.text(), d.rozszerzenie.text(), false)).fileName());
            try {
                drukowanie().zapiszPdf(kat, d, pdf);
            } catch (const Notice &e) {
                throw przerwanie(u"rachunku nr "_s + numerDokumentu(d) + u" nie zapisano w pliku PDF: " + e.text());
            }
        }
    }
    k.out << "Wystawiono " << liczebnik(wystawione, u"rachunek"_s, u"rachunki"_s, u"rachunków"_s) << '.' << Qt::endl;
    return 0;
}
