#pragma once

#include <QKeySequence>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QShortcut;
class QWidget;

// Keyboard access shared by the windows.

// Lets `keys` click `button` from anywhere in its window. Like the button's
// own click, the keys do nothing while the button is disabled or hidden (a
// hidden panel's button, say), so several panels may use the same keys. The
// keys are appended to the button's tooltip, which a screen reader reads as
// its description: "Tworzenie nowego rachunku (Ctrl+N)", or "Zapisz dane
// (Ctrl+S)" from the caption when there is no tooltip.
QShortcut *bindShortcut(QAbstractButton *button, const QKeySequence &keys);

// The same for a command that is not a button (say, Ctrl+F putting the cursor
// into a search field): `keys` run `command` while `owner` is visible and
// enabled, and are appended to `owner`'s tooltip.
QShortcut *bindShortcut(QWidget *owner, const QKeySequence &keys, std::function<void()> command);

// Lets the keys bound in `window` with bindShortcut act also while a text
// field has the keyboard, where the field would otherwise take some of them
// for its own editing (Ctrl+U, Ctrl+K, Ctrl+Delete). A key whose command is
// off right now stays the field's.
void windowKeysFirst(QWidget *window);

// A flat button shows no keyboard focus in the desktop style: this gives it a
// dotted frame in the colour of its caption while it has the focus, and
// changes nothing of its look otherwise.
void showFocusOfFlatButton(QAbstractButton *button);

// The tooltip text of a command with its keys: "Zapisz dane (Ctrl+S)".
QString withShortcut(const QString &text, const QKeySequence &keys);

// The controls of `window` a person can reach with the keyboard (any focus
// policy but none), shown or not, whose accessible name, the name a screen
// reader says, is empty; by object name. Empty when every control is named.
// The pop-ups of its lists are windows of their own and not counted.
QStringList unnamedControls(const QWidget *window);
