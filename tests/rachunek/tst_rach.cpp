/*
 * Drives the bill window from its record files through to what the user sees. A test writes the
 * files it needs first, because start() opens the window on them. It then sets widgets by name,
 * calls the button and timer handlers directly, and compares widget texts, stan(), dialog messages
 * or file bytes. Timer2Timer is called by hand in place of the running timer, so totals and
 * payment terms are checked only after such a call. The scripted dialogs work both ways: answers
 * is filled before a command that asks, and said is read after it.
 */
#include "data/listy.h"
#include "data/parametry.h"
#include "tests/rachunek/okno_test.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

#include <memory>

TEST_F(RachTest, FirstStartCreatesTheSevenFilesAndTheSellersHistoryAndShowsTheStartOfPad)
{
    start();
    EXPECT_TRUE(dialogs.said.isEmpty()) << dialogs.said.join(u'\n').toStdString();
    EXPECT_EQ(entries(QStringLiteral("Admini")),
              (QStringList{"firma.dat", "firma.historia", "info.dat", "rachunek.dat", "siec.dat"}));
    EXPECT_EQ(entries(QStringLiteral("Uslugi")), (QStringList{"dokumenty_r.dat", "klienci.dat", "uslugi.dat"}));
    EXPECT_EQ(fileBytes(path("Admini/rachunek.dat")), QByteArray(272, '\0'));
    EXPECT_EQ(fileBytes(path("Admini/firma.dat")), QByteArray(306, '\0'));
    EXPECT_EQ(fileBytes(path("Admini/info.dat")), QByteArray(66, '\0'));
    // The register cannot begin as an empty file like the zero-filled records above: start-up
    // reports an empty register as an error. It therefore gets one real record, dated with the
    // start-up day.
    EXPECT_EQ(fileBytes(path("Uslugi/dokumenty_r.dat")), bytesOf(startOfPadRecord(dzien)));

    // The expected lists are built by calling the creating functions into a side folder, so a
    // change to the default clients or services needs no change here.
    makeFolder(QStringLiteral("wzor"));
    UtworzListeKlientow(path("wzor/k"));
    UtworzListeUslug(path("wzor/u"));
    EXPECT_TRUE(fileBytes(path("Uslugi/klienci.dat")) == fileBytes(path("wzor/k")));
    EXPECT_TRUE(fileBytes(path("Uslugi/uslugi.dat")) == fileBytes(path("wzor/u")));

    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Początek bloczka rachunkowego"));
    EXPECT_EQ(text("numerator"), QStringLiteral("0"));
    EXPECT_EQ(text("rozszerzenie"), QStringLiteral("2009-03-07"));
    EXPECT_EQ(text("data_wystawienia"), QString()) << "the start-of-pad record has no issue date";
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja wczytanego rachunku"));
    EXPECT_EQ(text("Label25"), QStringLiteral("Tabelka rachunku"));
    // Positions in the register count from 1, so the only record of a new register is at 1, not 0.
    EXPECT_EQ(okno->stan().pozycja_dokumentu, 1);
    EXPECT_EQ(okno->stan().dzisiaj, QStringLiteral("2009-03-07"));
    EXPECT_EQ(cell(kolumna::nazwa, 0)->text(), QStringLiteral("Nazwa usługi"));
    EXPECT_EQ(lpCell(3), QStringLiteral("3"));
    EXPECT_EQ(w<QComboBox>("lata")->count(), 12);
    EXPECT_EQ(text("lata"), QString());
    EXPECT_EQ(text("Label40"), QStringLiteral("0.00 PLN"));
}

