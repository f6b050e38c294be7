// "ewidencja" and "stawki": the income record of the bills of a period, each
// line at its service's rate, corrections as their differences, checked
// against the Ministry's schema, agreeing with "podliczenie" to the grosz; and
// nothing written where a rate or the taxpayer's data is missing.

#include "data/listy.h"
#include "data/one_record_file.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/rachunki/narzedzie_test.h"
#include "wymiana/csv.h"

#include <QRegularExpression>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// The schema of JPK_EWP(4) kept with the tests.
const QString schemat = QStringLiteral(JPK_EWP_KATALOG "/Schemat_JPK_EWP(4)_v1-0.xsd");

// With --nonet nothing is fetched from the network, so whatever the schema refers to must be at
// hand locally. If the program does not start or finish, the status stays -1 and counts as a
// failed check.
Wynik xmllint(const QString &plik)
{
    return uruchomProgram(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--schema"_s, schemat, plik});
}

// A bill line: name, PKWiU, line total.
void wiersz(TDokument::Tabela &t, int r, const QString &nazwa, const QString &pkwiu, const QString &razem)
{
    // The quantity is fixed at 1.00, so the unit price and the line total are the same amount.
    // Only row `r` is touched, and its old cells in these columns are overwritten.
    t[kolumna::nazwa][r].setText(nazwa);
    t[kolumna::pkwiu][r].setText(pkwiu);
    t[kolumna::ilosc][r].setText(u"1.00"_s);
    t[kolumna::brutto][r].setText(razem);
    t[kolumna::razem][r].setText(razem);
}

// Texts of the elements with this name, in document order. The search is by pattern: an element
// with attributes or child elements is not found, and a prefix must be given as written, as in
// "etd:NIP".
QStringList elementy(const QString &xml, const QString &nazwa)
{
    QStringList wynik;
    const QRegularExpression re(u"<"_s + nazwa + u">([^<]*)</" + nazwa + u'>');
    for (auto m = re.globalMatch(xml); m.hasNext();)
        wynik << m.next().captured(1);
    return wynik;
}

} // namespace

