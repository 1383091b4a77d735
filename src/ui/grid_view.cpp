/*
 * Makes sideways cursor moves skip columns that are hidden or that the dataset model marks not
 * focusable, stepping through the header's visual order. It also sends right-button presses to a
 * popup callback. setPopup and mousePressEvent share popup_: while it is set, Qt's context menu is
 * prevented and the press is consumed instead.
 */
#include "grid_view.h"

#include "dataset_model.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace ui {

void GridView::setPopup(Popup popup) {
    popup_ = std::move(popup);
    setContextMenuPolicy(popup_ ? Qt::PreventContextMenu : Qt::DefaultContextMenu);
}

bool GridView::focusable(int column) const {
    const auto* rows = qobject_cast<const DatasetModel*>(model());
    // Without a DatasetModel, every shown column counts as focusable.
    return !horizontalHeader()->isSectionHidden(column) && (!rows || rows->column(column).focusable);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const bool forward = action == MoveRight || action == MoveNext;
    const bool sideways = forward || action == MoveLeft || action == MovePrevious;
    if (!sideways || !current.isValid())
        return QTableView::moveCursor(action, modifiers);
    // Tab and Backtab go on to the next or previous row at the end of one; arrows stop.
    const bool wraps = action == MoveNext || action == MovePrevious;
    const int step = forward ? 1 : -1;
    const int columns = horizontalHeader()->count();
    int row = current.row();
    int visual = horizontalHeader()->visualIndex(current.column());
    // At most columns+1 steps are tried, so a row with no focusable column ends at current. For
    // example, with 4 columns, Tab from visual 3 goes to visual 0 of the next row.
    for (int tried = 0; tried <= columns; ++tried) {
        visual += step;
        if (visual < 0 || visual >= columns) {
            row += step;
            if (!wraps || row < 0 || row >= model()->rowCount())
                return current;
            visual = forward ? 0 : columns - 1;
        }
        const int column = horizontalHeader()->logicalIndex(visual);
        if (focusable(column))
            return model()->index(row, column);
    }
    return current;
}

void GridView::mousePressEvent(QMouseEvent* event) {
    if (popup_ && event->button() == Qt::RightButton) {
        event->accept();
        popup_(event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
}

} // namespace ui
