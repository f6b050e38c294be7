#include "kartoteka/core/rodzaj_listy.h"

#include "wymiana/lista_csv.h"

#include <QDir>
#include <QFileInfo>

namespace {

// How many problems a notice lists before it only counts the rest.
constexpr int pokazywaneProblemy = 15;

QString wypunktuj(const QStringList &linie)
{
    QStringList pokazane = linie.mid(0, pokazywaneProblemy);
    if (linie.size() > pokazywaneProblemy)
        pokazane << QStringLiteral("… i %1 dalszych.").arg(linie.size() - pokazywaneProblemy);
    return pokazane.join(u'\n');
}

template<typename R>
class RodzajListyT : public RodzajListy
{
public:
    RodzajListyT(QString wpis, QString filtr)
        : m_wpis(std::move(wpis))
        , m_filtr(std::move(filtr))
        , m_poleCeny(R::kwota ? int(nazwyPol<R>().indexOf(QString::fromLatin1(R::kwota))) : -1)
    {}

    QString wpis() const override { return m_wpis; }
    QString ilu(qint64 n) const override { return R::ilu(n); }
    QString ile(qint64 n) const override { return R::ile(n); }
    QString filtr() const override { return m_filtr; }
    QString rozszerzenie() const override { return R::rozszerzenie.mid(1).toString(); }
    QString domyslna() const override { return R::domyslna.toString(); }
    bool jestListaTegoRodzaju(const QString &nazwa) const override
    {
        return nazwa.endsWith(R::rozszerzenie, Qt::CaseInsensitive)
            || nazwa.compare(R::domyslna, Qt::CaseInsensitive) == 0;
    }
    QStringList podpisy() const override { return podpisyPol<R>(); }
    QList<int> pojemnosci() const override { return pojemnosciPol<R>(); }
    QList<bool> edytowane() const override
    {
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
        if (!R::utworz(plik))
            throw Notice(QStringLiteral("Lista %1 już istnieje.").arg(QDir::toNativeSeparators(plik)));
    }
    bool importuj(const QString &plik, const std::vector<WpisListy> &pokazane, const QByteArray &csv,
                  const QString &plikCsv, UserQuestions &questions) const override
    {
        ListaZCsv<R> import = listaZCsv<R>(csv, plikCsv, false);
        if (!import.problemy.isEmpty()) {
            if (!questions.ask(QStringLiteral("Nie wszystko z pliku mieści się w liście:\n%1\n\n"
                                              "Przyciąć za długie teksty i pominąć nadmiarowe wiersze?")
                                   .arg(wypunktuj(import.problemy))))
                return false;
            import = listaZCsv<R>(csv, plikCsv, true);
            if (!import.problemy.isEmpty())
                throw Notice(QStringLiteral("Nic nie zapisano:\n%1").arg(wypunktuj(import.problemy)));
        }
        if (!questions.ask(QStringLiteral("Zastąpić listę %1 (%2) listą z pliku (%3, odczytanego w kodowaniu %4)?")
                               .arg(QFileInfo(plik).fileName(), R::ilu(qint64(pokazane.size())), R::ilu(import.wpisy),
                                    encodingName(import.kodowanie))))
            return false;
        zastapListe<R>(plik, pokazane, *import.lista);
        if (!import.przyciete.isEmpty())
            questions.inform(QStringLiteral("Zapisano; przycięto:\n%1").arg(wypunktuj(import.przyciete)));
        return true;
    }
    QString doCsv(const QString &plik) const override { return forSpreadsheet(listaDoCsv<R>(*R::czytaj(plik), true)); }

private:
    QString m_wpis;
    QString m_filtr;
    int m_poleCeny;
};

} // namespace

const RodzajListy &rodzajKlientow()
{
    static const RodzajListyT<Klienci> rodzaj(QStringLiteral("Klient"), QStringLiteral("Lista klientów (*.kli *.dat)"));
    return rodzaj;
}

const RodzajListy &rodzajUslug()
{
    static const RodzajListyT<Uslugi> rodzaj(QStringLiteral("Usługa"), QStringLiteral("Lista usług (*.usl *.dat)"));
    return rodzaj;
}
