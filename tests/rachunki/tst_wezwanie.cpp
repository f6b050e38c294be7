// "wezwanie": a reminder to pay to one buyer, with the bills past their
// term, what is left of each, the sum and the seller's account, in a PDF.

#include "data/rejestr.h"
#include "tests/helpers/rachunek_testowy.h"
#include "tests/rachunki/narzedzie_test.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the command-line program on a small register on disk and checks the reminder it writes,
// refuses or hands to the mail program. The bills built here are stored by the fixture, which then
// records two payments through the program itself; the tests run wezwanie on that state and read
// the PDF back as text. Terms are fixed dates, so a test that expects a reminder passes --na-dzien
// to keep the days late the same whenever it runs.
TDokument rachunek(const QString &numer, const QString &nabywca, const QString &kwota, const QString &termin)
{
    TDokument d = rachunekJednejUslugi(numer, u"2026"_s, u"2026-11-02"_s, nabywca, kwota, u"Przelew"_s, termin);
    d.odbiorca2.setText(u"ul. Polna 3"_s);
    return d;
}

} // namespace

class Wezwanie : public NarzedzieTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(narzedzie({"zaloz", root()}).status, 0);
        ASSERT_EQ(run({"firma", "--sprzedawca1", "Zakład Anna Nowak", "--bank", "Bank Polski", "--konto",
                       "12 3456 7890 1234 5678 9012 3456"})
                      .status,
                  0);
        // The start-of-pad record takes position 1, so bills 1/2026 to 4/2026 stand at positions 2
        // to 5; the payments below go by position, not by number.
        putFile(path("Uslugi/dokumenty_r.dat"),
                bytesOf(startOfPadRecord(QDate(2026, 1, 2)))
                    + bytesOf(rachunek(u"1"_s, u"Jan Kowalski"_s, u"100.00"_s, u"2026-11-16"_s))
                    + bytesOf(rachunek(u"2"_s, u"Jan Kowalski"_s, u"250.00"_s, u"2026-12-20"_s))
                    + bytesOf(rachunek(u"3"_s, u"Jan Kowalski"_s, u"40.00"_s, u"2026-11-10"_s))
                    + bytesOf(rachunek(u"4"_s, u"Janina Kowalska"_s, u"70.00"_s, u"2026-11-10"_s)));
        // Position 2 is bill 1/2026: 100.00 less 30 leaves 70.00. Position 4 is bill 3/2026;
        // without --kwota its whole 40.00 is paid, so it is past its term but owes nothing.
        ASSERT_EQ(run({"zaplata", "2", "--kwota", "30"}).status, 0);
        ASSERT_EQ(run({"zaplata", "4"}).status, 0);
    }
};

TEST_F(Wezwanie, TheBuyersBillsPastTheirTermWithWhatIsLeftAndTheAccount)
{
    const QString pdf = path("wezwanie.pdf");
    const Wynik w = run({"wezwanie", "--klient", "jan kowalski", "--na-dzien", "2026-12-18", "--pdf", pdf});
    ASSERT_EQ(w.status, 0) << w;
    EXPECT_TRUE(w.out.contains(u"razem 70.00 zł) dla Jan Kowalski"_s)) << w;
    // simplified() turns the column gaps that -layout keeps into single spaces, so a whole table
    // row can be matched as one string.
    const QString tekst = outputOf(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).simplified();
    // The row ends with the amount, what is paid, what is left and the days late: 100.00 - 30.00 =
    // 70.00, and 16.11 to 18.12 is 14 + 18 = 32 days.
    for (const QString &jest : {u"WEZWANIE DO ZAPŁATY"_s, u"Zakład Anna Nowak"_s, u"Jan Kowalski"_s, u"ul. Polna 3"_s,
                                u"1/2026 02.11.2026 16.11.2026 100.00 30.00 70.00 32"_s, u"Razem do zapłaty: 70.00 zł"_s,
                                u"12 3456 7890 1234 5678 9012 3456"_s, u"w Bank Polski"_s})
        EXPECT_TRUE(tekst.contains(jest)) << jest.toStdString() << "\n" << tekst.toStdString();
    for (const QString &brak : {u"2/2026"_s, u"3/2026"_s, u"Janina"_s})
        EXPECT_FALSE(tekst.contains(brak)) << brak.toStdString() << " (not late, paid, another buyer)";
}

TEST_F(Wezwanie, NoReminderWithoutOneBuyerLate)
{
    // "kowalsk" fits both Jan Kowalski and Janina Kowalska. On 2026-11-16 bill 1/2026 is on the
    // last day of its term, which is not late yet, and bill 3/2026, due on the 10th, is paid.
    // "Jan" fits two buyers as well, but the malformed date is what gets reported.
    const struct
    {
        QStringList argumenty;
        QString blad;
    } przypadki[] = {
        {{"wezwanie", "--klient", "kowalsk", "--pdf", "w.pdf"}, u"pasuje do kilku nabywców"_s},
        {{"wezwanie", "--klient", "Jan Kowalski", "--na-dzien", "2026-11-16", "--pdf", "w.pdf"},
         u"nie ma rachunków po terminie zapłaty na dzień 2026-11-16"_s},
        {{"wezwanie", "--klient", "Jan", "--na-dzien", "16.11.2026", "--pdf", "w.pdf"}, u"Datę podaje się jako"_s},
        {{"wezwanie", "--pdf", "w.pdf"}, u"Użycie: rachunki wezwanie"_s},
    };
    for (const auto &c : przypadki) {
        const Wynik w = run(c.argumenty);
        EXPECT_EQ(w.status, 1) << w;
        EXPECT_TRUE(w.err.contains(c.blad)) << w;
    }
    EXPECT_FALSE(QFileInfo::exists(path("w.pdf")));
}

// Sent like a bill: the reminder's PDF attached to a new message of the
// desktop's mail program (a recording stand-in for xdg-email).
TEST_F(Wezwanie, TheReminderIsOpenedInTheMailProgram)
{
    const HomeAt dom(path("dom"));
    const StandInMail poczta;
    const Wynik w = run({"wezwanie", "--klient", "Jan Kowalski", "--na-dzien", "2026-12-18", "--wyslij", "--do",
                         "jan@example.pl"});
    ASSERT_EQ(w.status, 0) << w;
    const QStringList wywolanie = poczta.call();
    ASSERT_EQ(wywolanie.size(), 5) << wywolanie.join(u'|').toStdString();
    // Without --pdf the program picks the folder and the name itself: the buyer with underscores
    // for spaces, then the day from --na-dzien.
    EXPECT_EQ(wywolanie[1], path("dom/Documents/Rachunki do wysłania/Wezwanie_Jan_Kowalski_2026-12-18.pdf"));
    EXPECT_EQ(wywolanie[3], u"Wezwanie do zapłaty"_s);
    EXPECT_EQ(wywolanie[4], u"jan@example.pl"_s);
    EXPECT_TRUE(outputOf(u"pdftotext"_s, {wywolanie[1], u"-"_s}).contains(u"Razem do zapłaty: 70.00 zł"_s));
    EXPECT_EQ(run({"wezwanie", "--klient", "Jan Kowalski", "--pdf", "w.pdf", "--wyslij"}).status, 1) << "one or the other";
}
