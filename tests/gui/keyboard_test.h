#pragma once

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// What the keyboard tests of the windows share.

// Shows `window` as the active window: keys and shortcuts reach only that.
inline bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The object names (or, without one, the accessible names) of the widgets the
// focus goes to while Tab (or Shift+Tab, `back`) is pressed `count` times,
// starting where it is now.
inline QStringList tabOrder(int count, bool back = false)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *w = QApplication::focusWidget();
        // A dialog's standard buttons have no object name: their caption.
        names << (!w                              ? QStringLiteral("(nic)")
                      : w->objectName().isEmpty() ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name)
                                                  : w->objectName());
    }
    return names;
}
