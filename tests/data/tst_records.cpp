/*
 * Compares a font record with its exact 76 bytes on disk, so that a change in field order, padding
 * or integer byte order is noticed.
 */
#include "data/czcionka.h"
#include "tests/test_support.h"

#include <cstring>

TEST(Czcionka, IntegersAreLittleEndianOnDisk)
{
    TCzcionka font{};
    font.kolor = 0x800000; // navy
    font.czcionka.setText(QStringLiteral("Arial"));
    font.rozmiar = 10;
    font.styl = TCzcionka::Pogrubiona;
    QByteArray expected(76, '\0');
    // The length is given because these bytes begin with zero, which would otherwise end the
    // string.
    expected.replace(0, 4, QByteArray("\x00\x00\x80\x00", 4));
    expected.replace(4, 6, "\005Arial");
    expected.replace(68, 4, QByteArray("\x0a\x00\x00\x00", 4));
    expected[72] = 1;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&font), sizeof font), expected);

    TCzcionka read{};
    std::memcpy(&read, QByteArray("\xff\x01\x00\x00", 4).constData(), 4);
    EXPECT_EQ(qint32(read.kolor), 0x1ff);
}
