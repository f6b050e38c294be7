#include "gui/keyboard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace {

// Asked of every key before the focused control may claim it as its own.
class WindowKeysFirst : public QObject
{
public:
    explicit WindowKeysFirst(QWidget *window)
        : QObject(window)
        , m_window(window)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        const QKeySequence keys(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QShortcut *shortcut : m_window->findChildren<QShortcut *>()) {
            const auto *owner = qobject_cast<const QWidget *>(shortcut->parent());
            // Left unclaimed, the key goes to the window's shortcut.
            if (shortcut->isEnabled() && shortcut->key() == keys && owner && owner->isVisible() && owner->isEnabled())
                return true;
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void windowKeysFirst(QWidget *window)
{
    qApp->installEventFilter(new WindowKeysFirst(window));
}

QString withShortcut(const QString &text, const QKeySequence &keys)
{
    const QString klawisze = keys.toString(QKeySequence::NativeText);
    return text.isEmpty() ? klawisze : QStringLiteral("%1 (%2)").arg(text, klawisze);
}

QShortcut *bindShortcut(QWidget *owner, const QKeySequence &keys, std::function<void()> command)
{
    // Parented to the owner, the shortcut is offered by Qt only while the
    // owner is visible and enabled.
    auto *shortcut = new QShortcut(keys, owner);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, owner, std::move(command));
    owner->setToolTip(withShortcut(owner->toolTip(), keys));
    return shortcut;
}

QShortcut *bindShortcut(QAbstractButton *button, const QKeySequence &keys)
{
    if (button->toolTip().isEmpty())
        button->setToolTip(QString(button->text()).remove(u'&'));
    return bindShortcut(button, keys, [button] { button->click(); });
}

void showFocusOfFlatButton(QAbstractButton *button)
{
    button->setStyleSheet(QStringLiteral("QPushButton:focus { border: 1px dotted %1; }")
                              .arg(button->palette().color(QPalette::ButtonText).name()));
}

QStringList unnamedControls(const QWidget *window)
{
    QStringList unnamed;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // A widget with a focus proxy hands the focus on and is never read;
        // a list's pop-up is a window of its own, read when it opens.
        if (w->focusPolicy() == Qt::NoFocus || w->focusProxy() || w->window() != window)
            continue;
        const QAccessibleInterface *control = QAccessible::queryAccessibleInterface(w);
        if (!control || control->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << w->objectName();
    }
    return unnamed;
}
