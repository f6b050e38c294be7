// "klienci" and "uslugi": client and service lists to and from CSV files.

#include "data/one_record_file.h"
#include "data/whole_file.h"
#include "rachunki/katalogi.h"
#include "rachunki/polecenia.h"
#include "wymiana/lista_csv.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes the list to the output as CSV. Unless `surowy` is set, the text is also passed through
// forSpreadsheet; raw output is printed just as listaDoCsv returns it.
template<typename R>
int eksportuj(const QString &plik, bool surowy, Console &k)
{
    const auto lista = namingFile(plik, [&] { return R::czytaj(plik); });
    const QString csv = listaDoCsv<R>(*lista, !surowy);
    k.out << (surowy ? csv : forSpreadsheet(csv));
    k.out.flush();
    return 0;
}

// How an import meets a list that is there.
struct Tryb
{
    // Cut texts that are too long and surplus rows instead of refusing the file.
    bool przytnij = false;
    bool zastap = false; // the whole list
    bool dopisz = false; // to the list
    bool zastapKody = false; // with dopisz: entries of codes already there
};

// The list of a CSV file; what was cut is warned of, what does not fit is
// listed and nothing is written.
template<typename R>
ListaZCsv<R> wczytajCsv(const QString &csv, bool przytnij, Console &k)
{
    ListaZCsv<R> wynik = listaZCsv<R>(namingFile(csv, [&] { return readWholeFile(csv); }), csv, przytnij);
    // Goes to `err`, as do the problems below, so messages about the reading stay apart from the
    // result on `out`.
    k.err << "Odczytano plik w kodowaniu " << encodingName(wynik.kodowanie) << '.' << Qt::endl;
    for (const QString &p : std::as_const(wynik.przyciete))
        k.warn(p);
    if (wynik.problemy.isEmpty())
        return wynik;
    for (const QString &p : std::as_const(wynik.problemy))
        k.err << p << Qt::endl;
    // All problems are listed before this throw, so one run shows everything to correct. The list
    // file is untouched, because importuj writes only after this function has returned.
    throw Notice(u"Nic nie zapisano: " + liczebnik(wynik.problemy.size(), u"problem"_s, u"problemy"_s, u"problemów"_s)
                 + u" (opcja --przytnij pozwala przyciąć za długie teksty i nadmiar wierszy).");
}

// The entries of `wynik` added to the list `plik`.
template<typename R>
int dopisz(const ListaZCsv<R> &wynik, const QString &plik, bool zastapKody, Console &k)
{
    try {
        const Dopisanie d = namingFile(plik, [&] {
            return dopiszDoListy<R>(plik, nullptr, NoweWpisy<R>{*wynik.lista, wynik.zKodem}, zastapKody);
        });
        k.out << "Dopisano " << R::ilu(d.dodane);
        if (d.zastapione > 0)
            k.out << ", zastąpiono " << R::ilu(d.zastapione);
        k.out << " w liście " << QDir::toNativeSeparators(plik) << Qt::endl;
        return 0;
    } catch (const PowtorzoneKody &p) {
        // Codes already in the list come back as an exception, which is passed on as a Notice with
        // the option that allows replacing them added.
        throw Notice(p.text() + u"\nOpcja --zastap-kody pozwala je zastąpić pozycjami z pliku.");
    }
}

