// Bills as a spreadsheet meets them: exported texts that look like formulas
// stay texts, and what a spreadsheet saves comes back as it was typed.

#include "data/rejestr.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/rachunki/narzedzie_test.h"
#include "wymiana/csv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Each test puts its own input into the temporary folder, runs the tool in-process through run()
// and judges the printed text or the bytes left in the register.
class Arkusz : public NarzedzieTest
{
protected:
    // "zaloz" must succeed first: the tests write straight into Uslugi and issue bills from the
    // data files it makes. It takes the folder as its own argument, so it goes through narzedzie()
    // and not run(), which would add --katalog.
    void SetUp() override { ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0); }
};

// One ordinary bill and one correction are stored as raw records, then exported twice: with the
// apostrophe marks, and with --surowy, which leaves them out.
TEST_F(Arkusz, ExportedTextsThatLookLikeFormulasAreTextsAndAmountsStayNumbers)
{
    // This name holds both quotes and the separator, so its cell needs the apostrophe and CSV
    // quoting together: the apostrophe goes inside the quotes, and each inner quote is doubled.
    TDokument zwykly = bill(u"1"_qs, u"2026"_qs, u"=HYPERLINK(\"http://x\";\"y\")"_qs);
    zwykly.odbiorca2.setText(u"@SUM(1+1)"_qs);
    zwykly.tabela[0][0].setText(u"Lekcja"_qs);
    zwykly.tabela[3][0].setText(u"=1+1"_qs);
    zwykly.tabela[4][0].setText(u"   50.00"_qs);
    TDokument korekta = bill(u"1"_qs, u"K2026"_qs, u"-Anna"_qs, "K");
    korekta.tabela[0][0].setText(u"Lekcja"_qs);
    korekta.tabela[3][0].setText(u"   1.00"_qs);
    korekta.tabela[4][0].setText(u"  -20.00"_qs);
    korekta.tabela_k[0][0].setText(u"Lekcja"_qs);
    korekta.tabela_k[3][0].setText(u"   1.00"_qs);
    korekta.tabela_k[4][0].setText(u"  -30.00"_qs);
    // The register opens with the start-of-pad record, and bills follow from the second record on.
    putFile(path("Uslugi/dokumenty_r.dat"),
            bytesOf(startOfPadRecord(QDate(2026, 1, 2))) + bytesOf(zwykly) + bytesOf(korekta));

    const Wynik arkusz = run({"eksport", "--csv"});
    ASSERT_EQ(arkusz.status, 0) << arkusz;
    EXPECT_TRUE(arkusz.out.contains(u";\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";'@SUM(1+1);"_qs)) << arkusz;
    EXPECT_TRUE(arkusz.out.contains(u";'-Anna;"_qs)) << arkusz;
    // The quantity "=1+1" is no number and is marked as text, while the price beside it, stored as
    // "   50.00", loses its blanks and gets a decimal comma.
    EXPECT_TRUE(arkusz.out.contains(u";'=1+1;\"50,00\";"_qs)) << arkusz;
    // A leading minus alone does not decide: "-Anna" above gets the apostrophe, but "  -30.00"
    // reads as an amount and stays bare.
    EXPECT_TRUE(arkusz.out.contains(u";\"1,00\";\"-30,00\";"_qs)) << "a negative amount is a number" << arkusz;

    const Wynik surowy = run({"eksport", "--csv", "--surowy"});
    EXPECT_TRUE(surowy.out.contains(u";-Anna;"_qs)) << surowy;
    // The whole output is searched, so no text put into the register above may hold an apostrophe
    // of its own.
    EXPECT_FALSE(surowy.out.contains(u"'"_qs)) << surowy;
}

// An amount goes out as the spreadsheet's number where it is one, whatever
// blanks and marks it was stored with, and as text where it is not.
TEST_F(Arkusz, AmountsGoOutAsNumbersInEveryFormTheyAreStoredIn)
{
    // `cell` is the raw CSV text, its quotes included. Points become commas ("1.2.3" gives
    // "1,2,3") unless a comma is already there ("1.000,50" keeps its point), and a cell with a
    // comma is quoted. Blanks around the value go, blanks inside stay, and blanks alone give an
    // empty cell. "12 zł" and "0x10" are texts that need no apostrophe.
    const struct
    {
        const char *stored, *cell;
    } przypadki[] = {
        {"   1.00", "\"1,00\""}, {"12", "12"},           {"   12", "12"},           {"1,5", "\"1,5\""},
        {" 7.50 ", "\"7,50\""},  {"1.2.3", "\"1,2,3\""}, {"5.", "\"5,\""},          {".5", "\",5\""},
        {"-3.00", "\"-3,00\""},  {"1 000.00", "\"1 000,00\""}, {"1.000,50", "\"1.000,50\""}, {"", ""},
        {"   ", ""},             {"=1+1", "'=1+1"},   {"12 zł", "12 zł"},        {"0x10", "0x10"},
    };
    QByteArray rejestr = bytesOf(startOfPadRecord(QDate(2009, 1, 2)));
    // One bill for each case, in table order, so case i is found in output row i + 1, below the
    // header.
    for (const auto &c : przypadki) {
        TDokument d = bill(u"1"_qs, u"2009"_qs, u"Anna"_qs);
        d.tabela[0][0].setText(u"Lekcja"_qs);
        d.tabela[3][0].setText(QString::fromUtf8(c.stored));
        rejestr += bytesOf(d);
    }
    putFile(path("Uslugi/dokumenty_r.dat"), rejestr);
    const Wynik arkusz = run({"eksport", "--csv"});
    ASSERT_EQ(arkusz.status, 0) << arkusz;
    const QStringList wiersze = arkusz.out.split(u"\r\n"_qs);
    // The column is found by its heading, so other columns may come before it. A missing heading
    // gives -1, which section() would count from the right, hence the check that follows.
    const qsizetype ilosc = wiersze.value(0).split(u';').indexOf(u"Ilość 1"_qs);
    ASSERT_GT(ilosc, 0) << arkusz;
    for (size_t i = 0; i < std::size(przypadki); ++i) {
        // The cells before the quantity hold no separator.
        EXPECT_EQ(wiersze.value(qsizetype(i) + 1).section(u';', ilosc, ilosc), QString::fromUtf8(przypadki[i].cell))
            << przypadki[i].stored;
    }
}

// The apostrophe added on export is taken off again on issue, and a file with control characters
// is refused with the register left byte for byte as it was.
TEST_F(Arkusz, IssuedRowsComeBackAsTypedAndControlCharactersAreRefused)
{
    putFile(path("dobre.csv"), "Nabywca;Adres;Usługa;Ilość;Cena\n'=Anna;'-12;Lekcja;1;50\n");
    const Wynik dobre = run({"wystaw", path("dobre.csv")});
    ASSERT_EQ(dobre.status, 0) << dobre;
    // The bill just issued is the last record of the register, so reading that one is enough.
    const TDokument d = rejestr::czytajOstatni(path("Uslugi/dokumenty_r.dat")).dokument;
    EXPECT_EQ(d.odbiorca1.text(), u"=Anna"_qs);
    EXPECT_EQ(d.odbiorca2.text(), u"-12"_qs);

    const QByteArray przed = fileBytes(path("Uslugi/dokumenty_r.dat"));
    putFile(path("zle.csv"),
            QByteArray("Nabywca;Adres;Usługa;Ilość;Cena\n\"Jan\nKowalski\";ul. A;Lekcja;1;50\nEwa;ul. ") + '\0'
                + QByteArray("B;Lekcja;1;50\n"));
    const Wynik zle = run({"wystaw", path("zle.csv")});
    EXPECT_EQ(zle.status, 1);
    // Both rows are reported by the same run; reading does not stop at the first bad one.
    EXPECT_TRUE(zle.err.contains(u"Wiersz 2: kolumna 1 zawiera znak sterujący (koniec wiersza)"_qs)) << zle;
    EXPECT_TRUE(zle.err.contains(u"Wiersz 4: kolumna 2 zawiera znak sterujący (bajt zerowy)"_qs)) << zle;
    EXPECT_EQ(fileBytes(path("Uslugi/dokumenty_r.dat")), przed);
}

// A register of many blocks goes out whole and in its order, also where a
// year asks for a few bills, the first of them late in a block, or for none.
TEST_F(Arkusz, LongRegistersGoOutWholeAndInOrder)
{
    QByteArray rejestr = bytesOf(startOfPadRecord(QDate(2026, 1, 2)));
    for (int i = 1; i <= 1000; ++i) {
        // The comma and the quotes in every name make both the JSON and the CSV output escape each
        // bill.
        TDokument d = bill(QString::number(i), u"2026"_qs, u"Klient %1, \"Zakład\""_qs.arg(i));
        // Bill 850 is the first of 2025, followed by the multiples of 7 from 903 to 994: 15 bills
        // among 1000.
        const bool w2025 = i == 850 || (i >= 900 && i % 7 == 0);
        d.data_wystawienia.setText(w2025 ? u"2025-06-30"_qs : u"2026-01-15"_qs);
        d.tabela[0][0].setText(u"Lekcja"_qs);
        d.tabela[3][0].setText(u"   1.00"_qs);
        // The number is padded with blanks on the left, as amounts are stored: bill 850 gets "
        // 850.50".
        d.tabela[4][0].setText(QStringLiteral("%1.50").arg(i, 7));
        d.tabela[5][0].setText(QStringLiteral("%1.50").arg(i, 9));
        rejestr += bytesOf(d);
    }
    putFile(path("Uslugi/dokumenty_r.dat"), rejestr);
    const auto pozycje = [](const QStringList &bills) {
        QList<int> p;
        for (const QString &b : bills)
            p << b.toInt();
        return p;
    };
    QList<int> wszystkie, w2025;
    // Bill i is at position i + 1, since the pad's start takes position 1; the bills of 2025 are
    // thus at 851, 904, 911 and so on. The condition must stay the same as the one that set the
    // dates.
    for (int pozycja = 2; pozycja <= 1001; ++pozycja) {
        wszystkie << pozycja;
        const int i = pozycja - 1;
        if (i == 850 || (i >= 900 && i % 7 == 0))
            w2025 << pozycja;
    }
    const struct
    {
        // An empty `rok` adds no option and exports everything; 2024 has no bills, yet must still
        // give status 0 and JSON that parses.
        QStringList rok;
        QList<int> pozycje;
    } przypadki[] = {{{}, wszystkie}, {{"--rok", "2025"}, w2025}, {{"--rok", "2024"}, {}}};
    for (const auto &c : przypadki) {
        const Wynik json = run(QStringList{"eksport", "--json"} + c.rok);
        ASSERT_EQ(json.status, 0) << json;
        QJsonParseError blad;
        const QJsonArray bills = QJsonDocument::fromJson(json.out.toUtf8(), &blad).array();
        ASSERT_EQ(blad.error, QJsonParseError::NoError) << c.rok.join(u' ').toStdString();
        QList<int> zJson;
        for (const QJsonValue &b : bills) {
            zJson << b["pozycja"].toInt();
            // Position and content are checked against each other: position 851 must carry "Klient
            // 850" and 850.5. Halves are exact in a double, so comparing with equality holds.
            EXPECT_EQ(b["odbiorca1"].toString(), u"Klient %1, \"Zakład\""_qs.arg(zJson.last() - 1));
            EXPECT_EQ(b["do_zaplaty"].toDouble(), zJson.last() - 1 + 0.5);
        }
        EXPECT_EQ(zJson, c.pozycje) << c.rok.join(u' ').toStdString();

        const Wynik csv = run(QStringList{"eksport", "--csv"} + c.rok);
        ASSERT_EQ(csv.status, 0) << csv;
        const std::vector<CsvRow> rows = readCsv(csv.out.toUtf8());
        QStringList zCsv;
        // Row 0 is the header; the first field of the others is the position.
        for (size_t r = 1; r < rows.size(); ++r)
            zCsv << rows[r].fields.value(0);
        EXPECT_EQ(pozycje(zCsv), c.pozycje) << c.rok.join(u' ').toStdString();
    }
}
