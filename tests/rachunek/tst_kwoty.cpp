/*
 * Checks how amounts are read from text and written back as money. Tables of texts with their
 * expected values pin down the reading rules: readNumber takes what the beginning of a text forms,
 * zaczynaSieLiczba tells a text that holds no number from one that reads as zero, and
 * liczbaKomorki accepts a text only as a whole. Two sweeps over seeded random values then compare
 * formatMoney with formatMoneyWzorcowy, and readNumber with strtod. The sweeps count every
 * difference but print ten at most, so a broken routine doesn't flood the log.
 */
#include "rachunek/core/kwoty.h"
#include "tests/helpers/kwota_wzorcowa.h"
#include "tests/test_support.h"

#include <bit>
#include <iomanip>
#include <random>

TEST(ReadNumber, NumbersAndTheBeginningOfOtherTexts)
{
    // The texts are UTF-8, since the loop decodes them with fromUtf8; this matters for "zł" and
    // for the no-break blanks. A single mark stays a decimal mark even before three digits:
    // "1,234" is 1.234, while "1.000.000" is a million because its mark repeats.
    const struct
    {
        const char *text;
        double value;
    } cases[] = {
        {"12.50", 12.5},
        {" 3", 3},
        {"-2", -2},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"+4", 4},
        {"2.5E-1", 0.25},
        {"", 0},
        {"   ", 0},
        // Not wholly a number: what its beginning forms, a comma between digits as the point.
        {"12,50", 12.5},
        {"2.5 ", 2.5},
        {"1.25 zł", 1.25},
        {"-5 kg", -5},
        {"abc", 0},
        {"1,5", 1.5},
        {"12,", 12},
        {",5", 0},
        {"-", 0},
        {"1e", 1},
        {"1e+", 1},
        {"3 4", 3},
        {"1.2.3", 1.2},
        // Digit grouping as people write it: blanks (also no-break and narrow
        // no-break) between groups of three, the last of two different marks
        // as the decimal mark, one mark repeated between groups of three.
        {"1 250,00", 1250},
        {"1 000", 1000},
        {"1\u00a0250,5", 1250.5},
        {"12\u202f345 zł", 12345},
        {"1.234,56", 1234.56},
        {"1,234.56", 1234.56},
        {"-1 250,00", -1250},
        {"1.000.000", 1000000},
        {"1 234 567,89", 1234567.89},
        // Not grouping: as before.
        {"1.234", 1.234},
        {"1,234", 1.234},
        {"12 50", 12},
        {"1,5 000", 1.5},
        {"1.234,5.6", 1.234},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(readNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

TEST(ReadNumber, TextsWithoutANumberAreTold)
{
    // An empty or blank text counts as beginning with a number, although readNumber gives 0 for it
    // just as it does for "abc". The value alone can't tell the two apart.
    for (const char *number : {"", "  ", "12", "1 250,00", "1.25 zł", "-3", ".5"})
        EXPECT_TRUE(zaczynaSieLiczba(QString::fromUtf8(number))) << number;
    for (const char *text : {"abc", "x12", "zł 12", ",5", "-"})
        EXPECT_FALSE(zaczynaSieLiczba(QString::fromUtf8(text))) << text;
}

// A cell is a number only when all of it is one, read as readNumber reads it.
TEST(LiczbaKomorki, WholeNumbersPlainOrPolishAndNothingElse)
{
    const struct
    {
        const char *text;
        double value;
    } numbers[] = {
        {"12,50", 12.5},
        {"12.50", 12.5},
        {"1250", 1250},
        {"2", 2},
        {"1 250,00", 1250},
        {"1\u00a0250,5", 1250.5},
        {"1 234 567,89", 1234567.89},
        {"  3 ", 3},
        {"   300.00", 300},
        {"-2,5", -2.5},
        {"0", 0},
        {"1,234", 1.234},
        {"1 234.5", 1234.5},
    };
    for (const auto &c : numbers) {
        const auto value = liczbaKomorki(QString::fromUtf8(c.text));
        // An assertion that ends the test here, because the next line dereferences the optional,
        // which is undefined when it is empty.
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(*value, c.value) << '"' << c.text << '"';
    }
    // 400 nines exceed the largest double, about 1.8e308, so digits alone don't make a number: a
    // value out of range has to give no value, not infinity. Many of the other texts do read as
    // something in readNumber, such as "1e3" as 1000 and "12 50" as 12, and are still refused
    // here.
    const std::string huge(400, '9');
    for (const char *text :
         {"",    "  ",    "12 50", "1/2",      "2.5.1",    "0x10",     "1e3",      "2E-1",         "inf",
          "nan", "12 zł", "zł 12", "1.234,56", "1,234.56", "1234 567", "1 250 00", "1 2500",       ".5",
          "5.",  "12,",   "-",     "+4",       "--5",      "- 5",      "12-",      "\u0661\u0662", huge.c_str()})
        EXPECT_FALSE(liczbaKomorki(QString::fromUtf8(text)).has_value()) << '"' << text << '"';
}

TEST(FormatMoney, TwoDecimalsHalvesAwayFromZeroPadded)
{
    // The width is a minimum: 1234567.891 needs ten characters and gets them in a field of 9.
    // Halves are judged on the double actually stored: 0.125 is exact and goes up to 0.13, but
    // 1.005 is stored slightly below the half and gives 1.00. An amount that rounds to zero loses
    // its minus, as -0.004 shows.
    const struct
    {
        double amount;
        int width;
        const char *text;
    } cases[] = {
        {25, 9, "    25.00"},
        {-50, 9, "   -50.00"},
        {1234567.891, 9, "1234567.89"},
        {0, 12, "        0.00"},
        {0.125, 9, "     0.13"},
        {-0.125, 9, "    -0.13"},
        {246, 12, "      246.00"},
        {1.005, 0, "1.00"},
        {2.675, 0, "2.67"},
        {0.004, 0, "0.00"},
        {-0.004, 0, "0.00"},
        {999.995, 0, "1000.00"},
        {1e15, 0, "1000000000000000.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatMoney(c.amount, c.width), QString::fromLatin1(c.text)) << c.amount;
}

// The money format is fast; it writes every amount as the decimal reference
// works it out, byte for byte.
TEST(Kwoty, MoneyFormatEqualsTheReferenceOnEveryKindOfAmount)
{
    // The fixed seed makes a failure repeatable from run to run.
    std::mt19937_64 los(20261215);
    std::vector<double> kwoty = {0.0,
                                 -0.0,
                                 0.005,
                                 0.015,
                                 0.125,
                                 1.005,
                                 2.675,
                                 1.125,
                                 0.995,
                                 9.995,
                                 99.995,
                                 999.995,
                                 1e15,
                                 1e15 - 0.125,
                                 999999999999999.9,
                                 123456789012345.67,
                                 1e-3,
                                 9.99e-4,
                                 0.0049999999,
                                 1e300,
                                 -1e300,
                                 5e-324,
                                 2.5e-3,
                                 0.1 + 0.2,
                                 1e14,
                                 99999999999999.995};
    // Powers of ten and their nearest neighbours on both sides, where the count of digits changes
    // and a rounding carry can lengthen the text.
    for (int e = -4; e <= 16; ++e) {
        const double p = std::pow(10.0, e);
        kwoty.push_back(p);
        kwoty.push_back(std::nextafter(p, 0.0));
        kwoty.push_back(std::nextafter(p, 1e300));
    }
    std::uniform_int_distribution<long long> grosze(0, 100000000000LL);
    std::uniform_real_distribution<double> rzeczywiste(-1e6, 1e6);
    std::uniform_int_distribution<int> wykladnik(-5, 16);
    for (int i = 0; i < 100000; ++i) {
        const long long g = grosze(los);
        kwoty.push_back(g / 100.0);
        // When g ends in 5 the third decimal is a half, as in 1005 / 1000.0 = 1.005; the stored
        // double mostly lies just above or below it, and the fast format must fall on the same
        // side as the reference.
        kwoty.push_back(g / 1000.0); // every third decimal, halves among them
        kwoty.push_back((g + 0.5) / 100.0);
        kwoty.push_back(rzeczywiste(los));
        kwoty.push_back(rzeczywiste(los) * std::pow(10.0, wykladnik(los)));
        // Raw 64-bit patterns also bring in NaN, infinities, subnormals and huge exponents, for
        // which both formats must still agree.
        kwoty.push_back(std::bit_cast<double>(los()));
    }
    int rozne = 0;
    for (const double k : kwoty) {
        for (const int width : {0, 12}) {
            const QString szybki = formatMoney(k, width);
            const QString wzor = formatMoneyWzorcowy(k, width);
            // The count goes up only when the texts differ, as && stops before ++rozne otherwise.
            // The total is checked after the loops.
            if (szybki != wzor && ++rozne <= 10)
                ADD_FAILURE() << std::setprecision(20) << k << ": " << szybki.toStdString() << " instead of "
                              << wzor.toStdString();
        }
    }
    EXPECT_EQ(rozne, 0);
}

// Plain cells ("   300.00", "-12.5") take a short way; it reads what strtod
// reads, to the last bit, and the record's bytes read as their text does.
TEST(ReadNumber, PlainCellsReadAsStrtodReadsThem)
{
    std::mt19937_64 los(7);
    std::uniform_int_distribution<int> dlugosc(1, 16), cyfra(0, 9), spacje(0, 3), rodzaj(0, 4);
    int rozne = 0;
    for (int i = 0; i < 200000; ++i) {
        QByteArray t(spacje(los), ' ');
        if (rodzaj(los) == 0)
            t += '-';
        const int n = dlugosc(los);
        // One text in five has no point (-1 matches no k + 1); in the others it follows digit 1 to
        // n, so a text may end in a point but never begins with one. Sixteen digits can pass 2^53,
        // where the last bit depends on correct rounding.
        const int kropka = rodzaj(los) == 0 ? -1 : int(los() % n) + 1;
        for (int k = 0; k < n; ++k) {
            t += char('0' + cyfra(los));
            if (k + 1 == kropka)
                t += '.';
        }
        // strtod takes its decimal mark from the C locale, so the expected values rely on that
        // mark being a point.
        const double oczekiwana = std::strtod(t.constData(), nullptr);
        const double odczytana = readNumber(QString::fromLatin1(t));
        // Bits are compared because == would take -0.0 and 0.0 for equal, and a text such as "-0"
        // must keep its sign.
        if (std::bit_cast<quint64>(odczytana) != std::bit_cast<quint64>(oczekiwana) && ++rozne <= 10)
            ADD_FAILURE() << t.toStdString() << ": " << std::setprecision(20) << odczytana << " instead of "
                          << oczekiwana;
        EXPECT_EQ(std::bit_cast<quint64>(readNumber(t.constData(), t.size())), std::bit_cast<quint64>(odczytana));
    }
    EXPECT_EQ(rozne, 0);
    EXPECT_EQ(readNumber("1 250,00", 8), 1250.0) << "anything else the full way";
    // The byte 0xB3 is "ł" in Windows-1250 and not valid UTF-8 by itself; the length of 7 counts
    // it as one byte.
    EXPECT_EQ(readNumber("12.5 z\xB3", 7), 12.5);
}
