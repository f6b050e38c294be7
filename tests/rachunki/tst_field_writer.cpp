// The tool's output of record texts as CSV and JSON fields: every byte of the
// code page at every place of a text, short and long enough to be looked at
// sixteen bytes at a time, comes out as the decoded text would, whether the
// text ends its record or other fields' bytes follow it.

#include "data/windows1250.h"
#include "rachunki/field_writer.h"
#include "tests/test_support.h"
#include "wymiana/csv.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <vector>

namespace {

// The UTF-8 that `write(out, bytes, length, readable)` leaves for the text
// `bytes`: once as the end of its record, once followed by the bytes of
// other fields, which must not show; both the same or the test fails.
template<typename Write>
QString written(const QByteArray &bytes, Write &&write)
{
    const auto once = [&](const QByteArray &record) {
        std::vector<char> out(std::size_t(field_writer::jsonRoom(bytes.size())));
        const char *end = write(out.data(), record.constData(), int(bytes.size()), int(record.size()));
        return QString::fromUtf8(out.data(), end - out.data());
    };
    const QString alone = once(bytes);
    const QString followed = once(bytes + QByteArray("\";\\\n\xb3=\x01 ,zzzzzzzzzzzzzzzz"));
    EXPECT_EQ(alone, followed) << bytes.toHex().toStdString();
    return alone;
}

char *asJson(char *out, const char *bytes, int length, int readable)
{
    return field_writer::json(out, bytes, length, readable);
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

TEST(FieldWriter, CsvFieldsAsTheRowWriterQuotesThem)
{
    everyByteEverywhere([](const QByteArray &bytes) {
        const QString text = fromWindows1250(bytes.constData(), bytes.size());
        for (const bool spreadsheet : {false, true}) {
            const QString expected = csvLine({spreadsheet ? textForSpreadsheet(text) : text}).chopped(2);
            ASSERT_EQ(written(bytes,
                              [&](char *out, const char *b, int n, int readable) {
                return field_writer::csv(out, b, n, readable, spreadsheet);
                              }),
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
        EXPECT_EQ(written(bytes,
                          [](char *out, const char *b, int n, int readable) {
            return field_writer::csv(out, b, n, readable, true);
                          }),
                  QString::fromUtf8(c.csv))
            << c.bytes;
    }
}

TEST(FieldWriter, JsonStringsReadBackAsTheDecodedText)
{
    everyByteEverywhere([](const QByteArray &bytes) {
        const QString json = written(bytes, asJson);
        QJsonParseError error;
        const QJsonArray parsed = QJsonDocument::fromJson("[" + json.toUtf8() + "]", &error).array();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << bytes.toHex().toStdString() << " " << json.toStdString();
        ASSERT_EQ(parsed.at(0).toString(), fromWindows1250(bytes.constData(), bytes.size()))
            << bytes.toHex().toStdString();
    });
    const QByteArray bytes("a\"b\\c\001\037\tz\263");
    EXPECT_EQ(written(bytes, asJson),
              QStringLiteral("\"a\\\"b\\\\c\\u0001\\u001f\\u0009zł\""));
}
