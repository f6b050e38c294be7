// Bill numbers as the tool sees them: a number stored twice and a running
// number behind the register are reported with their remedy.

#include "data/one_record_file.h"
#include "data/parametry.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/rachunki/narzedzie_test.h"

class NumeracjaTest : public NarzedzieTest
{
protected:
    void SetUp() override
    {
        const Wynik w = narzedzie({"zaloz", root()});
        ASSERT_EQ(w.status, 0) << w;
        ASSERT_EQ(run({"firma", "--sprzedawca1", "Zakład"}).status, 0);
    }
};

TEST_F(NumeracjaTest, SprawdzNamesNumbersStoredTwiceAndARunningNumberBehindTheRegister)
{
    putFile(path("Uslugi/dokumenty_r.dat"),
            bytesOf(startOfPadRecord(QDate(2026, 1, 2))) + bytesOf(bill(u"1"_qs, u"2026"_qs, u"A"_qs))
                + bytesOf(bill(u"2"_qs, u"2026"_qs, u"B"_qs)) + bytesOf(bill(u"02"_qs, u"2026 "_qs, u"C"_qs))
                + bytesOf(bill(u"2"_qs, u"2025"_qs, u"D"_qs)) + bytesOf(bill(u"1"_qs, u"K2026"_qs, u"E"_qs, "K")));
    TRachunekParam p{};
    p.kopie.setText(u"1"_qs);
    p.numerator.setText(u"1"_qs);
    p.rozszerzenie.setText(u"2026"_qs);
    p.numerator_k.setText(u"1"_qs);
    p.rozszerzenie_k.setText(u"K2026"_qs);
    writeRecordFile(path("Admini/rachunek.dat"), p);
    // A folder kept before the seller data had a history: its bills raise no note.
    ASSERT_TRUE(QFile::remove(path("Admini/firma.historia")));

    const Wynik w = run({"sprawdz"});
    EXPECT_EQ(w.status, 1) << w;
    const QString sep = QDir::separator();
    EXPECT_EQ(w.out,
              "Uslugi" + sep
                  + "dokumenty_r.dat: numer 2/2026 jest w rejestrze 2 razy (pozycje 3, 4) – nadaj "
                    "jednemu z tych rachunków inny numer w oknie rachunku (Wczytaj rachunek) albo usuń zbędny\n"
                    "Admini"
                  + sep
                  + "rachunek.dat: numerator „1” jest niższy niż najwyższy numer w rejestrze (2/2026) "
                    "– następny rachunek i tak dostanie numer 3; popraw: rachunki parametry --numerator 2\n"
                    "Znaleziono 2 problemy.\n")
        << w;

    p.numerator.setText(u"2"_qs);
    writeRecordFile(path("Admini/rachunek.dat"), p);
    EXPECT_FALSE(run({"sprawdz"}).out.contains(u"numerator"_qs));
}

// A run in a calendar year later than the extension's: the numbering starts
// at 1 of this year, said once; the next run goes on from there.
TEST_F(NumeracjaTest, WystawBeginsTheNumberingOfANewYear)
{
    const QString rok = QString::number(QDate::currentDate().year());
    const QString zeszly = QString::number(QDate::currentDate().year() - 1);
    TRachunekParam p{};
    p.kopie.setText(u"1"_qs);
    p.numerator.setText(u"57"_qs);
    p.rozszerzenie.setText(zeszly);
    writeRecordFile(path("Admini/rachunek.dat"), p);
    putFile(path("w.csv"), "Nabywca;Usługa;Ilość;Cena\nAnna;Lekcja;1;50\nJan;Lekcja;2;40\n");

    const Wynik w = run({"wystaw", path("w.csv")});
    ASSERT_EQ(w.status, 0) << w;
    EXPECT_EQ(w.out.count(u"Rozpoczął się rok "_qs + rok + u": numeracja rachunków od nowa, z rozszerzeniem "_qs + rok
                          + u'.'),
              1)
        << w;
    EXPECT_TRUE(w.out.contains(u"rachunek nr 1/"_qs + rok + u", Anna")) << w;
    EXPECT_TRUE(w.out.contains(u"rachunek nr 2/"_qs + rok + u", Jan")) << w;
    const Wynik again = run({"wystaw", path("w.csv")});
    EXPECT_FALSE(again.out.contains(u"Rozpoczął się rok"_qs)) << again;
    EXPECT_TRUE(again.out.contains(u"rachunek nr 3/"_qs + rok + u", Anna")) << again;
}

