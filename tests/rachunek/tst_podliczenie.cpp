// The summary's selection on a record's bytes: a text is found in a field as
// in the field's decoded text, and a month is read from the date's bytes as
// from its characters.

#include "rachunek/core/podliczenie.h"
#include "tests/test_support.h"

TEST(Podliczenie, ATextIsFoundInTheBytesAsInTheDecodedText)
{
    const struct
    {
        const char *tekst, *pole;
    } cases[] = {
        {"2010", "2010-03-05"},
        {"-03-", "2010-03-05"},
        {"Igiełka", "Pracownia Igiełka"},
        {"igiełka", "Pracownia Igiełka"}, // letter case counts
        {"Igielka", "Pracownia Igiełka"},
        {"", "Pracownia Igiełka"}, // an empty text occurs nowhere
        {"Igiełka ☺", "Pracownia Igiełka ?"}, // "☺" is no "?" the code page made of it
        {"a\u0328", "Pracownia ą"}, // a decomposed letter is no letter of a record
        {"€", "Cena 5 €"},
        {"Pracownia Igiełka i syn", "Pracownia Igiełka"},
    };
    for (const auto &c : cases) {
        const QString tekst = QString::fromUtf8(c.tekst), pole = QString::fromUtf8(c.pole);
        ShortString<80> rekord{};
        rekord.setText(pole);
        ASSERT_EQ(rekord.text(), pole) << c.pole;
        EXPECT_EQ(SzukanyTekst(tekst).wystepujeW(rekord), wystepujeW(tekst, pole)) << c.tekst << " in " << c.pole;
    }
    EXPECT_FALSE(SzukanyTekst(QStringLiteral("Igiełka")).wystepujeW(ShortString<80>{})) << "an empty field";
}

TEST(Podliczenie, TheMonthOfADateFromItsBytesAsFromItsCharacters)
{
    for (const char *data : {"2010-07-01", "2010- 7-01", "2010-1x-01", "2010-  -01", "2010", "2010-1", "", "2010-13-01",
                             "2010-\2717-01", "20100-7-01", "2010-07"}) {
        ShortString<10> rekord{};
        rekord.setBytes(QByteArray(data));
        EXPECT_EQ(miesiacDaty(rekord), miesiacDaty(rekord.text())) << data;
    }
    EXPECT_EQ(miesiacDaty(QStringLiteral("2010- 7-01")), 7);
    EXPECT_EQ(miesiacDaty(QStringLiteral("2010-1x-01")), 1);
}
