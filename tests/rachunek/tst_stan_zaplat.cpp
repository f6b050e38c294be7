// Payments found for a bill during a scan by the record's bytes, as the
// payments file names it by its texts; a cash bill told by its bytes.

#include "rachunek/core/stan_zaplat.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Leading blanks and the case of letters, Ó included, do not matter, and other endings or words
// after the stem are accepted. The stem itself must be whole and spelt with ó, so gotó and gotowka
// do not count.
TEST(StanZaplat, ACashBillIsToldByItsPaymentFormInAnyCase)
{
    const struct
    {
        QString forma;
        bool gotowka;
    } przypadki[] = {
        {u"Gotówka"_s, true},  {u"  gotówką"_s, true}, {u"GOTÓWKA"_s, true}, {u"gotÓwka przy odbiorze"_s, true},
        {u"Przelew"_s, false}, {u"gotowka"_s, false},  {u"gotó"_s, false},   {QString(), false},
    };
    for (const auto &c : przypadki) {
        TDokument d{};
        d.forma_zaplaty.setText(c.forma);
        EXPECT_EQ(zaplaconyGotowka(d), c.gotowka) << c.forma.toStdString();
    }
}

TEST(StanZaplat, PaymentsAreFoundByTheBillsTrimmedKeyOnly)
{
    std::vector<Zaplata> zaplaty(3);
    zaplaty[0].rachunek = {u"F"_s, u"12"_s, u"2026"_s, u"2026-12-01"_s};
    zaplaty[0].grosze = 1000;
    zaplaty[0].data = QDate(2026, 12, 3);
    // A second payment with the same key: the two must be added, 1000 + 250 = 1250, with the later
    // date kept as the last one. The third payment differs in year and must stay out of the sum.
    zaplaty[1] = zaplaty[0];
    zaplaty[1].grosze = 250;
    zaplaty[1].data = QDate(2026, 12, 9);
    zaplaty[2].rachunek = {u"F"_s, u"12"_s, u"2025"_s, u"2025-12-01"_s};
    zaplaty[2].grosze = 7;
    const ZaplatyRachunkow wg(zaplaty);

    TDokument d{};
    d.rodzaj.setText(u"F"_s);
    // The blanks around the number must not keep the payments from being found.
    d.numerator.setText(u" 12 "_s);
    d.rozszerzenie.setText(u"2026"_s);
    d.data_wystawienia.setText(u"2026-12-01"_s);
    const ZaplatyRachunkow::Suma *s = wg.dla(d);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->grosze, 1250);
    EXPECT_EQ(s->ostatnia, QDate(2026, 12, 9));

    const struct
    {
        const char *co;
        // Changes one field of a copy of the matching record, so each case shows that this field
        // alone decides. Number 121 begins with 12 and must not pass for it.
        std::function<void(TDokument &)> zmiana;
    } inne[] = {
        {"another extension", [](TDokument &x) { x.rozszerzenie.setText(u"2027"_s); }},
        {"another issue date", [](TDokument &x) { x.data_wystawienia.setText(u"2026-12-02"_s); }},
        {"a correcting bill", [](TDokument &x) { x.rodzaj.setText(u"K"_s); }},
        {"a number running on", [](TDokument &x) { x.numerator.setText(u"121"_s); }},
    };
    for (const auto &c : inne) {
        TDokument x = d;
        c.zmiana(x);
        EXPECT_EQ(wg.dla(x), nullptr) << c.co;
    }
}