TEST_F(RachTest, StartUpShowsParametersSellerAndCopies)
{
    TRachunekParam p{};
    p.miejscowosc.setText(QStringLiteral("Kraków"));
    p.numerator.setText(QStringLiteral("14"));
    p.napis.setText(QStringLiteral("Zwolniony z VAT"));
    p.podpis.setText(QStringLiteral("Anna Nowak"));
    p.kopie.setText(QStringLiteral("2"));
    p.stopka.setText(QStringLiteral("Dziękujemy"));
    writeRecordFile(path("Admini/rachunek.dat"), p);
    TFirma f{};
    // The first text is 41 letters long and its label shows 30 of them, while the second label
    // shows its 40 letters whole. The cut belongs to the label alone: the record in stan().firma
    // must keep all 41.
    f.sprzedawca1.setText(QString(41, u'a'));
    f.sprzedawca2.setText(QString(40, u'b'));
    writeRecordFile(path("Admini/firma.dat"), f);

    start();
    EXPECT_EQ(text("miejscowosc"), QString()) << "the shown record's place replaces the proposed one";
    EXPECT_EQ(text("Label13"), QStringLiteral("Zwolniony z VAT"));
    EXPECT_EQ(text("Label14"), QStringLiteral("Dziękujemy"));
    EXPECT_EQ(okno->stan().liczba_kopii, 2);
    EXPECT_EQ(w("SpeedButton20")->toolTip(), QStringLiteral(" Wydruk rachunku razy 2 (Ctrl+P)"));
    EXPECT_EQ(text("Label55"), QString(30, u'a'));
    EXPECT_EQ(text("Label56"), QString(40, u'b'));
    EXPECT_EQ(okno->stan().firma.sprzedawca1.text(), QString(41, u'a')) << "printing keeps the whole text";
}

// The parameters created at first start hold no copies text. The number becomes 0, but the tooltip
// carries the text itself, which leaves two spaces after "razy" instead of a "0".
TEST_F(RachTest, EmptyCopiesGiveNoCopies)
{
    start();
    EXPECT_EQ(okno->stan().liczba_kopii, 0);
    EXPECT_EQ(w("SpeedButton20")->toolTip(), QStringLiteral(" Wydruk rachunku razy  (Ctrl+P)"));
}

