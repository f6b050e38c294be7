// The bill window from the keyboard alone and as a screen reader meets it.

#include "gui/keyboard.h"
#include "tests/rachunek/okno_test.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

class KlawiaturaTest : public RachTest
{
protected:
    // The window shown and active: keys go where a person's keys go.
    void startActive()
    {
        start();
        okno->show();
        QApplication::setActiveWindow(okno.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : okno.get();
        QTest::keyClick(target, Qt::Key(k), modifiers);
        // What the key posted is handled; a button's key (Enter on a button)
        // presses it as a click seen on the screen: done when it is up again.
        QCoreApplication::processEvents();
        const auto buttons = okno->findChildren<QAbstractButton *>();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::none_of(buttons.begin(), buttons.end(), [](auto *b) { return b->isDown(); }); }, 5000));
        okno->Timer2Timer();
    }
    // The field that has the keyboard, by its name in the form (an editable
    // list's own line counts as the list).
    QString focused() const
    {
        QWidget *f = QApplication::focusWidget();
        if (f && !f->parentWidget()->objectName().isEmpty() && qobject_cast<QComboBox *>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }
};

// Every control a person can reach with Tab, on every panel, has a name a
// screen reader says; the command buttons tell their keys in their hints.
TEST_F(KlawiaturaTest, EveryReachableControlHasANameAndEveryCommandItsKey)
{
    start();
    EXPECT_EQ(unnamedControls(okno.get()), QStringList());

    const struct
    {
        const char *przycisk;
        QString podpowiedz;
    } podpowiedzi[] = {
        {"SpeedButton6", u"Tworzenie nowego rachunku (Ctrl+N)"_s},
        {"SpeedButton2", u"Zapis nowego lub poprawionego rachunku (Ctrl+S)"_s},
        {"SpeedButton3", u"Wczytanie istniejącego rachunku  (Ctrl+O)"_s},
        {"SpeedButton4", u"Pomoc (F1)"_s},
        {"SpeedButton5", u"Baza klientów (Ctrl+B)"_s},
        {"SpeedButton10", u"Powrót (Esc)"_s},
        {"SpeedButton7", u"Kalendarz daty usługi (Ctrl+D)"_s},
    };
    for (const auto &p : podpowiedzi)
        EXPECT_EQ(w(p.przycisk)->toolTip(), p.podpowiedz) << p.przycisk;
}

// A key acts as its button does, and only while the button could be pressed:
// with the bill list open the window's commands are off, and Esc closes the
// panel shown, whichever it is.
TEST_F(KlawiaturaTest, KeysActOnlyWhenTheirCommandsCan)
{
    startActive();
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(text("Label22"), u"Edycja nowego rachunku"_s);
    EXPECT_FALSE(enabled("SpeedButton6"));

    key(Qt::Key_F1);
    EXPECT_TRUE(shown("Panel4"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown("Panel4"));

    // The calendar takes the keys: arrows pick the day, Enter puts it in.
    key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(shown("MonthCalendar1"));
    const QDate dzien = w<QCalendarWidget>("MonthCalendar1")->selectedDate().addDays(1);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_FALSE(shown("MonthCalendar1"));
    EXPECT_EQ(text("data_uslugi"), dzien.toString(Qt::ISODate));
    EXPECT_EQ(focused(), u"tabela"_s) << "the services are next to type";

    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(shown("Panel3"));
    EXPECT_FALSE(enabled("Panel1"));
    const QString status = text("Label22");
    key(Qt::Key_N, Qt::ControlModifier);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(text("Label22"), status) << "the commands are off while the list is shown";
    EXPECT_TRUE(dialogs.said.isEmpty());
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_TRUE(enabled("Panel1"));

    // Enter in the list takes the line, as a double click does.
    key(Qt::Key_O, Qt::ControlModifier);
    w<QListView>("lista")->setFocus();
    key(Qt::Key_Return);
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_EQ(text("Label22"), u"Edycja wczytanego rachunku"_s);
}

// Tab goes through the bill as it is read, and in the table Enter keeps what
// was typed and moves on, as Tab does.
TEST_F(KlawiaturaTest, TabFollowsTheBillAndEnterMovesOnInTheTable)
{
    startActive();
    key(Qt::Key_N, Qt::ControlModifier);
    w("miejscowosc")->setFocus();
    QStringList kolejne{focused()};
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Tab);
        kolejne << focused();
    }
    // Tab moves between the table's cells; Ctrl+Tab leaves the table.
    key(Qt::Key_Tab, Qt::ControlModifier);
    kolejne << focused();
    EXPECT_EQ(kolejne,
              (QStringList{"miejscowosc", "data_wystawienia", "numerator", "rozszerzenie", "odbiorca1", "odbiorca2",
                           "odbiorca3", "odbiorca4", "nip_odbiorcy", "forma_zaplaty", "data_uslugi", "termin_zaplaty",
                           "tabela", "podpis"}));

    auto *tabela = w<Siatka>("tabela");
    tabela->setFocus();
    tabela->setCurrentCell(1, siatka::kolumnaSiatki(kolumna::nazwa));
    key(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), u"Malowanie"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(cell(kolumna::nazwa, 1)->text(), u"Malowanie"_s);
    EXPECT_EQ(tabela->currentRow(), 1);
    EXPECT_EQ(tabela->currentColumn(), siatka::kolumnaSiatki(kolumna::pkwiu));
}

