// "klienci" and "uslugi": client and service lists to and from CSV files.

#include "data/data_path.h"
#include "data/listy.h"
#include "data/one_record_file.h"
#include "data/pliki.h"
#include "data/pola.h"
#include "rachunki/csv.h"
#include "rachunki/katalogi.h"
#include "rachunki/liczebnik.h"
#include "rachunki/pole.h"
#include "rachunki/polecenia.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Klienci
{
    using Lista = TKlienci;
    static constexpr QStringView polecenie = u"klienci";
    static constexpr QStringView domyslna = u"klienci.dat";
    static constexpr QStringView rozszerzenie = u".kli";
    static constexpr const char *wymagane = "odbiorca1";
    static QString ilu(qint64 n) { return liczebnik(n, u"klienta"_s, u"klientów"_s, u"klientów"_s); }
    static std::unique_ptr<Lista> nowa() { return nowaListaKlientow(); }
    static std::unique_ptr<Lista> czytaj(const QString &path) { return CzytajListeKlientow(path); }
    static bool wUzyciu(const Lista &l, int slot) { return !l.odbiorca1[slot].isEmpty(); }
    template<typename L, typename V>
    static void pola(L &l, int slot, V &&v) { polaKlienta(l, slot, v); }
};

struct Uslugi
{
    using Lista = TUslugi;
    static constexpr QStringView polecenie = u"uslugi";
    static constexpr QStringView domyslna = u"uslugi.dat";
    static constexpr QStringView rozszerzenie = u".usl";
    static constexpr const char *wymagane = "nazwa";
    static QString ilu(qint64 n) { return liczebnik(n, u"usługę"_s, u"usługi"_s, u"usług"_s); }
    static std::unique_ptr<Lista> nowa() { return nowaListaUslug(); }
    static std::unique_ptr<Lista> czytaj(const QString &path) { return CzytajListeUslug(path); }
    static bool wUzyciu(const Lista &l, int slot) { return !l.nazwa[slot].isEmpty(); }
    template<typename L, typename V>
    static void pola(L &l, int slot, V &&v) { polaUslugi(l, slot, v); }
};

template<typename R>
QStringList nazwyPol()
{
    static const auto wzor = R::nowa();
    QStringList nazwy;
    R::pola(*wzor, 0, [&](const char *nazwa, const auto &) { nazwy << QString::fromLatin1(nazwa); });
    return nazwy;
}

// A list named alone lies in "Uslugi" of the start folder, where the window's
// list dialog opens; a path is taken as it is.
QString sciezkaListy(const Katalogi &kat, const QString &nazwa)
{
    if (nazwa.contains(u'/'))
        return QDir::current().absoluteFilePath(nazwa);
    return kat.wStarcie(u"\\" + pliki::folder_list + u"\\" + nazwa);
}

template<typename R>
int eksportuj(const QString &plik, Console &k)
{
    const auto lista = namingFile(plik, [&] { return R::czytaj(plik); });
    const QStringList naglowek = nazwyPol<R>();
    k.out << csvLine(naglowek);
    for (int slot = 0; slot < R::Lista::slots; ++slot) {
        if (!R::wUzyciu(*lista, slot))
            continue;
        QStringList wiersz;
        R::pola(*lista, slot, [&](const char *, const auto &pole) { wiersz << pole.text(); });
        k.out << csvLine(wiersz);
    }
    k.out.flush();
    return 0;
}

// The columns of the header row, as field indexes.
template<typename R>
QList<int> kolumny(const CsvRow &naglowek)
{
    const QStringList nazwy = nazwyPol<R>();
    QList<int> kolumny;
    for (const QString &kolumna : naglowek.fields) {
        const int pole = int(nazwy.indexOf(kolumna.trimmed().toLower()));
        if (pole < 0)
            throw Notice(u"Wiersz " + QString::number(naglowek.line) + u": nieznana kolumna „" + kolumna
                         + u"”. Kolumny listy: " + nazwy.join(u", ") + u'.');
        if (kolumny.contains(pole))
            throw Notice(u"Wiersz " + QString::number(naglowek.line) + u": kolumna „" + kolumna + u"” powtarza się.");
        kolumny << pole;
    }
    if (!kolumny.contains(nazwy.indexOf(QString::fromLatin1(R::wymagane))))
        throw Notice(u"Wiersz " + QString::number(naglowek.line) + u": brak kolumny " + QString::fromLatin1(R::wymagane)
                     + u'.');
    return kolumny;
}

