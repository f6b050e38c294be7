/*
 * Checks the monthly totals of stored bills, first as Wylicz computes them from the register file,
 * then as the summary panel shows them and saves a month's bills to PDF. The tests share one
 * register, written in SetUp, whose bills differ in year, month, client and kind so that each rule
 * of choosing shows in a sum. In the window the order is SpeedButton17 to open the panel, then the
 * year and client boxes, then SpeedButton19 to compute.
 */
#include "data/listy.h"
#include "rachunek/core/podliczenie.h"
#include "tests/rachunek/okno_test.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>

namespace {

// Makes a bill with a chosen date and total. razem and razemK go to the same cell of tabela and
// tabela_k; for kind K the difference counts, so 100.00 and 80.00 give -20.00, while an F bill
// counts razem itself.
TDokument dated(const char *data, const char *odbiorca, const char *rodzaj, const char *razem, const char *razemK = "")
{
    TDokument d = bill(QStringLiteral("1"), QStringLiteral("2010"), QString::fromUtf8(odbiorca), rodzaj);
    d.data_wystawienia.setText(QString::fromLatin1(data));
    d.tabela[5][0].setText(QString::fromLatin1(razem));
    d.tabela_k[5][0].setText(QString::fromLatin1(razemK));
    return d;
}

} // namespace

class PodliczenieTest : public RachTest
{
protected:
    void SetUp() override
    {
        RachTest::SetUp();
        // The bill dated in month 13 carries 7000.00, an amount large enough to stand out if it
        // slipped into a sum. The bill of 2011 shares its month and client with one of 2010, so
        // only the year keeps them apart.
        writeRegister({startOfPadRecord(dzien), dated("2010-03-05", "Pracownia Igiełka", "F", "   100.00"),
                       dated("2010-04-02", "Pracownia Igiełka", "K", "   100.00", "    80.00"),
                       dated("2010-10-20", "Jan Kowalski", "F", "    50.00"),
                       dated("2010-13-20", "Jan Kowalski", "F", "  7000.00"),
                       dated("2011-10-20", "Jan Kowalski", "F", "    70.00")});
    }
};

TEST_F(PodliczenieTest, MonthsByYearAndClient)
{
    const QString rejestr = path("Uslugi/dokumenty_r.dat");
    // The year is looked for anywhere in the date, so "-10-" picks October of both years: 50 + 70
    // = 120. An empty year or client chooses nothing, although an empty text is contained in every
    // text.
    const struct
    {
        const char *rok, *klient;
        double marzec, kwiecien, pazdziernik;
        bool wybrano;
    } cases[] = {
        {"2010", "Dowolny", 100, -20, 50, true},
        {"2010", "Igiełka", 100, -20, 0, true}, // inside a longer word
        {"2010", "igiełka", 0, 0, 0, false}, // letter case counts
        {"2010", "", 0, 0, 0, false},
        {"2009", "Dowolny", 0, 0, 0, false},
        {"", "Dowolny", 0, 0, 0, false},
        {"-10-", "Dowolny", 0, 0, 120, true},
    };
    for (const auto &c : cases) {
        const Podliczenie p = Wylicz(rejestr, QString::fromUtf8(c.rok), QString::fromUtf8(c.klient));
        SCOPED_TRACE(std::string(c.rok) + " / " + c.klient);
        // Months are counted from 0, so March is at index 2 and October at 9.
        EXPECT_DOUBLE_EQ(p.miesiace[2], c.marzec);
        EXPECT_DOUBLE_EQ(p.miesiace[3], c.kwiecien);
        EXPECT_DOUBLE_EQ(p.miesiace[9], c.pazdziernik);
        EXPECT_EQ(p.wybrano, c.wybrano);
        // Adding up all the months shows that nothing landed in one not checked by name: for 2010
        // and "Dowolny" the sum must be 100 - 20 + 50 = 130.
        double total = 0;
        for (double m : p.miesiace)
            total += m;
        EXPECT_DOUBLE_EQ(total, c.marzec + c.kwiecien + c.pazdziernik) << "month 13 counts nowhere";
    }
    // A month padded with a space is read, reading stops at the first character that is not a
    // digit, and a date too short to have a month gives 0.
    EXPECT_EQ(miesiacDaty(QStringLiteral("2010- 7-01")), 7);
    EXPECT_EQ(miesiacDaty(QStringLiteral("2010-1x-01")), 1);
    EXPECT_EQ(miesiacDaty(QStringLiteral("2010")), 0);
}

