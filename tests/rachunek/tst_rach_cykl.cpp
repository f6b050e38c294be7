#include "tests/rachunek/okno_test.h"

#include "data/parametry.h"
#include "data/shared_lock.h"

class CyklTest : public RachTest
{
protected:
    TRachunekParam parametry() const
    {
        TRachunekParam p{};
        readRecordFile(path("Admini/rachunek.dat"), p);
        return p;
    }
    void writeParametry(const char *numerator, const char *numerator_k, const char *rozszerzenie_k)
    {
        TRachunekParam p{};
        p.numerator.setText(QString::fromLatin1(numerator));
        p.rozszerzenie.setText(QStringLiteral("2009"));
        p.numerator_k.setText(QString::fromLatin1(numerator_k));
        p.rozszerzenie_k.setText(QString::fromLatin1(rozszerzenie_k));
        writeRecordFile(path("Admini/rachunek.dat"), p);
    }
    struct Stan
    {
        bool nowy, korekta, zapisac, usunac, nowyWlaczony, korektaWlaczona;
        const char *label22;
    };
    void expectState(const Stan &s) const
    {
        EXPECT_EQ(okno->stan().nowy_dokument, s.nowy);
        EXPECT_EQ(okno->stan().tryb_korekty, s.korekta);
        EXPECT_EQ(okno->stan().mozna_zapisac, s.zapisac);
        EXPECT_EQ(okno->stan().mozna_usunac, s.usunac);
        EXPECT_EQ(enabled("SpeedButton6"), s.nowyWlaczony);
        EXPECT_EQ(enabled("SpeedButton9"), s.korektaWlaczona);
        EXPECT_EQ(text("Label22"), QString::fromUtf8(s.label22));
    }
};

TEST_F(CyklTest, NewBillIsNumberedSavedAndShown)
{
    start();
    okno->SpeedButton6Click();
    expectState({true, false, true, false, false, false, "Edycja nowego rachunku"});
    EXPECT_EQ(text("numerator"), QStringLiteral("1"));
    EXPECT_EQ(text("rozszerzenie"), QString());
    EXPECT_EQ(text("data_wystawienia"), QStringLiteral("2009-03-07"));
    EXPECT_EQ(text("odbiorca1"), QString());

    w<QLineEdit>("odbiorca1")->setText(QStringLiteral("Jan Kowalski"));
    w<QLineEdit>("miejscowosc")->setText(QString(45, u'm'));
    setCell(1, 1, QStringLiteral("Strzyżenie"));
    setCell(4, 1, QStringLiteral("2"));
    setCell(5, 1, QStringLiteral("150"));
    setCell(4, 2, QStringLiteral("0"));
    setCell(5, 3, QString());
    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(dialogs.said, QStringList{"Pytanie: Zapisać nowy rachunek ?"});

    const QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 2);
    const TDokument &saved = records[1];
    EXPECT_EQ(saved.odbiorca1.text(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(saved.numerator.text(), QStringLiteral("1"));
    EXPECT_EQ(saved.rodzaj.text(), QStringLiteral("F"));
    EXPECT_EQ(saved.tabela[3][0].text(), QStringLiteral("   2.00"));
    EXPECT_EQ(saved.tabela[4][0].text(), QStringLiteral("  150.00"));
    EXPECT_EQ(saved.tabela[3][1].text(), QStringLiteral("0")) << "a zero quantity stays as typed";
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("1"));
    EXPECT_EQ(parametry().miejscowosc.text(), QString(40, u'm'));

    expectState({false, false, true, true, true, true, "Edycja wczytanego rachunku"});
    EXPECT_EQ(okno->stan().pozycja_dokumentu, 2);
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Jan Kowalski"));
}

TEST_F(CyklTest, NumberTypedByHandIsTheBaseOfTheNext)
{
    writeParametry("15a", "", "");
    start();
    okno->SpeedButton6Click();
    EXPECT_EQ(text("numerator"), QStringLiteral("16"));
    w<QLineEdit>("numerator")->setText(QStringLiteral("20"));
    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("20"));
    okno->SpeedButton6Click();
    EXPECT_EQ(text("numerator"), QStringLiteral("21"));
}

TEST_F(CyklTest, AnsweringNoChangesNothing)
{
    start();
    okno->SpeedButton6Click();
    setCell(4, 1, QStringLiteral("2"));
    dialogs.answers = {false};
    okno->SpeedButton2Click();
    EXPECT_EQ(cell(4, 1)->text(), QStringLiteral("2"));
    EXPECT_FALSE(okno->stan().mozna_usunac);
    EXPECT_EQ(registerRecords().size(), 1);
}

