/*
 * Checks a conversion that takes the number at the start of a text and ignores what follows,
 * giving 0 when there is none. $, x and 0x introduce hexadecimal, leading spaces are skipped but a
 * tab is not, and values beyond 32 bits stop at the nearest limit.
 */
#include "data/leading_integer.h"
#include "tests/test_support.h"

TEST(LeadingInteger, ExamplesAndEdges)
{
    const struct
    {
        const char *text;
        qint32 value;
    } cases[] = {
        {"3", 3},
        {"12a", 12},
        {" 7", 7},
        {"-4", -4},
        {"-5x", 5},
        {"$1F", 31},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"0009", 9},
        {"15a", 15},
        {"+8", 8},
        {"0x1f", 31},
        {"X10", 16},
        {"-$10", -16},
        {"1 2", 1},
        {"\t5", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leadingInteger(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}
