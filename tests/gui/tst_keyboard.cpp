/*
 * Drives the keyboard helpers with synthetic keys on a shown, active window: a shortcut bound to a
 * button, the focus mark of a flat button, and the precedence of the window's keys over a field's
 * own. The fixture counts clicks of the first button, and a field that claims Ctrl+S counts its
 * own uses. Comparing the two counters tells which side received a key.
 */
#include "gui/keyboard.h"
#include "tests/gui/keyboard_test.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window with two flat buttons alike, the first of them bound to Ctrl+S.
class KeyboardHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        for (QPushButton *b : {&first, &second}) {
            b->setFlat(true);
            layout->addWidget(b);
        }
        QObject::connect(&first, &QPushButton::clicked, &first, [this] { ++clicks; });
        bindShortcut(&first, QKeySequence::Save);
        ASSERT_TRUE(activate(&window));
        // The focus goes to the other button, so a click counted on the first one came through the
        // shortcut and not from its having the focus.
        second.setFocus();
    }

    // Declared before the buttons, so it is destroyed after them: they leave their parent first,
    // and the window does not delete members it does not own.
    QWidget window;
    QPushButton first{u"Zapisz dane"_s, &window};
    QPushButton second{u"Zapisz dane"_s, &window};
    int clicks = 0;
};

} // namespace

TEST_F(KeyboardHelpers, ShortcutClicksOnlyAShownEnabledButton)
{
    EXPECT_EQ(first.toolTip(), u"Zapisz dane (Ctrl+S)"_s);
    // Each case is enabled, shown, expected clicks: the button must be both enabled and shown for
    // the key to count.
    const std::tuple<bool, bool, int> cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const auto &[enabled, shown, expected] : cases) {
        clicks = 0;
        first.setEnabled(enabled);
        first.setVisible(shown);
        QTest::keySequence(&window, QKeySequence::Save);
        EXPECT_EQ(clicks, expected) << "enabled " << enabled << ", shown " << shown;
    }
}

TEST_F(KeyboardHelpers, FlatButtonShowsTheFocusOnly)
{
    // Only the first button gets the treatment; the second stays the reference picture, so no
    // stored image is needed and the test holds under any style that draws the two alike.
    showFocusOfFlatButton(&first);
    first.clearFocus();
    EXPECT_EQ(first.grab().toImage(), second.grab().toImage()) << "looks as before without the focus";
    first.setFocus();
    EXPECT_NE(first.grab().toImage(), second.grab().toImage());
}

namespace {

// A text field that takes Ctrl+S for its own editing, as some desktops'
// fields take Ctrl+U or Ctrl+K.
class ClaimingField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    int ownUses = 0;

protected:
    bool event(QEvent *e) override
    {
        // Qt offers a key to the focused widget as ShortcutOverride before it tries the shortcuts.
        // Accepting it makes the key arrive as an ordinary KeyPress, which the next branch counts.
        if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(e)->matches(QKeySequence::Save)) {
            e->accept();
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->matches(QKeySequence::Save)) {
            ++ownUses;
            return true;
        }
        return QLineEdit::event(e);
    }
};

} // namespace

TEST_F(KeyboardHelpers, TheWindowsKeysComeBeforeAFieldsOwnWhileTheirCommandsCanAct)
{
    ClaimingField field(&window);
    window.layout()->addWidget(&field);
    field.setFocus();
    QTest::keySequence(&field, QKeySequence::Save);
    EXPECT_EQ(clicks, 0) << "without it the field takes the key";
    EXPECT_EQ(field.ownUses, 1);

    windowKeysFirst(&window);
    QTest::keySequence(&field, QKeySequence::Save);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field.ownUses, 1);

    // The counters run on through the test: the click count stays at 1, and only the field's own
    // uses rise, from 1 to 2.
    first.setEnabled(false);
    QTest::keySequence(&field, QKeySequence::Save);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field.ownUses, 2) << "a key whose command is off stays the field's";
}
