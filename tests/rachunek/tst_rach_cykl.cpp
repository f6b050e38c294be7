// The bill commands' wiring in the window: what the buttons reach and what
// the window shows afterwards. The life cycle itself is tested without a
// window, in tst_cykl_rachunku.

#include "data/shared_lock.h"
#include "tests/rachunek/okno_test.h"

// The number proposed is 1 as no bill is stored yet. The save then leaves two records in the
// register, and the bill is at index 1, behind the record that opens the pad.
TEST_F(RachTest, SavingANewBillTakesTheWidgetsAndShowsTheStoredBill)
{
    start();
    okno->SpeedButton6Click();
    EXPECT_EQ(text("numerator"), QStringLiteral("1"));
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja nowego rachunku"));
    EXPECT_FALSE(enabled("SpeedButton6"));
    w<QLineEdit>("odbiorca1")->setText(QStringLiteral("Jan Kowalski"));
    w<QComboBox>("forma_zaplaty")->setEditText(QStringLiteral("Przelew"));
    setCell(kolumna::ilosc, 1, QStringLiteral("2"));
    setCell(kolumna::brutto, 1, QStringLiteral("150"));
    // The question is asked inside SpeedButton2Click, so the answer must be set before the click.
    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(dialogs.said, QStringList{"Pytanie: Zapisać nowy rachunek ?"});

    const QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].odbiorca1.text(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(records[1].forma_zaplaty.text(), QStringLiteral("Przelew"));
    // The cell held "2" before the save. The padded "   2.00" shows that the grid was filled again
    // from the bill and did not just keep what was typed.
    EXPECT_EQ(cell(kolumna::ilosc, 1)->text(), QStringLiteral("   2.00"));
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja wczytanego rachunku"));
    EXPECT_TRUE(enabled("SpeedButton6"));
    EXPECT_TRUE(enabled("SpeedButton9"));
    // The state of SpeedButton8 is looked at after a tick of Timer2. The tick is called by hand,
    // so the test does not wait for a real one.
    okno->Timer2Timer();
    EXPECT_TRUE(enabled("SpeedButton8"));
}

// A save that fails while another workstation holds the register: the
// window keeps the unsaved bill, "Usuń rachunek" stays off, and pressing it
// anyway deletes nothing.
class NieudanyZapisTest : public RachTest
{
protected:
    // A member, so it lives from before the test body until the fixture goes and covers the save
    // that meets the held lock.
    const QuickLockTimings timings;

    // The way the bill is begun comes in as a pointer to a window method, so a new bill and a
    // correcting bill go through exactly the same steps and checks.
    void expectFailedSaveKeepsTheWindow(void (Tfaktura_f::*zacznij)())
    {
        // One stored bill has to be in the register, or a deletion that wrongly went through would
        // have nothing to remove and the comparison of bytes at the end would prove little.
        writeRegister(
            {startOfPadRecord(dzien), bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("Zapisany"))});
        start();
        (okno.get()->*zacznij)();
        // Read after the bill is begun and not written out here, because the two callers begin
        // different kinds of bill.
        const QString status = text("Label22");
        w<QLineEdit>("odbiorca2")->setText(QStringLiteral("wpisane"));
        setCell(kolumna::ilosc, 1, QStringLiteral("2"));
        const QByteArray before = fileBytes(path("Uslugi/dokumenty_r.dat"));
        {
            // The lock is held only in this block. It must be gone before SpeedButton8Click below,
            // otherwise the lock itself could keep the file unchanged and the test would not show
            // that the window refuses.
            const SharedLock other(path("Uslugi/dokumenty_r.dat"), QString());
            dialogs.answers = {true};
            okno->SpeedButton2Click();
        }
        EXPECT_EQ(dialogs.said.last(),
                  QStringLiteral("Informacja: Rejestr dokumentów jest zajęty przez inne stanowisko. "
                                 "Nic nie zapisano – spróbuj ponownie za chwilę."));
        EXPECT_EQ(text("Label22"), status);
        EXPECT_EQ(text("odbiorca2"), QStringLiteral("wpisane"));
        // Still the bare "2", not "   2.00" as after a save that went through: the grid was not
        // filled again.
        EXPECT_EQ(cell(kolumna::ilosc, 1)->text(), QStringLiteral("2"));
        EXPECT_FALSE(shown("SpeedButton15")) << "no before/after views for a bill that is not stored";
        okno->Timer2Timer();
        EXPECT_FALSE(enabled("SpeedButton8"));
        // A "yes" is ready in case the window asks, so an unchanged file cannot be put down to a
        // refused question.
        dialogs.answers = {true};
        okno->SpeedButton8Click();
        EXPECT_EQ(fileBytes(path("Uslugi/dokumenty_r.dat")), before);
    }
};

