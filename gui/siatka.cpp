/*
 * A table view whose cursor keeps to editable cells. Moves by key are worked out in moveCursor,
 * with firstEditable scanning the cells as one long row. The mouse handlers share m_clickedCurrent
 * and a timer: a press on the current cell is remembered, its release starts the timer, and the
 * timer opens the editor unless a further press or key has stopped it.
 */
#include "gui/siatka.h"

#include <QApplication>
#include <QMouseEvent>

bool Siatka::editable(int row, int column) const
{
    // Without a model, or with a row or column outside it, the index is invalid and the answer is
    // false before the flags are read.
    const QModelIndex cell = model() ? model()->index(row, column) : QModelIndex();
    return cell.isValid() && (model()->flags(cell) & Qt::ItemIsEditable) && !isColumnHidden(column)
        && !isRowHidden(row);
}

QModelIndex Siatka::firstEditable(int row, int column, bool forwards) const
{
    const int columns = model()->columnCount();
    // Cells are numbered in reading order, so a column one past either end runs into the
    // neighbouring row. With 4 columns, (1, 4) is number 8, cell (2, 0), and (2, -1) is number 7,
    // cell (1, 3).
    for (int at = row * columns + column; at >= 0 && at < model()->rowCount() * columns; at += forwards ? 1 : -1) {
        if (editable(at / columns, at % columns))
            return model()->index(at / columns, at % columns);
    }
    return {};
}

QModelIndex Siatka::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return firstEditable(0, 0, true);
    const int row = current.row();
    const int column = current.column();
    QModelIndex to;
    switch (cursorAction) {
    case MoveNext:
        to = firstEditable(row, column + 1, true);
        break;
    case MovePrevious:
        to = column > 0 || row > 0 ? firstEditable(row, column - 1, false) : QModelIndex();
        break;
    case MoveRight:
        to = column + 1 < model()->columnCount() && editable(row, column + 1) ? model()->index(row, column + 1) : QModelIndex();
        break;
    case MoveLeft:
        to = column > 0 && editable(row, column - 1) ? model()->index(row, column - 1) : QModelIndex();
        break;
    case MoveHome:
    case MoveEnd: {
        // The row's first or last cell to type in.
        const bool home = cursorAction == MoveHome;
        // Walks inwards from the chosen edge, so read-only or hidden cells at the end of the row
        // are passed over.
        for (int c = home ? 0 : model()->columnCount() - 1; c >= 0 && c < model()->columnCount(); c += home ? 1 : -1) {
            if (editable(row, c)) {
                to = model()->index(row, c);
                break;
            }
        }
        break;
    }
    default: {
        // Up, down and the pages: as the table does, onto a cell to type in.
        const QModelIndex moved = QTableView::moveCursor(cursorAction, modifiers);
        if (moved.isValid() && editable(moved.row(), moved.column()))
            to = moved;
        break;
    }
    }
    // With no target the current cell is returned, so the cursor stays put.
    return to.isValid() ? to : current;
}

void Siatka::mousePressEvent(QMouseEvent *event)
{
    m_editAfterClick.stop();
    const QModelIndex at = indexAt(event->position().toPoint());
    // The base class is not called, as it would make this cell current; the focus it would have
    // given is therefore set by hand.
    if (at.isValid() && !editable(at)) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // Has to be compared before the base class runs: that makes the pressed cell current, and then
    // every click would look like one on the cursor's own cell.
    m_clickedCurrent = at.isValid() && at == currentIndex() && state() != EditingState ? at : QModelIndex();
    QTableView::mousePressEvent(event);
}

void Siatka::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // The release must be on the pressed cell too, so a drag elsewhere opens nothing. The wait of
    // one double-click interval leaves time for a second click.
    if (m_clickedCurrent.isValid() && m_clickedCurrent == indexAt(event->position().toPoint()))
        m_editAfterClick.start(QApplication::doubleClickInterval(), this);
    m_clickedCurrent = QModelIndex();
}

void Siatka::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_editAfterClick.stop();
    QTableView::mouseDoubleClickEvent(event);
}

void Siatka::keyPressEvent(QKeyEvent *event)
{
    // A key may open the editor itself or move the cursor, so the pending opening is dropped
    // first.
    m_editAfterClick.stop();
    QTableView::keyPressEvent(event);
}

void Siatka::timerEvent(QTimerEvent *event)
{
    // The base view runs timers of its own, for scrolling and delayed layout among others, and
    // must still get their events.
    if (event->timerId() != m_editAfterClick.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    // A QBasicTimer repeats until stopped; one click is to open the editor once.
    m_editAfterClick.stop();
    // Checked anew, since the cursor or the editing state can have changed while the timer ran.
    if (state() != EditingState && editable(currentIndex()))
        edit(currentIndex());
}