namespace {

// Types `text` key by key where the keyboard is, as a person does: the first
// key typed on a grid cell opens its editor, the rest go there.
void type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

} // namespace

// The keys of the bill's own commands (client list, service list, calendar)
// do nothing while the bill list covers the bill. Opening the list gives up
// the new bill (the help says so); "Powrót" shows the stored bill again, and
// saving then never puts the given-up bill over it.
TEST_F(KlawiaturaTest, KeysUnderAPanelDoNothingAndNoStoredBillIsReplaced)
{
    const QString klienci = path("Uslugi/klienci.kli");
    UtworzListeKlientow(klienci);
    startActive();
    key(Qt::Key_N, Qt::ControlModifier);
    w<QLineEdit>("odbiorca1")->setText(u"Pierwszy"_s);
    dialogs.answers = {true};
    key(Qt::Key_S, Qt::ControlModifier);
    const QList<TDokument> stored = registerRecords();
    ASSERT_EQ(stored.size(), 2);

    key(Qt::Key_N, Qt::ControlModifier);
    w<QLineEdit>("odbiorca1")->setText(u"Drugi"_s);
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(shown("Panel3"));
    dialogs.files = {klienci};
    for (const Qt::Key k : {Qt::Key_B, Qt::Key_U, Qt::Key_D}) {
        key(k, Qt::ControlModifier);
        EXPECT_EQ(dialogs.files.size(), 1u) << "no list chosen under the bill list";
        EXPECT_FALSE(shown("MonthCalendar1"));
        EXPECT_EQ(text("Label20"), u"Lista rachunków"_s);
    }
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_EQ(text("Label22"), u"Edycja wczytanego rachunku"_s);
    EXPECT_EQ(text("odbiorca1"), u"Pierwszy"_s);
    dialogs.answers = {true};
    key(Qt::Key_S, Qt::ControlModifier);
    const QList<TDokument> after = registerRecords();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[1].odbiorca1.text(), u"Pierwszy"_s) << "the stored bill is as it was";
    EXPECT_EQ(after[1].numerator.text(), stored[1].numerator.text());
}