// Checks the list's name and the options before reading the CSV, so a wrong command ends without
// any work on the file. The write then goes one of three ways: adding through dopisz, replacing
// the whole list, or creating a new one.
template<typename R>
int importuj(const QString &csv, const QString &plik, Tryb tryb, Console &k)
{
    const QString nazwa = QFileInfo(plik).fileName();
    // Accepts the type's extension or its default file name, both without regard to case.
    if (!nazwa.endsWith(R::rozszerzenie, Qt::CaseInsensitive) && nazwa.compare(R::domyslna, Qt::CaseInsensitive) != 0)
        throw Notice(u"Lista musi mieć rozszerzenie " + R::rozszerzenie.toString() + u" albo nazywać się "
                     + R::domyslna.toString() + u'.');
    if (tryb.zastap && tryb.dopisz)
        throw Notice(QStringLiteral("Opcje --zastap i --dopisz wykluczają się."));
    if (tryb.zastapKody && !tryb.dopisz)
        throw Notice(QStringLiteral("Opcja --zastap-kody działa tylko z --dopisz."));
    // Built ahead because two places throw it: the early check here and the creation below, when
    // the list appeared in the meantime.
    const Notice istnieje(u"Lista " + QDir::toNativeSeparators(plik)
                          + u" już istnieje. Opcja --dopisz pozwala dopisać do niej pozycje z pliku, "
                            u"--zastap zastąpić ją nową.");
    // Spares reading the CSV when the list is plainly there. It does not decide alone, as the file
    // may still appear before the write.
    if (fileExists(plik) && !tryb.zastap && !tryb.dopisz)
        throw istnieje;

    const ListaZCsv<R> wynik = wczytajCsv<R>(csv, tryb.przytnij, k);
    if (tryb.dopisz)
        return dopisz<R>(wynik, plik, tryb.zastapKody, k);
    // Without --zastap a list is only made where, under the list's lock,
    // nobody made one meanwhile.
    if (tryb.zastap)
        namingFile(plik, [&] { writeRecordFile(plik, *wynik.lista); });
    else if (!namingFile(plik, [&] { return UtworzJesliBrak(plik, *wynik.lista); }))
        throw istnieje;
    k.out << "Zapisano " << R::ilu(wynik.wpisy) << " w liście " << QDir::toNativeSeparators(plik) << Qt::endl;
    return 0;
}

// The shared body of both commands. `R` brings the command name, file extension, default file
// name, reading and counting words, so the two differ only in that type.
template<typename R>
int polecenieListy(const QStringList &argumenty, Console &k)
{
    const Arguments a = parseArguments(argumenty, {u"katalog"_s},
                                       {u"przytnij"_s, u"zastap"_s, u"dopisz"_s, u"zastap_kody"_s, u"surowy"_s});
    const QString polecenie = R::polecenie.toString();
    // mid(1) drops the leading dot, since the usage text has its own: ".abc" becomes "ABC" and is
    // shown as "LISTA.ABC".
    const QString rozszerzenie = R::rozszerzenie.toString().mid(1).toUpper();
    const QString uzycie = polecenie + u" import PLIK.csv LISTA." + rozszerzenie
        + u" [--przytnij] [--zastap | --dopisz [--zastap-kody]] | "
        + polecenie + u" eksport LISTA." + rozszerzenie + u" [--surowy]";
    // value(0) gives an empty string when there are no words, so a bare command falls through to
    // the usage message instead of reading past the list.
    if (a.words.value(0) == u"import") {
        requireWords(a, 3, uzycie);
        // Filled by position, in the order of Tryb's fields. All four are bool, so reordering the
        // fields would swap options without a compile error.
        const Tryb tryb{a.has(u"przytnij"_s), a.has(u"zastap"_s), a.has(u"dopisz"_s), a.has(u"zastap_kody"_s)};
        // The two names resolve differently: the CSV is taken from the current folder, while a
        // list named without a slash is looked for in the list folder below the start folder.
        return importuj<R>(QDir::current().absoluteFilePath(a.words[1]), katalogi(a).lista(a.words[2]), tryb, k);
    }
    if (a.words.value(0) == u"eksport") {
        requireWords(a, 2, uzycie);
        return eksportuj<R>(katalogi(a).lista(a.words[1]), a.has(u"surowy"_s), k);
    }
    throw Notice(u"Użycie: rachunki " + uzycie);
}

} // namespace

// This and uslugi only pick the list type; usage, options and errors come from the template.
int klienci(const QStringList &argumenty, Console &k)
{
    return polecenieListy<Klienci>(argumenty, k);
}

int uslugi(const QStringList &argumenty, Console &k)
{
    return polecenieListy<Uslugi>(argumenty, k);
}