template<typename R>
int importuj(const QString &csv, const QString &plik, bool przytnij, bool zastap, Console &k)
{
    const QString nazwa = QFileInfo(plik).fileName();
    if (!nazwa.endsWith(R::rozszerzenie, Qt::CaseInsensitive) && nazwa.compare(R::domyslna, Qt::CaseInsensitive) != 0)
        throw Notice(u"Lista musi mieć rozszerzenie " + R::rozszerzenie.toString() + u" albo nazywać się "
                     + R::domyslna.toString() + u'.');
    if (fileExists(plik) && !zastap)
        throw Notice(u"Lista " + QDir::toNativeSeparators(plik)
                     + u" już istnieje. Opcja --zastap pozwala ją zastąpić nową.");

    QFile wejscie(csv);
    if (!wejscie.open(QIODevice::ReadOnly))
        throw Notice(u"Nie można odczytać pliku " + QDir::toNativeSeparators(csv) + u": " + wejscie.errorString());
    const std::vector<CsvRow> wiersze = readCsv(wejscie.readAll());
    if (wiersze.empty())
        throw Notice(u"Plik " + QDir::toNativeSeparators(csv) + u" jest pusty.");
    const QList<int> kol = kolumny<R>(wiersze.front());

    const auto lista = R::nowa();
    QStringList problemy;
    qint64 zapisane = 0;
    for (size_t i = 1; i < wiersze.size(); ++i) {
        const CsvRow &w = wiersze[i];
        const QString wiersz = u"Wiersz " + QString::number(w.line) + u": ";
        const int slot = int(i - 1);
        if (slot >= R::Lista::slots) {
            const QString strata = wiersz + u"lista mieści tylko " + R::ilu(R::Lista::slots) + u'.';
            if (!przytnij) {
                problemy << strata;
            } else {
                k.warn(strata + u" Pominięto ten i dalsze wiersze.");
            }
            break;
        }
        if (w.fields.size() > kol.size()) {
            problemy << wiersz + u"więcej pól niż kolumn w nagłówku.";
            continue;
        }
        int pole = 0;
        bool brakWymaganego = false;
        R::pola(*lista, slot, [&](const char *nazwaPola, auto &p) {
            const qsizetype kolumna = kol.indexOf(pole++);
            const QString tekst = kolumna >= 0 && kolumna < w.fields.size() ? w.fields[kolumna] : QString();
            if (qstrcmp(nazwaPola, R::wymagane) == 0)
                brakWymaganego = tekst.isEmpty();
            if (tekst.isEmpty())
                return; // an empty code keeps the slot's own
            bool blad = false;
            const QString strata = wpiszPole(p, nazwaPola, tekst, przytnij, blad);
            if (blad)
                problemy << wiersz + strata + u'.';
            else if (!strata.isEmpty())
                k.warn(wiersz + strata + u"; zapisano przycięte.");
        });
        if (brakWymaganego)
            problemy << wiersz + u"pole " + QString::fromLatin1(R::wymagane) + u" jest puste.";
        ++zapisane;
    }
    if (!problemy.isEmpty()) {
        for (const QString &p : problemy)
            k.err << p << Qt::endl;
        throw Notice(u"Nic nie zapisano: " + liczebnik(problemy.size(), u"problem"_s, u"problemy"_s, u"problemów"_s)
                     + u" (opcja --przytnij pozwala przyciąć za długie teksty i nadmiar wierszy).");
    }
    namingFile(plik, [&] { writeRecordFile(plik, *lista); });
    k.out << "Zapisano " << R::ilu(zapisane) << " w liście " << QDir::toNativeSeparators(plik) << Qt::endl;
    return 0;
}

template<typename R>
int lista(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s}, {u"przytnij"_s, u"zastap"_s});
    const QString polecenie = R::polecenie.toString();
    const QString rozszerzenie = R::rozszerzenie.toString().mid(1).toUpper();
    const QString uzycie = polecenie + u" import PLIK.csv LISTA." + rozszerzenie + u" [--przytnij] [--zastap] | "
        + polecenie + u" eksport LISTA." + rozszerzenie;
    if (a.words.value(0) == u"import") {
        requireWords(a, 3, uzycie);
        return importuj<R>(QDir::current().absoluteFilePath(a.words[1]), sciezkaListy(katalogi(a), a.words[2]),
                           a.has(u"przytnij"_s), a.has(u"zastap"_s), k);
    }
    if (a.words.value(0) == u"eksport") {
        requireWords(a, 2, uzycie);
        return eksportuj<R>(sciezkaListy(katalogi(a), a.words[1]), k);
    }
    throw Notice(u"Użycie: rachunki " + uzycie);
}

} // namespace

int klienci(const QStringList &argumenty, Console &k)
{
    return lista<Klienci>(argumenty, k);
}

int uslugi(const QStringList &argumenty, Console &k)
{
    return lista<Uslugi>(argumenty, k);
}
