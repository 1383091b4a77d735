/*
 * Defines the framework's flat toolbar button, its context-menu item and its data grid, plus the
 * Enter rule windows apply from their event filters. previewEnter picks out a plain Enter press
 * and calls moveOnEnter inside the error guard. moveOnEnter either moves a grid's current cell one
 * column to the right and lets the key go on, lets a multi-line editor keep the key, or moves
 * focus to the next tab stop of the same window and swallows the key.
 */
#include "vcl_controls.h"

#include "ui/enter_key.h"
#include "ui/error_guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name, int width) : QToolButton(parent) {
    setObjectName(name);
    setAutoRaise(true);
    // The height is always 26; the caller gives the width, 65 for the buttons the windows here
    // create.
    setFixedSize(width, 26);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A command that cannot run now looks it: grey and plain, not navy and bold.
    setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; color: navy; }"
                                 " QToolButton:disabled { font-weight: normal; color: #9a9a9a; }"));
}

TMenuItem::TMenuItem(QObject* parent, const QString& name, const QKeySequence& shortcut) : QAction(parent) {
    setObjectName(name);
    if (!shortcut.isEmpty()) {
        setShortcut(shortcut);
        // WindowShortcut makes the key act anywhere in the window that holds the action, not only
        // while its menu is open.
        setShortcutContext(Qt::WindowShortcut);
    }
}

bool TDBGrid::isReadOnly() const {
    // Read-only means exactly no edit triggers, so any other set, even DoubleClicked alone, counts
    // as editable.
    return view()->editTriggers() == QAbstractItemView::NoEditTriggers;
}

void TDBGrid::setReadOnly(bool readOnly) {
    view()->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
}

namespace framework {

bool moveOnEnter(QWidget* window, QWidget* target) {
    // With no target, the widget that has keyboard focus is used.
    QWidget* active = target ? target : QApplication::focusWidget();
    // A grid's keys arrive at its viewport as often as at the grid itself.
    if (active && !qobject_cast<QAbstractItemView*>(active) &&
        qobject_cast<QAbstractItemView*>(active->parentWidget()))
        active = active->parentWidget();
    if (auto* grid = qobject_cast<QAbstractItemView*>(active); grid && grid->model()) {
        const QModelIndex current = grid->currentIndex();
        const int columns = grid->model()->columnCount();
        if (current.isValid() && columns > 0) {
            auto* table = qobject_cast<QTableView*>(grid);
            int column = current.column();
            for (int step = 0; step < columns; ++step) {
                // Steps right with wrap-around, skipping hidden columns: with 4 columns, current
                // column 3 and column 0 hidden, it tries 0 (hidden), then 1, and stops there. If
                // every other column is hidden, the last step lands back on the current column.
                column = (column + 1) % columns;
                if (!table || !table->isColumnHidden(column))
                    break;
            }
            const int row = current.row();
            // Typed into a cell editor: its delegate commits the cell once this key is done, and
            // the move waits for that commit rather than committing the editor a second time.
            QWidget* focused = QApplication::focusWidget();
            if (focused && grid->viewport()->isAncestorOf(focused)) {
                QTimer::singleShot(0, grid, [grid, row, column] {
                    // The row is checked again because the model can hold fewer rows by the time
                    // the queued move runs.
                    if (grid->model() && row < grid->model()->rowCount())
                        grid->setCurrentIndex(grid->model()->index(row, column));
                });
            } else {
                grid->setCurrentIndex(grid->model()->index(row, column));
            }
        }
        // A grid never swallows the key, so the grid still receives Enter after its current column
        // has moved.
        return false;
    }
    // Multi-line editors keep Enter for themselves.
    if (qobject_cast<QPlainTextEdit*>(active) || qobject_cast<QTextEdit*>(active))
        return false;
    // The next control in tab order that can take focus.
    for (QWidget* next = (active ? active : window)->nextInFocusChain(); next && next != active;
         next = next->nextInFocusChain()) {
        // Only a control of this same window that takes Tab focus and is enabled and visible
        // qualifies; the walk stops at the first one found.
        if (next->window() == window && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

bool previewEnter(QWidget* window, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!ui::isPlainEnter(*key))
        return false;
    bool swallowed = false;
    // swallowed starts false, so the key goes on unless moveOnEnter returns true.
    ui::guarded([&] { swallowed = moveOnEnter(window, qobject_cast<QWidget*>(watched)); });
    return swallowed;
}

} // namespace framework
