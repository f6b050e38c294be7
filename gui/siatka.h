#pragma once

#include <QBasicTimer>
#include <QTableView>

// A grid typed in as a spreadsheet: the cursor moves only over cells one can
// type in. Tab, Enter and the arrows pass over read-only cells (captions,
// line numbers, computed totals) in their direction to the next cell to type
// in, and stay where they are when there is none, so that nothing typed goes
// to a cell that would drop it. A click on the cell where the cursor is opens
// its editor a moment later, unless a key or a second click comes first: the
// keys typed at once go into the cell.
class Siatka : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    // The cell with the cursor, as a spreadsheet names it; -1 for none.
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrentCell(int row, int column) { setCurrentIndex(model()->index(row, column)); }

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // A click on a read-only cell leaves the cursor where it is.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool editable(int row, int column) const;
    bool editable(const QModelIndex &index) const { return editable(index.row(), index.column()); }
    // The first cell to type in from (row, column) on, in reading order
    // forwards or backwards; invalid when there is none.
    QModelIndex firstEditable(int row, int column, bool forwards) const;

    QPersistentModelIndex m_clickedCurrent; // pressed where the cursor was
    QBasicTimer m_editAfterClick;
};
