/*
 * Checks the CSV reader and writer, the report on what a text loses in a stored field, and the
 * Polish count forms, by calling the functions directly without running the tool. Reader tests
 * pass bytes to readCsv and compare the cells and the starting lines separately, or the text of
 * the Notice it throws. The writer is checked by reading its output back. No test leaves state for
 * another.
 */
#include "data/notice.h"
#include "rachunki/csv.h"
#include "rachunki/liczebnik.h"
#include "rachunki/pole.h"
#include "tests/test_support.h"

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

// The text of the refusal, or an empty string when the bytes are accepted, so a file wrongly taken
// fails the comparison instead of ending the test with an exception.
QString errorOf(const QByteArray &bytes)
{
    try {
        readCsv(bytes);
    } catch (const Notice &e) {
        return e.text();
    }
    return QString();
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
    EXPECT_EQ(fields(rows), (QList<QStringList>{{"kod", "nazwa"},
                                                {"01", "Firma \"Igiełka\"; Kraków"},
                                                {"02", "dwie\nlinie"},
                                                {"03", "ostatnia bez końca linii"}}));
    EXPECT_EQ(lines(rows), (QList<int>{1, 2, 5, 7})) << "a row is named by the line it begins on; blank rows are left out";
}

TEST(Csv, SeparatorIsTakenFromTheHeaderRowOutsideQuotes)
{
    EXPECT_EQ(fields(readCsv("\"a,b\";c\n1;2\n")), (QList<QStringList>{{"a,b", "c"}, {"1", "2"}}));
    // The header row itself runs over a line break inside quotes, so the separator is looked for
    // up to the end of the row, not of the first line.
    EXPECT_EQ(fields(readCsv("\"x\ny\",z\n1;2,3\n")), (QList<QStringList>{{"x\ny", "z"}, {"1;2", "3"}}));
    EXPECT_EQ(fields(readCsv("a,b\n1;2,3\n")), (QList<QStringList>{{"a", "b"}, {"1;2", "3"}}));
    EXPECT_EQ(fields(readCsv("a\tb\n1,2\t3\n")), (QList<QStringList>{{"a", "b"}, {"1,2", "3"}}));
    // With one semicolon and one comma outside quotes, the semicolon wins.
    EXPECT_EQ(fields(readCsv("a;b,c\n1;2,3\n")), (QList<QStringList>{{"a", "b,c"}, {"1", "2,3"}}));
}

TEST(Csv, BrokenFilesNameTheirLine)
{
    // The line named is the one where the open quote's row begins, not the end of the file, where
    // the lack shows.
    EXPECT_EQ(errorOf("a;b\n1;2\n3;\"nie zamknięty\n4;5\n"), QStringLiteral("Wiersz 3: cudzysłów nie został zamknięty."));
    // Byte B3 is "ł" in Windows-1250, but in UTF-8 it can only continue a character, never follow
    // "Z".
    EXPECT_EQ(errorOf("a;b\n1;2\nZ\xB3oty;3\n"), QStringLiteral("Wiersz 3: plik nie jest zapisany w UTF-8."))
        << "a Windows-1250 file is refused, not misread";
}

TEST(Csv, WrittenRowsReadBackUnchanged)
{
    // The row with an empty first cell must not be taken for a blank one, and the separator,
    // quotes and CRLF inside a cell must survive the trip.
    const QList<QStringList> rows = {{"kod", "nazwa"},
                                     {"01", "zwykły"},
                                     {"", "średnik; przecinek, \"cudzysłów\"\r\ni linia"},
                                     {"=1+1", "\ttab"}};
    QString text;
    for (const QStringList &r : rows)
        text += csvLine(r);
    EXPECT_TRUE(text.startsWith(u"kod;nazwa\r\n01;zwykły\r\n"));
    EXPECT_EQ(fields(readCsv(text.toUtf8())), rows);
}

TEST(PoleTekstowe, LossIsNamedOrNothing)
{
    struct Case
    {
        // Capacity counts characters, not UTF-8 bytes: the 17 letters and blanks of the first case
        // just fit in 17. An empty `loss` means the text is stored whole; a foreign character is
        // named once however often it occurs.
        const char16_t *text;
        int capacity;
        const char16_t *loss;
    } cases[] = {
        {u"Zażółć gęślą jaźń", 17, u""},
        {u"Zażółć gęślą jaźń", 16, u"ma 17 znaków, a mieści 16"},
        {u"abc", 2, u"ma 3 znaki, a mieści 2"},
        {u"€ i ß", 10, u""},
        {u"Grüße ™ 日本", 20, u"zawiera znaki spoza strony kodowej Windows-1250 („日本”)"},
        {u"日日日", 2, u"zawiera znaki spoza strony kodowej Windows-1250 („日”), ma 3 znaki, a mieści 2"},
        {u"e\u0301", 1, u""}, // composed, "é" is one stored character
    };
    for (const Case &c : cases)
        EXPECT_EQ(strataPola(QString::fromUtf16(c.text), c.capacity), QString::fromUtf16(c.loss)) << QString::fromUtf16(c.text).toStdString();
}

TEST(PoleTekstowe, PolishCountForms)
{
    // 2 to 4 take "problemy" by the last digit, as in 22, but 12 to 14 do not, and the last two
    // digits decide that also in 112.
    const std::pair<int, const char *> cases[] = {{1, "1 problem"},    {2, "2 problemy"},    {4, "4 problemy"},
                                                  {5, "5 problemów"},  {12, "12 problemów"}, {14, "14 problemów"},
                                                  {22, "22 problemy"}, {25, "25 problemów"}, {112, "112 problemów"},
                                                  {0, "0 problemów"}};
    for (const auto &[n, text] : cases)
        EXPECT_EQ(liczebnik(n, QStringLiteral("problem"), QStringLiteral("problemy"), QStringLiteral("problemów")),
                  QString::fromUtf8(text));
}
