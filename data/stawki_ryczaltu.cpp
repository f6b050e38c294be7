/*
 * Turns a UTF-8 text of name=value lines into a StawkiRyczaltu and back. zmien runs the whole
 * cycle inside changeWholeFile: it parses the current bytes, lets the caller alter the result and
 * serializes it again. Reading, writing and merging share the table in polaPodatnika, so a
 * taxpayer field added there reaches all three. Rates are checked and normalized by stawka on
 * reading only; tekst writes them as they stand, so callers must supply valid ones.
 */
#include "data/stawki_ryczaltu.h"

#include "data/notice.h"
#include "data/one_record_file.h"
#include "data/zmiany_rejestru.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString naglowek = u"# Stawki ryczałtu od przychodów ewidencjonowanych i dane podatnika do ewidencji "
                         u"przychodów.\n# Zmieniane poleceniem „rachunki stawki” albo w Kartotece.\n"_s;

} // namespace

namespace stawkiRyczaltu {

const std::vector<PolePodatnika> &polaPodatnika()
{
    static const std::vector<PolePodatnika> pola = {
        {u"urzad", &StawkiRyczaltu::Podatnik::urzad},
        {u"imie", &StawkiRyczaltu::Podatnik::imie},
        {u"nazwisko", &StawkiRyczaltu::Podatnik::nazwisko},
        {u"data_urodzenia", &StawkiRyczaltu::Podatnik::dataUrodzenia},
        {u"nazwa", &StawkiRyczaltu::Podatnik::nazwa},
        {u"email", &StawkiRyczaltu::Podatnik::email},
    };
    return pola;
}

const QStringList &dozwolone()
{
    static const QStringList stawki = {u"17"_s, u"15"_s, u"14"_s, u"12.5"_s, u"12"_s,
                                       u"10"_s, u"8.5"_s, u"5.5"_s, u"3"_s};
    return stawki;
}

std::optional<QString> stawka(const QString &tekst)
{
    QString t = tekst.trimmed();
    if (t.endsWith(u'%'))
        t.chop(1);
    // The second trim removes the space that "8,5 %" leaves once its percent sign is gone.
    t = t.trimmed().replace(u',', u'.');
    static const QRegularExpression liczba(u"^[0-9]{1,2}(\\.[0-9]{1,2})?$"_s);
    if (!liczba.match(t).hasMatch())
        return std::nullopt;
    // "8.50", "12.0": the form the record writes.
    if (t.contains(u'.')) {
        // The dot test protects whole numbers: "10" stays "10", while "12.0" loses its zero and
        // then its dot.
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (!dozwolone().contains(t))
        return std::nullopt;
    return t;
}

StawkiRyczaltu zTekstu(const QByteArray &bajty)
{
    StawkiRyczaltu s;
    const QStringList linie = QString::fromUtf8(bajty).split(u'\n');
    for (qsizetype i = 0; i < linie.size(); ++i) {
        const QString linia = linie[i].trimmed();
        if (linia.isEmpty() || linia.startsWith(u'#'))
            continue;
        // Only the first '=' splits the line, so a value may contain more. With none, rowna is -1
        // and the check below throws before either half is used.
        const qsizetype rowna = linia.indexOf(u'=');
        const QString nazwa = linia.left(rowna).trimmed();
        const QString wartosc = linia.mid(rowna + 1).trimmed();
        const auto zla = [&] {
            return Notice(u"Wiersz "_s + QString::number(i + 1) + u" pliku stawek ryczałtu („" + linia
                          + u"”) jest nie do odczytania; popraw go poleceniem rachunki stawki albo w Kartotece.");
        };
        if (rowna < 0)
            throw zla();
        const auto zStawka = [&] {
            const std::optional<QString> st = stawka(wartosc);
            if (!st)
                throw zla();
            return *st;
        };
        // A repeated name replaces the earlier value, so the last line wins.
        if (nazwa == u"domyslna")
            s.domyslna = zStawka();
        else if (nazwa.startsWith(u"kod "))
            s.wgKodu.insert(nazwa.mid(4).trimmed(), zStawka());
        else if (nazwa.startsWith(u"pkwiu "))
            s.wgPkwiu.insert(nazwa.mid(6).trimmed(), zStawka());
        else if (const auto pole = std::find_if(polaPodatnika().cbegin(), polaPodatnika().cend(),
                                                [&](const PolePodatnika &p) { return nazwa == QStringView(p.nazwa); });
                 pole != polaPodatnika().cend())
            s.podatnik.*(pole->pole) = wartosc;
        else
            throw zla();
    }
    return s;
}

QByteArray tekst(const StawkiRyczaltu &s)
{
    QString t = naglowek;
    // An empty rate has to be left out, because zTekstu throws on "domyslna=" with nothing after
    // it.
    if (!s.domyslna.isEmpty())
        t += u"domyslna="_s + s.domyslna + u'\n';
    for (auto i = s.wgKodu.cbegin(); i != s.wgKodu.cend(); ++i)
        t += u"kod "_s + i.key() + u'=' + i.value() + u'\n';
    for (auto i = s.wgPkwiu.cbegin(); i != s.wgPkwiu.cend(); ++i)
        t += u"pkwiu "_s + i.key() + u'=' + i.value() + u'\n';
    for (const auto &[nazwa, pole] : polaPodatnika()) {
        if (!(s.podatnik.*pole).isEmpty())
            t += QString::fromUtf16(nazwa) + u'=' + s.podatnik.*pole + u'\n';
    }
    return t.toUtf8();
}

// A three-way merge: only what differs between wczytane and nowe touches plik. With a default of
// 8.5 loaded, 12 chosen and 10 now in the file, 12 is written; had the person left 8.5 alone, the
// 10 would stay.
void przeniesZmiany(StawkiRyczaltu &plik, const StawkiRyczaltu &wczytane, const StawkiRyczaltu &nowe)
{
    if (nowe.domyslna != wczytane.domyslna)
        plik.domyslna = nowe.domyslna;
    for (auto mapa : {&StawkiRyczaltu::wgKodu, &StawkiRyczaltu::wgPkwiu}) {
        for (auto i = (wczytane.*mapa).cbegin(); i != (wczytane.*mapa).cend(); ++i) {
            if (!(nowe.*mapa).contains(i.key()))
                (plik.*mapa).remove(i.key());
        }
        for (auto i = (nowe.*mapa).cbegin(); i != (nowe.*mapa).cend(); ++i) {
            // value() gives an empty string for a key that wczytane lacks, so a newly added rate
            // counts as changed.
            if ((wczytane.*mapa).value(i.key()) != i.value())
                (plik.*mapa).insert(i.key(), i.value());
        }
    }
    for (const auto &[nazwa, pole] : polaPodatnika()) {
        if (nowe.podatnik.*pole != wczytane.podatnik.*pole)
            plik.podatnik.*pole = nowe.podatnik.*pole;
    }
}

StawkiRyczaltu czytaj(const QString &plik)
{
    return zTekstu(rejestr::przeczytaj(plik));
}

StawkiRyczaltu zmien(const QString &plik, const std::function<void(StawkiRyczaltu &)> &zmiana)
{
    StawkiRyczaltu wynik;
    changeWholeFile(plik, [&](const QByteArray &teraz) {
        wynik = zTekstu(teraz);
        const StawkiRyczaltu byly = wynik;
        zmiana(wynik);
        // Comparing the parsed records, not the text, returns the original bytes when nothing
        // changed, which keeps hand-written comments and line order; tekst would drop both.
        return wynik == byly ? teraz : tekst(wynik);
    });
    return wynik;
}

} // namespace stawkiRyczaltu