// The window's keys act in a text field too, where the field would take some
// of them for its own editing; a pick puts the keyboard on what is left to
// type, and Ctrl+N on the first field of the new bill.
TEST_F(KlawiaturaTest, KeysActInFieldsAndTheKeyboardGoesWhereOneTypesNext)
{
    const QString uslugi = path("Uslugi/uslugi.usl");
    UtworzListeUslug(uslugi);
    auto lista = CzytajListeUslug(uslugi);
    lista->nazwa[0].setText(u"Strzyzenie"_s);
    lista->brutto[0].setText(u"45.00"_s);
    writeRecordFile(uslugi, *lista);
    startActive();
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(focused(), text("miejscowosc").trimmed().isEmpty() ? u"miejscowosc"_s : u"odbiorca1"_s);

    auto *miejscowosc = w<QLineEdit>("miejscowosc");
    miejscowosc->setText(u"Krakow"_s);
    miejscowosc->setFocus();
    dialogs.files = {uslugi};
    key(Qt::Key_U, Qt::ControlModifier);
    ASSERT_TRUE(shown("Panel3")) << "Ctrl+U opens the service list, also from a text field";
    EXPECT_EQ(text("miejscowosc"), u"Krakow"_s);
    key(Qt::Key_Return);
    EXPECT_FALSE(shown("Panel3"));
    EXPECT_EQ(cell(kolumna::nazwa, 1)->text(), u"Strzyzenie"_s);
    EXPECT_EQ(focused(), u"tabela"_s);
    type(u"2"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(cell(kolumna::ilosc, 1)->text(), u"2"_s) << "the quantity of the service taken";
    EXPECT_EQ(text("miejscowosc"), u"Krakow"_s);
}

// The grid takes a row typed as in a spreadsheet: Enter passes over the
// worked-out total to the next row's name, Home goes to the first cell to
// type in, and nothing typed is dropped or shifted.
TEST_F(KlawiaturaTest, TheGridLosesNothingTyped)
{
    startActive();
    key(Qt::Key_N, Qt::ControlModifier);
    auto *tabela = w<Siatka>("tabela");
    tabela->setFocus();
    ASSERT_EQ(tabela->currentRow(), 1);
    ASSERT_EQ(tabela->currentColumn(), siatka::kolumnaSiatki(kolumna::nazwa));
    const QStringList wiersz{u"Sprzatanie"_s, u"81.21"_s, u"h"_s, u"2"_s, u"50"_s};
    for (int r = 1; r <= 2; ++r) {
        for (const QString &tekst : wiersz) {
            type(tekst);
            key(Qt::Key_Return);
        }
        for (int c = kolumna::nazwa; c <= kolumna::brutto; ++c)
            EXPECT_EQ(cell(c, r)->text(), wiersz[c]) << r << ',' << c;
    }
    EXPECT_EQ(tabela->currentRow(), 3);
    EXPECT_EQ(tabela->currentColumn(), siatka::kolumnaSiatki(kolumna::nazwa));
    EXPECT_EQ(cell(kolumna::razem, 1)->text().trimmed(), u"100.00"_s);

    key(Qt::Key_Right);
    key(Qt::Key_Home);
    type(u"Mycie"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(cell(kolumna::nazwa, 3)->text(), u"Mycie"_s) << "Home goes to the name, not to the line number";
    EXPECT_TRUE(lpCell(3).isEmpty() || lpCell(3) == u"3"_s);

    tabela->setCurrentCell(3, siatka::kolumnaSiatki(kolumna::brutto));
    key(Qt::Key_Return);
    EXPECT_EQ(tabela->currentColumn(), siatka::kolumnaSiatki(kolumna::brutto)) << "no cell to type in after the last price: the cursor stays";
}

// A line total too wide for its column is refused, naming the line, and
// nothing is stored.
TEST_F(KlawiaturaTest, ALineTotalTooWideIsRefusedNamingTheLine)
{
    start();
    okno->SpeedButton6Click();
    w<QLineEdit>("odbiorca1")->setText(u"Jan Kowalski"_s);
    setCell(kolumna::nazwa, 2, u"Budowa"_s);
    setCell(kolumna::ilosc, 2, u"1000"_s);
    setCell(kolumna::brutto, 2, u"99999"_s);
    const QList<TDokument> before = registerRecords();
    dialogs.answers = {true};
    okno->SpeedButton2Click();
    ASSERT_FALSE(dialogs.said.isEmpty());
    EXPECT_TRUE(dialogs.said.last().startsWith(u"Informacja: Wartość usługi w wierszu 2 (ilość × cena) 99999000.00"_s))
        << qPrintable(dialogs.said.last());
    EXPECT_EQ(registerRecords().size(), before.size());
    EXPECT_EQ(text("Label22"), u"Edycja nowego rachunku"_s);
}

// Esc and Ctrl+Enter act on the panel on top; the drop-downs one can type in
// are read by their labels.
TEST_F(KlawiaturaTest, PanelKeysActOnTheTopPanelAndDropDownsAreReadByTheirLabels)
{
    startActive();
    okno->SpeedButton25Click();
    ASSERT_TRUE(shown("Panel6"));
    key(Qt::Key_F1);
    ASSERT_TRUE(shown("Panel4"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown("Panel4"));
    EXPECT_TRUE(shown("Panel6"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown("Panel6"));

    for (const char *lista : {"forma_zaplaty", "termin_zaplaty"}) {
        QLineEdit *wiersz = w<QComboBox>(lista)->lineEdit();
        ASSERT_NE(wiersz, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(wiersz)->text(QAccessible::Name),
                  w<QComboBox>(lista)->accessibleName());
    }
    EXPECT_EQ(w<QLabel>("Label8")->buddy(), w("forma_zaplaty"));
    EXPECT_EQ(w<QLabel>("Label11")->buddy(), w("termin_zaplaty"));
}
