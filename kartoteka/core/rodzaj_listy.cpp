/*
 * Adapts the typed list records, Klienci and Uslugi, to the untyped RodzajListy interface, so that
 * the editing code handles either by field index and text. One class template does the work: file
 * changes are passed to function templates for the record type, while captions, capacities and
 * names come from its field descriptions. Taking in a CSV file is the longer path: wczytajImport
 * reads and, with consent, cuts it, a second question confirms the change, then the file is
 * written and the cuts are reported. The two functions at the end hand out the one shared object
 * per kind.
 */
#include "kartoteka/core/rodzaj_listy.h"

#include "wymiana/lista_csv.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// How many problems a notice lists before it only counts the rest.
constexpr int pokazywaneProblemy = 15;

QString wypunktuj(const QStringList &linie)
{
    // With 18 lines the first 15 are shown, followed by a line counting the remaining 3; with
    // exactly 15 no such line is added.
    QStringList pokazane = linie.mid(0, pokazywaneProblemy);
    if (linie.size() > pokazywaneProblemy)
        pokazane << QStringLiteral("… i %1 dalszych.").arg(linie.size() - pokazywaneProblemy);
    return pokazane.join(u'\n');
}

// R describes one kind of list through static members: its extension, default file name, price
// field, editable fields, counting texts, reading and creating. A new kind needs all of these, and
// a function like those at the end of the file. The object holds captions and a field index but no
// list data, so its methods are const and take the file's path on each call.
template<typename R>
class RodzajListyT : public RodzajListy
{
public:
    // The price field is found once by its name among R's fields. A kind without one has a null
    // R::kwota and gets -1, which equals no field index, so callers can compare without a separate
    // test.
    RodzajListyT(QString wpis, QString filtr, QString szukanie)
        : m_wpis(std::move(wpis))
        , m_filtr(std::move(filtr))
        , m_szukanie(std::move(szukanie))
        , m_poleCeny(R::kwota ? int(nazwyPol<R>().indexOf(QString::fromLatin1(R::kwota))) : -1)
    {}

    QString wpis() const override { return m_wpis; }
    QString ilu(qint64 n) const override { return R::ilu(n); }
    QString ile(qint64 n) const override { return R::ile(n); }
    QString filtr() const override { return m_filtr; }
    QString szukanie() const override { return m_szukanie; }
    // Drops the leading dot: ".kli" becomes "kli".
    QString rozszerzenie() const override { return R::rozszerzenie.mid(1).toString(); }
    QString domyslna() const override { return R::domyslna.toString(); }
    bool jestListaTegoRodzaju(const QString &nazwa) const override
    {
        // The default list is recognised by its whole name, since its extension may differ from
        // that of the kind.
        return nazwa.endsWith(R::rozszerzenie, Qt::CaseInsensitive)
            || nazwa.compare(R::domyslna, Qt::CaseInsensitive) == 0;
    }
    QStringList podpisy() const override { return podpisyPol<R>(); }
    QList<int> pojemnosci() const override { return pojemnosciPol<R>(); }
    QList<bool> edytowane() const override
    {
        // In the order of nazwyPol, the order by which callers match these flags with captions and
        // capacities.
        QList<bool> e;
        for (const QString &n : nazwyPol<R>())
            e << R::edytowane(n.toLatin1().constData());
        return e;
    }
    int poleCeny() const override { return m_poleCeny; }