class EwidencjaPrzychodowTest : public NarzedzieTest
{
protected:
    // Strzyżenie (PKWiU 96.02.11.0) at 8.5 %, Konsultacja (service 02) at
    // 15 %, anything else at the default 12 %. In the register: a bill of 2025;
    // 1/2026 of two lines; its correction in February; 3/2026 stored after
    // them but issued first.
    void SetUp() override
    {
        ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
        ASSERT_EQ(run({"firma", "--nip-sprzedawcy", "526-025-02-74"}).status, 0);
        // The three ways to set a rate, one run each; a rate may come with a decimal comma or a
        // percent sign.
        for (const QStringList &s : {QStringList{"--domyslna", "12"}, QStringList{"--pkwiu", "96.02.11.0=8,5"},
                                     QStringList{"--kod", "02=15%"}})
            ASSERT_EQ(run(QStringList{"stawki"} + s).status, 0);
        // Index 1 is service 02. Bill lines carry the name and no code, so the list must know
        // "Konsultacja" for the rate set by --kod to reach them.
        std::unique_ptr<TUslugi> uslugi = CzytajListeUslug(path("Uslugi/uslugi.usl"));
        uslugi->nazwa[1].setText(u"Konsultacja"_s);
        writeRecordFile(path("Uslugi/uslugi.usl"), *uslugi);

        // The 70.00 of this bill must not appear in any sum for 2026.
        TDokument stary = rachunekJednejUslugi(u"9"_s, u"2025"_s, u"2025-12-31"_s, u"Anna Nowak"_s, u"70.00"_s,
                                               u"Przelew"_s, QString());
        TDokument jeden = rachunekJednejUslugi(u"1"_s, u"2026"_s, u"2026-01-15"_s, u"Firma X sp. z o.o."_s,
                                               u"0"_s, u"Przelew"_s, QString());
        jeden.nip_odbiorcy.setText(u"123-456-32-18"_s);
        // This replaces the first line made with amount 0; with the second line the bill comes to
        // 245.50.
        wiersz(jeden.tabela, 0, u"Konsultacja"_s, QString(), u"200.00"_s);
        wiersz(jeden.tabela, 1, u"Strzyżenie"_s, u"96.02.11.0"_s, u"45.50"_s);
        TDokument korekta = bill(u"1"_s, u"K/2026"_s, u"Firma X sp. z o.o."_s, "K");
        korekta.data_wystawienia.setText(u"2026-02-03"_s);
        korekta.dotyczy.setText(u"1/2026"_s);
        // In a correction `tabela` holds the lines as billed and `tabela_k` as corrected. Copying
        // the whole table keeps the first equal to the original, so the differences are 150.00 -
        // 200.00 = -50.00 and 45.50 - 45.50 = 0.
        std::memcpy(&korekta.tabela, &jeden.tabela, sizeof korekta.tabela);
        wiersz(korekta.tabela_k, 0, u"Konsultacja"_s, QString(), u"150.00"_s);
        wiersz(korekta.tabela_k, 1, u"Strzyżenie"_s, u"96.02.11.0"_s, u"45.50"_s);
        TDokument trzeci = rachunekJednejUslugi(u"3"_s, u"2026"_s, u"2026-01-05"_s, u"Jan Kowalski"_s, u"80.00"_s,
                                                u"Gotówka"_s, QString());
        putFile(path("Uslugi/dokumenty_r.dat"), bytesOf(startOfPadRecord(QDate(2025, 1, 2))) + bytesOf(stary)
                                                    + bytesOf(jeden) + bytesOf(korekta) + bytesOf(trzeci));
    }
    // Needed before a JPK file can be written; the spreadsheet form does without it.
    void podatnik() const
    {
        ASSERT_EQ(run({"stawki", "--urzad", "1471", "--imie", "Anna", "--nazwisko", "Nowak", "--data-urodzenia",
                       "1980-05-17", "--email", "anna@example.com"})
                      .status,
                  0);
    }
    // The "Razem" of podliczenie for the year, in grosze.
    qint64 podliczenie(const QStringList &opcje = {}) const
    {
        // The amount is put together from whole numbers, 275 * 100 + 50 = 27550, so the comparison
        // involves no rounding. `opcje` go after the year.
        const Wynik w = run(QStringList{"podliczenie", "2026"} + opcje);
        const QRegularExpression razem(u"Razem +(-?[0-9]+)\\.([0-9]{2}) PLN"_s);
        const QRegularExpressionMatch m = razem.match(w.out);
        EXPECT_TRUE(m.hasMatch()) << w;
        return m.captured(1).toLongLong() * 100 + m.captured(2).toLongLong();
    }
};

