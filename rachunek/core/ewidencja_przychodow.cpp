/*
 * Turns the bills of a period into an income record and writes that record out as tax XML or as
 * spreadsheet text. ewidencjaPrzychodow scans the register, has kwotyRachunku split each bill in
 * the period by rate, then sorts and numbers the entries; it can take its name-to-code map from
 * kodyUslug. jpkEwp and csvEwidencji only read the finished record and keep its order. Amounts are
 * held as whole grosze once read from a cell and become text only on output, so the sums carry no
 * rounding.
 */
#include "rachunek/core/ewidencja_przychodow.h"

#include "data/io_error.h"
#include "data/listy.h"
#include "data/notice.h"
#include "data/rejestr.h"
#include "data/zaplaty.h"
#include "rachunek/core/kwoty.h"
#include "rachunek/core/stan_zaplat.h"
#include "wymiana/csv.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString nsJpk = u"http://jpk.mf.gov.pl/wzor/2024/10/30/10301/"_s;
const QString nsEtd = u"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/"_s;

// Works on the cell's raw bytes, so a plain number such as "   300.00" takes readNumber's fast
// path without a QString. A cell that does not begin with a number reads as 0.0.
qint64 groszeKomorki(const ShortString<60> &komorka)
{
    return groszeZ(readNumber(komorka.chars, komorka.size()));
}

// What the record's entry for the bill `d` gets of its lines, or what is
// missing for it, added to `nieznane`.
void kwotyRachunku(const TDokument &d, const StawkiRyczaltu &stawki, const QHash<QString, QString> &kody,
                   WpisEwidencji &w, QStringList &nieznane)
{
    // A PKWiU that has no rate of its own is no error: the lookup goes on to the service code,
    // then to the default. The result is empty where no default is set either, and the loop below
    // takes that as "rate unknown".
    const auto stawkaWiersza = [&](const TDokument::Tabela &t, int r) -> QString {
        const QString pkwiu = t[kolumna::pkwiu][r].text().trimmed();
        if (!pkwiu.isEmpty() && stawki.wgPkwiu.contains(pkwiu))
            return stawki.wgPkwiu.value(pkwiu);
        const QString kod = kody.value(t[kolumna::nazwa][r].text().trimmed());
        if (!kod.isEmpty() && stawki.wgKodu.contains(kod))
            return stawki.wgKodu.value(kod);
        return stawki.domyslna;
    };
    for (int r = 0; r < TDokument::wiersze; ++r) {
        qint64 kwota = groszeKomorki(d.tabela[kolumna::razem][r]);
        const TDokument::Tabela *t = &d.tabela;
        // For a correction, `tabela` holds the lines before it and `tabela_k` those after. A line
        // lowered from 300.00 to 250.00 gives 25000 - 30000 = -5000 grosze.
        if (d.isKorekta()) {
            kwota = groszeKomorki(d.tabela_k[kolumna::razem][r]) - kwota;
            // A line the correction has emptied has no name or PKWiU in `tabela_k`, so its rate is
            // looked up from the original line.
            if (!d.tabela_k[kolumna::nazwa][r].text().trimmed().isEmpty())
                t = &d.tabela_k;
        }
        // Must come before the rate lookup: empty rows and lines a correction leaves unchanged
        // would otherwise be reported as having no known rate.
        if (kwota == 0)
            continue;
        const QString stawka = stawkaWiersza(*t, r);
        // Goes on after an unknown rate, so that the caller can name all such lines at once. Rows
        // count from 0 here and from 1 in the message.
        if (stawka.isEmpty()) {
            const QString pkwiu = (*t)[kolumna::pkwiu][r].text().trimmed();
            nieznane << u"rachunek nr "_s + w.numer + u", wiersz " + QString::number(r + 1) + u" („"
                    + (*t)[kolumna::nazwa][r].text().trimmed() + u"”" + (pkwiu.isEmpty() ? QString() : u", PKWiU "_s + pkwiu)
                    + u")";
            continue;
        }
        // Lines of one rate add up under one key, which starts at 0. Lines that cancel out leave
        // the key with 0, so the bill still gets an entry.
        w.kwoty[stawka] += kwota;
    }
}

void element(QXmlStreamWriter &x, const QString &ns, const QString &nazwa, const QString &tekst)
{
    x.writeTextElement(ns, nazwa, tekst);
}

} // namespace

qint64 WpisEwidencji::razem() const
{
    qint64 suma = 0;
    for (const qint64 k : kwoty)
        suma += k;
    return suma;
}

