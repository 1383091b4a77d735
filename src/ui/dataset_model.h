#pragma once

#include "column_filter.h"
#include "db/dataset.h"
#include "grid_column.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <vector>

namespace ui {

// A table model over a dataset's visible rows and a grid's columns. Only the rows a view
// asks for are converted, so a view over tens of thousands of rows opens at once. The
// model follows the dataset through its listener interface and keeps its own row count,
// so a view always sees a change announced before it happens. While the dataset's controls
// are disabled the model hears nothing until the reset that ends it, so values are read
// only for rows the dataset still has.
//
// Rows are shown in the dataset's order unless a column sorts them or column filters narrow
// them: the model then keeps its own order of the dataset's positions (display row ->
// position). Rows the dataset gains meanwhile go to the end, shown, until the next sort or
// filter; a row edited so that it no longer meets the filters stays shown until then too,
// so what the user is typing never vanishes. The filters only hide rows from the view: the
// dataset keeps them all.
class DatasetModel : public QAbstractTableModel, private db::DatasetListener {
    Q_OBJECT
public:
    DatasetModel(db::Dataset& dataset, QList<GridColumn> columns, QObject* parent = nullptr);
    ~DatasetModel() override;

    // The dataset shown; it must still exist (see isBound).
    db::Dataset& dataset() const { return *dataset_; }
    // False once the dataset was destroyed: the model then shows no rows.
    bool isBound() const { return dataset_ != nullptr; }
    const QList<GridColumn>& columns() const { return columns_; }
    void setColumns(QList<GridColumn> columns);
    const GridColumn& column(int index) const { return columns_.at(index); }
    int columnOfField(const QString& fieldName) const;

    // Whether an accepted edit is posted at once instead of leaving the row in edit.
    void setPostEdits(bool post) { postEdits_ = post; }

    // Shows the rows ordered by a column (SortOrder::None: the dataset's order); the
    // column's sortOrder follows, every other column's becomes None.
    void sortBy(int column, SortOrder order);
    // The sorting column, -1 when the rows are in the dataset's order.
    int sortColumn() const { return sortColumn_; }
    // The dataset position of a display row, and back (-1 when absent or filtered out).
    int datasetRow(int displayRow) const;
    int displayRow(int position) const;

    // Column filters (one per column that allows filtering; every filter must pass). A
    // filter of a column that does not allow filtering, or no longer does, is dropped.
    void setColumnFilter(int column, ColumnFilter filter);
    ColumnFilter columnFilter(int column) const;
    void clearColumnFilters();
    bool isFiltered() const { return !filters_.isEmpty(); }
    // The distinct texts a column shows over all the dataset's rows, in the column's sort
    // order: the values a filter of that column can choose from.
    QStringList distinctTexts(int column) const;
    // Every dataset position: the shown rows in display order, then the rows the filters
    // hide in the dataset's order.
    std::vector<int> positionsShownFirst() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Stores a value in a cell (dataset position, column) as an accepted edit does, also in a
    // row the filters hide: the row is made current and edited, and posted when edits are
    // posted at once. False when the cell takes no value or the dataset refused it (its error
    // reaches the error handler once the caller is done).
    bool setValueAt(int position, int column, const QVariant& value);

signals:
    // The dataset's current row moved (visible position, -1 for none).
    void currentRowChanged(int position);
    // The dataset's rows were read again, or filtered anew: its positions name other rows.
    void datasetReloaded();

private:
    void datasetReset() override;
    void rowAboutToBeInserted(int position) override;
    void rowInserted(int position) override;
    void rowAboutToBeRemoved(int position) override;
    void rowRemoved(int position) override;
    void rowChanged(int position) override;
    void currentChanged(int position) override;
    void stateChanged() override {}
    void datasetDestroyed() override;
    int fieldIndex(int column) const;
    Qt::Alignment alignmentOf(int column) const;
    void rebuildOrder();
    void rebuildDisplayRows();
    bool ordered() const { return sortColumn_ >= 0 || isFiltered(); }
    QString shownText(int position, int column) const;
    // Whether a group column's cell repeats the group of the row above it.
    bool continuesGroup(int displayRow, int column) const;
    void dropFiltersNotAllowed();

    db::Dataset* dataset_;
    QList<GridColumn> columns_;
    QList<int> fieldIndexes_;
    // The dataset's rows.
    int rows_ = 0;
    // While ordered: display row -> dataset position, and position -> display row (-1 for
    // a row the filters hide). Empty otherwise.
    std::vector<int> order_;
    std::vector<int> displayRows_;
    int sortColumn_ = -1;
    // Filters by the field name of their column.
    QHash<QString, ColumnFilter> filters_;
    // Whether the row being removed is shown (a hidden row leaves the view unchanged).
    bool removingShown_ = false;
    bool postEdits_ = false;
};

} // namespace ui
