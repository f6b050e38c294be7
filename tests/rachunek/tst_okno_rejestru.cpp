// The register window: every bill shown at once, then what the filters and
// the order chose with their sums; a payment, a duplicate, a reminder, the
// same bill again and a bill opened in the bill window, each on the bill the
// row showed and on no other.

#include "data/zaplaty.h"
#include "rachunek/okno/okno_rejestru.h"
#include "tests/gui/keyboard_test.h"
#include "tests/rachunek/okno_test.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes a bill of one service in the 2009 series. The second buyer line and the unit are filled in
// on top of the shared helper so that the test of issuing the same bill again can see them carried
// over to the new one.
TDokument rachunek(const QString &numer, const QString &wystawiony, const QString &nabywca, const QString &kwota,
                   const QString &forma, const QString &termin)
{
    TDokument d = rachunekJednejUslugi(numer, u"2009"_s, wystawiony, nabywca, kwota, forma, termin);
    d.odbiorca2.setText(u"ul. Polna 1"_s);
    d.tabela[kolumna::jm][0].setText(u"godz."_s);
    return d;
}

} // namespace

// Gives each test its own register, payments and number counter, and a register window over them.
// A test scripts the answers in dialogs beforehand, calls a command, and then reads dialogs.said,
// the model or the files. After anything that starts a scan it has to call przeliczone before
// looking at the rows, since these are worked out asynchronously.
class OknoRejestruTest : public RachTest
{
protected:
    // The bill window's day is 2009-03-07: 1/2009 is 21 days late with 40 zł
    // of 100 paid, 2/2009 was paid in cash, 3/2009 is due later.
    void SetUp() override
    {
        RachTest::SetUp();
        // The pad's opening record comes first and is not shown as a row, so row r stands for the
        // record at index r + 1. Three bills therefore make four records, the count the tests
        // below start from.
        writeRegister({startOfPadRecord(QDate(2009, 1, 2)),
                       rachunek(u"1"_s, u"2009-02-01"_s, u"Anna Nowak"_s, u"100.00"_s, u"Przelew"_s, u"2009-02-14"_s),
                       rachunek(u"2"_s, u"2009-02-20"_s, u"Jan Kowalski"_s, u"80.00"_s, u"Gotówka"_s, QString()),
                       rachunek(u"3"_s, u"2009-03-02"_s, u"Anna Nowak"_s, u"301.50"_s, u"Przelew"_s, u"2009-03-16"_s)});
        Zaplata z;
        // A payment refers to its bill by these texts, not by a position in the register, so they
        // have to match the fields of 1/2009 exactly for the 40 zł to be counted.
        z.rachunek = {u"F"_s, u"1"_s, u"2009"_s, u"2009-02-01"_s};
        z.data = QDate(2009, 2, 10);
        // The amount is in hundredths: 4000 is shown as 40,00.
        z.grosze = 4000;
        zaplaty::dopisz(rejestr(), z);
        // The counter holds the last number given, 3, so the next bill issued becomes 4/2009.
        TRachunekParam p{};
        p.numerator.setText(u"3"_s);
        p.rozszerzenie.setText(u"2009"_s);
        writeRecordFile(path(u"Admini/rachunek.dat"_s), p);
    }
    QString rejestr() const { return path(u"Uslugi/dokumenty_r.dat"_s); }

    // Returns only after the first scan has finished, so the rows can be read at once. The fixture
    // keeps the window; calling this again replaces it and leaves the earlier reference dangling.
    // Without a function given, the window gets an empty one for opening bills.
    OknoRejestru &otworz(std::function<void(qint64, const TDokument &)> otworzRachunek = {})
    {
        rejestrOkno = std::make_unique<OknoRejestru>(dialogs,
                                                     OknoRejestru::Uruchomienie{dzien, root(), std::move(otworzRachunek)});
        przeliczone(*rejestrOkno);
        return *rejestrOkno;
    }
    // Waits for the scan under way, or one a typing pause begins.
    static void przeliczone(OknoRejestru &o)
    {
        // The spy sees only signals emitted after it is made, so this must be called right after
        // the action, before the event loop runs again. Called with no scan coming, it waits out
        // the 20 seconds and fails. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        QSignalSpy gotowe(&o, &OknoRejestru::przeliczono);
        ASSERT_TRUE(gotowe.wait(20000));
        // The signal must mark the end of the work: were another scan still running, the rows read
        // next could change under the test.
        ASSERT_FALSE(o.liczy());
    }
    static QTableView *tabela(OknoRejestru &o) { return o.findChild<QTableView *>(u"tabela"_s); }
    // Each row's number, as shown.
    static QStringList numery(OknoRejestru &o)
    {
        QStringList n;
        for (int r = 0; r < o.model().rowCount(); ++r)
            n << o.model().index(r, int(KolumnaRejestru::Numer)).data().toString();
        return n;
    }
    static QStringList wiersz(OknoRejestru &o, int r)
    {
        QStringList t;
        for (int k = 0; k < liczbaKolumnRejestru; ++k)
            t << o.model().index(r, k).data().toString();
        return t;
    }
    // Sets the current index as a user's choice would; the commands act on that row. Rows are
    // counted in the order shown, so r depends on the filters and sorting in force.
    static void wybierz(OknoRejestru &o, int r) { tabela(o)->setCurrentIndex(o.model().index(r, 0)); }
    static QString podsumowanie(OknoRejestru &o) { return o.findChild<QLabel *>(u"podsumowanie"_s)->text(); }