// Each case breaks one thing before start-up and expects exactly one message that names the file
// concerned. The window must then still open its help panel and work out a total.
TEST_F(RachTest, StartUpFailuresAreShownAndTheWindowStaysUsable)
{
    const struct
    {
        const char *what;
        std::function<void()> arrange;
        const char *message;
        const char *file;
    } cases[] = {
        {"no Admini", [this] { QDir(path("Admini")).removeRecursively(); }, "Invalid filename.", "Admini/siec.dat"},
        {"no Uslugi", [this] { QDir(path("Uslugi")).removeRecursively(); }, "Invalid filename.", "Uslugi/uslugi.dat"},
        {"empty parameters",
         [this] { putFile(path("Admini/rachunek.dat"), ""); },
         "Read beyond end of file.",
         "Admini/rachunek.dat"},
        {"empty register",
         [this] { putFile(path("Uslugi/dokumenty_r.dat"), ""); },
         "I/O error 131.",
         "Uslugi/dokumenty_r.dat"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once for the whole test, so every case calls it again to begin
        // from the usual folders. The end of the loop empties the root for the same reason: damage
        // from one case must not reach the next.
        SetUp();
        c.arrange();
        dialogs.said.clear();
        start();
        // The whole list is compared, so a second message following from the first failure would
        // fail the case as well.
        EXPECT_EQ(dialogs.said, QStringList{errorAbout(c.message, path(QString::fromUtf8(c.file)))});
        okno->SpeedButton4Click();
        EXPECT_TRUE(w("Panel4")->isVisibleTo(okno.get()));
        setCell(kolumna::ilosc, 1, QStringLiteral("2"));
        setCell(kolumna::brutto, 1, QStringLiteral("3"));
        okno->Timer2Timer();
        // 2 x 3 gives 6.00, padded on the left to twelve characters before the currency. The other
        // expected totals have the same width.
        EXPECT_EQ(text("Label17"), QStringLiteral("        6.00 PLN"));
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
    }
}

// The 100 stray bytes are shorter than a record, so the register still counts as two records. The
// second is shown, at position 2, and nothing is reported.
TEST_F(RachTest, RegisterWithAnIncompleteTailShowsItsLastWholeRecord)
{
    TDokument first = startOfPadRecord(dzien);
    TDokument second{};
    second.numerator.setText(QStringLiteral("1"));
    second.rodzaj.setText(QStringLiteral("F"));
    second.odbiorca1.setText(QStringLiteral("Jan Kowalski"));
    writeRegister({first, second});
    putFile(path("Uslugi/dokumenty_r.dat"), fileBytes(path("Uslugi/dokumenty_r.dat")) + QByteArray(100, 'x'));
    start();
    EXPECT_TRUE(dialogs.said.isEmpty());
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(okno->stan().pozycja_dokumentu, 2);
}

TEST_F(RachTest, CorrectingBillIsShownInItsOwnState)
{
    TDokument k{};
    k.numerator.setText(QStringLiteral("4"));
    k.rozszerzenie.setText(QStringLiteral("K/2009"));
    k.rodzaj.setText(QStringLiteral("K"));
    k.dotyczy.setText(QStringLiteral("15/2009"));
    // The two tables hold different texts in the same cell, so the check below can tell which one
    // is displayed. A correcting bill opens on tabela_k, the state after the correction, and in
    // red; an ordinary bill's cells are dark blue.
    k.tabela[0][0].setText(QStringLiteral("przed"));
    k.tabela_k[0][0].setText(QStringLiteral("po"));
    writeRegister({startOfPadRecord(dzien), k});
    start();

    EXPECT_TRUE(okno->stan().tryb_korekty);
    EXPECT_FALSE(okno->stan().nowy_dokument);
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja wczytanego rachunku korygującego"));
    EXPECT_EQ(text("Label23"), QStringLiteral("korygujący"));
    EXPECT_EQ(text("Label24"), QStringLiteral("15/2009"));
    EXPECT_EQ(text("Label25"), QStringLiteral("Tabelka korekty"));
    EXPECT_EQ(cell(kolumna::nazwa, 1)->text(), QStringLiteral("po"));
    EXPECT_EQ(cell(kolumna::nazwa, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(w("SpeedButton9")->isEnabled());

    // The refresh: template buttons hidden, the correction note and the
    // before/after buttons shown.
    const auto shown = [&](const char *name) { return w(name)->isVisibleTo(okno.get()); };
    EXPECT_FALSE(shown("SpeedButton21"));
    EXPECT_FALSE(shown("SpeedButton22"));
    EXPECT_TRUE(shown("Label26"));
    EXPECT_TRUE(shown("SpeedButton15"));
    EXPECT_TRUE(shown("SpeedButton16"));
    EXPECT_TRUE(w("SpeedButton20")->isEnabled());
    EXPECT_TRUE(w("SpeedButton2")->isEnabled());
    EXPECT_TRUE(w("SpeedButton8")->isEnabled());
}

TEST_F(RachTest, OrdinaryBillStateAndTheRefresh)
{
    start();
    const auto shown = [&](const char *name) { return w(name)->isVisibleTo(okno.get()); };
    EXPECT_TRUE(shown("SpeedButton21"));
    EXPECT_TRUE(shown("SpeedButton22"));
    EXPECT_TRUE(w("SpeedButton21")->isEnabled());
    EXPECT_FALSE(w("SpeedButton22")->isEnabled());
    EXPECT_FALSE(shown("Label26"));
    EXPECT_FALSE(shown("SpeedButton15"));
    EXPECT_TRUE(w("SpeedButton9")->isEnabled());
    EXPECT_EQ(cell(kolumna::nazwa, 1)->foreground().color(), QColor(0, 0, 128));

    EXPECT_FALSE(w("SpeedButton19")->isEnabled());
    // Typing a year is what makes this button usable, and the state is checked after a refresh.
    w<QComboBox>("lata")->setEditText(QStringLiteral("2015"));
    okno->Timer2Timer();
    EXPECT_TRUE(w("SpeedButton19")->isEnabled());
}

// A bill paid in cash is due on the day it is issued: the start-up date, or
// the issue date typed.
TEST_F(RachTest, CashPaymentIsDueOnTheIssueDate)
{
    start();
    // With the issue date empty, the start-up date is the one the cash term falls back to.
    w<QLineEdit>("data_wystawienia")->setText(QString());
    auto *forma = w<QComboBox>("forma_zaplaty");
    auto *termin = w<QComboBox>("termin_zaplaty");
    termin->setEditText(QStringLiteral("14 dni"));
    forma->setCurrentIndex(forma->findText(QStringLiteral("Gotówka")));
    okno->Timer2Timer();
    EXPECT_EQ(termin->currentText(), QStringLiteral("2009-03-07"));
    // Leaving cash does not bring "14 dni" back: the date written by the refresh stays until the
    // user replaces it. A term typed under another form of payment is then left alone.
    forma->setCurrentIndex(forma->findText(QStringLiteral("Przelew")));
    okno->Timer2Timer();
    EXPECT_EQ(termin->currentText(), QStringLiteral("2009-03-07"));
    termin->setEditText(QStringLiteral("7 dni"));
    okno->Timer2Timer();
    EXPECT_EQ(termin->currentText(), QStringLiteral("7 dni"));
    forma->setEditText(QStringLiteral("gotówka"));
    okno->Timer2Timer();
    EXPECT_EQ(termin->currentText(), QStringLiteral("7 dni")) << "only the exact text counts";

    // A typed issue date wins over the start-up date, so the term becomes the 2nd and not the 7th
    // of March.
    w<QLineEdit>("data_wystawienia")->setText(QStringLiteral("2009-03-02"));
    forma->setCurrentIndex(forma->findText(QStringLiteral("Gotówka")));
    okno->Timer2Timer();
    EXPECT_EQ(termin->currentText(), QStringLiteral("2009-03-02")) << "a back-dated bill";
}

TEST_F(RachTest, TotalsWordsAndTheRazemCells)
{
    start();
    struct Row
    {
        const char *ilosc, *brutto;
    };
    // The cases run in order on one window and depend on each other. A row whose quantity and
    // price are emptied keeps its old text in the razem cell but adds nothing to the total: in the
    // second case the cell still shows 25.00 while the total is 0.00. In the fourth, row 2 keeps
    // 2.50 and the total is -50.00 + 2.50 = -47.50. A total of zero or less has no words.
    const struct
    {
        Row rows[3];
        const char *razem[3]; // what the cells show afterwards
        const char *label17, *zlote, *grosze;
    } cases[] = {
        {{{"2", "12.50"}, {"", ""}, {"", ""}},
         {"    25.00", "", ""},
         "       25.00 PLN",
         "dwadzieścia pięć złotych",
         ""},
        {{{"", ""}, {"", ""}, {"", ""}}, {"    25.00", "", ""}, "        0.00 PLN", "", ""},
        {{{"1,5", "10"}, {"1", "2.5 "}, {"", ""}},
         {"    15.00", "     2.50", ""},
         "       17.50 PLN",
         "siedemnaście złotych",
         "pięćdziesiąt  groszy"},
        {{{"-5", "10"}, {"", ""}, {"2", "1.25 zł"}},
         {"   -50.00", "     2.50", "     2.50"},
         "      -47.50 PLN",
         "",
         ""},
        {{{"1", "100"}, {"1", "146"}, {"", ""}},
         {"   100.00", "   146.00", "     2.50"},
         "      246.00 PLN",
         "dwieście czterdzieści sześć złotych",
         ""},
    };
    for (const auto &c : cases) {
        // All three rows are written in every case, the empty ones too. Otherwise a quantity or
        // price from the case before would still count.
        for (int r = 0; r < 3; ++r) {
            setCell(kolumna::ilosc, r + 1, QString::fromUtf8(c.rows[r].ilosc));
            setCell(kolumna::brutto, r + 1, QString::fromUtf8(c.rows[r].brutto));
        }
        okno->Timer2Timer();
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(cell(kolumna::razem, r + 1)->text(), QString::fromUtf8(c.razem[r])) << c.label17 << " row " << r + 1;
        EXPECT_EQ(text("Label17"), QString::fromUtf8(c.label17));
        EXPECT_EQ(text("Label19"), QString::fromUtf8(c.zlote));
        EXPECT_EQ(text("Label58"), QString::fromUtf8(c.grosze));
        // razem_tekst holds the padded amount without the currency, which only the label adds.
        EXPECT_EQ(okno->stan().razem_tekst + u" PLN", QString::fromUtf8(c.label17));
    }
}

// The totals follow the keys as they are typed into a cell, within the
// refresh's tick, without the edit being finished; typing in the middle of a
// cell keeps the cursor where it is.
TEST_F(RachTest, TotalsFollowTyping)
{
    start();
    setCell(kolumna::ilosc, 1, QStringLiteral("2"));
    Siatka *tabela = w<Siatka>("tabela");
    tabela->setCurrentCell(1, siatka::kolumnaSiatki(kolumna::brutto));
    tabela->edit(tabela->currentIndex());
    // The open cell editor is a child of the grid. It is used directly below, so the test has to
    // stop here if no editor opened.
    auto *editor = tabela->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("15"));
    okno->Timer2Timer();
    EXPECT_EQ(text("Label17"), QStringLiteral("       30.00 PLN"));
    // A round ten has two spaces before the noun, as "pięćdziesiąt  groszy" does in the table of
    // totals; 25 has one. The comparison is exact, so both spaces matter.
    EXPECT_EQ(text("Label19"), QStringLiteral("trzydzieści  złotych"));
    // The 0 goes between 1 and 5 and makes 105, with the cursor at 2. Had the refresh set the
    // editor's text again, the cursor would have moved to the end, at 3.
    editor->setCursorPosition(1);
    QTest::keyClicks(editor, QStringLiteral("0"));
    okno->Timer2Timer();
    EXPECT_EQ(editor->text(), QStringLiteral("105"));
    EXPECT_EQ(editor->cursorPosition(), 2);
    EXPECT_EQ(text("Label17"), QStringLiteral("      210.00 PLN"));
}

// Amounts written with digit grouping count as people mean them; a cell that
// holds no number stands out until it does.
TEST_F(RachTest, GroupedAmountsCountAndNonNumbersStandOut)
{
    start();
    setCell(kolumna::ilosc, 1, QStringLiteral("3"));
    setCell(kolumna::brutto, 1, QStringLiteral("1 250,00"));
    setCell(kolumna::ilosc, 2, QStringLiteral("dwa"));
    setCell(kolumna::brutto, 2, QStringLiteral("10"));
    okno->Timer2Timer();
    // 3 x 1250 = 3750. "dwa" counts as 0, so the second row adds nothing until it is corrected
    // below; then 2 x 10 brings the total to 3770.
    EXPECT_EQ(text("Label17"), QStringLiteral("     3750.00 PLN"));
    EXPECT_EQ(cell(kolumna::ilosc, 2)->background(), QBrush(QColor(255, 205, 205)));
    // A default QBrush means that no colour is set on the cell, so the mark has to be removed, not
    // painted over in white.
    EXPECT_EQ(cell(kolumna::brutto, 1)->background(), QBrush());
    EXPECT_EQ(cell(kolumna::ilosc, 2)->toolTip(), QStringLiteral("To nie jest liczba: liczy się jako 0."));
    // The explanation is also set as the accessible description, so that a screen reader can give
    // it without the mouse.
    EXPECT_EQ(cell(kolumna::ilosc, 2)->data(Qt::AccessibleDescriptionRole).toString(), cell(kolumna::ilosc, 2)->toolTip());
    setCell(kolumna::ilosc, 2, QStringLiteral("2"));
    okno->Timer2Timer();
    EXPECT_EQ(cell(kolumna::ilosc, 2)->background(), QBrush());
    EXPECT_EQ(text("Label17"), QStringLiteral("     3770.00 PLN"));
}

// Every command button shows its small picture right of its caption; the
// pictures are drawn from SVG, so this also finds a missing SVG plugin.
TEST_F(RachTest, CommandButtonsShowTheirPictures)
{
    start();
    for (const char *name :
         {"SpeedButton21", "SpeedButton22", "SpeedButton23", "SpeedButton25", "SpeedButton20", "SpeedButton17",
          "SpeedButton9", "SpeedButton8", "SpeedButton3", "SpeedButton2", "SpeedButton6", "SpeedButton4",
          "SpeedButton1", "SpeedButton11", "SpeedButton10", "SpeedButton19", "SpeedButton18"}) {
        const auto *button = w<QPushButton>(name);
        const QImage picture = button->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull()) << name;
        // A picture that is not null can still be fully transparent, so the pixels with any
        // opacity are counted. The loops use the size of the returned picture, which need not be
        // 16 x 16.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        }
        EXPECT_GT(drawn, 10) << name;
        // Qt puts a button's icon on the leading side of the text; a right-to-left layout turns
        // that into the right side.
        EXPECT_EQ(button->layoutDirection(), Qt::RightToLeft) << name << ": picture right of the caption";
    }
}

TEST_F(RachTest, CalendarWritesTheServiceDate)
{
    start();
    auto *calendar = w<QCalendarWidget>("MonthCalendar1");
    EXPECT_FALSE(calendar->isVisibleTo(okno.get()));
    EXPECT_EQ(calendar->selectedDate(), dzien);
    okno->SpeedButton7Click();
    EXPECT_TRUE(calendar->isVisibleTo(okno.get()));
    EXPECT_EQ(calendar->geometry(), QRect(419, 93, 254, 154));

    // Escape closes the calendar without writing the date, but the selection stays. That is why
    // the second opening below needs no new choice before the double click writes 2010-11-02.
    calendar->setSelectedDate(QDate(2010, 11, 2));
    QTest::keyClick(calendar, Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisibleTo(okno.get()));
    EXPECT_EQ(text("data_uslugi"), QString());

    okno->SpeedButton7Click();
    okno->MonthCalendar1DblClick();
    EXPECT_EQ(text("data_uslugi"), QStringLiteral("2010-11-02"));
    EXPECT_FALSE(calendar->isVisibleTo(okno.get()));
}

TEST_F(RachTest, HelpPanelHoldsTheSixtyFourLines)
{
    start();
    okno->SpeedButton4Click();
    EXPECT_EQ(w("Panel4")->geometry(), QRect(71, 108, 689, 337));
    const QStringList lines = w<QPlainTextEdit>("Memo1")->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 64);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("aktywne są wszystkie ")));
    EXPECT_EQ(lines[5], QStringLiteral("----------------"));
    EXPECT_EQ(lines[63], QStringLiteral("samych klientów dokumenty za te same usługi)."));
    okno->SpeedButton14Click();
    EXPECT_FALSE(w("Panel4")->isVisibleTo(okno.get()));
}

