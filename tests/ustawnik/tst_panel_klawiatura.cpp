/*
 * Checks the control panel as used from the keyboard and by a screen reader: names and
 * descriptions of controls, shortcuts, tab order and the space bar. The fixture starts with a
 * shown, active window on an empty data folder, and a test sends real key events to it. The
 * outcome is then read from three places: the focused widget, the panel that is visible, and the
 * files, which count as saved once they hold a byte other than zero.
 */
#include "gui/keyboard.h"
#include "tests/gui/keyboard_test.h"
#include "tests/scripted_dialogs.h"
#include "tests/test_support.h"
#include "tests/typing.h"
#include "ustawnik/panel.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The control panel shown and active, as a person's keys reach it.
class PanelKeys : public TempFolderTest
{
protected:
    void SetUp() override { start(); }
    // On a data folder of its own, as at the first start.
    void start()
    {
        // The old window goes before its folder is removed and before the next one is activated,
        // so a repeated start() never has two windows competing for the focus.
        panel.reset();
        ASSERT_TRUE(QDir(path(u"Admini"_s)).removeRecursively());
        makeFolder(u"Admini"_s);
        panel = std::make_unique<Tpanel_f>(dialogs, root(), [] {});
        // Shortcuts and focus work only in an active window, so nothing after this would mean
        // anything if activation failed.
        ASSERT_TRUE(activate(panel.get()));
    }

    // Gives null for an unknown name or when the child is not a W. QWidget is enough for focus and
    // visibility; a test asks for QLineEdit or QPushButton when it needs their own methods.
    template<typename W = QWidget>
    W *child(const char *name) const
    {
        return panel->findChild<W *>(QString::fromLatin1(name));
    }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u""_s; }
    // Uses true visibility, which is possible because this window is shown. An empty result means
    // neither panel is open.
    QString shownPanel() const
    {
        for (const char *name : {"Panel5", "Panel3"}) {
            if (child(name)->isVisible())
                return QString::fromLatin1(name);
        }
        return QString();
    }
    // Anything but the zero bytes the file was made with.
    bool saved(const char *file) const
    {
        const QByteArray bytes = fileBytes(path(u"Admini/"_s + QLatin1StringView(file)));
        // An empty file counts as not saved too, since zero of its zero bytes differ.
        return bytes.count('\0') != bytes.size();
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<Tpanel_f> panel;
};

} // namespace

TEST_F(PanelKeys, EveryControlIsNamedAsItsLabelOrCaption)
{
    // Catches a control added later without a name, which the list below could not notice.
    EXPECT_EQ(unnamedControls(panel.get()), QStringList());
    const std::pair<const char *, const char16_t *> names[] = {
        {"miejscowosc", u"Niejscowość"},
        {"numerator", u"Numerator"},
        {"rozszerzenie", u"Rozszerzenie"},
        {"numerator_k", u"Numerator korekty"},
        {"rozszerzenie_k", u"Rozszerzenie korekty"},
        {"napis", u"Napis dodatkowy"},
        {"podpis", u"Podpis wystawcy"},
        {"kopie", u"Ilość kopii"},
        {"stopka", u"Stopka wydruku"},
        {"info1", u"Pole info 1"},
        {"info6", u"Pole info 6"},
        {"SpeedButton2", u"Rachunki"},
        {"SpeedButton4", u"Baza klientów"},
        {"SpeedButton1", u"Zamknij moduł"},
        {"SpeedButton13", u"Zapisz dane"},
        {"SpeedButton5", u"Powrót"},
        {"Memo3", u"Opis modułu"},
    };
    for (const auto &[name, expected] : names) {
        const QAccessibleInterface *control = QAccessible::queryAccessibleInterface(child(name));
        ASSERT_TRUE(control) << name;
        // The accessible name is what a screen reader speaks. For a field it comes from its label,
        // for a button from its caption.
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf16(expected)) << name;
    }
}

TEST_F(PanelKeys, TooltipsDescribeTheCommandsWithTheirKeys)
{
    const std::pair<const char *, const char16_t *> tooltips[] = {
        {"SpeedButton2", u"Parametry rachunków (Ctrl+R)"},
        {"SpeedButton4", u"Nazwy dodatkowych pól w bazie klientów (Ctrl+B)"},
        {"SpeedButton1", u"Zakończenie pracy programu (Ctrl+Q)"},
        {"SpeedButton13", u"Zapisanie parametrów rachunków (Ctrl+S)"},
        {"SpeedButton12", u"Zamknięcie panelu; wpisane dane zostają do zapisania (Esc)"},
        {"SpeedButton7", u"Zapisanie nazw dodatkowych pól (Ctrl+S)"},
        {"SpeedButton5", u"Zamknięcie panelu; wpisane dane zostają do zapisania (Esc)"},
    };
    for (const auto &[name, expected] : tooltips) {
        EXPECT_EQ(child(name)->toolTip(), QString::fromUtf16(expected)) << name;
        // The same text must reach a screen reader as the description, as a tooltip is otherwise
        // seen only with the mouse.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(child(name))->text(QAccessible::Description),
                  QString::fromUtf16(expected))
            << name;
    }
}

