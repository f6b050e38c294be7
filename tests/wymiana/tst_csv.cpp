/*
 * Tests the reading and writing of CSV and the lists of clients and services built on it. Bytes
 * pass through readCsv(), which settles encoding and separator and gives rows with their line
 * numbers; listaZCsv() turns such bytes into a list plus a list of problems, and listaDoCsv()
 * writes it out again. Many tests go the whole circle and compare the end with the start, so an
 * escape added on one side and not removed on the other is caught. Expected error texts are
 * compared in full, line number included.
 */
#include "data/notice.h"
#include "tests/test_support.h"
#include "wymiana/csv.h"
#include "wymiana/lista_csv.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QList<QStringList> fields(const std::vector<CsvRow> &rows)
{
    QList<QStringList> result;
    for (const CsvRow &r : rows)
        result << r.fields;
    return result;
}

QList<int> lines(const std::vector<CsvRow> &rows)
{
    QList<int> result;
    for (const CsvRow &r : rows)
        result << r.line;
    return result;
}

// Gives the text of the Notice thrown by the reader, or an empty text when the bytes were
// accepted. Any other exception passes through and fails the test.
QString errorOf(const QByteArray &bytes)
{
    try {
        readCsv(bytes);
    } catch (const Notice &e) {
        return e.text();
    }
    return QString();
}

// A client list made from the stored texts: the first field of each row is
// the code, the second the buyer.
std::unique_ptr<Klienci::Lista> klienci(const QList<QStringList> &wpisy)
{
    // The header uses the stored field names, not the captions a person sees, so the texts are
    // taken as they stand.
    QString csv = csvLine(nazwyPol<Klienci>());
    for (const QStringList &w : wpisy)
        csv += csvLine(w);
    ListaZCsv<Klienci> l = listaZCsv<Klienci>(csv.toUtf8(), u"klienci.csv"_s, false);
    EXPECT_EQ(l.problemy, QStringList());
    // The list is a member of a local object, which a return does not move by itself, and a
    // unique_ptr cannot be copied.
    return std::move(l.lista);
}

QList<QStringList> polaListy(const Klienci::Lista &lista)
{
    QList<QStringList> pola;
    // Keeps the code and the buyer, the two fields klienci() is given, so the result can be
    // compared directly with its argument.
    for (const WpisListy &w : wpisyListy<Klienci>(lista))
        pola << w.pola.mid(0, 2);
    return pola;
}

} // namespace

TEST(Csv, SpreadsheetQuotingSeparatorsAndLineNumbers)
{
    const auto rows = readCsv("\xEF\xBB\xBF"
                              "kod;nazwa\r\n"
                              "01;\"Firma \"\"Igiełka\"\"; Kraków\"\r\n"
                              "\r\n"
                              ";;\n"
                              "02;\"dwie\nlinie\"\n"
                              "03;ostatnia bez końca linii");
    EXPECT_EQ(fields(rows),
              (QList<QStringList>{{"kod", "nazwa"},
                                  {"01", "Firma \"Igiełka\"; Kraków"},
                                  {"02", "dwie\nlinie"},
                                  {"03", "ostatnia bez końca linii"}}));
    EXPECT_EQ(lines(rows), (QList<int>{1, 2, 5, 7}))
        << "a row is named by the line it begins on; blank rows are left out";
}

TEST(Csv, SeparatorIsTakenFromTheHeaderRowOutsideQuotes)
{
    EXPECT_EQ(fields(readCsv("\"a,b\";c\n1;2\n")), (QList<QStringList>{{"a,b", "c"}, {"1", "2"}}));
    // The header may itself run over a line break inside quotes, so the search for a separator has
    // to follow the quotes and not stop at the first newline.
    EXPECT_EQ(fields(readCsv("\"x\ny\",z\n1;2,3\n")), (QList<QStringList>{{"x\ny", "z"}, {"1;2", "3"}}));
    EXPECT_EQ(fields(readCsv("a,b\n1;2,3\n")), (QList<QStringList>{{"a", "b"}, {"1;2", "3"}}));
    EXPECT_EQ(fields(readCsv("a\tb\n1,2\t3\n")), (QList<QStringList>{{"a", "b"}, {"1,2", "3"}}));
    // With one semicolon and one comma in the header the semicolon wins, and the comma stays part
    // of the text.
    EXPECT_EQ(fields(readCsv("a;b,c\n1;2,3\n")), (QList<QStringList>{{"a", "b,c"}, {"1", "2,3"}}));
}

