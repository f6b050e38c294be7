// The tool's output of record texts as CSV and JSON fields: every byte of the
// code page at every place of a text, short and long enough to be looked at
// eight bytes at a time, comes out as the decoded text would.

#include "data/windows1250.h"
#include "rachunki/output_buffer.h"
#include "tests/test_support.h"
#include "wymiana/csv.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

namespace {

QString written(const std::function<void(OutputBuffer &)> &write)
{
    QString text;
    QTextStream out(&text);
    Console console{out, out};
    OutputBuffer buffer(console);
    write(buffer);
    buffer.finish();
    out.flush();
    return text;
}

// Texts of lengths around a word's, each byte in each place among letters.
template<typename Check>
void everyByteEverywhere(Check &&check)
{
    for (int b = 0; b < 256; ++b) {
        for (int length : {1, 7, 8, 9, 16, 17, 24}) {
            for (int at = 0; at < length; ++at) {
                QByteArray bytes(length, 'k');
                bytes[at] = char(b);
                check(bytes);
            }
        }
    }
}

} // namespace

TEST(OutputBuffer, CsvFieldsAsTheRowWriterQuotesThem)
{
    everyByteEverywhere([](const QByteArray &bytes) {
        const QString text = fromWindows1250(bytes.constData(), bytes.size());
        for (const bool spreadsheet : {false, true}) {
            const QString expected = csvLine({spreadsheet ? textForSpreadsheet(text) : text}).chopped(2);
            ASSERT_EQ(written([&](OutputBuffer &w) { w.csvField(bytes.constData(), bytes.size(), spreadsheet); }),
                      expected)
                << bytes.toHex().toStdString() << (spreadsheet ? " for a spreadsheet" : "");
        }
    });
    const struct
    {
        const char *bytes, *csv;
    } cases[] = {
        {"", ""},
        {"12,50", "\"12,50\""},
        {"Firma \"Igie\263ka\"; Krak\363w", "\"Firma \"\"Igiełka\"\"; Kraków\""},
        {"=1+1", "'=1+1"},
        {"-\"a\"", "\"'-\"\"a\"\"\""},
    };
    for (const auto &c : cases) {
        const QByteArray bytes(c.bytes);
        EXPECT_EQ(written([&](OutputBuffer &w) { w.csvField(bytes.constData(), bytes.size(), true); }),
                  QString::fromUtf8(c.csv))
            << c.bytes;
    }
}

TEST(OutputBuffer, JsonStringsReadBackAsTheDecodedText)
{
    everyByteEverywhere([](const QByteArray &bytes) {
        const QString json = written([&](OutputBuffer &w) { w.jsonField(bytes.constData(), bytes.size()); });
        QJsonParseError error;
        const QJsonArray parsed = QJsonDocument::fromJson("[" + json.toUtf8() + "]", &error).array();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << bytes.toHex().toStdString() << " " << json.toStdString();
        ASSERT_EQ(parsed.at(0).toString(), fromWindows1250(bytes.constData(), bytes.size()))
            << bytes.toHex().toStdString();
    });
    const QByteArray bytes("a\"b\\c\001\037\tz\263");
    EXPECT_EQ(written([&](OutputBuffer &w) { w.jsonField(bytes.constData(), bytes.size()); }),
              QStringLiteral("\"a\\\"b\\\\c\\u0001\\u001f\\u0009zł\""));
}
