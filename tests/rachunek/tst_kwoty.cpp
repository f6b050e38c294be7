#include "rachunek/core/kwoty.h"
#include "tests/test_support.h"

TEST(ReadNumber, NumbersAndTheBeginningOfOtherTexts)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"12.50", 12.5}, {" 3", 3}, {"-2", -2}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"+4", 4}, {"2.5E-1", 0.25},
        {"", 0}, {"   ", 0},
        // Not wholly a number: what its beginning forms, a comma between digits as the point.
        {"12,50", 12.5}, {"2.5 ", 2.5}, {"1.25 zł", 1.25}, {"-5 kg", -5}, {"abc", 0}, {"1,5", 1.5},
        {"12,", 12}, {",5", 0}, {"-", 0}, {"1e", 1}, {"1e+", 1}, {"3 4", 3}, {"1.2.3", 1.2},
        // Digit grouping as people write it: blanks (also no-break and narrow
        // no-break) between groups of three, the last of two different marks
        // as the decimal mark, one mark repeated between groups of three.
        {"1 250,00", 1250}, {"1 000", 1000}, {"1\u00a0250,5", 1250.5}, {"12\u202f345 zł", 12345},
        {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"-1 250,00", -1250}, {"1.000.000", 1000000},
        {"1 234 567,89", 1234567.89},
        // Not grouping: as before.
        {"1.234", 1.234}, {"1,234", 1.234}, {"12 50", 12}, {"1,5 000", 1.5}, {"1.234,5.6", 1.234},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(readNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

TEST(ReadNumber, TextsWithoutANumberAreTold)
{
    for (const char *number : {"", "  ", "12", "1 250,00", "1.25 zł", "-3", ".5"})
        EXPECT_TRUE(zaczynaSieLiczba(QString::fromUtf8(number))) << number;
    for (const char *text : {"abc", "x12", "zł 12", ",5", "-"})
        EXPECT_FALSE(zaczynaSieLiczba(QString::fromUtf8(text))) << text;
}

TEST(FormatMoney, TwoDecimalsHalvesAwayFromZeroPadded)
{
    const struct {
        double amount;
        int width;
        const char *text;
    } cases[] = {
        {25, 9, "    25.00"}, {-50, 9, "   -50.00"}, {1234567.891, 9, "1234567.89"}, {0, 12, "        0.00"},
        {0.125, 9, "     0.13"}, {-0.125, 9, "    -0.13"}, {246, 12, "      246.00"}, {1.005, 0, "1.00"},
        {2.675, 0, "2.67"}, {0.004, 0, "0.00"}, {-0.004, 0, "0.00"}, {999.995, 0, "1000.00"}, {1e15, 0, "1000000000000000.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatMoney(c.amount, c.width), QString::fromLatin1(c.text)) << c.amount;
}
