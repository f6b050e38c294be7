// "wystaw": ordinary bills issued without the window, one per row of a CSV
// file or one per client of a list from a template, numbered and stored as
// "Zapisz rachunek" stores a new bill.

#include "data/dokument.h"
#include "data/edycja_listy.h"
#include "data/liczebnik.h"
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "data/pliki.h"
#include "data/whole_file.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/naleznosc.h"
#include "rachunek/core/wydruk.h"
#include "rachunek/core/wystawienie.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "rachunki/wiersze_wystawiania.h"
#include "rachunki/wskazany.h"
#include "rachunki/wydruk_pdf.h"
#include "wymiana/csv.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

template<typename Lista, typename Czytaj>
std::unique_ptr<Lista> listaZOpcji(const Arguments &a, const QString &opcja, const Katalogi &kat, Czytaj &&czytaj)
{
    if (!a.has(opcja))
        return nullptr;
    const QString plik = kat.lista(a.option(opcja));
    return namingFile(plik, [&] { return czytaj(plik); });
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
QString opisPrzerwania(const std::vector<DoWystawienia> &rachunki, size_t wystawione, const QString &powod,
                       const Arguments &a, bool zSzablonu)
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

// The bills to issue, each checked before the first is stored, and what is
// wrong with any of them.
struct Wiersze
{
    std::vector<DoWystawienia> rachunki;
    QStringList problemy;
    void dodaj(DoWystawienia b, const Formularz &naglowek)
    {
        uzupelnijNaglowek(b.formularz, naglowek);
        sprawdzRachunek(b, problemy);
        rachunki.push_back(std::move(b));
    }
};

// One bill per client of the list, from a template, from the client of
// --od-klienta on.
void zSzablonu(const Arguments &a, const TKlienci &klienci, const Formularz &naglowek, Wiersze &w)
{
    const QString plik = QDir::current().absoluteFilePath(a.option(u"szablon"_s));
    TDokument szablon{};
    namingFile(plik, [&] { readRecordFile(plik, szablon); });
    const std::vector<WpisListy> wpisy = wpisyListy<Klienci>(klienci);
    QHash<QString, int> kody;
    for (const WpisListy &wpis : wpisy)
        ++kody[wpis.pola[0].trimmed()];
    auto od = wpisy.cbegin();
    if (a.has(u"od_klienta"_s)) {
        const QString kod = a.option(u"od_klienta"_s).trimmed();
        od = std::find_if(wpisy.cbegin(), wpisy.cend(),
                          [&](const WpisListy &wpis) { return wpis.pola[0].trimmed() == kod; });
        if (od == wpisy.cend())
            throw Notice(u"W liście "_s + a.option(u"klienci"_s) + u" nie ma klienta o kodzie „" + kod + u"”.");
    }
    for (auto wpis = od; wpis != wpisy.cend(); ++wpis) {
        Formularz f = formularzZapisanego(szablon);
        wpiszNabywce(f, klienci, wpis->slot);
        f.data_wystawienia.clear();
        const QString kod = wpis->pola[0].trimmed();
        w.dodaj({u"Klient "_s + wpis->pola[0], kod, f}, naglowek);
        if (kody.value(kod) > 1)
            w.problemy << u"Klient "_s + wpis->pola[0] + u": kod klienta „" + kod + u"” jest w liście więcej niż raz.";
    }
}

// The same bill again (--jak): a stored bill's buyer, payment and lines,
// issued on --data (today without it) and done that day, its payment term
// as many days later as the stored bill's was.
void jakRachunek(const Arguments &a, const Katalogi &kat, const QDate &dzisiaj, const Formularz &naglowek, Wiersze &w)
{
    const WskazanyRachunek wzor = wskazanyRachunek(a, kat);
    const Formularz f = formularzPodobnego(wzor.pozycja, wzor.dokument, dateOption(a, u"data"_s, dzisiaj));
    w.dodaj({u"Rachunek jak nr "_s + numerDokumentu(wzor.dokument), QString::number(wzor.pozycja), f}, naglowek);
}

// One bill per row of the CSV file, from row `odWiersza` on.
void zPliku(const QString &plik, int odWiersza, const TKlienci *klienci, const TUslugi *uslugi,
            const Formularz &naglowek, Wiersze &w)
{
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
        w.dodaj({u"Wiersz "_s + linia, linia, zWiersza(wiersze[i], kolumny, klienci, uslugi, w.problemy)}, naglowek);
    }
}

