#pragma once

#include "dataset_model.h"

#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <functional>

namespace ui {

// A data-aware grid: a table view over a dataset with the grid's columns, keeping the
// view's current row and the dataset's current row together, and an optional footer line
// under the first column.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Binds the grid to a dataset with its columns (the dataset may open later).
    void bind(db::Dataset& dataset, QList<GridColumn> columns);
    DatasetModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    // The footer shows summary(dataset) under the first column, refreshed on every change;
    // an empty function hides it.
    void setFooter(std::function<QString(const db::Dataset&)> summary);
    QString footerText() const { return footer_->text(); }

private:
    void applyColumnLayout();
    void refreshFooter();
    void followDataset(int position);

    QTableView* view_;
    QLabel* footer_;
    DatasetModel* model_ = nullptr;
    std::function<QString(const db::Dataset&)> summary_;
};

} // namespace ui
