/*
 * Goes through the data-folder window by keyboard alone, with the real dialog shown and active but
 * not run modally, so each test can press keys and look at the state between them. Controls are
 * found by object name, which ties the tests to the names set in the window. They check the
 * accessible names, the Tab order under both answers, and the keys that accept or reject.
 */
#include "gui/keyboard.h"
#include "gui/wybor_katalogu_danych.h"
#include "gui/wybor_katalogu_danych_okno.h"
#include "tests/gui/keyboard_test.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The data-folder question shown and active, as at the first start.
class DataFolderKeys : public ::testing::Test
{
protected:
    // The window takes its starting data in the constructor, so a lambda prepares them within the
    // initialiser list.
    DataFolderKeys()
        : dialog([] {
            WyborKataloguDanych w;
            w.folderNowy = u"/home/anna/Rachunki"_s;
            return w;
        }())
    {}
    // Done here and not in the constructor: ASSERT returns from its function, which a constructor
    // does not allow, and a fatal failure in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(activate(&dialog)); }
    // Gives null when no child has both this name and this type; the default type finds a control
    // of any kind.
    template<typename W = QWidget>
    W *child(const char *name)
    {
        return dialog.findChild<W *>(QString::fromLatin1(name));
    }

    Twybor_katalogu_danych_f dialog;
};

} // namespace

TEST_F(DataFolderKeys, EveryControlIsNamedAsItsLabelOrCaption)
{
    EXPECT_EQ(unnamedControls(&dialog), QStringList());
    const std::pair<const char *, const char16_t *> names[] = {
        {"nowy", u"Załóż nowy folder danych"},
        {"folderNowy", u"Folder nowego folderu danych"},
        {"wybierzNowy", u"Zmień…"},
        {"miejscowosc", u"Miejscowość:"},
        {"podpis", u"Podpis wystawcy:"},
        {"sprzedawca1", u"Sprzedawca:"},
        {"konto", u"Numer konta:"},
        {"folderIstniejacy", u"Istniejący folder danych"},
    };
    for (const auto &[name, expected] : names)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(child(name))->text(QAccessible::Name),
                  QString::fromUtf16(expected))
            << name;
}

// Tab goes down the form, the two answers being one stop as in any dialog;
// the arrows choose the other answer, and Tab then goes through its fields.
TEST_F(DataFolderKeys, TabFollowsTheFormArrowsChooseTheAnswer)
{
    // tabOrder starts from wherever the focus is, so the start is fixed first.
    child("nowy")->setFocus();
    // Twelve stops follow `nowy`, and the thirteenth press comes back to it, which shows that the
    // circle closes. Dalej and Zakończ are captions, as those buttons have no object name.
    EXPECT_EQ(tabOrder(13),
              (QStringList{u"folderNowy"_s, u"wybierzNowy"_s, u"miejscowosc"_s, u"podpis"_s, u"sprzedawca1"_s,
                           u"sprzedawca2"_s, u"sprzedawca3"_s, u"nip_sprzedawcy"_s, u"bank"_s, u"konto"_s, u"Dalej"_s,
                           u"Zakończ"_s, u"nowy"_s}));
    QTest::keyClick(child("nowy"), Qt::Key_Down);
    EXPECT_TRUE(child<QRadioButton>("istniejacy")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), child("istniejacy"));
    // From the other answer Tab passes over the new-folder fields: after two stops of its own come
    // the buttons.
    EXPECT_EQ(tabOrder(4), (QStringList{u"folderIstniejacy"_s, u"wybierzIstniejacy"_s, u"Dalej"_s, u"Zakończ"_s}));
}

// Enter takes the answer from any field, Esc quits; the buttons' tooltips
// name the keys.
TEST_F(DataFolderKeys, EnterGoesOnAndEscQuits)
{
    const std::tuple<Qt::Key, QDialog::DialogCode> cases[] = {
        {Qt::Key_Return, QDialog::Accepted},
        {Qt::Key_Enter, QDialog::Accepted},
        {Qt::Key_Escape, QDialog::Rejected},
    };
    for (const auto &[key, result] : cases) {
        // -1 is neither Accepted (1) nor Rejected (0), so a key that did nothing cannot pass for
        // Esc, nor can the result of the round before.
        dialog.setResult(-1);
        // Every key in the table closes the dialog, so each round has to show and activate it
        // again before setting the focus.
        ASSERT_TRUE(activate(&dialog));
        child("podpis")->setFocus();
        QTest::keyClick(child("podpis"), key);
        EXPECT_EQ(dialog.result(), result) << QKeySequence(key).toString().toStdString();
        EXPECT_FALSE(dialog.isVisible());
    }
    const auto *przyciski = child<QDialogButtonBox>("przyciski");
    EXPECT_EQ(przyciski->button(QDialogButtonBox::Ok)->toolTip(), u"Praca w wybranym folderze danych (Enter)"_s);
    EXPECT_EQ(przyciski->button(QDialogButtonBox::Close)->toolTip(), u"Zakończenie programu (Esc)"_s);
    // window() climbs from the radio button to the dialog, whose accessible name is its title.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(child<QRadioButton>("nowy")->window())->text(QAccessible::Name),
              u"Folder danych"_s);
}
