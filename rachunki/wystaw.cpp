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

#include <QFileInfo>
#include <QHash>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A bill to issue and where it came from ("Wiersz 3", "Klient 04").
struct DoWystawienia
{
    QString skad;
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
};

QHash<QString, Cel> kolumnyRachunku()
{
    QHash<QString, Cel> k;
    const auto pole = [&](QString Formularz::*p, std::initializer_list<const char *> nazwy) {
        for (const char *n : nazwy)
            k.insert(QString::fromLatin1(n), Cel{p});
    };
    pole(&Formularz::odbiorca1, {"nabywca", "nazwa", "klient", "odbiorca", "odbiorca1"});
    pole(&Formularz::odbiorca2, {"adres", "ulica", "odbiorca2"});
    pole(&Formularz::odbiorca3, {"miejscowosc", "kodimiejscowosc", "miasto", "odbiorca3"});
    pole(&Formularz::odbiorca4, {"wiersz4", "odbiorca4"});
    pole(&Formularz::nip_odbiorcy, {"nip", "nipodbiorcy"});
    pole(&Formularz::data_wystawienia, {"datawystawienia", "data"});
    pole(&Formularz::data_uslugi, {"datauslugi"});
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

// The entry of a list with the code `kod`, or none.
template<typename R>
std::optional<Wpis> wpisOKodzie(const typename R::Lista &lista, const QString &kod)
{
    for (const Wpis &w : wpisyListy<R>(lista)) {
        if (w.pola[0].trimmed() == kod.trimmed())
            return w;
    }
    return std::nullopt;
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
        const QString &tekst = w.fields[i];
        if (tekst.isEmpty())
            continue;
        if (c.pole) {
            f.*c.pole = tekst;
        } else if (c.kolumna >= 0) {
            f.tabela[c.kolumna][c.wiersz] = tekst;
        } else if (c.kodKlienta) {
            const auto k = klienci ? wpisOKodzie<Klienci>(*klienci, tekst) : std::nullopt;
            if (!k) {
                problemy << gdzie + (klienci ? u"nie ma klienta o kodzie „"_s + tekst + u"”." : u"kod klienta wymaga opcji --klienci."_s);
                continue;
            }
            f.odbiorca1 = k->pola[1], f.odbiorca2 = k->pola[2], f.odbiorca3 = k->pola[3], f.odbiorca4 = k->pola[4];
            f.nip_odbiorcy = k->pola[5];
        } else if (c.kodUslugi) {
            const auto u = uslugi ? wpisOKodzie<Uslugi>(*uslugi, tekst) : std::nullopt;
            if (!u) {
                problemy << gdzie + (uslugi ? u"nie ma usługi o kodzie „"_s + tekst + u"”." : u"kod usługi wymaga opcji --uslugi."_s);
                continue;
            }
            // What the row gives itself wins over the list.
            for (const auto &[kolumna, pole] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 3}, std::pair{4, 5}}) {
                if (f.tabela[kolumna][c.wiersz].isEmpty())
                    f.tabela[kolumna][c.wiersz] = u->pola[pole];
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
        if (f.tabela[0][r].trimmed().isEmpty()) {
            if (!f.tabela[3][r].isEmpty() || !f.tabela[4][r].isEmpty())
                problemy << gdzie + u"usługa " + wiersz + u" nie ma nazwy.";
            continue;
        }
        pozycja = true;
        for (const auto &[kolumna, nazwa] : {std::pair{3, u"ilość"_s}, std::pair{4, u"cena"_s}}) {
            if (!zaczynaSieLiczba(f.tabela[kolumna][r]) || f.tabela[kolumna][r].trimmed().isEmpty())
                problemy << gdzie + nazwa + u' ' + wiersz + u" „" + f.tabela[kolumna][r] + u"” nie jest liczbą.";
        }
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
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < TDokument::wiersze; ++r) {
            if (const QString strata = strataPola(f.tabela[c][r], 60); !strata.isEmpty())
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

void uzupelnij(Formularz &f, const Formularz &naglowek, const QDate &dzisiaj)
{
    f.miejscowosc = naglowek.miejscowosc;
    f.podpis = naglowek.podpis;
    if (f.data_wystawienia.isEmpty())
        f.data_wystawienia = naglowek.data_wystawienia;
    // As the window's refresh does for cash.
    if (f.forma_zaplaty == u"Gotówka")
        f.termin_zaplaty = tekstDaty(dzisiaj);
}

} // namespace

int wystaw(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"klienci"_s, u"uslugi"_s, u"szablon"_s, u"pdf"_s}, {});
    const QString uzycie = u"wystaw PLIK.csv [--klienci LISTA.kli] [--uslugi LISTA.usl] [--pdf KATALOG] | "
                           u"wystaw --szablon PLIK.sza --klienci LISTA.kli [--pdf KATALOG]"_s;
    const bool zSzablonu = a.has(u"szablon"_s);
    requireWords(a, zSzablonu ? 0 : 1, uzycie);
    if (zSzablonu && !a.has(u"klienci"_s))
        throw Notice(u"Użycie: rachunki " + uzycie);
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
        uzupelnij(b.formularz, naglowek, dzisiaj);
        sprawdz(b, problemy);
        rachunki.push_back(std::move(b));
    };
    if (zSzablonu) {
        const QString plik = QDir::current().absoluteFilePath(a.option(u"szablon"_s));
        TDokument szablon{};
        namingFile(plik, [&] { readRecordFile(plik, szablon); });
        for (const Wpis &w : wpisyListy<Klienci>(*klienci)) {
            Formularz f = formularzZapisanego(szablon);
            f.odbiorca1 = w.pola[1], f.odbiorca2 = w.pola[2], f.odbiorca3 = w.pola[3], f.odbiorca4 = w.pola[4];
            f.nip_odbiorcy = w.pola[5];
            f.data_wystawienia.clear();
            dodaj({u"Klient "_s + w.pola[0], f});
        }
    } else {
        const QString plik = QDir::current().absoluteFilePath(a.words[0]);
        const std::vector<CsvRow> wiersze = readCsv(namingFile(plik, [&] { return readWholeFile(plik); }));
        if (wiersze.empty())
            throw Notice(u"Plik "_s + QDir::toNativeSeparators(plik) + u" jest pusty.");
        const QHash<QString, Cel> znane = kolumnyRachunku();
        std::vector<Cel> kolumny;
        for (const QString &kolumna : wiersze.front().fields) {
            if (!znane.contains(nazwaKolumny(kolumna)))
                throw Notice(u"Wiersz 1: nieznana kolumna „"_s + kolumna
                             + u"”. Kolumny: Nabywca albo Kod klienta, Adres, Miejscowość, Wiersz 4, NIP, Data wystawienia, "
                               u"Data usługi, Forma zapłaty, Termin zapłaty, a dla usług 1–3: Usługa, PKWiU, J.m., Ilość, Cena "
                               u"albo Kod usługi (np. Usługa 2, Ilość 2).");
            kolumny.push_back(znane.value(nazwaKolumny(kolumna)));
        }
        for (size_t i = 1; i < wiersze.size(); ++i)
            dodaj({u"Wiersz "_s + QString::number(wiersze[i].line),
                   zWiersza(wiersze[i], kolumny, klienci.get(), uslugi.get(), problemy)});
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
    for (const DoWystawienia &b : rachunki) {
        TDokument d = nowyRachunek(b.formularz);
        const qint64 pozycja = namingFile(plikRejestru, [&] { return wystawRachunek(kat.dane, d); });
        ++wystawione;
        k.out << "Pozycja " << pozycja << ": rachunek nr " << numerDokumentu(d) << ", " << d.odbiorca1.text() << ", "
              << formatMoney(naleznosc(d), 0) << " PLN" << Qt::endl;
        if (!folderPdf.isEmpty()) {
            const QString pdf = QDir(folderPdf).filePath(QFileInfo(plikWydrukuRachunku(d.numerator.text(), d.rozszerzenie.text(), false)).fileName());
            drukowanie().zapiszPdf(kat, d, pdf);
        }
    }
    k.out << "Wystawiono " << liczebnik(wystawione, u"rachunek"_s, u"rachunki"_s, u"rachunków"_s) << '.' << Qt::endl;
    return 0;
}
