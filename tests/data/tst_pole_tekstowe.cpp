/*
 * Pins the Polish wording for text that does not fit a stored field, and the noun forms that
 * follow a number. Each test walks a table of inputs and expected texts. The loss check counts
 * characters and looks for those Windows-1250 cannot hold, and one message can carry both
 * findings.
 */
#include "data/liczebnik.h"
#include "data/rodzaje_list.h"
#include "data/pole_tekstowe.h"
#include "tests/test_support.h"

TEST(PoleTekstowe, LossIsNamedOrNothing)
{
    // The first text has 17 characters, so a capacity of 17 takes it and 16 reports a loss. The
    // character repeated three times is named once but counted three times.
    struct Case
    {
        const char16_t *text;
        int capacity;
        const char16_t *loss;
    } cases[] = {
        {u"Zażółć gęślą jaźń", 17, u""},
        {u"Zażółć gęślą jaźń", 16, u"ma 17 znaków, a mieści 16"},
        {u"abc", 2, u"ma 3 znaki, a mieści 2"},
        {u"€ i ß", 10, u""},
        {u"Grüße ™ 日本", 20, u"zawiera znaki spoza strony kodowej Windows-1250 („日本”)"},
        {u"日日日", 2, u"zawiera znaki spoza strony kodowej Windows-1250 („日”), ma 3 znaki, a mieści 2"},
        {u"e\u0301", 1, u""}, // composed, "é" is one stored character
    };
    for (const Case &c : cases)
        EXPECT_EQ(strataPola(QString::fromUtf16(c.text), c.capacity), QString::fromUtf16(c.loss))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(PoleTekstowe, PolishCountForms)
{
    // The last two digits decide: 22 takes the form of 2, but 12, 14 and 112 take the form of 5.
    const std::pair<int, const char *> cases[] = {
        {1, "1 problem"},     {2, "2 problemy"},   {4, "4 problemy"},    {5, "5 problemów"},     {12, "12 problemów"},
        {14, "14 problemów"}, {22, "22 problemy"}, {25, "25 problemów"}, {112, "112 problemów"}, {0, "0 problemów"}};
    for (const auto &[n, text] : cases)
        EXPECT_EQ(liczebnik(n, QStringLiteral("problem"), QStringLiteral("problemy"), QStringLiteral("problemów")),
                  QString::fromUtf8(text));
}

// A list's count alone and after a verb: "1 klient" but "zapisano 1 klienta".
TEST(PoleTekstowe, ListCountsInTheirCase)
{
    // After the verb, 3 klienci becomes 3 klientów, while the feminine noun differs only at 1,
    // usługa against usługę.
    const struct
    {
        qint64 n;
        const char *klienci, *zapisanoKlientow, *uslugi, *zapisanoUslug;
    } cases[] = {{1, "1 klient", "1 klienta", "1 usługa", "1 usługę"},
                 {3, "3 klienci", "3 klientów", "3 usługi", "3 usługi"},
                 {5, "5 klientów", "5 klientów", "5 usług", "5 usług"},
                 {22, "22 klienci", "22 klientów", "22 usługi", "22 usługi"}};
    for (const auto &c : cases) {
        EXPECT_EQ(Klienci::ile(c.n), QString::fromUtf8(c.klienci));
        EXPECT_EQ(Klienci::ilu(c.n), QString::fromUtf8(c.zapisanoKlientow));
        EXPECT_EQ(Uslugi::ile(c.n), QString::fromUtf8(c.uslugi));
        EXPECT_EQ(Uslugi::ilu(c.n), QString::fromUtf8(c.zapisanoUslug));
    }
}
