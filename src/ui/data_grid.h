#pragma once

#include "banded_header.h"
#include "column_filter_popup.h"
#include "dataset_model.h"
#include "grid_delegate.h"
#include "grid_editing.h"
#include "grid_filter.h"
#include "grid_style.h"
#include "grid_view.h"

#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <functional>

class QMenu;
class QToolButton;

namespace ui {

// A data-aware grid: a table view over a dataset with the grid's columns, keeping the
// view's current row and the dataset's current row together, and an optional footer line
// under the first column. Rows are grid rows (the order the grid shows) unless a name says
// position: a dataset's visible position.
//
// With column filters enabled, each column that allows filtering carries a filter button in
// its caption: its popup narrows the shown rows by the column's values and a search text
// (filters of several columns combine: a row must meet them all), and a bar under the grid
// names the filtered columns, counts the rows shown and clears every filter with one click.
// The filters narrow the view only; the dataset keeps every row.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    // The font colour of a cell (dataset position, column), or none for the usual one.
    using CellColor = std::function<std::optional<QColor>(int position, int column)>;

    explicit DataGrid(QWidget* parent = nullptr);

    // Binds the grid to a dataset with its columns (the dataset may open later).
    void bind(db::Dataset& dataset, QList<GridColumn> columns);
    DatasetModel* model() const { return model_; }
    // Replaces the columns of a bound grid (same fields or others), keeping the rows.
    void setColumns(QList<GridColumn> columns);
    QTableView* view() const { return view_; }

    // The footer shows summary(dataset) under the first column, refreshed on every change;
    // an empty function hides it.
    void setFooter(std::function<QString(const db::Dataset&)> summary);
    QString footerText() const { return footer_->text(); }

    // What follows may be set before bind except sortBy, focusCell and the grid filter,
    // which need a bound grid.

    // Band captions drawn above the columns whose band index names them.
    void setBands(QStringList captions);
    const BandedHeader* header() const { return header_; }

    void setCellColor(CellColor cellColor);
    // Enter in this column's editor moves down a row staying in the column (-1: none).
    void setEnterMovesDownColumn(int column);
    // A right-button press calls popup with the global position instead of a context menu.
    void setPopup(GridView::Popup popup) { view_->setPopup(std::move(popup)); }
    // Opens a menu at a global position with the grid's editing commands at its top; a menu
    // that several grids share shows those of the grid it opens over.
    void popupMenu(QMenu& menu, const QPoint& at);

    // Spreadsheet editing (GridEditing): a rectangle of cells is selected rather than a row,
    // and the grid copies, pastes, fills down, undoes and redoes. Off at first; the history
    // of what was typed starts empty whenever the dataset's rows are read again.
    void setSpreadsheetEditing(bool enabled);
    // Null while spreadsheet editing is off.
    GridEditing* editing() const { return editing_; }
    // Whether a paste, a fill, an undo or a redo is writing its values.
    bool isApplyingValues() const { return editing_ && editing_->applying(); }
    // Every accepted edit is posted at once rather than leaving the row in edit.
    void setPostEdits(bool post);
    // A click on the caption of a column that allows sorting sorts the grid by it.
    void setSortOnHeaderClick(bool sort) { sortOnHeaderClick_ = sort; }
    void sortBy(int column, SortOrder order);

    void focusCell(int row, int column);
    int focusedRow() const { return view_->currentIndex().row(); }
    int focusedColumn() const { return view_->currentIndex().column(); }

    // Column filters (see above); turning them off clears them.
    void setColumnFiltersEnabled(bool enabled);
    bool columnFiltersEnabled() const { return columnFiltersEnabled_; }
    void setColumnFilter(int column, ColumnFilter filter);
    void clearColumnFilters();
    // Opens the filter popup of a column under its caption (nullptr when it has none).
    ColumnFilterPopup* openColumnFilter(int column);
    QWidget* filterBar() const { return filterBar_; }
    QString filterSummary() const;

    // The grid's own filter: the dataset shows the rows meeting every condition.
    void setGridFilter(QList<FilterCondition> conditions);
    void clearGridFilter();

    // Calls visit with the dataset position of each row, in the order the grid shows them.
    void forEachRowInDisplayOrder(const std::function<void(int position)>& visit) const;
    std::vector<int> positionsInDisplayOrder() const;
    // Every dataset position: the shown rows in display order, then those the column
    // filters hide.
    std::vector<int> positionsShownFirst() const;

    // A cell editor still open (typed, not yet confirmed) hands its text to the row as Enter
    // would, and closes.
    void commitOpenEditor();
    // Marks the open cell editor as holding a value to warn about (red, with the warning as
    // its tooltip); an empty warning takes the mark away.
    void markOpenEditor(const QString& warning);

    void setGridStyle(const GridStyleSheet& style);

signals:
    // The user is typing into a cell (dataset position, column): the editor's text so far.
    void cellTextEdited(int position, int column, const QString& text);
    // The cell editor closed, its text taken or dropped.
    void cellEditorClosed();
    // A cell was double-clicked: the dataset position of its row and its column's field.
    void cellDoubleClicked(int position, const QString& fieldName);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColumnLayout();
    int readableWidth(const GridColumn& column) const;
    void showSortIndicator();
    void refreshFooter();
    void followDataset(int row);
    void headerClicked(int column);
    void refreshFilterMarks();

    GridView* view_;
    BandedHeader* header_;
    GridDelegate* delegate_;
    QWidget* filterBar_;
    QLabel* filterText_;
    QToolButton* clearFilters_;
    QLabel* footer_;
    DatasetModel* model_ = nullptr;
    GridEditing* editing_ = nullptr;
    std::function<QString(const db::Dataset&)> summary_;
    QStringList bandCaptions_;
    bool postEdits_ = false;
    bool sortOnHeaderClick_ = false;
    bool columnFiltersEnabled_ = false;
};

} // namespace ui
