/*
 * Checks the Polish wording of amounts: KwotaSlownie gives the złote and the grosze as two
 * separate texts, each with its unit, and Slownie words a whole number followed by a given unit.
 * Fixed tables pin the exact texts, blanks and spelling included, because they are compared
 * character by character. A sweep over many amounts then ties the words to the figures that
 * formatMoney shows for the same amount.
 */
#include "rachunek/core/kwoty.h"
#include "rachunek/core/slownie.h"
#include "tests/test_support.h"

// A part that is zero gives an empty text, and so do both parts for a negative amount or one above
// 2147483647. The limit applies after rounding: 2147483647.996 would round up to 2147483648.00 and
// gets no words.
TEST(KwotaSlownie, WorkedTable)
{
    const struct
    {
        // Kept as a double because the rounding is under test: 2 * 150 + 1.5 * 33.333 is 349.9995
        // and reads as 350.
        double amount;
        const char *zlote;
        const char *grosze;
    } cases[] = {
        {1.00, "jeden złoty", ""},
        {2.05, "dwa złote", "pięć groszy"},
        {12.00, "dwanaście złotych", ""},
        {20.00, "dwadzieścia  złotych", ""},
        {22.50, "dwadzieścia dwa złotych", "pięćdziesiąt  groszy"},
        {100.00, "sto złotych", ""},
        {105.10, "sto pięć złotych", "dziesięć groszy"},
        {200.00, "dwieście  złotych", ""},
        {1000.00, "tysiąc złotych", ""},
        {1001.99, "jeden tysiąc jeden złotych", "dziewięćdziesiąt dziewięć groszy"},
        {1100.00, "jeden tysiąc sto  złotych", ""},
        {10000.00, "dziesięćtysiecy złotych", ""},
        {12345.67, "dwanaście tysięcy trzysta czterdzieści pięć złotych", "sześćdziesiąt siedem groszy"},
        {100000.00, "stotysiecy złotych", ""},
        {2000000.00, "dwa milionów  złotych", ""},
        {1234567.89, "jeden milion dwieście trzydzieści cztery tysięcy pięćset sześćdziesiąt siedem złotych",
         "osiemdziesiąt dziewięć groszy"},
        {1000000000.00, "jeden miliard  złotych", ""},
        {0.01, "", "jeden grosz"},
        {0.00, "", ""},
        // Edges
        {10.00, "dziesięć złotych", ""},
        {90.00, "dziewięćdziesiąt  złotych", ""},
        {4.99, "cztery złote", "dziewięćdziesiąt dziewięć groszy"},
        {0.50, "", "pięćdziesiąt  groszy"},
        {-12.50, "", ""},
        {0.03, "", "trzy grosze"},
        {2147483647.0,
         "dwa miliardów sto czterdzieści siedem milionów czterysta osiemdziesiąt trzy tysięcy sześćset czterdzieści "
         "siedem złotych",
         ""},
        {2147483648.0, "", ""},
        // The words state the amount the figures show, rounded the same way.
        {9.999, "dziesięć złotych", ""},
        {1.125, "jeden złoty", "trzynaście groszy"},
        {2 * 150 + 1.5 * 33.333, "trzysta pięćdziesiąt  złotych", ""},
        {0.995, "", "dziewięćdziesiąt dziewięć groszy"}, // 0.99499999… shown as 0.99
        {2147483647.996, "", ""},
    };
    for (const auto &c : cases) {
        const KwotaSlowami words = KwotaSlownie(c.amount);
        EXPECT_EQ(words.zlote, QString::fromUtf8(c.zlote)) << c.amount;
        EXPECT_EQ(words.grosze, QString::fromUtf8(c.grosze)) << c.amount;
    }
}

// Whatever the amount, the words are those of the figures shown for it.
TEST(KwotaSlownie, AgreesWithTheFiguresShown)
{
    for (int i = 0; i < 30000; ++i) {
        // Three paths through the amounts: every thousandth up to 29.999, then two series whose
        // products fall close to the halves of a grosz.
        for (const double amount : {i / 1000.0, i * 0.333, i * 1.005 + 0.0049}) {
            const KwotaSlowami words = KwotaSlownie(amount);
            // The amount goes to its printed figures and back, so shown is worded from a value
            // already rounded to the grosz.
            const KwotaSlowami shown = KwotaSlownie(readNumber(formatMoney(amount, 0)));
            ASSERT_EQ(words.zlote, shown.zlote) << amount;
            ASSERT_EQ(words.grosze, shown.grosze) << amount;
            // Words beginning with sto would mean a hundred grosze, a rounding not carried into
            // the złote: 9.999 has to be ten złote.
            ASSERT_FALSE(words.grosze.startsWith(u"sto")) << amount;
        }
    }
}

// The short unit x makes the blanks before it visible: round numbers such as 300 or 2000 keep two,
// the others one.
TEST(Slownie, TeensAndInnerZeros)
{
    const struct
    {
        qint32 n;
        const char *text;
    } cases[] = {
        {11, "jedenaście x"},
        {14, "czternaście x"},
        {15, "piętnaście x"},
        {16, "szesnaście x"},
        {19, "dziewiętnaście x"},
        {110, "sto dziesięć x"},
        {1001, "jeden tysiąc jeden x"},
        {2000, "dwa tysięcy  x"},
        {21000, "dwadzieścia jeden tysięcy  x"},
        {1000001, "jeden milion jeden x"},
        {300, "trzysta  x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Slownie(c.n, QStringLiteral("x")), QString::fromUtf8(c.text)) << c.n;
}