// One file is checked three ways: the printed summary, the schema, and the values in the XML. A
// second one then covers a company, a correcting file and a single month.
TEST_F(EwidencjaPrzychodowTest, TheJpkFileHoldsEveryBillAtItsRatesAndTheSchemaTakesIt)
{
    podatnik();
    const Wynik w = run({"ewidencja", "--rok", "2026", "--jpk", path("ewp.xml")});
    ASSERT_EQ(w.status, 0) << w;
    // Three entries here but four rows in the file: an entry is a bill, while 1/2026 takes a row
    // for each of its two rates. The 15 % sum is already net of the correction, 200.00 - 50.00.
    EXPECT_EQ(w.out, u"Zapisano ewidencję przychodów od 2026-01-01 do 2026-12-31 (3 wpisy, przychód 275.50 zł; 15%: "
                     u"150.00 zł, 12%: 80.00 zł, 8,5%: 45.50 zł) w pliku "_s
                         + QDir::toNativeSeparators(path("ewp.xml")) + u".\n");
    const Wynik schemaOk = xmllint(path("ewp.xml"));
    EXPECT_EQ(schemaOk.status, 0) << schemaOk;

    const QString xml = QString::fromUtf8(fileBytes(path("ewp.xml")));
    // In the order of the issue dates; a bill of two rates in two rows.
    EXPECT_EQ(elementy(xml, u"K_4"_s), (QStringList{u"3/2026"_s, u"1/2026"_s, u"1/2026"_s, u"1/K/2026"_s}));
    // The correction gives one row only, as its unchanged "Strzyżenie" line has a difference of
    // zero.
    EXPECT_EQ(elementy(xml, u"K_8"_s), (QStringList{u"80.00"_s, u"200.00"_s, u"45.50"_s, u"-50.00"_s}));
    EXPECT_EQ(elementy(xml, u"K_9"_s), (QStringList{u"12"_s, u"15"_s, u"8.5"_s, u"15"_s}));
    // Both values belong to the two rows of 1/2026, without the dashes they were typed with; the
    // other rows have no such element at all.
    EXPECT_EQ(elementy(xml, u"K_7"_s), (QStringList{u"1234563218"_s, u"1234563218"_s}));
    EXPECT_EQ(elementy(xml, u"K_10"_s), QStringList{u"korekta rachunku nr 1/2026"_s});
    EXPECT_EQ(elementy(xml, u"LiczbaWierszy"_s), QStringList{u"4"_s});
    EXPECT_EQ(elementy(xml, u"SumaPrzychodow"_s), QStringList{u"275.50"_s});
    EXPECT_EQ(elementy(xml, u"etd:NIP"_s), QStringList{u"5260250274"_s});

    // The schema check is no formality: a rate the law does not know fails it.
    putFile(path("zle.xml"), QString(xml).replace(u"<K_9>8.5</K_9>"_s, u"<K_9>2</K_9>"_s).toUtf8());
    EXPECT_NE(xmllint(path("zle.xml")).status, 0);

    // A company names itself in full; a correcting file; a month.
    ASSERT_EQ(run({"stawki", "--nazwa", "Salon Anna Nowak sp. z o.o."}).status, 0);
    // A correction counts in the month it was issued itself: February holds only the one of 3
    // February, though the bill it corrects is from January.
    const Wynik luty = run({"ewidencja", "--rok", "2026", "--miesiac", "2", "--jpk", path("luty.xml"), "--korekta"});
    ASSERT_EQ(luty.status, 0) << luty;
    const Wynik lutyOk = xmllint(path("luty.xml"));
    EXPECT_EQ(lutyOk.status, 0) << lutyOk;
    const QString lutyXml = QString::fromUtf8(fileBytes(path("luty.xml")));
    // The full name takes the place of the person's data that podatnik() stored earlier.
    EXPECT_EQ(elementy(lutyXml, u"PelnaNazwa"_s), QStringList{u"Salon Anna Nowak sp. z o.o."_s});
    // --korekta is what makes this 2.
    EXPECT_EQ(elementy(lutyXml, u"CelZlozenia"_s), QStringList{u"2"_s});
    EXPECT_EQ(elementy(lutyXml, u"DataDo"_s), QStringList{u"2026-02-28"_s});
    EXPECT_EQ(elementy(lutyXml, u"K_4"_s), QStringList{u"1/K/2026"_s});
}

// podatnik() is not called here, so the test also shows that --csv needs no taxpayer.
TEST_F(EwidencjaPrzychodowTest, TheSpreadsheetFormAgreesWithPodliczenieToTheGrosz)
{
    const Wynik w = run({"ewidencja", "--rok", "2026", "--csv", path("ewp.csv")});
    ASSERT_EQ(w.status, 0) << w;
    const std::vector<CsvRow> wiersze = readCsv(fileBytes(path("ewp.csv")));
    // The header, three entries and the sum row. Here a bill keeps to one row whatever its rates,
    // with a column for each rate, unlike the JPK file.
    ASSERT_EQ(wiersze.size(), 5u);
    EXPECT_EQ(wiersze[0].fields,
              (QStringList{u"Lp."_s, u"Data wpisu"_s, u"Data uzyskania przychodu"_s, u"Numer dowodu"_s, u"Nabywca"_s,
                           u"NIP nabywcy"_s, u"Przychód 15%"_s, u"Przychód 12%"_s, u"Przychód 8,5%"_s, u"Ogółem"_s,
                           u"Uwagi"_s}));
    // Row 1 is 3/2026, issued earlier, so 1/2026 comes second. Its 12 % cell is empty, not zero,
    // its total is 200,00 + 45,50, and the buyer's number keeps its dashes.
    EXPECT_EQ(wiersze[2].fields,
              (QStringList{u"2"_s, u"2026-01-15"_s, u"2026-01-15"_s, u"1/2026"_s, u"Firma X sp. z o.o."_s,
                           u"123-456-32-18"_s, u"200,00"_s, QString(), u"45,50"_s, u"245,50"_s, QString()}));
    EXPECT_EQ(wiersze[3].fields.value(6), u"-50,00"_s);
    // Counted from the buyer's column, where the sum row has its label.
    EXPECT_EQ(wiersze[4].fields.mid(4), (QStringList{u"Razem"_s, QString(), u"150,00"_s, u"80,00"_s, u"45,50"_s,
                                                     u"275,50"_s, QString()}));
    // The same 275.50 reached by the other command, in grosze.
    EXPECT_EQ(podliczenie(), 27550);
    // The byte order mark lets a spreadsheet recognise UTF-8 and show Polish letters properly.
    EXPECT_EQ(fileBytes(path("ewp.csv")).left(3), QByteArray("\xEF\xBB\xBF"));
}