// A stored text longer than its edit is shown from its start.
TEST_F(RachTest, LoadedTextsShowTheirStart)
{
    const QString dlugi = u"Przedsiębiorstwo Usług Remontowo-Budowlanych i Handlu Artykułami Przemysłowymi"_s;
    writeRegister({startOfPadRecord(dzien), bill(u"12"_s, u"2009"_s, dlugi)});
    start();
    okno->show();
    auto *odbiorca = w<QLineEdit>("odbiorca1");
    EXPECT_EQ(odbiorca->text(), dlugi);
    // QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its last part.
    // Position 0 shows that loading moves it back.
    EXPECT_EQ(odbiorca->cursorPosition(), 0);
}

TEST_F(RachTest, ClosingAsksFirst)
{
    start();
    okno->show();
    // A refusal must leave everything as it was: the end is not reported, the window stays visible
    // and its bill stays loaded.
    dialogs.answers = {false};
    okno->close();
    EXPECT_EQ(dialogs.said, QStringList{"Pytanie: Koniec pracy ?"});
    EXPECT_EQ(zakonczenia, 0);
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Początek bloczka rachunkowego"));

    dialogs.answers = {true};
    okno->SpeedButton1Click();
    EXPECT_EQ(zakonczenia, 1);
}

TEST_F(RachTest, RefreshRewritesNothingWhenNothingChanged)
{
    start();
    setCell(kolumna::ilosc, 1, QStringLiteral("2"));
    setCell(kolumna::brutto, 1, QStringLiteral("3"));
    w<QComboBox>("forma_zaplaty")->setEditText(QStringLiteral("Gotówka"));
    okno->Timer2Timer();
    // The refresh runs before the counters are connected, so the first writing of the total and
    // the cash term is not counted. From then on ten ticks must change neither.
    okno->Timer2Timer();

    int rewrites = 0;
    QObject::connect(w<Siatka>("tabela")->model(), &QAbstractItemModel::dataChanged, [&] { ++rewrites; });
    int termChanges = 0;
    QObject::connect(w<QComboBox>("termin_zaplaty"), &QComboBox::currentTextChanged, [&] { ++termChanges; });
    for (int i = 0; i < 10; ++i)
        okno->Timer2Timer();
    EXPECT_EQ(rewrites, 0);
    EXPECT_EQ(termChanges, 0);

    // Whatever the user types where the refresh writes is put right at the next tick.
    setCell(kolumna::razem, 1, QStringLiteral("99"));
    // Cash is still the form of payment, so the typed term gives way to the date, just as the
    // typed 99 gives way to 2 x 3 = 6.00.
    w<QComboBox>("termin_zaplaty")->setEditText(QStringLiteral("7 dni"));
    okno->Timer2Timer();
    EXPECT_EQ(cell(kolumna::razem, 1)->text(), QStringLiteral("     6.00"));
    EXPECT_EQ(text("termin_zaplaty"), QStringLiteral("2009-03-07"));
}
