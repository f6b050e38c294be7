/*
 * Pins the byte layout of the register record: fields are set by name and looked up at fixed
 * offsets, since the record is stored as raw memory.
 */
#include "data/dokument.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/test_support.h"

#include <cstring>

TEST(Dokument, StartOfPadRecordToTheByte)
{
    QByteArray expected(3251, '\0');
    // An octal escape takes at most three digits, so this is length byte 1 followed by the
    // character 0.
    expected.replace(52, 2, "\0010");
    expected.replace(63, 11, "\0122009-03-07");
    // \035 is 29, the length of the text; with the length byte that makes 30 bytes.
    expected.replace(84, 30, "\035Pocz\xb9tek bloczka rachunkowego");
    expected.replace(3218, 2, "\001F");
    EXPECT_EQ(bytesOf(startOfPadRecord(QDate(2009, 3, 7))), expected);
}

TEST(Dokument, TableCellsLieColumnAfterColumn)
{
    TDokument d{};
    d.tabela[0][1].setText(QStringLiteral("c1r2"));
    d.tabela[1][0].setText(QStringLiteral("c2r1"));
    d.tabela_k[5][2].setText(QStringLiteral("k6r3"));
    const QByteArray bytes = bytesOf(d);
    EXPECT_EQ(bytes.mid(579, 5), "\004c1r2");
    EXPECT_EQ(bytes.mid(701, 5), "\004c2r1");
    EXPECT_EQ(bytes.mid(2905, 5), "\004k6r3");
}

TEST(Dokument, KindIsReadFromTheLengthByteAndLetter)
{
    TDokument d{};
    EXPECT_FALSE(d.isZwykly());
    EXPECT_FALSE(d.isKorekta());
    d.rodzaj.setText(QStringLiteral("K"));
    EXPECT_TRUE(d.isKorekta());
    // Length 0 with a letter still behind it: the letter alone must not decide.
    std::memcpy(&d.rodzaj, "\000F", 2);
    EXPECT_FALSE(d.isZwykly()) << "an empty kind is neither";
}
