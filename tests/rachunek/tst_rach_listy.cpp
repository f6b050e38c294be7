/*
 * Drives the panel that lists clients, services or stored bills, and checks what a chosen line
 * puts into the bill window. The tests write their own list files or register, start the window,
 * queue file names in dialogs.files and call the button handlers directly. What happened is read
 * back from widgets found by name and from dialogs.said, which collects the dialogs and notices in
 * order. A file name has to be queued before the handler that asks for it, since an empty queue
 * counts as a cancelled dialog.
 */
#include "data/listy.h"
#include "tests/rachunek/okno_test.h"

#include <QListView>
#include <QTest>

class ListyOknaTest : public RachTest
{
protected:
    // Reads the rows from the model, not from what is painted, so lines scrolled out of view are
    // included.
    QStringList lines() const
    {
        QStringList result;
        const QAbstractItemModel *model = w<QListView>("lista")->model();
        for (int i = 0; i < model->rowCount(); ++i)
            result << model->index(i, 0).data().toString();
        return result;
    }
    // Gives -1 when the list has no current line, because an invalid index has row -1.
    int selected() const { return w<QListView>("lista")->currentIndex().row(); }

    // Slots 0, 1, 2 and 4 in use, slot 3 empty.
    QString clientList()
    {
        const QString file = path("Uslugi/klienci_testowi.kli");
        // The list is created on disk and read back before it is filled, so fields not set here
        // keep what a new list holds.
        UtworzListeKlientow(file);
        auto k = CzytajListeKlientow(file);
        const char16_t *names[] = {u"Alfa", u"Beta", u"Gamma", u"", u"Żaneta Kowalska"};
        for (int slot = 0; slot < 5; ++slot)
            k->odbiorca1[slot].setText(QString::fromUtf16(names[slot]));
        // Each of these fields gets a different text, so two of them swapped on the way to the
        // window would show. odbiorca2 stays unset, and the buyer's second line is expected to be
        // empty.
        k->odbiorca3[4].setText(QStringLiteral("30-001 Kraków"));
        k->odbiorca4[4].setText(QStringLiteral("ul. Długa 1"));
        k->nip_odbiorcy[4].setText(QStringLiteral("123-456-78-90"));
        writeRecordFile(file, *k);
        return file;
    }
    QString serviceList()
    {
        const QString file = path("Uslugi/uslugi_testowe.usl");
        UtworzListeUslug(file);
        auto u = CzytajListeUslug(file);
        // The unit is set here although the list line does not show it; it can be checked only in
        // the row after the service is taken.
        u->nazwa[0].setText(QStringLiteral("Strzyżenie"));
        u->pkwiu[0].setText(QStringLiteral("96.02.11"));
        u->jm[0].setText(QStringLiteral("szt."));
        u->brutto[0].setText(QStringLiteral("45.00"));
        // Plain letters, not an amount, so a test can tell that the text is copied as it is.
        u->pole5[0].setText(QStringLiteral("ab"));
        writeRecordFile(file, *u);
        return file;
    }
};

TEST_F(ListyOknaTest, ClientLinesKeepTheirSlotsAndFillTheBuyer)
{
    start();
    dialogs.files = {clientList()};
    okno->SpeedButton5Click();
    EXPECT_EQ(dialogs.said, QStringList{"Otwórz: Lista klientów (*.kli) w " + path("Uslugi")});
    EXPECT_TRUE(dialogs.proposed.isEmpty());
    EXPECT_EQ(text("Label20"), "Baza klientów " + path("Uslugi/klienci_testowi.kli"));
    EXPECT_TRUE(shown("Panel3"));
    EXPECT_FALSE(enabled("Panel1"));
    // Slot 3 has no name and gets no line, yet the client after it keeps its own number: slot 4 is
    // shown as 05. The four trailing spaces after the short names are the separators of four empty
    // fields.
    EXPECT_EQ(lines(),
              (QStringList{"01 Alfa    ", "02 Beta    ", "03 Gamma    ",
                           "05 Żaneta Kowalska  123-456-78-90 ul. Długa 1 30-001 Kraków"}));
    EXPECT_EQ(selected(), 0);
    // The canonical path is compared so that a data root reached through a symbolic link still
    // matches.
    EXPECT_EQ(QDir::currentPath(), QDir(root()).canonicalPath()) << "the current folder is the data root again";

    // Row 3 holds slot 4, because the empty slot was left out. Taking the row number for the slot
    // would fetch the empty client.
    select(3);
    okno->listaDblClick();
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Żaneta Kowalska"));
    EXPECT_EQ(text("odbiorca2"), QString());
    EXPECT_EQ(text("odbiorca3"), QStringLiteral("30-001 Kraków"));
    EXPECT_EQ(text("odbiorca4"), QStringLiteral("ul. Długa 1"));
    EXPECT_EQ(text("nip_odbiorcy"), QStringLiteral("123-456-78-90"));
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_TRUE(enabled("Panel1"));

    // The next time the list chosen is picked already: Enter takes it.
    okno->SpeedButton5Click();
    // Only the file name is proposed, without its folder; on the first opening above nothing was
    // proposed.
    EXPECT_EQ(dialogs.proposed, QStringLiteral("klienci_testowi.kli"));
}

