#pragma once

#include <QStyledItemDelegate>

// Cells as in the suite's grids. A cell holds what is being typed, keystroke
// by keystroke, so whoever reads the cell (the periodic refresh of the
// totals) sees the text as it stands, not only once the edit is done. A cell
// shows its text from the start with a narrow margin and never replaces its
// end by "…": in the narrow amount columns the figures must stay readable.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The editor already shows what the cell holds while typing: left as it
    // is, so the cursor stays where the user is typing.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

protected:
    // Enter keeps what was typed and moves on to the next cell, as Tab does
    // and as in a spreadsheet.
    bool eventFilter(QObject *editor, QEvent *event) override;
};