// Another station's write landed late over the bills this one issued:
// `sprawdz` names them with the remedy, `--napraw` puts them back and says
// that their numbers are now used twice, which `sprawdz` then names.
TEST_F(NumeracjaTest, SprawdzNamesBillsALateWriteTookAndNaprawPutsThemBack)
{
    putFile(path("w.csv"), "Nabywca;Usługa;Ilość;Cena\nAnna;Lekcja;1;50\nJan;Lekcja;2;40\n");
    ASSERT_EQ(run({"wystaw", path("w.csv")}).status, 0);
    const QString rok = QString::number(QDate::currentDate().year());
    QByteArray bytes = fileBytes(path("Uslugi/dokumenty_r.dat"));
    const QByteArray late = bytesOf(bill(u"1"_qs, rok, u"Obcy"_qs)) + bytesOf(bill(u"2"_qs, rok, u"Obcy"_qs));
    bytes.replace(sizeof(TDokument), late.size(), late);
    putFile(path("Uslugi/dokumenty_r.dat"), bytes);

    const Wynik w = run({"sprawdz"});
    EXPECT_EQ(w.status, 1) << w;
    EXPECT_TRUE(w.out.contains(u"dokumenty_r.dat: rachunek nr 1/"_qs + rok + u" (Anna), zapisany na tym stanowisku "))
        << w;
    EXPECT_TRUE(w.out.contains(u"rachunek nr 2/"_qs + rok + u" (Jan)")) << w;
    EXPECT_EQ(w.out.count(u"zniknął z rejestru: nadpisał go spóźniony zapis innego stanowiska – przywróć go: "
                          u"rachunki sprawdz --napraw"_qs),
              2)
        << w;

    const Wynik n = run({"sprawdz", "--napraw"});
    EXPECT_TRUE(n.err.startsWith(u"uwaga: 2 rachunki zapisane na tym stanowisku zniknęły z rejestru dokumentów"_qs))
        << n;
    EXPECT_TRUE(n.err.contains(u"inny rachunek: 1/"_qs + rok + u", 2/" + rok)) << n;
    EXPECT_FALSE(n.out.contains(u"zniknął"_qs)) << n;
    EXPECT_TRUE(n.out.contains(u"numer 1/"_qs + rok + u" jest w rejestrze 2 razy (pozycje 2, 4)")) << n;
    EXPECT_EQ(fileBytes(path("Uslugi/dokumenty_r.dat")).size(), 5 * qsizetype(sizeof(TDokument)));
}

// Parameters longer than their record: a change would cut the rest off, so
// it is refused, and `sprawdz` names the file.
TEST_F(NumeracjaTest, ParametersLongerThanTheirRecordAreNotCutBack)
{
    QByteArray bytes = fileBytes(path("Admini/rachunek.dat"));
    bytes += QByteArray(28, 'x');
    putFile(path("Admini/rachunek.dat"), bytes);
    const Wynik w = run({"parametry", "--kopie", "2"});
    EXPECT_NE(w.status, 0) << w;
    EXPECT_TRUE(w.err.contains(u"ma 300 bajtów, a powinien mieć 272. Nic nie zapisano"_qs)) << w;
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), bytes);
    EXPECT_TRUE(run({"sprawdz"}).out.contains(u"rachunek.dat: plik za długi: 300 bajtów, a rekord ma 272"_qs));
}
