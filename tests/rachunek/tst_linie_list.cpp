#include "rachunek/core/linie_list.h"
#include "tests/test_support.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TDokument rachunek(const char *rodzaj, const QString &numer, const QString &rozszerzenie, const QString &nabywca)
{
    TDokument d{};
    d.rodzaj.setText(QString::fromLatin1(rodzaj));
    d.numerator.setText(numer);
    d.rozszerzenie.setText(rozszerzenie);
    d.odbiorca1.setText(nabywca);
    return d;
}

} // namespace

// The bill list keeps its lines in parts; written out, each is the line of
// its bill, whatever the number looks like.
TEST(ListaWyboru, BillLinesKeptInPartsReadAsTheirLines)
{
    const std::vector<TDokument> rachunki = {
        rachunek("F", u"0"_s, u"2009-03-07"_s, u"Początek bloczka rachunkowego"_s),
        rachunek("F", u"12"_s, u"2026"_s, u"Jan Kowalski"_s),
        rachunek("K", u"0009"_s, u"K/2026"_s, u"Jan Kowalski"_s),
        rachunek("F", u"12a"_s, u"2026"_s, u"Łucja Żak"_s),
        rachunek("", QString(), QString(), QString()),
        rachunek("FX", u"123456789"_s, u"2026"_s, u"Ewa"_s),
        rachunek("F", u"1234567890"_s, u"2026"_s, u"Ewa"_s),
        rachunek("F", u"4294967295"_s, u"a/b"_s, u"Jan Kowalski"_s),
    };
    ListaWyboru kolejne;
    ListaWyboru zPrzerwa;
    for (qsizetype i = 0; i < qsizetype(rachunki.size()); ++i) {
        kolejne.dodajRachunek(rachunki[i], i + 1);
        zPrzerwa.dodajRachunek(rachunki[i], i < 3 ? i + 1 : i + 10);
    }
    ASSERT_EQ(kolejne.size(), qsizetype(rachunki.size()));
    for (qsizetype i = 0; i < qsizetype(rachunki.size()); ++i) {
        EXPECT_EQ(kolejne.linia(i), liniaRachunku(rachunki[i])) << i;
        EXPECT_EQ(kolejne.wpis(i), i + 1);
        EXPECT_EQ(zPrzerwa.linia(i), liniaRachunku(rachunki[i])) << i;
        EXPECT_EQ(zPrzerwa.wpis(i), i < 3 ? i + 1 : i + 10);
    }
    EXPECT_EQ(kolejne.linia(2), u"K 0009/K/2026 Jan Kowalski"_s);
    EXPECT_EQ(kolejne.znajdz(u"Żak"_s), 3);
    EXPECT_EQ(kolejne.znajdz(u"żak"_s), -1) << "case-sensitive";
    EXPECT_EQ(kolejne.znajdz(QString()), -1);
}