// Every problem of every bill on standard error, and nothing issued.
void zglosProblemy(const Wiersze &w, Console &k)
{
    if (w.rachunki.empty())
        throw Notice(u"Nie ma rachunków do wystawienia."_s);
    if (w.problemy.isEmpty())
        return;
    for (const QString &p : w.problemy)
        k.err << p << Qt::endl;
    throw Notice(u"Nic nie wystawiono: "_s + liczebnik(w.problemy.size(), u"problem"_s, u"problemy"_s, u"problemów"_s)
                 + u'.');
}

// What an issued bill tells the user.
void wypisz(const Wystawiony &w, const QDate &dzisiaj, Console &k)
{
    const TDokument &d = w.dokument;
    if (!w.nowyRok.isEmpty())
        k.out << "Rozpoczął się rok " << dzisiaj.year() << ": numeracja "
              << (d.isKorekta() ? "rachunków korygujących" : "rachunków") << " od nowa, z rozszerzeniem " << w.nowyRok
              << ".\n";
    if (!w.zajety.isEmpty())
        k.out << "Numer " << w.zajety << '/' << d.rozszerzenie.text()
              << " jest już w rejestrze: rachunek wystawiono jako nr " << numerDokumentu(d) << ".\n";
    k.out << "Pozycja " << w.pozycja << ": rachunek nr " << numerDokumentu(d) << ", " << d.odbiorca1.text() << ", "
          << formatMoney(naleznosc(d), 0) << " PLN\n";
    if (!w.uwaga.isEmpty()) {
        k.out.flush();
        k.warn(w.uwaga);
    }
}

// Issues the bills checked, and prints each into `folderPdf` when given;
// how many were issued. A run that stops part-way says which bills it
// stored, so that the rest can be issued without issuing those twice.
qint64 wystawWszystkie(const std::vector<DoWystawienia> &rachunki, const Katalogi &kat, const QDate &dzisiaj,
                       const QString &folderPdf, const Arguments &a, Console &k)
{
    const QString plikRejestru = kat.plik(pliki::rejestr);
    namingFile(plikRejestru, [&] { UtworzJesliBrak(plikRejestru, startOfPadRecord(dzisiaj)); });
    qint64 wystawione = 0;
    const bool zSzablonu = a.has(u"szablon"_s);
    const auto przerwanie = [&](const QString &powod) {
        k.out.flush();
        return wystawione == 0 ? Notice(powod)
                               : Notice(opisPrzerwania(rachunki, size_t(wystawione), powod, a, zSzablonu));
    };
    // The bills are stored in batches, each under one taking of the locks
    // with one append and one write-back of the number; a batch holds the
    // register for a moment only, so that other workstations get their turn.
    // With PDF files every bill is printed right after it is stored, with no
    // lock held.
    const size_t naRaz = folderPdf.isEmpty() ? 1000 : 1;
    for (size_t od = 0; od < rachunki.size(); od += naRaz) {
        std::vector<TDokument> partia;
        for (size_t i = od; i < std::min(rachunki.size(), od + naRaz); ++i)
            partia.push_back(nowyRachunek(rachunki[i].formularz, tekstDaty(dzisiaj)));
        Wystawianie::Razem razem;
        try {
            razem = namingFile(plikRejestru, [&] { return Wystawianie(kat.dane, dzisiaj).wystawRazem(partia); });
        } catch (const Notice &e) {
            throw przerwanie(e.text());
        } catch (const IoError &e) {
            throw przerwanie(describeError(e));
        }
        for (const Wystawiony &w : razem.rachunki) {
            ++wystawione;
            wypisz(w, dzisiaj, k);
        }
        k.out.flush();
        try {
            if (razem.przerwanie)
                namingFile(plikRejestru, [&] { std::rethrow_exception(razem.przerwanie); });
        } catch (const Notice &e) {
            throw przerwanie(e.text());
        }
        if (!folderPdf.isEmpty()) {
            const TDokument &d = razem.rachunki.front().dokument;
            const QString pdf = QDir(folderPdf).filePath(
                QFileInfo(plikWydrukuRachunku(d.numerator.text(), d.rozszerzenie.text(), false)).fileName());
            try {
                drukowanie().zapiszPdf(kat, d, pdf);
            } catch (const Notice &e) {
                throw przerwanie(u"rachunku nr "_s + numerDokumentu(d) + u" nie zapisano w pliku PDF: " + e.text());
            }
        }
    }
    return wystawione;
}