TEST(Csv, BrokenFilesNameTheirLine)
{
    EXPECT_EQ(errorOf("a;b\n1;2\n3;\"nie zamknięty\n4;5\n"),
              QStringLiteral("Wiersz 3: cudzysłów nie został zamknięty."));
    // The byte B3 standing alone is not valid UTF-8, and 81 has no character in Windows-1250, so
    // neither reading is possible.
    EXPECT_EQ(
        errorOf("a;b\n1;2\nZ\xB3oty;3\x81\n"),
        QStringLiteral("Wiersz 3: plik nie jest zapisany ani w UTF-8, ani w Windows-1250. Zapisz go w arkuszu jako "
                       "„CSV UTF-8” albo „CSV (rozdzielany średnikami)”."));
}

// What a Polish spreadsheet writes as "CSV" is Windows-1250; UTF-8 is taken
// first, with or without a byte order mark.
TEST(Csv, EncodingIsFoundAndSaid)
{
    struct Case
    {
        // Some literals are cut in two after a hex escape, because the escape would otherwise take
        // in the following letters a and d as further hex digits.
        QByteArray bytes;
        Encoding kodowanie;
    } cases[] = {
        {"Nazwa;Miejscowo\x9C\xE6\r\nZak\xB3"
         "ad;\xA3\xF3"
         "d\x9F\r\n",
         Encoding::Windows1250},
        {"Nazwa;Miejscowość\nZakład;Łódź\n", Encoding::Utf8},
        {"\xEF\xBB\xBFNazwa;Miejscowość\nZakład;Łódź\n", Encoding::Utf8},
    };
    for (const Case &c : cases) {
        // Starts as the wrong answer, so a call that leaves the variable untouched fails the
        // check.
        Encoding k = c.kodowanie == Encoding::Utf8 ? Encoding::Windows1250 : Encoding::Utf8;
        EXPECT_EQ(fields(readCsv(c.bytes, &k)),
                  (QList<QStringList>{{u"Nazwa"_s, u"Miejscowość"_s}, {u"Zakład"_s, u"Łódź"_s}}));
        EXPECT_EQ(k, c.kodowanie) << c.bytes.toStdString();
    }
}

TEST(Csv, WrittenRowsReadBackUnchanged)
{
    // Covers what forces quoting (separator, quotes, line break) and an empty first field. The
    // text =1+1 comes back as it is, since csvLine() adds no apostrophe; that is the work of
    // textForSpreadsheet().
    const QList<QStringList> rows = {
        {"kod", "nazwa"}, {"01", "zwykły"}, {"", "średnik; przecinek, \"cudzysłów\"\r\ni linia"}, {"=1+1", "\ttab"}};
    QString text;
    for (const QStringList &r : rows)
        text += csvLine(r);
    // Plain texts go out without quotes, and rows end with a carriage return and newline.
    EXPECT_TRUE(text.startsWith(u"kod;nazwa\r\n01;zwykły\r\n"));
    EXPECT_EQ(fields(readCsv(text.toUtf8())), rows);
}

TEST(Csv, SpreadsheetMarksAndSeparatorLines)
{
    struct Case
    {
        QByteArray bytes;
        QList<QStringList> rows;
        QList<int> lines;
    } cases[] = {
        {"sep=,\r\na;b,c\r\n1;2,3\r\n", {{"a;b", "c"}, {"1;2", "3"}}, {2, 3}},
        {"\xEF\xBB\xBFsep=;\na,b;c\n", {{"a,b", "c"}}, {2}},
        {"sep=\t\na;b\tc\n", {{"a;b", "c"}}, {2}},
        {"sep=|\na;b\n", {{"sep=|"}, {"a", "b"}}, {1, 2}},
        {"a;b;\r\n1;;\r\n2;3;;4;;\r\n", {{"a", "b"}, {"1", ""}, {"2", "3", "", "4"}}, {1, 2, 3}},
        {"a;b;;\n;;;\n1\n", {{"a", "b"}, {"1"}}, {1, 3}},
    };
    for (const Case &c : cases) {
        const auto rows = readCsv(c.bytes);
        // Empty fields past the width of the header are dropped, others kept. Under the header a,
        // b the row 1;; becomes "1" and "", while 2;3;;4;; keeps the 4 in its fourth place with
        // the empty field before it. A short row is not filled up.
        EXPECT_EQ(fields(rows), c.rows) << c.bytes.toStdString();
        EXPECT_EQ(lines(rows), c.lines) << c.bytes.toStdString();
    }
}

