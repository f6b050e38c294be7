#include "data/notice.h"
#include "tests/test_support.h"
#include "wymiana/csv.h"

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
    EXPECT_EQ(errorOf("a;b\n1;2\nZ\xB3oty;3\x81\n"),
              QStringLiteral("Wiersz 3: plik nie jest zapisany ani w UTF-8, ani w Windows-1250. Zapisz go w arkuszu jako "
                             "„CSV UTF-8” albo „CSV (rozdzielany średnikami)”."));
}

// What a Polish spreadsheet writes as "CSV" is Windows-1250; UTF-8 is taken
// first, with or without a byte order mark.
TEST(Csv, EncodingIsFoundAndSaid)
{
    struct Case
    {
        QByteArray bytes;
        Kodowanie kodowanie;
    } cases[] = {
        {"Nazwa;Miejscowo\x9C\xE6\r\nZak\xB3""ad;\xA3\xF3""d\x9F\r\n", Kodowanie::Windows1250},
        {"Nazwa;Miejscowość\nZakład;Łódź\n", Kodowanie::Utf8},
        {"\xEF\xBB\xBFNazwa;Miejscowość\nZakład;Łódź\n", Kodowanie::Utf8},
    };
    for (const Case &c : cases) {
        Kodowanie k = c.kodowanie == Kodowanie::Utf8 ? Kodowanie::Windows1250 : Kodowanie::Utf8;
        EXPECT_EQ(fields(readCsv(c.bytes, &k)),
                  (QList<QStringList>{{u"Nazwa"_s, u"Miejscowość"_s}, {u"Zakład"_s, u"Łódź"_s}}));
        EXPECT_EQ(k, c.kodowanie) << c.bytes.toStdString();
    }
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