qint64 EwidencjaPrzychodow::suma() const
{
    qint64 s = 0;
    for (const WpisEwidencji &w : wpisy)
        s += w.razem();
    return s;
}

// Goes through the permitted rates, not the entries' keys, which gives the order and lists each
// rate once. A rate counts as used when its key is present, even with a sum of 0.
QStringList EwidencjaPrzychodow::stawki() const
{
    QStringList s;
    for (const QString &stawka : stawkiRyczaltu::dozwolone()) {
        if (std::any_of(wpisy.cbegin(), wpisy.cend(), [&](const WpisEwidencji &w) { return w.kwoty.contains(stawka); }))
            s << stawka;
    }
    return s;
}

EwidencjaPrzychodow ewidencjaPrzychodow(const QString &rejestr, const StawkiRyczaltu &stawki,
                                        const QHash<QString, QString> &kody, const QDate &od, const QDate &doDnia)
{
    EwidencjaPrzychodow e;
    e.od = od;
    e.doDnia = doDnia;
    QStringList nieznane;
    const auto kazdy = [&](qint64, const TDokument &d) {
        if ((!d.isZwykly() && !d.isKorekta()) || isStartOfPad(d))
            return;
        // Both bounds are included. A bill whose issue date cannot be read belongs to no period
        // and is left out.
        const QDate wystawiony = QDate::fromString(d.data_wystawienia.text().trimmed(), Qt::ISODate);
        if (!wystawiony.isValid() || wystawiony < od || wystawiony > doDnia)
            return;
        WpisEwidencji w;
        // A correction is entered under its own issue date, not that of the bill it corrects, so
        // it may fall in a later period.
        w.dataWpisu = w.dataPrzychodu = wystawiony;
        w.numer = numerDokumentu(d).trimmed();
        w.nabywca = d.odbiorca1.text().trimmed();
        w.nip = d.nip_odbiorcy.text().trimmed();
        if (d.isKorekta())
            w.uwagi = u"korekta rachunku nr "_s + d.dotyczy.text().trimmed();
        kwotyRachunku(d, stawki, kody, w, nieznane);
        // A bill with no amounts, or a correction that changes none, makes no entry and takes no
        // number.
        if (!w.kwoty.isEmpty())
            e.wpisy.push_back(w);
    };
    try {
        rejestr::czytajWszystkie(rejestr, kazdy);
    } catch (const IoError &blad) {
        // No bill stored yet in this data folder: a record without entries.
        if (blad.code() != IoError::FileNotFound)
            throw;
    }
    if (!nieznane.isEmpty())
        throw Notice(u"Nie wiadomo, jaką stawką ryczałtu są opodatkowane: "_s + nieznane.join(u"; ")
                     + u". Nic nie zapisano. Ustaw stawkę usługi (rachunki stawki --kod KOD=STAWKA albo --pkwiu "
                       u"PKWIU=STAWKA) albo stawkę domyślną (rachunki stawki --domyslna STAWKA).");
    // In the order of the entries' dates; bills of one day as the register holds them.
    std::stable_sort(e.wpisy.begin(), e.wpisy.end(),
                     [](const WpisEwidencji &a, const WpisEwidencji &b) { return a.dataWpisu < b.dataWpisu; });
    // Numbering has to follow the sort, so that `lp` runs from 1 in date order whatever the order
    // in the register.
    int lp = 0;
    for (WpisEwidencji &w : e.wpisy)
        w.lp = ++lp;
    return e;
}

QHash<QString, QString> kodyUslug(const QString &folderList)
{
    QHash<QString, QString> kody;
    // The default list first, then the others by name.
    QStringList listy;
    for (const QString &nazwa : QDir(folderList).entryList(QDir::Files, QDir::Name)) {
        if (nazwa.compare(u"uslugi.dat"_s, Qt::CaseInsensitive) == 0)
            listy.prepend(nazwa);
        else if (nazwa.endsWith(u".usl"_s, Qt::CaseInsensitive))
            listy << nazwa;
    }
    for (const QString &nazwa : listy) {
        const std::unique_ptr<TUslugi> lista = CzytajListeUslug(QDir(folderList).filePath(nazwa));
        for (int i = 0; i < TUslugi::slots; ++i) {
            const QString usluga = lista->nazwa[i].text().trimmed();
            // The first list to hold a name decides its code, so "uslugi.dat" wins over the
            // others. Names are trimmed here as kwotyRachunku trims a line's name, since the
            // lookup needs an exact match.
            if (!usluga.isEmpty() && !kody.contains(usluga))
                kody.insert(usluga, lista->kod[i].text().trimmed());
        }
    }
    return kody;
}