TEST_F(CyklTest, CorrectingBillKeepsBothTables)
{
    writeParametry("15", "3", "K/2009");
    TDokument b = bill(QStringLiteral("15"), QStringLiteral("2009"), QStringLiteral("Anna Nowak"));
    b.tabela[0][0].setText(QStringLiteral("Naprawa"));
    b.tabela[3][0].setText(QStringLiteral("   2.00"));
    b.tabela[4][0].setText(QStringLiteral("  100.00"));
    writeRegister({startOfPadRecord(dzien), b});
    start();

    okno->SpeedButton9Click();
    expectState({true, true, true, false, true, false, "Edycja korygowanego rachunku"});
    EXPECT_EQ(text("numerator"), QStringLiteral("4"));
    EXPECT_EQ(text("rozszerzenie"), QStringLiteral("K/2009"));
    EXPECT_EQ(text("Label24"), QStringLiteral("15/2009"));
    EXPECT_EQ(text("Label23"), QStringLiteral("korygowany"));
    EXPECT_EQ(text("Label25"), QStringLiteral("Tabelka korekty"));

    setCell(4, 1, QStringLiteral("1"));
    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(dialogs.said, QStringList{"Pytanie: Zapisać nowy rachunek korygujący ?"});
    const QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 3);
    const TDokument &k = records[2];
    EXPECT_EQ(k.rodzaj.text(), QStringLiteral("K"));
    EXPECT_EQ(k.dotyczy.text(), QStringLiteral("15/2009"));
    EXPECT_EQ(k.tabela[3][0].text(), QStringLiteral("   2.00")) << "the corrected bill's table as stored";
    EXPECT_EQ(k.tabela_k[3][0].text(), QStringLiteral("   1.00"));
    EXPECT_EQ(k.tabela_k[0][0].text(), QStringLiteral("Naprawa"));
    EXPECT_EQ(parametry().numerator_k.text(), QStringLiteral("4"));
    EXPECT_EQ(parametry().numerator.text(), QStringLiteral("15"));
    expectState({false, true, true, true, true, false, "Edycja wczytanego rachunku korygującego"});
    EXPECT_EQ(text("Label23"), QStringLiteral("korygujący"));

    // Saved again in place: only tabela_k changes, the parameters are not touched.
    const QByteArray parametersBefore = fileBytes(path("Admini/rachunek.dat"));
    setCell(4, 1, QStringLiteral("3"));
    dialogs.answers = {true};
    dialogs.said.clear();
    okno->SpeedButton2Click();
    EXPECT_EQ(dialogs.said, QStringList{"Pytanie: Zapisać zmiany w rachunku korygującym ?"});
    EXPECT_EQ(registerRecords()[2].tabela_k[3][0].text(), QStringLiteral("   3.00"));
    EXPECT_EQ(registerRecords()[2].tabela[3][0].text(), QStringLiteral("   2.00"));
    EXPECT_EQ(registerRecords().size(), 3);
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), parametersBefore);
}