    // Being a member of the derived class, it is destroyed before the members of the base fixture,
    // so the window goes before the things it was given from there.
    std::unique_ptr<OknoRejestru> rejestrOkno;
};

TEST_F(OknoRejestruTest, FiltersAndOrderChooseTheRowsAndTheSumsAreOfWhatIsShown)
{
    OknoRejestru &o = otworz();
    EXPECT_EQ(numery(o), (QStringList{u"1/2009"_s, u"2/2009"_s, u"3/2009"_s}));
    // The days late run from the term to the window's day: 14 February to 7 March 2009 is 14 + 7 =
    // 21.
    EXPECT_EQ(wiersz(o, 0), (QStringList{u"1/2009"_s, u"Rachunek"_s, u"2009-02-01"_s, u"Anna Nowak"_s, u"100,00"_s,
                                         u"2009-02-14"_s, u"40,00"_s, u"21"_s}));
    EXPECT_EQ(wiersz(o, 1)[int(KolumnaRejestru::Zaplacono)], u"80,00"_s);
    // The newest bill is chosen, as the last page of a register shows it.
    EXPECT_EQ(tabela(o)->currentIndex().row(), 2);
    // Gross is 100 + 80 + 301.50 = 481.50. Paid is 40 from the payments file plus the 80 of the
    // cash bill, which needs no payment record, so 361.50 is left.
    EXPECT_EQ(podsumowanie(o), u"Pokazano 3 rachunki · brutto 481,50 zł · zapłacono 120,00 zł · pozostało do zapłaty "
                               u"361,50 zł"_s);

    o.findChild<QCheckBox *>(u"niezaplacone"_s)->setChecked(true);
    przeliczone(o);
    EXPECT_EQ(numery(o), (QStringList{u"1/2009"_s, u"3/2009"_s}));
    // The bill chosen stays chosen.
    EXPECT_EQ(tabela(o)->currentIndex().row(), 1);

    // The text matches inside the name and regardless of case, so it finds Jan Kowalski. His only
    // bill is paid, and both filters must hold together, which leaves no row.
    o.findChild<QLineEdit *>(u"klient"_s)->setText(u"kowal"_s);
    przeliczone(o);
    EXPECT_TRUE(numery(o).isEmpty());
    EXPECT_EQ(podsumowanie(o), u"Pokazano 0 rachunków · brutto 0,00 zł · zapłacono 0,00 zł · pozostało do zapłaty "
                               u"0,00 zł"_s);

    // Each change is waited for separately, so that every wait belongs to its own scan and the
    // next filter starts from finished rows.
    o.findChild<QCheckBox *>(u"niezaplacone"_s)->setChecked(false);
    przeliczone(o);
    o.findChild<QLineEdit *>(u"klient"_s)->clear();
    przeliczone(o);
    // A click on a column orders by it, a second one the other way round.
    QHeaderView *naglowek = tabela(o)->horizontalHeader();
    // The header's signal is emitted directly in place of a mouse click. The amounts must be
    // ordered as numbers, 80, 100, 301.50; ordered as texts, "100,00" would come before "80,00".
    Q_EMIT naglowek->sectionClicked(int(KolumnaRejestru::Brutto));
    przeliczone(o);
    EXPECT_EQ(numery(o), (QStringList{u"2/2009"_s, u"1/2009"_s, u"3/2009"_s}));
    Q_EMIT naglowek->sectionClicked(int(KolumnaRejestru::Brutto));
    przeliczone(o);
    EXPECT_EQ(numery(o), (QStringList{u"3/2009"_s, u"1/2009"_s, u"2/2009"_s}));
    EXPECT_EQ(naglowek->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(OknoRejestruTest, APaymentIsRecordedForTheBillChosenAndShownAtOnce)
{
    OknoRejestru &o = otworz();
    wybierz(o, 0);
    // The whole file is kept as bytes, so even a rewrite that left the payments equal but stored
    // differently would show.
    const QByteArray przed = fileBytes(zaplaty::plik(rejestr()));

    // Cancelled, or an amount that is no amount: nothing is written.
    o.zaplataClick();
    // The amount offered is what remains on the bill, 100 - 40 = 60, and the date offered is the
    // window's day, not that of the computer.
    EXPECT_EQ(dialogs.presetAmount, u"60,00"_s);
    EXPECT_EQ(dialogs.presetDate, dzien);
    dialogs.payments = {{QDate(2009, 3, 5), u"sześćdziesiąt"_s}};
    o.zaplataClick();
    EXPECT_TRUE(dialogs.said.last().startsWith(u"Informacja: Kwota to liczba większa od zera"_s)) << dialogs.said.last().toStdString();
    EXPECT_EQ(fileBytes(zaplaty::plik(rejestr())), przed);

    dialogs.payments = {{QDate(2009, 3, 5), u"60,00"_s}};
    // This payment completes the bill, 40 + 60 = 100. The row is still listed because the unpaid
    // filter is off, and its days late become empty although the term has passed.
    o.zaplataClick();
    przeliczone(o);
    EXPECT_EQ(dialogs.said.last(), u"Informacja: Zapisano zapłatę 60.00 zł za rachunek nr 1/2009 z 2009-02-01 (dnia "
                                   u"2009-03-05). Zapłacono 100.00 zł z 100.00 zł; rachunek jest zapłacony."_s);
    EXPECT_EQ(tabela(o)->currentIndex().row(), 0);
    EXPECT_EQ(wiersz(o, 0)[int(KolumnaRejestru::Zaplacono)], u"100,00"_s);
    EXPECT_EQ(wiersz(o, 0)[int(KolumnaRejestru::DniPoTerminie)], QString());

    // A bill paid in cash takes no payment: said before anything is asked.
    wybierz(o, 1);
    // Cleared so that the whole list can be compared: the refusal has to be the only thing said,
    // with no question before it.
    dialogs.said.clear();
    o.zaplataClick();
    EXPECT_EQ(dialogs.said, QStringList{u"Informacja: Rachunek nr 2/2009 jest płatny gotówką i liczy się jako zapłacony "
                                        u"w dniu wystawienia."_s});
}

TEST_F(OknoRejestruTest, ACommandOnARowAnotherWorkstationMovedActsOnNothingAndRefreshes)
{
    OknoRejestru &o = otworz();
    const QByteArray zaplatyPrzed = fileBytes(zaplaty::plik(rejestr()));
    // A valid payment and a yes are ready, so either command could go through if it got that far.
    // Unchanged files then show that it stopped at the check of the row, not for want of an
    // answer.
    dialogs.payments = {{dzien, u"10"_s}};
    dialogs.answers = {true};
    // Both commands face the same situation: the first round removes 1/2009, the second 2/2009,
    // which the refresh has meanwhile moved to row 0.
    for (const auto &polecenie : {&OknoRejestru::zaplataClick, &OknoRejestru::podobnyClick}) {
        wybierz(o, 0);
        // The first row's bill deleted elsewhere: its place holds the next one.
        QList<TDokument> zostaly = registerRecords();
        // Index 1 is the first bill, as index 0 holds the pad's opening record. The window isn't
        // told of the change and still shows the old row.
        zostaly.removeAt(1);
        writeRegister(zostaly);
        dialogs.said.clear();
        (o.*polecenie)();
        EXPECT_EQ(dialogs.said, QStringList{u"Informacja: Rejestr zmieniono na innym stanowisku: lista zostanie "
                                            u"odświeżona. Wybierz rachunek ponownie."_s});
        // The command itself starts this scan. Without the wait, the next round would choose a row
        // from the outdated list.
        przeliczone(o);
    }
    EXPECT_EQ(fileBytes(zaplaty::plik(rejestr())), zaplatyPrzed);
    // What is left is the opening record and 3/2009: the two removals took two of the four
    // records, and the command for a similar bill added none.
    EXPECT_EQ(registerRecords().size(), 2);
    EXPECT_EQ(numery(o), QStringList{u"3/2009"_s});
}

TEST_F(OknoRejestruTest, TheSameBillAgainIsIssuedWithTheNextNumberTodayAndChosen)
{
    OknoRejestru &o = otworz();
    wybierz(o, 0);
    // A refusal must leave the register at its four records. The question already names the bill
    // to copy, the buyer and the new date.
    dialogs.answers = {false};
    o.podobnyClick();
    EXPECT_EQ(dialogs.said.last(), u"Pytanie: Wystawić nowy rachunek jak nr 1/2009 dla Anna Nowak, z datą 2009-03-07?"_s);
    EXPECT_EQ(registerRecords().size(), 4);

    dialogs.answers = {true};
    o.podobnyClick();
    przeliczone(o);
    // Stops the test if no bill was added, since last() would otherwise be an old bill and the
    // checks below would mislead.
    ASSERT_EQ(registerRecords().size(), 5);
    const TDokument nowy = registerRecords().last();
    EXPECT_EQ(nowy.numerator.text(), u"4"_s);
    EXPECT_EQ(nowy.data_wystawienia.text(), u"2009-03-07"_s);
    EXPECT_EQ(nowy.termin_zaplaty.text(), u"2009-03-20"_s); // 13 days later, as the bill's term was
    EXPECT_EQ(nowy.odbiorca2.text(), u"ul. Polna 1"_s);
    EXPECT_EQ(nowy.tabela[kolumna::nazwa][0].text(), u"Lekcja"_s);
    EXPECT_EQ(nowy.tabela[kolumna::jm][0].text(), u"godz."_s);
    EXPECT_EQ(nowy.tabela[kolumna::razem][0].text().toDouble(), 100.0);
    EXPECT_EQ(dialogs.said.last(), u"Informacja: Wystawiono rachunek nr 4/2009."_s);
    // The new bill is the fourth row and becomes the chosen one, so a command given next acts on
    // it and not on the bill it was copied from.
    EXPECT_EQ(numery(o).last(), u"4/2009"_s);
    EXPECT_EQ(tabela(o)->currentIndex().row(), 3);
}

TEST_F(OknoRejestruTest, TheDuplicateAndTheReminderArePrintedForTheRowsBillAndBuyer)
{
    OknoRejestru &o = otworz();
    wybierz(o, 2);
    // The print goes to the file named here, and pdftotext turns it back into text: "-layout"
    // keeps the arrangement of the page and "-" sends the result to standard output. The test
    // needs that program installed.
    dialogs.pdf = path("duplikat.pdf");
    o.duplikatClick();
    const QString duplikat = outputOf("pdftotext", {"-layout", dialogs.pdf, "-"});
    EXPECT_TRUE(duplikat.contains(u"DUPLIKAT"_s)) << duplikat.toStdString();
    EXPECT_TRUE(duplikat.contains(u"Data wystawienia duplikatu: 2009-03-07"_s)) << duplikat.toStdString();
    EXPECT_TRUE(duplikat.contains(u"3/2009"_s)) << duplikat.toStdString();

    // Anna Nowak's bills past their term: 1/2009 alone, 60 zł left.
    dialogs.pdf = path("wezwanie.pdf");
    // Row 2, bill 3/2009, is still chosen, yet the reminder is about its buyer: it lists 1/2009
    // and leaves out the chosen bill itself, whose term of 16 March is still ahead on 7 March.
    o.drukujWezwanie();
    const QString wezwanie = outputOf("pdftotext", {"-layout", dialogs.pdf, "-"});
    EXPECT_TRUE(wezwanie.contains(u"Wezwanie do zapłaty"_s, Qt::CaseInsensitive)) << wezwanie.toStdString();
    EXPECT_TRUE(wezwanie.contains(u"1/2009"_s)) << wezwanie.toStdString();
    EXPECT_FALSE(wezwanie.contains(u"3/2009"_s)) << wezwanie.toStdString();

    // Jan Kowalski paid in cash: nothing to remind of, nothing printed.
    wybierz(o, 1);
    // A file name not used before, so that its absence afterwards proves nothing was printed.
    dialogs.pdf = path("nic.pdf");
    o.drukujWezwanie();
    EXPECT_FALSE(QFile::exists(path("nic.pdf")));
    EXPECT_TRUE(dialogs.said.last().contains(u"nie ma rachunków po terminie"_s)) << dialogs.said.last().toStdString();
}

TEST_F(OknoRejestruTest, ABillOpensInTheBillWindowWhichAsksBeforeLeavingAnUnsavedOne)
{
    // Here the bill window opens the register itself, so the window under test is found among its
    // children and rejestrOkno stays empty. This covers the link between the two windows that the
    // other tests replace or leave out.
    Tfaktura_f &f = start();
    f.rejestrRachunkow();
    auto *o = f.findChild<OknoRejestru *>();
    ASSERT_NE(o, nullptr);
    przeliczone(*o);
    wybierz(*o, 0);
    o->otworzClick();
    EXPECT_EQ(text("numerator"), u"1"_s);
    EXPECT_EQ(text("odbiorca1"), u"Anna Nowak"_s);

    f.SpeedButton6Click(); // "Nowy rachunek"
    // Typing a buyer into the new bill makes it unsaved work. Opening the first bill above raised
    // no such need, as nothing had been entered.
    w<QLineEdit>("odbiorca1")->setText(u"Ktoś nowy"_s);
    dialogs.answers = {false};
    wybierz(*o, 2);
    o->otworzClick();
    EXPECT_EQ(dialogs.said.last(),
              u"Pytanie: Rachunek w oknie nie został zapisany. Porzucić go i pokazać rachunek nr 3/2009?"_s);
    EXPECT_EQ(text("odbiorca1"), u"Ktoś nowy"_s);
    // Row 2 is still chosen after the refusal, so the same command asks again; the yes now gives
    // up the typed bill and shows 3/2009.
    dialogs.answers = {true};
    o->otworzClick();
    EXPECT_EQ(text("numerator"), u"3"_s);
    EXPECT_EQ(text("odbiorca1"), u"Anna Nowak"_s);
}

TEST_F(OknoRejestruTest, TheKeyboardReachesEveryCommand)
{
    std::vector<qint64> otwarte;
    // The function given stands in for the bill window and only notes the position it is called
    // with, so the test can tell which bill was opened and how many times.
    OknoRejestru &o = otworz([&](qint64 pozycja, const TDokument &) { otwarte.push_back(pozycja); });
    // Key presses and focus need an active window, so nothing below would mean anything if this
    // failed.
    ASSERT_TRUE(activate(&o));
    tabela(o)->setFocus();
    // The period's dates are on the way once the period is on.
    EXPECT_EQ(tabOrder(12), (QStringList{u"otworz"_s, u"zaplata"_s, u"wezwanie"_s, u"duplikat"_s, u"podobny"_s,
                                         u"odswiez"_s, u"zamknij"_s, u"okres"_s, u"klient"_s, u"rodzaj"_s,
                                         u"niezaplacone"_s, u"tabela"_s}));
    o.findChild<QCheckBox *>(u"okres"_s)->setChecked(true);
    przeliczone(o);
    o.findChild<QCheckBox *>(u"okres"_s)->setFocus();
    // Tab goes through a date's year, month and day first.
    QStringList droga = tabOrder(7);
    droga.removeDuplicates();
    EXPECT_EQ(droga, (QStringList{u"od"_s, u"doDnia"_s, u"klient"_s}));
    o.findChild<QCheckBox *>(u"okres"_s)->setChecked(false);
    przeliczone(o);
    tabela(o)->setFocus();

    // Enter opens the bill chosen; Up chooses the one before.
    QTest::keyClick(tabela(o), Qt::Key_Up);
    // The last row was chosen at opening, so Up leads to 2/2009. Its position is 3 because
    // positions count from 1 and include the pad's opening record.
    QTest::keyClick(tabela(o), Qt::Key_Return);
    EXPECT_EQ(otwarte, std::vector<qint64>{3});

    // Alt+N goes to the buyer's text; what is typed there filters.
    QTest::keyClick(&o, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"klient"_s);
    // Five keys but a single wait: the scan begins after a pause in typing, not at each letter.
    QTest::keyClicks(QApplication::focusWidget(), u"kowal"_s);
    przeliczone(o);
    EXPECT_EQ(numery(o), QStringList{u"2/2009"_s});

    // F5 reads the register again: a bill stored elsewhere shows.
    QList<TDokument> rekordy = registerRecords();
    // The added bill is for the same buyer, so it passes the "kowal" filter, which has to stay in
    // force through the refresh.
    rekordy << rachunek(u"4"_s, u"2009-03-06"_s, u"Jan Kowalski"_s, u"10.00"_s, u"Przelew"_s, u"2009-03-20"_s);
    writeRegister(rekordy);
    QTest::keyClick(&o, Qt::Key_F5);
    przeliczone(o);
    EXPECT_EQ(numery(o), (QStringList{u"2/2009"_s, u"4/2009"_s}));

    QTest::keyClick(&o, Qt::Key_Escape);
    EXPECT_FALSE(o.isVisible());
}