// The row of the file to begin with (--od-wiersza), 2 without it.
int pierwszyWiersz(const Arguments &a)
{
    if (!a.has(u"od_wiersza"_s))
        return 2;
    bool liczba = false;
    const int wiersz = a.option(u"od_wiersza"_s).toInt(&liczba);
    if (!liczba || wiersz < 2)
        throw Notice(u"Opcja --od-wiersza to numer wiersza pliku od 2 (w pierwszym są nazwy kolumn), nie „"_s
                     + a.option(u"od_wiersza"_s) + u"”.");
    return wiersz;
}

} // namespace

int wystaw(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty,
                                       {u"katalog"_s, u"klienci"_s, u"uslugi"_s, u"szablon"_s, u"pdf"_s, u"od_wiersza"_s,
                                        u"od_klienta"_s, u"numer"_s, u"data"_s},
                                       {u"jak"_s});
    const QString uzycie =
        u"wystaw PLIK.csv [--klienci LISTA.kli] [--uslugi LISTA.usl] [--pdf KATALOG] [--od-wiersza N] | "
        u"wystaw --szablon PLIK.sza --klienci LISTA.kli [--pdf KATALOG] [--od-klienta KOD] | "
        u"wystaw --jak POZYCJA|--numer NUMER [--data RRRR-MM-DD] [--pdf KATALOG]"_s;
    const bool szablon = a.has(u"szablon"_s);
    const bool jak = a.has(u"jak"_s);
    requireWords(a, szablon || (jak && a.has(u"numer"_s)) ? 0 : 1, uzycie);
    const bool zListami = a.has(u"klienci"_s) || a.has(u"uslugi"_s) || a.has(u"od_wiersza"_s) || a.has(u"od_klienta"_s);
    if (jak ? szablon || zListami
            : (szablon ? !a.has(u"klienci"_s) || a.has(u"od_wiersza"_s) : a.has(u"od_klienta"_s)) || a.has(u"numer"_s)
                || a.has(u"data"_s))
        throw Notice(u"Użycie: rachunki " + uzycie);
    const int odWiersza = pierwszyWiersz(a);
    const Katalogi kat = katalogi(a);
    const QDate dzisiaj = QDate::currentDate();
    const QString folderPdf = a.has(u"pdf"_s) ? QDir::current().absoluteFilePath(a.option(u"pdf"_s)) : QString();
    if (!folderPdf.isEmpty())
        drukowanie(); // a program that cannot print says so before storing anything
    if (!folderPdf.isEmpty() && !QFileInfo(folderPdf).isDir())
        throw Notice(u"Nie ma katalogu "_s + QDir::toNativeSeparators(folderPdf) + u" na pliki PDF.");

    const QString plikParametrow = kat.plik(pliki::rachunek);
    const TRachunekParam parametry =
        namingFile(plikParametrow, [&] { return readOrEmpty<TRachunekParam>(plikParametrow); });
    const Formularz naglowek = naglowekNowegoRachunku(parametry, tekstDaty(dzisiaj));
    const auto klienci = listaZOpcji<TKlienci>(a, u"klienci"_s, kat, CzytajListeKlientow);
    const auto uslugi = listaZOpcji<TUslugi>(a, u"uslugi"_s, kat, CzytajListeUslug);
    Wiersze w;
    if (jak)
        jakRachunek(a, kat, dzisiaj, naglowek, w);
    else if (szablon)
        zSzablonu(a, *klienci, naglowek, w);
    else
        zPliku(QDir::current().absoluteFilePath(a.words[0]), odWiersza, klienci.get(), uslugi.get(), naglowek, w);
    zglosProblemy(w, k);

    const qint64 wystawione = wystawWszystkie(w.rachunki, kat, dzisiaj, folderPdf, a, k);
    k.out << "Wystawiono " << liczebnik(wystawione, u"rachunek"_s, u"rachunki"_s, u"rachunków"_s) << '.' << Qt::endl;
    return 0;
}