TEST_F(NieudanyZapisTest, NewBill)
{
    expectFailedSaveKeepsTheWindow(&Tfaktura_f::SpeedButton6Click);
}

TEST_F(NieudanyZapisTest, NewCorrectingBill)
{
    expectFailedSaveKeepsTheWindow(&Tfaktura_f::SpeedButton9Click);
}

// A correcting bill carries two tables: tabela is the state before the correction and tabela_k the
// state after it. The window opens on the second, in red; SpeedButton15 turns to the first, in
// navy and locked, and SpeedButton16 goes back.
TEST_F(RachTest, CorrectionViewsColourAndLockTheGrid)
{
    TDokument k = bill(QStringLiteral("4"), QStringLiteral("K/2009"), QStringLiteral("Anna Nowak"), "K");
    k.tabela[0][0].setText(QStringLiteral("przed"));
    k.tabela_k[0][0].setText(QStringLiteral("po"));
    writeRegister({startOfPadRecord(dzien), k});
    start();
    EXPECT_TRUE(shown("SpeedButton15"));
    EXPECT_EQ(cell(kolumna::nazwa, 1)->foreground().color(), QColor(255, 0, 0));

    okno->SpeedButton15Click();
    EXPECT_EQ(cell(kolumna::nazwa, 1)->text(), QStringLiteral("przed"));
    EXPECT_EQ(cell(kolumna::nazwa, 1)->foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(text("Label25"), QStringLiteral("Tabelka rachunku"));
    EXPECT_FALSE(enabled("tabela"));
    // Saving is switched off by the timer's tick, not looked for straight after the click, so the
    // tick has to come before the check.
    okno->Timer2Timer();
    EXPECT_FALSE(enabled("SpeedButton2"));

    okno->SpeedButton16Click();
    EXPECT_EQ(cell(kolumna::nazwa, 1)->text(), QStringLiteral("po"));
    EXPECT_EQ(cell(kolumna::nazwa, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(enabled("tabela"));
}

TEST_F(RachTest, ReturnFromTheBillListShowsTheStoredBillAgain)
{
    writeRegister(
        {startOfPadRecord(dzien), bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("Stary"))});
    start();
    okno->SpeedButton6Click();
    // This text is in the window only. Opening the list and going back must replace it with the
    // buyer of the stored bill.
    w<QLineEdit>("odbiorca1")->setText(QStringLiteral("Nowy, niezapisany"));
    okno->SpeedButton3Click();
    EXPECT_FALSE(enabled("Panel1"));
    okno->SpeedButton10Click();
    EXPECT_TRUE(enabled("Panel1"));
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Stary"));
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja wczytanego rachunku"));
    EXPECT_TRUE(enabled("SpeedButton6"));
}

// A bill this workstation saved, then cut off by another's late write, is
// put back by the next save, and the window says so.
TEST_F(RachTest, ABillALateWriteTookIsPutBackByTheNextSaveAndTheWindowSaysSo)
{
    start();
    for (const char *kto : {"Anna Nowak", "Jan Kowalski"}) {
        okno->SpeedButton6Click();
        w<QLineEdit>("odbiorca1")->setText(QString::fromUtf8(kto));
        setCell(kolumna::ilosc, 1, QStringLiteral("1"));
        setCell(kolumna::brutto, 1, QStringLiteral("100"));
        dialogs.answers = {true};
        okno->SpeedButton2Click();
        // After the first pass the register has two records, the opening one and Anna Nowak's, so
        // it is cut. The second save writes Jan Kowalski's bill and puts hers back, which makes
        // three, so the condition is false and nothing is cut again.
        if (registerRecords().size() == 2) {
            // A length of one sizeof(TDokument) leaves just the opening record, at a whole
            // record's boundary.
            ASSERT_EQ(::truncate(QFile::encodeName(path("Uslugi/dokumenty_r.dat")).constData(), sizeof(TDokument)), 0);
        }
    }
    const QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[1].odbiorca1.text(), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(records[2].odbiorca1.text(), QStringLiteral("Jan Kowalski"));
    // The second bill has number 2 although the register held no bill when it was begun; number 1
    // stays with the bill put back.
    EXPECT_EQ(records[2].numerator.text(), QStringLiteral("2"));
    // One question for each of the two saves, then the message about the bill put back, which is
    // why that one is at index 2.
    ASSERT_EQ(dialogs.said.size(), 3);
    EXPECT_TRUE(dialogs.said[2].startsWith(
        QStringLiteral("Informacja: Rachunek zapisany na tym stanowisku zniknął z rejestru dokumentów")))
        << dialogs.said[2].toStdString();
    EXPECT_TRUE(dialogs.said[2].contains(QStringLiteral("nr 1/"))) << dialogs.said[2].toStdString();
}