TEST_F(ListyOknaTest, ServicesGoIntoTheCurrentRow)
{
    start();
    // Row 2 is used, with rows 1 and 3 left empty, so a service written to a fixed or neighbouring
    // row would be noticed.
    setCell(kolumna::nazwa, 2, QStringLiteral("stara usługa"));
    setCell(kolumna::razem, 2, QStringLiteral("stare"));
    // The service goes to the row of the current cell, so the cell is set before the list is
    // opened. kolumnaSiatki turns the bill's column into the grid's own.
    w<Siatka>("tabela")->setCurrentCell(2, siatka::kolumnaSiatki(kolumna::nazwa));

    dialogs.files = {serviceList()};
    okno->SpeedButton13Click();
    EXPECT_EQ(lines(), QStringList{"01 Strzyżenie 96.02.11 45.00 ab"});
    okno->listaDblClick();
    EXPECT_EQ(cell(kolumna::nazwa, 2)->text(), QStringLiteral("Strzyżenie"));
    EXPECT_EQ(cell(kolumna::pkwiu, 2)->text(), QStringLiteral("96.02.11"));
    EXPECT_EQ(cell(kolumna::jm, 2)->text(), QStringLiteral("szt."));
    EXPECT_EQ(cell(kolumna::brutto, 2)->text(), QStringLiteral("45.00"));
    EXPECT_EQ(cell(kolumna::razem, 2)->text(), QStringLiteral("stare")) << "a double click leaves Razem alone";
    EXPECT_EQ(cell(kolumna::nazwa, 1)->text(), QString());
    EXPECT_EQ(cell(kolumna::nazwa, 3)->text(), QString());

    // The list is opened again for the second way of taking a line: SpeedButton11 also fills
    // Razem, which the double click left as "stare".
    dialogs.files = {path("Uslugi/uslugi_testowe.usl")};
    okno->SpeedButton13Click();
    okno->SpeedButton11Click();
    EXPECT_EQ(cell(kolumna::razem, 2)->text(), QStringLiteral("ab")) << "\"Wstaw\" puts pole5 into Razem";
    EXPECT_EQ(cell(kolumna::ilosc, 2)->text(), QString());
}

TEST_F(ListyOknaTest, BillListLoadsAnyStoredBill)
{
    writeRegister({startOfPadRecord(dzien),
                   bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("Jan Kowalski")),
                   bill(QStringLiteral("2"), QStringLiteral("K/2009"), QStringLiteral("Anna Nowak"), "K")});
    start();
    okno->SpeedButton3Click();
    EXPECT_EQ(text("Label20"), QStringLiteral("Lista rachunków"));
    // A line is made of the kind, the number with its extension, and the buyer. An extension may
    // hold a slash itself, so number 2 with K/2009 reads 2/K/2009.
    EXPECT_EQ(lines(),
              (QStringList{"F 0/2009-03-07 Początek bloczka rachunkowego", "F 1/2009 Jan Kowalski",
                           "K 2/K/2009 Anna Nowak"}));
    // The first record only marks the start of the pad, but it can be loaded like a bill.
    select(0);
    okno->SpeedButton11Click();
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("Początek bloczka rachunkowego"));
    // The timer's handler is called by hand, so the check need not wait for the timer to fire.
    okno->Timer2Timer();
    EXPECT_TRUE(shown("SpeedButton21")) << "no correction: templates are offered";
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja wczytanego rachunku"));
    EXPECT_TRUE(enabled("Panel1"));
}