TEST_F(PodliczenieTest, PanelShowsAmountsBarsAndCaptions)
{
    start();
    okno->SpeedButton17Click();
    EXPECT_TRUE(shown("Panel5"));
    EXPECT_FALSE(enabled("Panel1"));
    EXPECT_EQ(text("klienci"), QStringLiteral("Dowolny"));

    w<QComboBox>("lata")->setEditText(QStringLiteral("2010"));
    okno->SpeedButton19Click();
    // Amounts are padded on the left to 12 characters. The labels run month by month from Label31
    // for March, so October is Label38.
    EXPECT_EQ(text("Label31"), QStringLiteral("      100.00 PLN"));
    EXPECT_EQ(text("Label32"), QStringLiteral("      -20.00 PLN"));
    EXPECT_EQ(text("Label38"), QStringLiteral("       50.00 PLN")) << "October in its own row";
    // Label54 shows the highest month, which is the full length of the bars: October's 50.00
    // against 100.00 fills half.
    EXPECT_EQ(text("Label54"), QStringLiteral("      100.00 PLN = 100%"));
    EXPECT_EQ(text("Label27"), QStringLiteral("Podliczenie dokumentów dla wszystkich klientów"));
    EXPECT_EQ(w<QProgressBar>("ProgressBar3")->maximum(), 100);
    EXPECT_EQ(w<QProgressBar>("ProgressBar3")->value(), 100);
    EXPECT_EQ(w<QProgressBar>("ProgressBar4")->value(), 0) << "a negative month shows an empty bar";
    EXPECT_EQ(w<QProgressBar>("ProgressBar10")->value(), 50);

    w<QComboBox>("klienci")->setEditText(QStringLiteral("Kowalski"));
    okno->SpeedButton19Click();
    EXPECT_EQ(text("Label27"), QStringLiteral("Podliczenie dokumentów dla wybranego klienta"));
    EXPECT_EQ(text("Label60"), QStringLiteral("Kowalski"));

    // A year without bills must clear the amounts and bars left by the previous count.
    w<QComboBox>("lata")->setEditText(QStringLiteral("2015"));
    okno->SpeedButton19Click();
    EXPECT_EQ(text("Label38"), QStringLiteral("        0.00 PLN"));
    EXPECT_EQ(text("Label54"), QStringLiteral("        0.00 PLN = 100%"));
    EXPECT_EQ(text("Label27"), QStringLiteral("Podliczenie dokumentów dla wybranego klienta")) << "kept";
    EXPECT_EQ(w<QProgressBar>("ProgressBar10")->value(), 0);
    // QProgressBar shows a busy indicator when its minimum and maximum are both 0, so the maximum
    // must not follow a highest month of 0.00 down to zero.
    EXPECT_NE(w<QProgressBar>("ProgressBar10")->maximum(), 0) << "never a busy indicator";

    okno->SpeedButton18Click();
    EXPECT_FALSE(shown("Panel5"));
    EXPECT_TRUE(enabled("Panel1"));
}

TEST_F(PodliczenieTest, ClientNamesAreAddedOnEveryPress)
{
    UtworzListeKlientow(path("Uslugi/k.kli"));
    auto k = CzytajListeKlientow(path("Uslugi/k.kli"));
    // Slots 0 and 7 are used with a gap between them, so reading must not stop at the first empty
    // name.
    k->odbiorca1[0].setText(QStringLiteral("Alfa"));
    k->odbiorca1[7].setText(QStringLiteral("Beta"));
    writeRecordFile(path("Uslugi/k.kli"), *k);
    start();
    okno->SpeedButton17Click();
    // One file name for each of the two presses.
    dialogs.files = {path("Uslugi/k.kli"), path("Uslugi/k.kli")};
    okno->SpeedButton24Click();
    okno->SpeedButton24Click();
    auto *klienci = w<QComboBox>("klienci");
    QStringList items;
    for (int i = 0; i < klienci->count(); ++i)
        items << klienci->itemText(i);
    // A second press appends the same names again: duplicates are kept, and "Dowolny" stays first
    // and chosen.
    EXPECT_EQ(items, (QStringList{"Dowolny", "Alfa", "Beta", "Alfa", "Beta"}));
    EXPECT_EQ(klienci->currentText(), QStringLiteral("Dowolny"));
}

// On a month's total: the bills that month totals, in one PDF file.
TEST_F(PodliczenieTest, AMonthsBillsInOnePdfFile)
{
    start();
    okno->SpeedButton17Click();
    w<QComboBox>("lata")->setEditText(QStringLiteral("2010"));
    // The command is an action attached to the label with the month's total.
    const QList<QAction *> marzec = w<QLabel>("Label31")->actions();
    ASSERT_EQ(marzec.size(), 1);
    EXPECT_EQ(marzec[0]->text(), QStringLiteral("Zapisz rachunki z tego miesiąca w pliku PDF…"));

    dialogs.files = {path("marzec.pdf")};
    // SpeedButton19 has not been pressed here, so the bills are chosen by what the boxes hold now,
    // not by an earlier count.
    marzec[0]->trigger();
    EXPECT_TRUE(dialogs.said.value(0).startsWith(QStringLiteral("Zapisz: Plik PDF (*.pdf) w ")))
        << dialogs.said.join(u'|').toStdString();
    EXPECT_EQ(dialogs.said.value(1),
              QStringLiteral("Informacja: Zapisano 1 rachunek w pliku %1.").arg(path("marzec.pdf")));
    // Needs the pdftotext program; "-" makes it write the text to standard output.
    const QString text = outputOf(QStringLiteral("pdftotext"), {path("marzec.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Pracownia Igiełka"))) << text.toStdString();

    // October for one client: his bill alone; a month without bills is said.
    w<QComboBox>("klienci")->setEditText(QStringLiteral("Kowalski"));
    dialogs.said.clear();
    dialogs.files = {path("pazdziernik.pdf")};
    // Kowalski has three bills in the register, but only the one of 2010-10-20 fits both the year
    // and the month, hence one bill in the notice.
    w<QLabel>("Label38")->actions().value(0)->trigger();
    EXPECT_EQ(dialogs.said.value(1),
              QStringLiteral("Informacja: Zapisano 1 rachunek w pliku %1.").arg(path("pazdziernik.pdf")));
    dialogs.said.clear();
    // A name is queued although no file may appear: the notice comes second in the transcript,
    // where a successful save reports too.
    dialogs.files = {path("maj.pdf")};
    w<QLabel>("Label33")->actions().value(0)->trigger();
    EXPECT_EQ(dialogs.said.value(1),
              QStringLiteral("Informacja: W tym miesiącu nie ma rachunków wybranych do podliczenia."));
    EXPECT_FALSE(QFile::exists(path("maj.pdf")));
}
