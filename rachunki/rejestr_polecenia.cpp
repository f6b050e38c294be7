// "lista", "eksport" and "podliczenie": the register read from the first bill
// to the last.

#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "data/rejestr.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/naleznosc.h"
#include "rachunek/core/podliczenie.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "wymiana/csv.h"

#include <QFileInfo>
#include <QRegularExpression>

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

// The amount due with two decimals and a point, as software reads it.
QString kwota(double wartosc)
{
    return formatMoney(wartosc, 0);
}

// The register, opened once before anything is written out, so that an
// unreadable register prints its error alone. Where there is none yet (the
// bill module makes it at its first start) there are no bills: said on the
// error stream, as `sprawdz` sees no problem in it. Empty then.
QString otworzRejestr(const Katalogi &kat, Console &k)
{
    const QString plik = kat.plik(pliki::rejestr);
    if (!fileExists(plik) && QFileInfo(QFileInfo(plik).path()).isDir()) {
        k.warn(u"nie ma jeszcze rejestru rachunków; moduł rachunków założy go przy pierwszym uruchomieniu."_s);
        return {};
    }
    namingFile(plik, [&] { rejestr::liczbaWpisow(plik); });
    return plik;
}

template<typename Each>
void kazdyRachunek(const QString &plik, Each &&each)
{
    if (!plik.isEmpty())
        namingFile(plik, [&] { rejestr::czytajWszystkie(plik, each); });
}

QString jsonTekst(const QString &tekst)
{
    QString wynik = u"\""_s;
    for (QChar c : tekst) {
        if (c == u'"' || c == u'\\')
            wynik += u'\\' + QString(c);
        else if (c.unicode() < 0x20)
            wynik += u"\\u" + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            wynik += c;
    }
    return wynik + u'"';
}

QString jsonTabela(const TDokument::Tabela &tabela)
{
    QStringList wiersze;
    for (int r = 0; r < TDokument::wiersze; ++r) {
        QString wiersz = u"{\"lp\":"_s + QString::number(r + 1);
        for (int c = 0; c < TDokument::kolumny; ++c)
            wiersz += u",\"" + QString::fromLatin1(kolumnyTabeli[c]) + u"\":" + jsonTekst(tabela[c][r].text());
        wiersze << wiersz + u'}';
    }
    return u'[' + wiersze.join(u',') + u']';
}

QString jsonRachunku(qint64 pozycja, const TDokument &d)
{
    QString obiekt = u"{\"pozycja\":"_s + QString::number(pozycja);
    polaDokumentu(d, [&](const char *nazwa, const auto &pole) {
        obiekt += u",\"" + QString::fromLatin1(nazwa) + u"\":" + jsonTekst(pole.text());
    });
    obiekt += u",\"tabela\":" + jsonTabela(d.tabela);
    if (d.isKorekta())
        obiekt += u",\"tabela_k\":" + jsonTabela(d.tabela_k);
    return obiekt + u",\"do_zaplaty\":" + kwota(naleznosc(d)) + u'}';
}

QStringList naglowekCsv()
{
    QStringList naglowek{u"pozycja"_s};
    const TDokument pusty{};
    polaDokumentu(pusty, [&](const char *nazwa, const auto &) { naglowek << QString::fromLatin1(nazwa); });
    for (const QString &przedrostek : {QString(), u"k_"_s}) {
        for (int r = 1; r <= TDokument::wiersze; ++r) {
            for (const char *kolumna : kolumnyTabeli)
                naglowek << przedrostek + QString::fromLatin1(kolumna) + u'_' + QString::number(r);
        }
    }
    return naglowek << u"do_zaplaty"_s;
}

