#include "data/notice.h"
#include "tests/test_support.h"
#include "wymiana/csv.h"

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
    EXPECT_EQ(fields(readCsv("\"x\ny\",z\n1;2,3\n")), (QList<QStringList>{{"x\ny", "z"}, {"1;2", "3"}}));
    EXPECT_EQ(fields(readCsv("a,b\n1;2,3\n")), (QList<QStringList>{{"a", "b"}, {"1;2", "3"}}));
    EXPECT_EQ(fields(readCsv("a\tb\n1,2\t3\n")), (QList<QStringList>{{"a", "b"}, {"1,2", "3"}}));
    EXPECT_EQ(fields(readCsv("a;b,c\n1;2,3\n")), (QList<QStringList>{{"a", "b,c"}, {"1", "2,3"}}));
}

TEST(Csv, BrokenFilesNameTheirLine)
{
    EXPECT_EQ(errorOf("a;b\n1;2\n3;\"nie zamknięty\n4;5\n"), QStringLiteral("Wiersz 3: cudzysłów nie został zamknięty."));
    EXPECT_EQ(errorOf("a;b\n1;2\nZ\xB3oty;3\n"), QStringLiteral("Wiersz 3: plik nie jest zapisany w UTF-8."))
        << "a Windows-1250 file is refused, not misread";
}

TEST(Csv, WrittenRowsReadBackUnchanged)
{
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