TEST_F(CyklTest, BeforeAndAfterCorrectionViews)
{
    TDokument k = bill(QStringLiteral("4"), QStringLiteral("K/2009"), QStringLiteral("Anna Nowak"), "K");
    k.tabela[0][0].setText(QStringLiteral("przed"));
    k.tabela_k[0][0].setText(QStringLiteral("po"));
    writeRegister({startOfPadRecord(dzien), k});
    start();
    EXPECT_TRUE(shown("SpeedButton15"));

    setCell(1, 2, QStringLiteral("dopisane"));
    okno->SpeedButton15Click();
    EXPECT_EQ(cell(1, 1)->text(), QStringLiteral("przed"));
    EXPECT_EQ(cell(1, 1)->foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(text("Label25"), QStringLiteral("Tabelka rachunku"));
    EXPECT_FALSE(enabled("tabela"));
    EXPECT_FALSE(okno->stan().mozna_zapisac);
    okno->Timer2Timer();
    EXPECT_FALSE(enabled("SpeedButton2"));

    okno->SpeedButton15Click();
    EXPECT_EQ(cell(1, 1)->text(), QStringLiteral("przed")) << "a second press changes nothing";

    okno->SpeedButton16Click();
    EXPECT_EQ(cell(1, 1)->text(), QStringLiteral("po"));
    EXPECT_EQ(cell(1, 2)->text(), QStringLiteral("dopisane")) << "edits made before the first press survive";
    EXPECT_EQ(cell(1, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(okno->stan().mozna_zapisac);
}

TEST_F(CyklTest, DeleteRemovesExactlyTheShownRecord)
{
    start();
    dialogs.answers = {};
    okno->SpeedButton8Click();
    EXPECT_EQ(dialogs.said, QStringList{"Informacja: Nie można usunąć ostatniego wpisu"});
    EXPECT_EQ(registerRecords().size(), 1);

    const TDokument a = bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("A"));
    const TDokument b = bill(QStringLiteral("2"), QStringLiteral("2009"), QStringLiteral("B"));
    writeRegister({startOfPadRecord(dzien), a, b});
    // Show position 2 through the bill list.
    okno->SpeedButton3Click();
    select(1);
    okno->listaDblClick();
    ASSERT_EQ(okno->stan().pozycja_dokumentu, 2);

    dialogs.said.clear();
    dialogs.answers = {false};
    okno->SpeedButton8Click();
    EXPECT_EQ(registerRecords().size(), 3);

    dialogs.answers = {true};
    okno->SpeedButton8Click();
    EXPECT_EQ(dialogs.said, (QStringList{"Pytanie: Usunąć dokument ?", "Pytanie: Usunąć dokument ?"}));
    const QList<TDokument> records = registerRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(bytesOf(records[0]), bytesOf(startOfPadRecord(dzien)));
    EXPECT_EQ(bytesOf(records[1]), bytesOf(b));
    EXPECT_EQ(okno->stan().pozycja_dokumentu, 2);
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("B"));
    EXPECT_EQ(entries(QStringLiteral("Uslugi")), (QStringList{"dokumenty_r.dat", "klienci.dat", "uslugi.dat"}));
}

TEST_F(CyklTest, RecordChangedOrMovedElsewhereIsNeitherOverwrittenNorDeleted)
{
    const TDokument a = bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("A"));
    const TDokument b = bill(QStringLiteral("2"), QStringLiteral("2009"), QStringLiteral("B"));
    writeRegister({startOfPadRecord(dzien), a, b});
    start();
    ASSERT_EQ(text("odbiorca1"), QStringLiteral("B"));

    // Another workstation deletes bill A: bill B moves to position 2, and
    // nothing lies at the position this window shows.
    writeRegister({startOfPadRecord(dzien), b});
    const QByteArray before = fileBytes(path("Uslugi/dokumenty_r.dat"));
    const QString notice = QStringLiteral("Informacja: Ten rachunek został w międzyczasie zmieniony lub przesunięty na innym "
                                          "stanowisku. Nic nie zapisano – wczytaj rachunek ponownie.");
    dialogs.answers = {true, true};
    okno->SpeedButton2Click();
    okno->SpeedButton8Click();
    EXPECT_EQ(dialogs.said, (QStringList{"Pytanie: Zapisać zmiany w rachunku ?", notice, "Pytanie: Usunąć dokument ?", notice}));
    EXPECT_EQ(fileBytes(path("Uslugi/dokumenty_r.dat")), before);

    // Changed in place elsewhere: the same refusal.
    TDokument changed = b;
    changed.odbiorca2.setText(QStringLiteral("zmiana"));
    writeRegister({startOfPadRecord(dzien), a, changed});
    dialogs.said.clear();
    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(dialogs.said.last(), notice);
    EXPECT_EQ(registerRecords()[2].odbiorca2.text(), QStringLiteral("zmiana"));
}

TEST_F(CyklTest, BusyRegisterWritesNothing)
{
    start();
    const SharedLock other(path("Uslugi/dokumenty_r.dat"), QString());
    okno->SpeedButton6Click();
    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(dialogs.said.last(), QStringLiteral("Informacja: Rejestr dokumentów jest zajęty przez inne stanowisko. "
                                                  "Nic nie zapisano – spróbuj ponownie za chwilę."));
    EXPECT_EQ(registerRecords().size(), 1);
    EXPECT_TRUE(okno->stan().nowy_dokument) << "the new bill is still there to be saved";
}

TEST_F(CyklTest, ReturnFromTheBillListNeverLeavesANewBillToOverwriteAStoredOne)
{
    writeRegister({startOfPadRecord(dzien), bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("Stary"))});
    start();
    okno->SpeedButton6Click();
    w<QLineEdit>("odbiorca1")->setText(QStringLiteral("Nowy, niezapisany"));
    okno->SpeedButton3Click();
    EXPECT_FALSE(enabled("Panel1"));
    okno->SpeedButton10Click();
    EXPECT_TRUE(enabled("Panel1"));
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Stary"));
    expectState({false, false, true, true, true, true, "Edycja wczytanego rachunku"});

    dialogs.answers = {true};
    okno->SpeedButton2Click();
    EXPECT_EQ(registerRecords()[1].odbiorca1.text(), QStringLiteral("Stary"));
}
