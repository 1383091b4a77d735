#pragma once

#include "db/dataset.h"
#include "grid_column.h"

#include <QAbstractTableModel>
#include <QList>

namespace ui {

// A table model over a dataset's visible rows and a grid's columns. Only the rows a view
// asks for are converted, so a view over tens of thousands of rows opens at once. The
// model follows the dataset through its listener interface and keeps its own row count,
// so a view always sees a change announced before it happens. While the dataset's controls
// are disabled the model hears nothing until the reset that ends it, so values are read
// only for rows the dataset still has.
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The dataset's current row moved (visible position, -1 for none).
    void currentRowChanged(int position);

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

    db::Dataset* dataset_;
    QList<GridColumn> columns_;
    QList<int> fieldIndexes_;
    int rows_ = 0;
};

} // namespace ui
