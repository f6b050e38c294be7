/*
 * Checks helpers that keep one fixed-size record in a file of its own. Records are compared as raw
 * bytes, so the tests also pin the stored layout. Creating must leave an existing file alone,
 * reading takes the front of the file, and a failed rewrite must keep the old bytes.
 */
#include "data/one_record_file.h"
#include "data/parametry.h"
#include "tests/test_support.h"

class OneRecordFileTest : public TempFolderTest
{};

TEST_F(OneRecordFileTest, UtworzJesliBrakCreatesOnlyAMissingFile)
{
    TInfoPola record{};
    record.info1.setText(QStringLiteral("Telefon"));
    EXPECT_TRUE(UtworzJesliBrak(path("info.dat"), record));
    // A text field is a length byte and then its characters: 7 and Telefon fill the first 8 of 66
    // bytes.
    QByteArray expected(66, '\0');
    expected.replace(0, 8, "\x07Telefon");
    EXPECT_EQ(fileBytes(path("info.dat")), expected);

    putFile(path("short.dat"), "");
    EXPECT_FALSE(UtworzJesliBrak(path("short.dat"), record));
    EXPECT_EQ(fileBytes(path("short.dat")), "");

    makeFolder(QStringLiteral("folder.dat"));
    EXPECT_EQ(ioMessageOf([&] { UtworzJesliBrak(path("folder.dat"), record); }), QStringLiteral("File access denied."));
    EXPECT_EQ(ioMessageOf([&] { UtworzJesliBrak(path("Brak/info.dat"), record); }),
              QStringLiteral("Invalid filename."));
}

TEST_F(OneRecordFileTest, ReadsTheFirstRecordOfALongerFile)
{
    QByteArray bytes(66, '\0');
    // The second field starts at byte 11. The octal escape ends after three digits, while a
    // hexadecimal one would swallow the F and the a.
    bytes.replace(11, 4, "\003Fax");
    putFile(path("info.dat"), bytes + "trailing bytes");
    TInfoPola record{};
    readRecordFile(path("info.dat"), record);
    EXPECT_EQ(record.info2.text(), QStringLiteral("Fax"));
}

TEST_F(OneRecordFileTest, RewriteKeepsTheOldRecordWhenTheWriteFails)
{
    TRachunekParam old{};
    old.numerator.setText(QStringLiteral("14"));
    writeRecordFile(path("rachunek.dat"), old);
    const QByteArray before = fileBytes(path("rachunek.dat"));

    TRachunekParam changed = old;
    changed.numerator.setText(QStringLiteral("15"));
    const QString message = ioMessageOf([&] {
        // The limit lives only inside this lambda, so the same write can succeed afterwards.
        const FileSizeLimit limit(100);
        writeRecordFile(path("rachunek.dat"), changed);
    });
    EXPECT_EQ(message, QStringLiteral("Disk full."));
    EXPECT_EQ(fileBytes(path("rachunek.dat")), before);

    writeRecordFile(path("rachunek.dat"), changed);
    TRachunekParam read{};
    readRecordFile(path("rachunek.dat"), read);
    EXPECT_EQ(read.numerator.text(), QStringLiteral("15"));
}