// Each key pressed in each state of the window: the keys of a panel that is
// not shown, and of the command bar while a panel covers it, do nothing.
TEST_F(PanelKeys, KeysActOnlyWhileTheirCommandIsAvailable)
{
    struct Case
    {
        const char *opened; // the command bar button pressed first, if any
        QKeySequence keys;
        // The object name of the panel open after the keys, or an empty text for none.
        const char *shownAfter;
        const char *focusAfter;
        // The three flags are checked in both directions, so a row with all false states that the
        // keys wrote nothing and asked nothing.
        bool savesParameters;
        bool savesCaptions;
        bool asksToEnd;
    };
    const QKeySequence save(u"Ctrl+S"_s), esc(u"Esc"_s), r(u"Ctrl+R"_s), b(u"Ctrl+B"_s), q(u"Ctrl+Q"_s);
    // For example, Ctrl+B with SpeedButton2's panel open must leave Panel5 and its focus alone,
    // and Esc must give the focus back to the button that opened the panel.
    const Case cases[] = {
        {nullptr, r, "Panel5", "miejscowosc", false, false, false},
        {nullptr, b, "Panel3", "info1", false, false, false},
        {nullptr, q, "", "SpeedButton2", false, false, true},
        {nullptr, save, "", "SpeedButton2", false, false, false},
        {nullptr, esc, "", "SpeedButton2", false, false, false},
        {"SpeedButton2", save, "Panel5", "miejscowosc", true, false, false},
        {"SpeedButton2", esc, "", "SpeedButton2", false, false, false},
        {"SpeedButton2", b, "Panel5", "miejscowosc", false, false, false},
        {"SpeedButton2", q, "Panel5", "miejscowosc", false, false, false},
        {"SpeedButton4", save, "Panel3", "info1", false, true, false},
        {"SpeedButton4", esc, "", "SpeedButton4", false, false, false},
        {"SpeedButton4", r, "Panel3", "info1", false, false, false},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.opened ? c.opened : "idle") + " " + c.keys.toString().toStdString();
        // Each case needs files of zero bytes again, or a save from an earlier row would make
        // saved() true in all later ones.
        start();
        child("SpeedButton2")->setFocus();
        // Both forms get unsaved text although neither is open yet. A save that the keys should
        // not reach would then put letters in its file and be seen.
        typeOver(child<QLineEdit>("miejscowosc"), u"Kraków"_s);
        typeOver(child<QLineEdit>("info1"), u"Telefon"_s);
        if (c.opened)
            child<QPushButton>(c.opened)->click();
        QTest::keySequence(panel.get(), c.keys);
        EXPECT_EQ(shownPanel(), QString::fromLatin1(c.shownAfter)) << what;
        EXPECT_EQ(focused(), QString::fromLatin1(c.focusAfter)) << what;
        EXPECT_EQ(saved("rachunek.dat"), c.savesParameters) << what;
        EXPECT_EQ(saved("info.dat"), c.savesCaptions) << what;
        EXPECT_EQ(dialogs.said, c.asksToEnd ? QStringList{u"Pytanie: Koniec pracy ?"_s} : QStringList()) << what;
        // The dialogs outlive start(), so a question asked in one case has to be cleared before
        // the next.
        dialogs.said.clear();
    }
}

TEST_F(PanelKeys, TabFollowsTheFormTopToBottomThenTheButtons)
{
    child("SpeedButton2")->setFocus();
    // One step more than there are other buttons, so the last name shows that the order closes its
    // circle at the start.
    EXPECT_EQ(tabOrder(5), (QStringList{u"SpeedButton4"_s, u"kopieZapasowe"_s, u"ewidencjaPrzychodow"_s,
                                        u"SpeedButton1"_s, u"SpeedButton2"_s}));

    QTest::keySequence(panel.get(), QKeySequence(u"Ctrl+R"_s));
    // The focus begins in miejscowosc, so eleven steps pass eight fields and two buttons and
    // return to it. None lands on the command bar behind the panel.
    EXPECT_EQ(
        tabOrder(11),
        (QStringList{u"numerator"_s, u"rozszerzenie"_s, u"numerator_k"_s, u"rozszerzenie_k"_s, u"napis"_s, u"podpis"_s,
                     u"kopie"_s, u"stopka"_s, u"SpeedButton13"_s, u"SpeedButton12"_s, u"miejscowosc"_s}));
    // Going backwards from the first field wraps round to the last button.
    EXPECT_EQ(tabOrder(2, true), (QStringList{u"SpeedButton12"_s, u"SpeedButton13"_s}));
    // Panel5 must be closed first, because Ctrl+B does nothing while it is open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QTest::keySequence(panel.get(), QKeySequence(u"Ctrl+B"_s));
    EXPECT_EQ(tabOrder(8),
              (QStringList{u"info2"_s, u"info3"_s, u"info4"_s, u"info5"_s, u"info6"_s, u"SpeedButton7"_s,
                           u"SpeedButton5"_s, u"info1"_s}));
}

// A focused button is pressed with the space bar, as everywhere.
TEST_F(PanelKeys, SpaceOnAFocusedButtonPressesIt)
{
    child("SpeedButton4")->setFocus();
    QTest::keyClick(child("SpeedButton4"), Qt::Key_Space);
    EXPECT_EQ(shownPanel(), u"Panel3"_s);
}
