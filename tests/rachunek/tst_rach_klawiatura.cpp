// The bill window from the keyboard alone and as a screen reader meets it.

#include "gui/keyboard.h"
#include "tests/rachunek/okno_test.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QTest>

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
        // A button's key presses it as a click seen on the screen, a moment later.
        QTest::qWait(150);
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
    EXPECT_EQ(focused(), u"data_uslugi"_s);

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
                           "odbiorca3", "odbiorca4", "nip_odbiorcy", "forma_zaplaty", "termin_zaplaty", "data_uslugi",
                           "tabela", "podpis"}));

    auto *tabela = w<QTableWidget>("tabela");
    tabela->setFocus();
    tabela->setCurrentCell(1, 1);
    key(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), u"Malowanie"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(cell(1, 1)->text(), u"Malowanie"_s);
    EXPECT_EQ(tabela->currentRow(), 1);
    EXPECT_EQ(tabela->currentColumn(), 2);
}