    std::vector<WpisListy> wczytaj(const QString &plik) const override { return wpisyListy<R>(*R::czytaj(plik)); }
    int dodaj(const QString &plik, const QStringList &pola) const override { return dodajWpis<R>(plik, pola); }
    void zmien(const QString &plik, const WpisListy &pokazany, const QStringList &pola) const override
    {
        zmienWpis<R>(plik, pokazany, pola);
    }
    void usun(const QString &plik, const WpisListy &pokazany) const override { usunWpis<R>(plik, pokazany); }
    void utworz(const QString &plik) const override
    {
        // False from R::utworz is taken to mean that the file is already there; throwing keeps the
        // caller from reporting a new list.
        if (!R::utworz(plik))
            throw Notice(QStringLiteral("Lista %1 już istnieje.").arg(QDir::toNativeSeparators(plik)));
    }
    bool importuj(const QString &plik, const std::vector<WpisListy> &pokazane, const QByteArray &csv,
                  const QString &plikCsv, UserQuestions &questions) const override
    {
        const std::optional<ListaZCsv<R>> import = wczytajImport(csv, plikCsv, questions);
        // The test for a missing import has to come first, as the question reads its fields. A No
        // to either question returns before anything is written.
        if (!import
            || !questions.ask(QStringLiteral("Zastąpić listę %1 (%2) listą z pliku (%3, odczytanego w kodowaniu %4)?")
                                  .arg(QFileInfo(plik).fileName(), R::ilu(qint64(pokazane.size())),
                                       R::ilu(import->wpisy), encodingName(import->kodowanie))))
            return false;
        zastapListe<R>(plik, pokazane, *import->lista);
        // Comes after the write because its text says the list was saved; if the write throws, it
        // is not shown.
        powiedzOPrzycietych(*import, questions);
        return true;
    }
    bool dopisz(const QString &plik, const std::vector<WpisListy> &pokazane, const QByteArray &csv,
                const QString &plikCsv, UserQuestions &questions) const override
    {
        const std::optional<ListaZCsv<R>> import = wczytajImport(csv, plikCsv, questions);
        if (!import)
            return false;
        const NoweWpisy<R> nowe{*import->lista, import->zKodem};
        // Repeated codes are looked for in the file as it is now, not in the entries shown, which
        // may be older.
        const QStringList powtorzone = powtorzoneKody<R>(*R::czytaj(plik), nowe);
        // One question settles both things: with repeated codes, Yes replaces those entries and
        // adds the others, and No leaves the list as it was, without adding even the entries that
        // do not clash.
        const QString pytanie = powtorzone.isEmpty()
            ? QStringLiteral("Dopisać do listy %1 (%2) pozycje z pliku (%3, odczytanego w kodowaniu %4)?")
                  .arg(QFileInfo(plik).fileName(), R::ilu(qint64(pokazane.size())), R::ilu(import->wpisy),
                       encodingName(import->kodowanie))
            : QStringLiteral("Na liście %1 są już pozycje o kodach z pliku:\n%2\n\n"
                             "Zastąpić je pozycjami z pliku i dopisać pozostałe? (Nie – nic nie zostanie zapisane.)")
                  .arg(QFileInfo(plik).fileName(), wypunktuj(powtorzone));
        if (!questions.ask(pytanie))
            return false;
        // Replacing is allowed just when the question named repeated codes. If there were none,
        // the person agreed to adding alone, and the last argument is false.
        const Dopisanie d = dopiszDoListy<R>(plik, &pokazane, nowe, !powtorzone.isEmpty());
        QString zrobione = QStringLiteral("Dopisano %1").arg(R::ilu(d.dodane));
        if (d.zastapione > 0)
            zrobione += QStringLiteral(", zastąpiono %1").arg(R::ilu(d.zastapione));
        questions.inform(zrobione + u'.');
        powiedzOPrzycietych(*import, questions);
        return true;
    }
    QString doCsv(const QString &plik) const override { return forSpreadsheet(listaDoCsv<R>(*R::czytaj(plik), true)); }

private:
    // The list read from CSV bytes; what does not fit is shown first, and
    // the person may have it cut. Nothing when the person said No.
    static std::optional<ListaZCsv<R>> wczytajImport(const QByteArray &csv, const QString &plikCsv,
                                                     UserQuestions &questions)
    {
        // The first pass cuts nothing and collects what does not fit; without problems its result
        // is used directly. After a Yes the same bytes are read again with cutting on.
        ListaZCsv<R> import = listaZCsv<R>(csv, plikCsv, false);
        if (import.problemy.isEmpty())
            return import;
        if (!questions.ask(QStringLiteral("Nie wszystko z pliku mieści się w liście:\n%1\n\n"
                                          "Przyciąć za długie teksty i pominąć nadmiarowe wiersze?")
                               .arg(wypunktuj(import.problemy))))
            return std::nullopt;
        import = listaZCsv<R>(csv, plikCsv, true);
        // What cutting could not cure stops the import by an exception, before either caller gets
        // to its own question or to writing.
        if (!import.problemy.isEmpty())
            throw Notice(QStringLiteral("Nic nie zapisano:\n%1").arg(wypunktuj(import.problemy)));
        return import;
    }
    static void powiedzOPrzycietych(const ListaZCsv<R> &import, UserQuestions &questions)
    {
        // Says nothing when no text was cut, which includes an import that fitted at the first
        // pass.
        if (!import.przyciete.isEmpty())
            questions.inform(QStringLiteral("Zapisano; przycięto:\n%1").arg(wypunktuj(import.przyciete)));
    }

    QString m_wpis;
    QString m_filtr;
    QString m_szukanie;
    int m_poleCeny;
};

} // namespace

const RodzajListy &rodzajKlientow()
{
    // Built on the first call and kept until the program ends, so the reference a ListaKartoteki
    // stores stays valid.
    static const RodzajListyT<Klienci> rodzaj(QStringLiteral("Klient"), QStringLiteral("Lista klientów (*.kli *.dat)"),
                                                    QStringLiteral("fragment nazwy, adresu, NIP…"));
    return rodzaj;
}

const RodzajListy &rodzajUslug()
{
    static const RodzajListyT<Uslugi> rodzaj(QStringLiteral("Usługa"), QStringLiteral("Lista usług (*.usl *.dat)"),
                                                  QStringLiteral("fragment nazwy, PKWiU, jednostki, ceny…"));
    return rodzaj;
}
