/*
 * Writes a line editor's text to the model on each edit by the user, through commitData. The
 * model's answering refresh ends in setEditorData, which skips an editor already showing that
 * text.
 */
#include "gui/live_edit_delegate.h"

#include <QLineEdit>

QWidget *LiveEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        auto *self = const_cast<LiveEditDelegate *>(this);
        connect(line, &QLineEdit::textEdited, self, [self, line] { Q_EMIT self->commitData(line); });
    }
    return editor;
}

void LiveEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const auto *line = qobject_cast<QLineEdit *>(editor);
    // Without this return, typing in the middle of a text would throw the cursor to its end.
    if (line && line->text() == index.data(Qt::EditRole).toString())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}