// For a spreadsheet the amounts (quantity, price, line total, amount due)
// are numbers with a decimal comma; otherwise the texts as stored.
QStringList wierszCsvRachunku(qint64 pozycja, const TDokument &d, bool dlaLudzi)
{
    QStringList wiersz{QString::number(pozycja)};
    polaDokumentu(d, [&](const char *, const auto &pole) { wiersz << pole.text(); });
    for (const bool korekta : {false, true}) {
        for (int r = 0; r < TDokument::wiersze; ++r) {
            for (int c = 0; c < TDokument::kolumny; ++c) {
                const QString komorka = korekta && !d.isKorekta() ? QString() : (korekta ? d.tabela_k : d.tabela)[c][r].text();
                wiersz << (dlaLudzi && c >= 3 ? liczbaDlaArkusza(komorka) : komorka);
            }
        }
    }
    const QString doZaplaty = kwota(naleznosc(d));
    return wiersz << (dlaLudzi ? liczbaDlaArkusza(doZaplaty) : doZaplaty);
}

const QString miesiace[12] = {u"Styczeń"_s, u"Luty"_s,     u"Marzec"_s,   u"Kwiecień"_s, u"Maj"_s,      u"Czerwiec"_s,
                              u"Lipiec"_s,  u"Sierpień"_s, u"Wrzesień"_s, u"Październik"_s, u"Listopad"_s, u"Grudzień"_s};

} // namespace

int lista(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"numer"_s}, {});
    requireWords(a, 0, u"lista [--numer NUMER]"_s);
    const bool wybranyNumer = a.has(u"numer"_s);
    const QString szukany = a.option(u"numer"_s).trimmed();
    const QString plik = otworzRejestr(katalogi(a), k);
    k.out << u"Poz."_s.rightJustified(6) << " R " << u"Numer"_s.leftJustified(20) << ' ' << u"Data"_s.leftJustified(10) << ' '
          << u"Do zapłaty"_s.rightJustified(12) << "  Nabywca\n";
    kazdyRachunek(plik, [&](qint64 pozycja, const TDokument &d) {
        if (wybranyNumer && (isStartOfPad(d) || numerDokumentu(d).trimmed() != szukany))
            return;
        k.out << QString::number(pozycja).rightJustified(6) << ' ' << d.rodzaj.text().leftJustified(1) << ' '
              << numerDokumentu(d).leftJustified(20) << ' ' << d.data_wystawienia.text().leftJustified(10) << ' '
              << formatMoney(naleznosc(d), 12) << "  " << d.odbiorca1.text() << '\n';
    });
    k.out.flush();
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
    const QString rok = wybranyRok ? rokPolecenia(a.option(u"rok"_s)) : QString();
    const QString plik = otworzRejestr(katalogi(a), k);

    // Streamed: a register of 100,000 bills is some hundreds of megabytes of
    // JSON. A read failure midway ends with a non-zero status.
    k.out << (json ? u"["_s : dlaLudzi ? dlaArkusza(csvLine(naglowekCsv())) : csvLine(naglowekCsv()));
    bool pierwszy = true;
    kazdyRachunek(plik, [&](qint64 pozycja, const TDokument &d) {
        if (isStartOfPad(d) || (wybranyRok && !wystepujeW(rok, d.data_wystawienia.text())))
            return;
        if (json) {
            k.out << (pierwszy ? u"\n"_s : u",\n"_s) << jsonRachunku(pozycja, d);
            pierwszy = false;
        } else {
            k.out << csvLine(wierszCsvRachunku(pozycja, d, dlaLudzi));
        }
    });
    if (json)
        k.out << "\n]\n";
    k.out.flush();
    return 0;
}

int podliczenie(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s, u"klient"_s}, {});
    requireWords(a, 1, u"podliczenie ROK [--klient TEKST]"_s);
    const QString rok = rokPolecenia(a.words[0]);
    const QString klient = a.has(u"klient"_s) ? a.option(u"klient"_s) : u"Dowolny"_s;
    const QString plik = otworzRejestr(katalogi(a), k);
    const Podliczenie wynik = plik.isEmpty() ? Podliczenie{} : namingFile(plik, [&] { return Wylicz(plik, rok, klient); });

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