TEST(Csv, Utf16IsRefusedByName)
{
    const QString blad = u"Plik jest zapisany w kodowaniu UTF-16. Zapisz go w arkuszu jako „CSV UTF-8” albo "
                         u"„CSV (rozdzielany średnikami)”."_s;
    const QString tekst = u"Kod;Nabywca\r\n01;Łódź\r\n"_s;
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    for (const QChar c : tekst) {
        // Each character is written as two bytes, low one first for the FF FE mark and high one
        // first for FE FF.
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    EXPECT_EQ(errorOf(le), blad);
    EXPECT_EQ(errorOf(be), blad);
}

// A text a spreadsheet would run as a formula goes out as text and comes
// back as it was.
TEST(Csv, FormulaLikeTextsGoOutAsTextAndComeBack)
{
    struct Case
    {
        QString tekst;
        // An apostrophe goes before =, @, +, -, a tab or a carriage return. A text that already
        // has an apostrophe before such a character gets a second one, so that taking one off
        // restores it; 'Igiełka' needs none, as no such character follows its apostrophe.
        QString komorka;
    } cases[] = {
        {u"=HYPERLINK(\"http://x.pl\";\"a\")"_s, u"'=HYPERLINK(\"http://x.pl\";\"a\")"_s},
        {u"=cmd|' /C calc'!A0"_s, u"'=cmd|' /C calc'!A0"_s},
        {u"@SUM(1+1)"_s, u"'@SUM(1+1)"_s},
        {u"+48 600"_s, u"'+48 600"_s},
        {u"-12,50"_s, u"'-12,50"_s},
        {u"\tukryte"_s, u"'\tukryte"_s},
        {u"\rukryte"_s, u"'\rukryte"_s},
        {u"'=już z apostrofem"_s, u"''=już z apostrofem"_s},
        {u"'Igiełka'"_s, u"'Igiełka'"_s},
        {u"'"_s, u"'"_s},
        {u"a=b"_s, u"a=b"_s},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(textForSpreadsheet(c.tekst), c.komorka) << c.tekst.toStdString();
        const auto rows = readCsv(csvLine({u"kod"_s, textForSpreadsheet(c.tekst)}).toUtf8());
        ASSERT_EQ(rows.size(), 1u);
        // Uses value(1), which gives an empty text if the field is absent, so the empty case needs
        // no branch of its own.
        const QString wczytany = rows.front().fields.value(1);
        EXPECT_EQ(textFromSpreadsheet(wczytany), c.tekst) << c.tekst.toStdString();
        const QByteArray bajty = toWindows1250(c.tekst);
        // The same rule in its form for Windows-1250 bytes must say yes exactly where the text
        // version adds an apostrophe.
        EXPECT_EQ(looksLikeFormula(bajty.constData(), bajty.size()), c.komorka != c.tekst) << c.tekst.toStdString();
    }
}

// Exported for a spreadsheet and imported again, a list is what it was; a
// price stays a number. The stored texts (no apostrophes) go both ways too.
TEST(Csv, ListsGoThroughASpreadsheetUnchanged)
{
    // Two of the codes begin with a sign as well, so the marking is tested in the first column and
    // not just in the names.
    const QList<QStringList> wpisy = {{u"01"_s, u"=HYPERLINK(\"http://x.pl\";\"a\")"_s},
                                      {u"02"_s, u"=cmd|' /C calc'!A0"_s},
                                      {u"+3"_s, u"@SUM(1+1)"_s},
                                      {u"-4"_s, u"'=już z apostrofem"_s},
                                      {u"05"_s, u"'Igiełka'"_s}};
    const auto lista = klienci(wpisy);
    ASSERT_EQ(polaListy(*lista), wpisy);
    for (const bool dlaLudzi : {true, false}) {
        const QString csv = listaDoCsv<Klienci>(*lista, dlaLudzi);
        // The doubled apostrophe appears in the form for people and is absent from the stored
        // form.
        EXPECT_EQ(csv.contains(u"\r\n'-4;''=już z apostrofem;"_s), dlaLudzi) << csv.toStdString();
        ListaZCsv<Klienci> znowu = listaZCsv<Klienci>(csv.toUtf8(), u"klienci.csv"_s, false);
        EXPECT_EQ(znowu.problemy, QStringList());
        // The import has to tell the two forms apart: ''=już loses one apostrophe in the first,
        // while '=już keeps its only one in the second.
        EXPECT_EQ(polaListy(*znowu.lista), wpisy) << dlaLudzi;
    }

    const QString uslugi = csvLine(nazwyPol<Uslugi>()) + csvLine({u"01"_s, u"=korekta"_s, {}, {}, {}, u"-12.50"_s});
    ListaZCsv<Uslugi> u = listaZCsv<Uslugi>(uslugi.toUtf8(), u"uslugi.csv"_s, false);
    ASSERT_EQ(u.problemy, QStringList());
    // Row 0 is the header, so the single service is at index 1.
    const QStringList wiersz = readCsv(listaDoCsv<Uslugi>(*u.lista, true).toUtf8()).at(1).fields;
    EXPECT_EQ(wiersz.value(1), u"'=korekta"_s);
    // The minus would earn an apostrophe in a text field, and the spreadsheet could then not add
    // the price up. It goes out with a decimal comma instead of the stored point.
    EXPECT_EQ(wiersz.value(5), u"-12,50"_s) << "a price is a number, not a text";
}

TEST(Csv, ControlCharactersInAListFieldAreRefused)
{
    struct Case
    {
        QByteArray wiersz;
        QString problem;
    } cases[] = {
        {"01;\"dwie\nlinie\"\r\n",
         u"Wiersz 2: pole odbiorca1 zawiera znak sterujący (koniec wiersza); pole mieści jeden wiersz tekstu."_s},
        {"01;\"a\rb\"\r\n",
         u"Wiersz 2: pole odbiorca1 zawiera znak sterujący (powrót karetki); pole mieści jeden wiersz tekstu."_s},
        {QByteArray("01;a\0b\r\n", 8),
         u"Wiersz 2: pole odbiorca1 zawiera znak sterujący (bajt zerowy); pole mieści jeden wiersz tekstu."_s},
        {"0\x1B;Jan\r\n", u"Wiersz 2: pole kod zawiera znak sterujący (U+001B); pole mieści jeden wiersz tekstu."_s},
        {"01;'\tJan\r\n",
         u"Wiersz 2: pole odbiorca1 zawiera znak sterujący (tabulator); pole mieści jeden wiersz tekstu."_s},
    };
    for (const Case &c : cases) {
        const ListaZCsv<Klienci> l = listaZCsv<Klienci>("Kod;Nabywca\r\n" + c.wiersz, u"klienci.csv"_s, true);
        // Exactly one problem per row is expected. The zero byte case gives its length, 8, because
        // a plain literal would end at that byte; in the last case the tab is found behind the
        // apostrophe that marks a text.
        EXPECT_EQ(l.problemy, QStringList{c.problem}) << c.wiersz.toStdString();
    }
}

// Prices typed or read from a spreadsheet in Polish form are stored as the
// suite's modules read a number: "." the only decimal mark, no grouping.
TEST(Csv, PricesAreStoredAsTheSuiteReadsThem)
{
    const struct
    {
        QString wpisana;
        // No value means the text is refused, which is different from an empty price: that one is
        // accepted and stored empty.
        std::optional<QString> zapisana;
    } cases[] = {
        {u"12,50"_s, u"12.50"_s},
        {u"1 250,00"_s, u"1250.00"_s},
        {u"1\u00A0250,5"_s, u"1250.5"_s},
        {u"12.5"_s, u"12.5"_s},
        {u" 7 "_s, u"7"_s},
        {u"-3,5"_s, u"-3.5"_s},
        {u""_s, u""_s},
        {u"abc"_s, std::nullopt},
        {u"12,5,0"_s, std::nullopt},
        {u"1 25"_s, std::nullopt},
        {u"12 zł"_s, std::nullopt},
        {u",5"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberForModules(c.wpisana), c.zapisana) << c.wpisana.toStdString();

    const QByteArray csv = "Nazwa usługi;Cena\r\nStrzyżenie;12,50\r\nFarbowanie;1 250,00\r\nMycie;abc\r\n";
    const ListaZCsv<Uslugi> z = listaZCsv<Uslugi>(csv, u"uslugi.csv"_s, false);
    EXPECT_EQ(z.problemy, QStringList{u"Wiersz 4: cena „abc” nie jest liczbą (np. 12,50 albo 1 250,00)."_s});
    EXPECT_EQ(z.lista->brutto[0].text(), u"12.50"_s);
    EXPECT_EQ(z.lista->brutto[1].text(), u"1250.00"_s);
    // Through a spreadsheet and back: what was stored stays.
    const ListaZCsv<Uslugi> znowu = listaZCsv<Uslugi>(listaDoCsv<Uslugi>(*z.lista, true).toUtf8(), u"u.csv"_s, false);
    EXPECT_EQ(znowu.problemy, QStringList());
    EXPECT_EQ(znowu.lista->brutto[0].text(), u"12.50"_s);
    // The price is kept as text with its two decimals, so 1250.00 does not come back shortened to
    // 1250.
    EXPECT_EQ(znowu.lista->brutto[1].text(), u"1250.00"_s);
}