TEST_F(EwidencjaPrzychodowTest, AMissingRateOrTaxpayerWritesNothingAndSaysWhat)
{
    // An empty value removes the default rate. Only "Lekcja" on 3/2026 depended on it; both lines
    // of 1/2026 have rates of their own, so that bill must not be named.
    ASSERT_EQ(run({"stawki", "--domyslna", ""}).status, 0);
    const Wynik bezStawki = run({"ewidencja", "--rok", "2026", "--csv", path("ewp.csv")});
    EXPECT_EQ(bezStawki.status, 1) << bezStawki;
    EXPECT_TRUE(bezStawki.err.contains(u"rachunek nr 3/2026, wiersz 1 („Lekcja”)"_s)) << bezStawki;
    EXPECT_FALSE(bezStawki.err.contains(u"1/2026, wiersz"_s)) << bezStawki;
    EXPECT_FALSE(QFile::exists(path("ewp.csv")));

    // With the default back every line has a rate again, and the taxpayer's data is the only thing
    // lacking.
    ASSERT_EQ(run({"stawki", "--domyslna", "12"}).status, 0);
    const Wynik bezPodatnika = run({"ewidencja", "--rok", "2026", "--jpk", path("ewp.xml")});
    EXPECT_EQ(bezPodatnika.status, 1) << bezPodatnika;
    EXPECT_TRUE(bezPodatnika.err.contains(u"czterocyfrowy kod urzędu skarbowego (rachunki stawki --urzad)"_s))
        << bezPodatnika;
    EXPECT_FALSE(QFile::exists(path("ewp.xml")));
    // 2024 has no bills and the taxpayer is still missing; the run ends with status 1 and makes no
    // file.
    const Wynik pusty = run({"ewidencja", "--rok", "2024", "--jpk", path("ewp.xml")});
    EXPECT_EQ(pusty.status, 1);
    EXPECT_FALSE(QFile::exists(path("ewp.xml")));
}

TEST_F(EwidencjaPrzychodowTest, RatesAreTheLawsOnly)
{
    // The rates set in SetUp are in this file, so comparing its bytes shows that a refused run
    // changed none of them.
    const QByteArray przed = fileBytes(path("Uslugi/stawki_ryczaltu.txt"));
    // Two rates outside the law's list, a PKWiU entry without "=" and its rate, and a date with a
    // stray letter at its end.
    for (const QStringList &zla : {QStringList{"--domyslna", "2"}, QStringList{"--kod", "01=9%"},
                                   QStringList{"--pkwiu", "8,5"}, QStringList{"--data-urodzenia", "17.05.1980x"}}) {
        const Wynik w = run(QStringList{"stawki"} + zla);
        EXPECT_EQ(w.status, 1) << zla.join(u' ').toStdString();
    }
    EXPECT_EQ(fileBytes(path("Uslugi/stawki_ryczaltu.txt")), przed);
    // Nothing after "=" removes the rate of that code, so the listing has no line for 02, while
    // the default and the PKWiU rate stay.
    ASSERT_EQ(run({"stawki", "--kod", "02="}).status, 0);
    const Wynik lista = run({"stawki"});
    EXPECT_EQ(lista.out, u"Stawka domyślna: 12%\nPKWiU 96.02.11.0: 8,5%\nPodatnik: ; urząd skarbowy: nie podano\n"_s);
}
