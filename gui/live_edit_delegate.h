#pragma once

#include <QStyledItemDelegate>

// Cell editing as in the suite's grids: the cell holds what is being typed,
// keystroke by keystroke, so whoever reads the cell (the periodic refresh of
// the totals) sees the text as it stands, not only once the edit is done.
class LiveEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The editor already shows what the cell holds while typing: left as it
    // is, so the cursor stays where the user is typing.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
};