TEST_F(ListyOknaTest, SearchFindsEveryLineCaseSensitively)
{
    writeRegister({startOfPadRecord(dzien),
                   bill(QStringLiteral("1"), QStringLiteral("2009"), QStringLiteral("Jan Kowalski")),
                   bill(QStringLiteral("2"), QStringLiteral("2009"), QStringLiteral("Anna Nowak"))});
    start();
    okno->SpeedButton3Click();
    const struct
    {
        const char *phrase;
        int line;
        bool notice;
    } cases[] = {
        {"Początek", 0, false}, // the first line is searched too
        {"Nowak", 2, false},    {"nowak", 0, true}, {"", 0, true}, {"Zenon", 0, true},
    };
    for (const auto &c : cases) {
        select(1);
        dialogs.said.clear();
        w<QLineEdit>("szukaj")->setText(QString::fromUtf8(c.phrase));
        okno->SpeedButton12Click();
        EXPECT_EQ(selected(), c.line) << c.phrase;
        EXPECT_EQ(dialogs.said.size(), c.notice ? 1 : 0) << c.phrase;
    }
    // The transcript is cleared at the start of each round, so it still holds the notice of the
    // last case, "Zenon".
    EXPECT_EQ(dialogs.said.value(0), QStringLiteral("Informacja: Brak danych spełniających zadane kryteria."));
}

// A long bill list is laid out a part at a time after it is shown; a search
// or the End key right after it opens still shows the line it goes to.
TEST_F(ListyOknaTest, ALongListShowsTheLineASearchOrEndGoesToAtOnce)
{
    // With the start record in front there are 25001 rows, so the last bill is in row 25000, equal
    // to bills.
    const int bills = 25000;
    QList<TDokument> records = {startOfPadRecord(dzien)};
    for (int i = 1; i <= bills; ++i)
        records << bill(QString::number(i), QStringLiteral("2009"), QStringLiteral("Klient %1").arg(i));
    writeRegister(records);
    start();
    auto *lista = w<QListView>("lista");
    // True only if the whole line lies inside the viewport. A line not laid out yet has no valid
    // rectangle and counts as not visible.
    const auto widoczny = [&](int line) {
        const QRect r = lista->visualRect(lista->model()->index(line, 0));
        return r.isValid() && lista->viewport()->rect().contains(r);
    };
    for (const char *sposob : {"search", "End"}) {
        SCOPED_TRACE(sposob);
        okno->SpeedButton3Click();
        ASSERT_EQ(lista->model()->rowCount(), bills + 1);
        if (QByteArray(sposob) == "search") {
            // Only the last line contains "Klient 25000", so the search has to pass every other
            // one.
            w<QLineEdit>("szukaj")->setText(QStringLiteral("Klient %1").arg(bills));
            okno->SpeedButton12Click();
        } else {
            QTest::keyClick(lista, Qt::Key_End);
        }
        EXPECT_EQ(selected(), bills);
        EXPECT_TRUE(widoczny(bills));
        // The list is closed so that the next round opens it afresh, before its later parts are
        // laid out.
        okno->SpeedButton10Click();
    }
}

TEST_F(ListyOknaTest, CancelledOrUnreadableListsLeaveTheWindowUsable)
{
    start();
    okno->SpeedButton5Click(); // cancelled
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_TRUE(enabled("Panel1"));

    // The text is far too short for a client list, so reading fails. The error names the file and
    // the panel stays closed.
    putFile(path("Uslugi/krotka.kli"), "za krótka");
    dialogs.files = {path("Uslugi/krotka.kli")};
    okno->SpeedButton5Click();
    EXPECT_EQ(dialogs.said.last(), errorAbout("Read beyond end of file.", path("Uslugi/krotka.kli")));
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_TRUE(enabled("Panel1"));

    // An empty list: taking a line does nothing.
    UtworzListeKlientow(path("Uslugi/pusta.kli"));
    dialogs.files = {path("Uslugi/pusta.kli")};
    // A marker text: if taking a line from the empty list wrote anything to the buyer, it would be
    // lost.
    w<QLineEdit>("odbiorca1")->setText(QStringLiteral("bez zmian"));
    okno->SpeedButton5Click();
    EXPECT_TRUE(lines().isEmpty());
    okno->SpeedButton11Click();
    EXPECT_EQ(text("odbiorca1"), QStringLiteral("bez zmian"));
    // With no line to take the panel stays open, and it is SpeedButton10 that closes it.
    EXPECT_TRUE(shown("Panel3"));
    okno->SpeedButton10Click();
    EXPECT_TRUE(enabled("Panel1"));

    // A register that cannot be read leaves the state as it was.
    okno->SpeedButton6Click();
    // The register is removed only after the window has started, so the failure comes from opening
    // the bill list.
    QFile::remove(path("Uslugi/dokumenty_r.dat"));
    okno->SpeedButton3Click();
    EXPECT_EQ(dialogs.said.last(), errorAbout("File not found.", path("Uslugi/dokumenty_r.dat")));
    EXPECT_EQ(text("Label22"), QStringLiteral("Edycja nowego rachunku"));
    EXPECT_TRUE(enabled("Panel1"));
    EXPECT_FALSE(shown("Panel3"));
}