QByteArray jpkEwp(const EwidencjaPrzychodow &e, const TFirma &firma, const StawkiRyczaltu::Podatnik &p,
                  const QDateTime &wytworzono, bool korekta)
{
    if (e.wpisy.empty())
        throw Notice(u"Od "_s + e.od.toString(Qt::ISODate) + u" do " + e.doDnia.toString(Qt::ISODate)
                     + u" nie wystawiono rachunków: plik JPK_EWP musi mieć choć jeden wpis.");
    QStringList brak;
    // Keeps only the digits, so "123-456-32-18" becomes "1234563218"; this cleaned form is both
    // checked and written.
    const QString nip = firma.nip_sprzedawcy.text().remove(QRegularExpression(u"[^0-9]"_s));
    // Ten digits, the first not 0 and the next two not both 0: "101..." passes, "100..." does not.
    static const QRegularExpression wzorNip(u"^[1-9]((\\d[1-9])|([1-9]\\d))\\d{7}$"_s);
    if (!wzorNip.match(nip).hasMatch())
        brak << u"NIP sprzedawcy (rachunki firma --nip-sprzedawcy)"_s;
    static const QRegularExpression wzorUrzedu(u"^[0-9]{4}$"_s);
    if (!wzorUrzedu.match(p.urzad).hasMatch())
        brak << u"czterocyfrowy kod urzędu skarbowego (rachunki stawki --urzad)"_s;
    // A filled `nazwa` makes the taxpayer a company, and the personal fields are then neither
    // required nor written.
    const bool osoba = p.nazwa.trimmed().isEmpty();
    if (osoba) {
        if (p.imie.trimmed().isEmpty())
            brak << u"imię podatnika (rachunki stawki --imie)"_s;
        if (p.nazwisko.trimmed().isEmpty())
            brak << u"nazwisko podatnika (rachunki stawki --nazwisko)"_s;
        // Checked here because the text is later written to the file just as it stands.
        if (!QDate::fromString(p.dataUrodzenia, Qt::ISODate).isValid())
            brak << u"data urodzenia podatnika (rachunki stawki --data-urodzenia RRRR-MM-DD)"_s;
    }
    if (!brak.isEmpty())
        throw Notice(u"Do pliku JPK_EWP brakuje: "_s + brak.join(u"; ")
                     + u" (spółka zamiast imienia i nazwiska podaje pełną nazwę: rachunki stawki --nazwa).");

    QByteArray xml;
    QXmlStreamWriter x(&xml);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    // Declared before the root element is opened, both namespaces land on `JPK`, and the elements
    // inside use them without declaring them again.
    x.writeNamespace(nsEtd, u"etd"_s);
    x.writeDefaultNamespace(nsJpk);
    x.writeStartElement(nsJpk, u"JPK"_s);
    x.writeStartElement(nsJpk, u"Naglowek"_s);
    x.writeStartElement(nsJpk, u"KodFormularza"_s);
    x.writeAttribute(u"kodSystemowy"_s, u"JPK_EWP (4)"_s);
    x.writeAttribute(u"wersjaSchemy"_s, u"1-0"_s);
    x.writeCharacters(u"JPK_EWP"_s);
    x.writeEndElement();
    element(x, nsJpk, u"WariantFormularza"_s, u"4"_s);
    element(x, nsJpk, u"CelZlozenia"_s, korekta ? u"2"_s : u"1"_s);
    element(x, nsJpk, u"DataWytworzeniaJPK"_s, wytworzono.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    element(x, nsJpk, u"DataOd"_s, e.od.toString(Qt::ISODate));
    element(x, nsJpk, u"DataDo"_s, e.doDnia.toString(Qt::ISODate));
    element(x, nsJpk, u"KodUrzedu"_s, p.urzad);
    x.writeEndElement();

    x.writeStartElement(nsJpk, u"Podmiot1"_s);
    x.writeAttribute(u"rola"_s, u"Podatnik"_s);
    // A person's fields are in the `etd` namespace, a company's in the form's own. Either branch
    // leaves its element open; the first writeEndElement after the e-mail closes it and the second
    // closes `Podmiot1`.
    if (osoba) {
        x.writeStartElement(nsJpk, u"OsobaFizyczna"_s);
        element(x, nsEtd, u"NIP"_s, nip);
        element(x, nsEtd, u"ImiePierwsze"_s, p.imie.simplified().left(30));
        element(x, nsEtd, u"Nazwisko"_s, p.nazwisko.simplified().left(81));
        element(x, nsEtd, u"DataUrodzenia"_s, p.dataUrodzenia);
    } else {
        x.writeStartElement(nsJpk, u"OsobaNiefizyczna"_s);
        element(x, nsJpk, u"NIP"_s, nip);
        element(x, nsJpk, u"PelnaNazwa"_s, p.nazwa.simplified().left(240));
    }
    if (p.email.contains(u'@'))
        element(x, nsJpk, u"Email"_s, p.email.trimmed());
    x.writeEndElement();
    x.writeEndElement();

    // Counts rows, not entries: a bill with lines at 8.5 and 12 gives two rows with the same
    // number and dates, so `lp` cannot serve as K_1.
    int wiersze = 0;
    for (const WpisEwidencji &w : e.wpisy) {
        // Only blanks and hyphens go; letters stay, so a number with a country prefix keeps it.
        const QString nipNabywcy = QString(w.nip).remove(QRegularExpression(u"[\\s-]"_s));
        for (const QString &stawka : stawkiRyczaltu::dozwolone()) {
            if (!w.kwoty.contains(stawka))
                continue;
            x.writeStartElement(nsJpk, u"EWPWiersz"_s);
            element(x, nsJpk, u"K_1"_s, QString::number(++wiersze));
            element(x, nsJpk, u"K_2"_s, w.dataWpisu.toString(Qt::ISODate));
            element(x, nsJpk, u"K_3"_s, w.dataPrzychodu.toString(Qt::ISODate));
            element(x, nsJpk, u"K_4"_s, w.numer.simplified().left(256));
            if (!nipNabywcy.isEmpty()) {
                static const QRegularExpression polski(u"^[0-9]{10}$"_s);
                // The country is stated only for a number of exactly ten digits; any other is
                // written without K_6.
                if (polski.match(nipNabywcy).hasMatch())
                    element(x, nsJpk, u"K_6"_s, u"PL"_s);
                element(x, nsJpk, u"K_7"_s, nipNabywcy.left(50));
            }
            element(x, nsJpk, u"K_8"_s, kwotaZGroszy(w.kwoty.value(stawka)));
            element(x, nsJpk, u"K_9"_s, stawka);
            if (!w.uwagi.isEmpty())
                element(x, nsJpk, u"K_10"_s, w.uwagi.simplified().left(256));
            x.writeEndElement();
        }
    }
    x.writeStartElement(nsJpk, u"EWPCtrl"_s);
    element(x, nsJpk, u"LiczbaWierszy"_s, QString::number(wiersze));
    element(x, nsJpk, u"SumaPrzychodow"_s, kwotaZGroszy(e.suma()));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return xml;
}

QString csvEwidencji(const EwidencjaPrzychodow &e)
{
    // Taken once, so that the header, the rows and the sums have the same rate columns in the same
    // order.
    const QStringList stawki = e.stawki();
    const auto liczba = [](qint64 grosze) { return numberForSpreadsheet(kwotaZGroszy(grosze)); };
    QStringList naglowek = {u"Lp."_s,    u"Data wpisu"_s,  u"Data uzyskania przychodu"_s, u"Numer dowodu"_s,
                            u"Nabywca"_s, u"NIP nabywcy"_s};
    for (const QString &s : stawki)
        naglowek << u"Przychód "_s + QString(s).replace(u'.', u',') + u'%';
    naglowek << u"Ogółem"_s << u"Uwagi"_s;
    QString csv = csvLine(naglowek);
    QMap<QString, qint64> sumy;
    for (const WpisEwidencji &w : e.wpisy) {
        QStringList wiersz = {QString::number(w.lp), w.dataWpisu.toString(Qt::ISODate),
                              w.dataPrzychodu.toString(Qt::ISODate), textForSpreadsheet(w.numer),
                              textForSpreadsheet(w.nabywca), textForSpreadsheet(w.nip)};
        for (const QString &s : stawki) {
            // A rate the bill does not use leaves an empty cell, not a zero; value() gives 0 for
            // it, so the sum below is unaffected.
            wiersz << (w.kwoty.contains(s) ? liczba(w.kwoty.value(s)) : QString());
            sumy[s] += w.kwoty.value(s);
        }
        wiersz << liczba(w.razem()) << textForSpreadsheet(w.uwagi);
        csv += csvLine(wiersz);
    }
    // Six cells to match the six fixed headers, with "Razem" under the buyer; the rate sums then
    // fall under their own columns.
    QStringList razem = {QString(), QString(), QString(), QString(), u"Razem"_s, QString()};
    for (const QString &s : stawki)
        razem << liczba(sumy.value(s));
    razem << liczba(e.suma()) << QString();
    csv += csvLine(razem);
    return forSpreadsheet(csv);
}
