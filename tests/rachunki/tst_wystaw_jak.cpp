// The same bill again: "wystaw --jak" issues a stored bill's buyer, payment
// and lines under a new number, dated today or on the day given, its term
// as many days later as the stored bill's.

#include "data/rejestr.h"
#include "rachunek/core/formularz.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/rachunki/narzedzie_test.h"

using namespace Qt::Literals::StringLiterals;

// Issues copies of a stored bill through the command line and checks the register's records byte
// for byte. SetUp writes the start of a pad at position 1, an ordinary bill at 2 and a correcting
// bill at 3, and keeps the ordinary one in memory as the pattern. One test reads each new record
// back and compares it with that pattern; the other expects each refusal to leave the register
// file as it was.
class WystawJak : public NarzedzieTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
        TDokument d = bill(u"1"_s, u"2026"_s, u"Anna Nowak"_s);
        d.odbiorca2.setText(u"ul. Długa 1"_s);
        d.nip_odbiorcy.setText(u"676-000-00-00"_s);
        d.data_wystawienia.setText(u"2026-11-20"_s);
        // A day before the issue date, so that a copy keeping this gap can be told from one whose
        // service date is its own issue date, which is what the test expects.
        d.data_uslugi.setText(u"2026-11-19"_s);
        d.forma_zaplaty.setText(u"Przelew"_s);
        d.termin_zaplaty.setText(u"2026-12-04"_s);
        for (int r = 0; r < 2; ++r) {
            d.tabela[0][r].setText(r == 0 ? u"Lekcja"_s : u"Dojazd"_s);
            // The leading spaces are part of the stored text and have to survive the copy, since
            // whole records are compared.
            d.tabela[3][r].setText(u"   2.00"_s);
            d.tabela[4][r].setText(u"   50.00"_s);
            d.tabela[5][r].setText(u"   100.00"_s);
        }
        m_wzor = d;
        TDokument k = bill(u"1"_s, u"K/2026"_s, u"Anna Nowak"_s, "K");
        k.dotyczy.setText(u"1/2026"_s);
        putFile(rejestr(), bytesOf(startOfPadRecord(QDate(2026, 1, 2))) + bytesOf(d) + bytesOf(k));
    }
    QString rejestr() const { return path("Uslugi/dokumenty_r.dat"); }

    TDokument m_wzor{};
};

TEST_F(WystawJak, ANewBillWithTheStoredBillsBuyerPaymentAndLines)
{
    const struct
    {
        QStringList argumenty;
        QDate data;
    } przypadki[] = {
        {{"wystaw", "--jak", "2"}, QDate::currentDate()},
        {{"wystaw", "--jak", "--numer", "1/2026", "--data", "2026-12-28"}, QDate(2026, 12, 28)},
    };
    // The last position SetUp filled; each bill issued is appended after it, at 4 and then at 5.
    qint64 pozycja = 3;
    for (const auto &c : przypadki) {
        const Wynik w = run(c.argumenty);
        ASSERT_EQ(w.status, 0) << w;
        ++pozycja;
        const TDokument nowy = rejestr::czytaj(rejestr(), pozycja);
        EXPECT_TRUE(w.out.contains(u"Pozycja %1: rachunek nr %2/"_s.arg(pozycja).arg(nowy.numerator.text()))) << w;
        EXPECT_NE(numerDokumentu(nowy), numerDokumentu(m_wzor));
        EXPECT_EQ(nowy.data_wystawienia.text(), tekstDaty(c.data));
        EXPECT_EQ(nowy.data_uslugi.text(), tekstDaty(c.data));
        // The stored bill runs from 2026-11-20 to 2026-12-04, so one issued on 2026-12-28 is due
        // on 2027-01-11.
        EXPECT_EQ(nowy.termin_zaplaty.text(), tekstDaty(c.data.addDays(14))) << "14 days, as the stored bill's";
        // Everything else as the stored bill has it.
        TDokument oczekiwany = m_wzor;
        // The fields allowed to differ are copied from the new bill into the pattern, so the
        // comparison of bytes below covers all the remaining ones. The dates lose nothing by it,
        // as they were checked above.
        for (auto *pole : {&oczekiwany.data_wystawienia, &oczekiwany.data_uslugi})
            *pole = nowy.data_wystawienia;
        oczekiwany.termin_zaplaty = nowy.termin_zaplaty;
        oczekiwany.numerator = nowy.numerator;
        oczekiwany.rozszerzenie = nowy.rozszerzenie;
        oczekiwany.miejscowosc = nowy.miejscowosc;
        oczekiwany.podpis = nowy.podpis;
        EXPECT_EQ(bytesOf(nowy), bytesOf(oczekiwany)) << "buyer, payment and lines";
    }
}

TEST_F(WystawJak, OnlyAnOrdinaryBillIsIssuedAgainAndARefusalStoresNothing)
{
    const QByteArray przed = fileBytes(rejestr());
    // Position 3 is the correcting bill and position 1 the start of the pad. --klienci does not go
    // with --jak, and a file of bills does not go with --data; both get the usage text.
    const struct
    {
        QStringList argumenty;
        QString blad;
    } przypadki[] = {
        {{"wystaw", "--jak", "3"}, u"nie ma zwykłego rachunku"_s},
        {{"wystaw", "--jak", "1"}, u"początek bloczka"_s},
        {{"wystaw", "--jak", "2", "--data", "28.12.2026"}, u"Datę podaje się jako RRRR-MM-DD"_s},
        {{"wystaw", "--jak", "2", "--klienci", "stali.kli"}, u"Użycie: rachunki wystaw"_s},
        {{"wystaw", "plik.csv", "--data", "2026-12-28"}, u"Użycie: rachunki wystaw"_s},
        {{"wystaw", "--jak", "--numer", "9/2026"}, u"W rejestrze nie ma rachunku nr „9/2026”"_s},
    };
    for (const auto &c : przypadki) {
        const Wynik w = run(c.argumenty);
        EXPECT_EQ(w.status, 1) << c.argumenty.join(u' ').toStdString();
        EXPECT_TRUE(w.err.contains(c.blad)) << w;
        EXPECT_EQ(fileBytes(rejestr()), przed);
    }
}
