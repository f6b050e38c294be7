#pragma once

#include <QTableWidget>

// A grid typed in as a spreadsheet: the cursor moves only over cells one can
// type in. Tab, Enter and the arrows pass over read-only cells (captions,
// line numbers, computed totals) in their direction to the next cell to type
// in, and stay where they are when there is none, so that nothing typed goes
// to a cell that would drop it.
class Siatka : public QTableWidget
{
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    bool editable(int row, int column) const;
    // The first cell to type in from (row, column) on, in reading order
    // forwards or backwards; invalid when there is none.
    QModelIndex firstEditable(int row, int column, bool forwards) const;
};
